// The upload half of the transfer server: a file's flattened stream written
// to disk, and a folder's item exchange with the server's answers 1 send,
// 2 resume (with its resume record) and 3 next.
#include "tests/peer/FlatReceiver.h"
#include "tests/peer/TransferServer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace peer {

namespace {

// Upper bound for one read in ReceiveStream, so a stream of any length passes through a single 1
// MiB buffer.
constexpr std::size_t kReceiveBuffer = 1u << 20;

// Each level from the client becomes one component of a path below the destination. An empty name,
// a dot name or a slash would change the depth, and a NUL would cut the path short at c_str().
bool IsSafeLevel(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A missing file, an empty file and anything that is not a regular file all give 0, which
// ServeFolderUpload takes as nothing to resume.
std::uint64_t SizeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? std::uint64_t(st.st_size) : 0;
}

} // namespace

// An accepted connection as the upload side uses it: blocking reads and
// writes that give up when the server stops or the client goes quiet.
class TransferServer::UploadLink {
public:
    UploadLink(TransferServer& server, int fd) : server_(server), fd_(fd) {}

    // Takes the server's mutex, which is not recursive, so neither this nor the waits and reads
    // built on it may be called with mutex_ held.
    bool Stopped() const
    {
        std::lock_guard<std::mutex> lock(server_.mutex_);
        return server_.stop_;
    }
    // Polls in slices of 20 ms so that a stop is noticed soon even with a long limit. False covers
    // a timeout, a stop and a poll error alike.
    bool WaitReadable(Millis limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!Stopped() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            int r = poll(&p, 1, 20);
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
        return false;
    }
    // Whether the connection is gone (the client reset it) without reading
    // what waits: a close only shows after the bytes before it.
    bool Gone() const
    {
        // With no events requested, poll still reports POLLERR and POLLHUP, so waiting data alone
        // does not make it return a positive count.
        pollfd p{fd_, 0, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP)) != 0;
    }
    // Up to n bytes; 0 when the client closed, the server stopped or time ran out.
    std::size_t ReadSome(std::uint8_t* into, std::size_t n)
    {
        // The 20 second limit starts anew on each pass. Only an end of stream or a hard recv error
        // sets closed; a timeout or a stop returns 0 and leaves it false.
        for (;;) {
            if (!WaitReadable(Millis(20000)))
                return 0;
            ssize_t r = recv(fd_, into, n, 0);
            if (r > 0)
                return std::size_t(r);
            if (r < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            closed = true;
            return 0;
        }
    }
    // All or nothing for the caller: on false the buffer may be partly filled. A length of 0
    // succeeds without touching the socket.
    bool Read(std::uint8_t* into, std::size_t n)
    {
        for (std::size_t got = 0; got < n;) {
            std::size_t r = ReadSome(into + got, n - got);
            if (r == 0)
                return false;
            got += r;
        }
        return true;
    }
    std::optional<std::uint16_t> ReadU16()
    {
        std::uint8_t b[2];
        if (!Read(b, 2))
            return std::nullopt;
        return GetU16(b);
    }
    bool Send(const Bytes& b)
    {
        const std::uint8_t* p = b.data();
        std::size_t n = b.size();
        while (n > 0) {
            // send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error return instead of a SIGPIPE that could end the
            // process.
            ssize_t r = send(fd_, p, n, MSG_NOSIGNAL);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            p += r;
            n -= std::size_t(r);
        }
        return true;
    }
    // Has no time limit of its own: it lasts until the client closes or the server stops. The
    // bytes are thrown away and not added to the session's received count.
    void DrainUntilClosed()
    {
        std::uint8_t buf[4096];
        while (!Stopped() && !closed) {
            if (!WaitReadable(Millis(100)))
                continue;
            if (recv(fd_, buf, sizeof buf, 0) <= 0)
                closed = true;
        }
    }

    // Means the client's side ended or failed, as opposed to the server giving up.
    // ServeUploadOffer copies it into the session once the exchange is over.
    bool closed = false;

private:
    TransferServer& server_;
    int fd_;
};

void TransferServer::ServeUploadOffer(int fd, const Offer& offer, std::size_t index)
{
    UploadLink link(*this, fd);
    if (offer.rules.receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &offer.rules.receiveBuffer, sizeof offer.rules.receiveBuffer);
    if (offer.kind == Offer::Kind::UploadFile)
        ServeUpload(link, offer, index);
    else
        ServeFolderUpload(link, offer, index);
    Update(index, [&](Session& s) { s.clientClosed = s.clientClosed || link.closed; });
}

void TransferServer::AcceptFile(std::uint32_t ref, std::string destination, std::uint32_t resumeFrom, UploadRules rules)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Offer& o = offers_[ref];
    // Starts from a fresh offer, so registering the same ref again keeps no rule or offset of the
    // earlier one.
    o = Offer{};
    o.kind = Offer::Kind::UploadFile;
    o.destination = std::move(destination);
    o.resumeFrom = resumeFrom;
    o.rules = std::move(rules);
}

void TransferServer::AcceptFolder(std::uint32_t ref, std::string destination, std::uint32_t itemCount,
                                  UploadRules rules)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Offer& o = offers_[ref];
    o = Offer{};
    o.kind = Offer::Kind::UploadFolder;
    o.destination = std::move(destination);
    o.itemCount = itemCount;
    o.rules = std::move(rules);
}

// Sets a flag that the wait in ReceiveStream tests, so a call that comes before the stream reaches
// its pause point is not lost.
void TransferServer::ResumeReading()
{
    std::lock_guard<std::mutex> lock(mutex_);
    resumeReading_ = true;
    changed_.notify_all();
}

// Makes a paused ReceiveStream return false. It wins over ResumeReading when both flags are set,
// because the stream checks closePaused_ after waking.
void TransferServer::ClosePausedUploads()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closePaused_ = true;
    changed_.notify_all();
}

// An index with no session yet counts as not reached, so the wait may begin before the client
// connects. For a folder, received is the sum over its items.
bool TransferServer::WaitForReceived(std::size_t index, std::uint64_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return index < sessions_.size() && sessions_[index].received >= n; });
}

// True means that n bytes were read, even if the forks turned out incomplete, which is only
// reported. False means the stream was cut short or refused. With n of 0 nothing is read and
// completeness is judged at once.
bool TransferServer::ReceiveStream(UploadLink& link, const UploadRules& rules, FlatReceiver& rx, std::uint64_t n,
                                   std::size_t index)
{
    std::vector<std::uint8_t> buffer(kReceiveBuffer);
    std::uint64_t base;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        base = sessions_[index].received;
    }
    std::uint64_t got = 0;
    while (got < n) {
        // The limits count from the start of the session, not of the item. With pauseAfter 1500
        // and a first folder item of 1000 bytes, the second item pauses after 500 of its own.
        std::uint64_t at = base + got;
        if (rules.closeAfter && at >= *rules.closeAfter)
            return false;
        if (rules.pauseAfter && at >= *rules.pauseAfter) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Nobody reads during the pause, so a reset would go unseen; waking every 10 ms lets
            // Gone look for it. Gone takes no lock and may therefore run with mutex_ held.
            while (!changed_.wait_for(lock, Millis(10), [&] { return resumeReading_ || closePaused_ || stop_; }))
                if (link.Gone()) {
                    link.closed = true;
                    return false;
                }
            if (stop_ || closePaused_)
                return false;
        }
        std::uint64_t want = std::min<std::uint64_t>(n - got, buffer.size());
        // Shortens the read to end exactly on the limit: with closeAfter 1000 and 900 received, at
        // most 100 bytes are asked for. The check at the top of the loop keeps this subtraction
        // from wrapping.
        if (rules.closeAfter)
            want = std::min(want, *rules.closeAfter - at);
        // Once the pause point is passed the difference would wrap below zero, so the cap applies
        // only before it.
        if (rules.pauseAfter && at < *rules.pauseAfter)
            want = std::min(want, *rules.pauseAfter - at);
        std::size_t r = link.ReadSome(buffer.data(), std::size_t(want));
        if (r == 0)
            return false;
        got += r;
        if (!rx.Feed(buffer.data(), r)) {
            Problem("upload stream: " + rx.Fault());
            return false;
        }
        // Counted after Feed has accepted the bytes, so a caller released by WaitForReceived knows
        // the receiver has already processed them.
        Update(index, [&](Session& s) { s.received += r; });
    }
    Update(index, [&](Session& s) { s.streamComplete = rx.Complete(); });
    if (!rx.Complete())
        Problem("upload stream ended inside its forks");
    return true;
}

void TransferServer::ServeUpload(UploadLink& link, const Offer& offer, std::size_t index)
{
    std::uint32_t expected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        expected = sessions_[index].header.dataSize;
    }
    int file = -1;
    if (!offer.rules.discard) {
        // Opened without O_TRUNC, since a resumed upload must keep the bytes already on disk
        // before resumeFrom. With discard set, the receiver gets -1 in place of a descriptor.
        file = open(offer.destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            Problem("cannot write " + offer.destination);
            return;
        }
    }
    FlatReceiver rx(file, offer.resumeFrom);
    bool whole = ReceiveStream(link, offer.rules, rx, expected, index);
    if (file >= 0)
        close(file);
    if (whole && offer.rules.keepOpen)
        link.DrainUntilClosed();
}

// Sends an opening 3, then for each item reads a u16 length and a header and answers it. Answers 1
// and 2 are followed by a u32 size, the stream and another 3. An item count of 0 leaves just the
// opening 3 and the final drain.
void TransferServer::ServeFolderUpload(UploadLink& link, const Offer& offer, std::size_t index)
{
    const UploadRules& rules = offer.rules;
    std::size_t nextWords = 0;
    auto answer = [&](std::uint16_t word) {
        // Only the 3 answers are counted, the opening one being number 0. With wrongWordAt 1 the
        // opening stays 3 and the next 3 goes out as 7. The answers list records the word after
        // this change.
        if (word == 3 && rules.wrongWordAt && nextWords++ == *rules.wrongWordAt)
            word = 7;
        Bytes b;
        PutU16(b, word);
        Update(index, [&](Session& s) { s.answers.push_back(word); });
        return link.Send(b);
    };
    if (!answer(3))
        return;
    for (std::uint32_t item = 0; item < offer.itemCount; ++item) {
        auto length = link.ReadU16();
        if (!length)
            return;
        Bytes header(*length);
        if (!link.Read(header.data(), header.size()))
            return;
        Update(index, [&](Session& s) { s.itemHeaders.push_back(header); });
        // Keeps the two-byte type read and the path list slice below inside the buffer.
        if (header.size() < 4) {
            Problem("folder item header of " + std::to_string(header.size()) + " bytes");
            return;
        }
        std::uint16_t type = GetU16(header.data());
        auto levels = ParsePathList(Bytes(header.begin() + 2, header.end()));
        if (!levels || levels->empty() || type > 1) {
            Problem("bad folder item header " + Hex(header));
            return;
        }
        // rel is the key looked up in rules.actions, path the place on disk. For destination /d
        // and levels a and b they become a/b and /d/a/b.
        std::string rel, path = offer.destination;
        for (const std::string& level : *levels) {
            if (!IsSafeLevel(level)) {
                Problem("unsafe level in " + Hex(header));
                return;
            }
            rel += (rel.empty() ? "" : "/") + level;
            path += "/" + level;
        }
        // The index is zero-based, and the item's header is already recorded when the server falls
        // silent.
        if (rules.silentAfter && item == *rules.silentAfter) {
            link.DrainUntilClosed();
            return;
        }
        bool last = item + 1 == offer.itemCount;
        if (type == 1) {
            // The result is not checked, so a folder that already exists does not end the
            // exchange.
            mkdir(path.c_str(), 0755);
            if (!answer(3))
                return;
            if (last)
                break;
            continue;
        }
        std::uint64_t have = SizeOf(path);
        auto rule = rules.actions.find(rel);
        // A rule for this path wins. Otherwise 700 bytes on disk give 2, and a missing or empty
        // file gives 1.
        std::uint16_t action = rule != rules.actions.end() ? rule->second : have > 0 ? 2 : 1;
        if (!answer(action))
            return;
        // The 3 just sent already asks for the next item, so a skipped file gets no second one.
        if (action == 3) {
            if (last)
                break;
            continue;
        }
        std::uint32_t from = 0;
        if (action == 2) {
            from = std::uint32_t(have);
            Bytes record = ResumeRecord(from);
            Bytes b;
            PutU16(b, std::uint16_t(record.size()));
            PutBytes(b, record);
            if (!link.Send(b))
                return;
        } else if (action != 1) {
            continue; // a hostile answer: the client must end the exchange
        }
        std::uint8_t sizeBytes[4];
        if (!link.Read(sizeBytes, 4))
            return;
        std::uint32_t size = GetU32(sizeBytes);
        Update(index, [&](Session& s) { s.announcedSize = size; });
        int file = -1;
        if (!rules.discard) {
            // Action 1 starts the file over, while action 2 must keep the bytes that the resume
            // record has just told the client about.
            file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (action == 1 ? O_TRUNC : 0), 0644);
            if (file < 0) {
                Problem("cannot write " + path);
                return;
            }
        }
        FlatReceiver rx(file, from);
        bool whole = ReceiveStream(link, rules, rx, size, index);
        if (file >= 0)
            close(file);
        // After a partial stream the position in the exchange is lost, so no further item can be
        // read.
        if (!whole)
            return;
        if (!answer(3))
            return;
    }
    if (rules.closeAfterLast)
        return;
    link.DrainUntilClosed();
}

} // namespace peer
