/*
 * Parses a flattened stream with a state machine that keeps its place between calls to Feed, so a
 * piece may end anywhere. Headers gather in collect_ until whole, then ForkData consumes the
 * announced number of bytes, and EndFork moves on to the next header or to Done. The first fault
 * sticks: Feed then refuses all further input and Complete stays false.
 */
#include "tests/peer/FlatReceiver.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace peer {

namespace {

// Packs four characters in big-endian order to compare with what GetU32 reads; "DATA" becomes
// 0x44415441.
constexpr std::uint32_t Code(const char* c)
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
           (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint8_t(c[3]);
}

} // namespace

FlatReceiver::FlatReceiver(int fd, std::uint64_t dataOffset) : fd_(fd), dataOffset_(dataOffset) {}

bool FlatReceiver::Fail(std::string why)
{
    if (fault_.empty())
        fault_ = std::move(why);
    return false;
}

bool FlatReceiver::EndFork()
{
    // The name length sits at offset 70 and the name at 72, so a shorter fork cannot hold them.
    // Only the kept part of the fork is searched.
    if (forkType_ == Code("INFO")) {
        // "MWIN", type, creator, 58 reserved, u16 n, name
        if (info_.size() >= 72) {
            std::size_t n = GetU16(info_.data() + 70);
            if (72 + n <= info_.size())
                name_.assign(reinterpret_cast<const char*>(info_.data() + 72), n);
            else
                return Fail("INFO name runs past the fork");
        } else {
            return Fail("INFO fork of " + std::to_string(info_.size()) + " bytes");
        }
    }
    forksDone_++;
    step_ = forksDone_ >= forks_ ? Step::Done : Step::ForkHeader;
    collect_.clear();
    return true;
}

bool FlatReceiver::Feed(const std::uint8_t* p, std::size_t n)
{
    if (!fault_.empty())
        return false;
    while (n > 0) {
        switch (step_) {
        case Step::FileHeader:
        case Step::ForkHeader: {
            // Counts only what is still missing. With 10 header bytes collected and 20 arriving,
            // 14 are taken and 6 are left for the next state.
            std::size_t want = (step_ == Step::FileHeader ? 24 : 16) - collect_.size();
            std::size_t take = want < n ? want : n;
            collect_.insert(collect_.end(), p, p + take);
            p += take;
            n -= take;
            // Leaves the switch, not the function; the input is used up here, so the loop ends
            // too.
            if (collect_.size() < (step_ == Step::FileHeader ? 24u : 16u))
                break;
            if (step_ == Step::FileHeader) {
                if (GetU32(collect_.data()) != Code("FILP"))
                    return Fail("stream does not begin with FILP");
                if (GetU16(collect_.data() + 4) != 1)
                    return Fail("stream version " + std::to_string(GetU16(collect_.data() + 4)));
                forks_ = GetU16(collect_.data() + 22);
                collect_.clear();
                // A stream that announces no forks is complete after its header.
                step_ = forks_ ? Step::ForkHeader : Step::Done;
                break;
            }
            forkType_ = GetU32(collect_.data());
            if (GetU32(collect_.data() + 4) != 0)
                return Fail("fork with compression");
            forkSize_ = GetU32(collect_.data() + 12);
            forkDone_ = 0;
            collect_.clear();
            if (forkType_ == Code("DATA")) {
                if (dataSeen_)
                    return Fail("second DATA fork");
                dataSeen_ = true;
                dataSize_ = forkSize_;
            }
            info_.clear();
            step_ = Step::ForkData;
            // An empty fork has to end here, because ForkData runs only when more bytes arrive.
            // Otherwise a stream closing with an empty fork would never be complete.
            if (forkSize_ == 0 && !EndFork())
                return false;
            break;
        }
        case Step::ForkData: {
            std::uint64_t left = forkSize_ - forkDone_;
            std::size_t take = left < n ? std::size_t(left) : n;
            if (forkType_ == Code("DATA") && fd_ >= 0) {
                std::size_t done = 0;
                while (done < take) {
                    // pwrite may take fewer bytes than asked, so the loop goes on from `done`. The
                    // position is explicit, and the descriptor's own offset is neither used nor
                    // moved.
                    ssize_t w = pwrite(fd_, p + done, take - done, off_t(dataOffset_ + forkDone_ + done));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0)
                        return Fail(std::string("cannot write: ") + std::strerror(errno));
                    done += std::size_t(w);
                }
            } else if (forkType_ == Code("INFO") && info_.size() < 4096) {
                // Keeps at most 4096 bytes of the fork; the rest still counts towards its end but
                // is dropped.
                info_.insert(info_.end(), p, p + (take < 4096 - info_.size() ? take : 4096 - info_.size()));
            }
            if (forkType_ == Code("DATA"))
                dataWritten_ += take;
            // Advanced only after the write loop, which uses the old value for its file position.
            forkDone_ += take;
            p += take;
            n -= take;
            if (forkDone_ == forkSize_ && !EndFork())
                return false;
            break;
        }
        // Reached only with bytes left over, since the loop does not run for an empty piece.
        case Step::Done:
            return Fail("bytes after the stream's last fork");
        }
    }
    return true;
}

} // namespace peer
