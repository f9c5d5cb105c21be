/*
 * Serves offered files, raw bytes and folders over loopback connections, with faults that tests
 * can order. AcceptLoop gives each connection a thread running Serve, which reads the transfer
 * header, copies the offer registered under its reference, waits until that offer is ready and
 * sends the payload through a Link. Link counts payload bytes and applies the cuts, holds and
 * pauses. mutex_ guards the offers, sessions, problems and the stop flag, and changed_ wakes those
 * who wait on them. An offer must be registered before its client connects, and Stop ends and
 * joins the threads.
 */
#include "tests/peer/TransferServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace peer {

namespace {

// Waits are cut into slices this long, so a thread notices Stop soon without a wake-up descriptor.
constexpr int kPollMs = 20;
constexpr auto kReadLimit = std::chrono::seconds(20); // a client that never sends is a fault

// "/a/b.txt" gives "b.txt"; a path without a slash comes back unchanged.
std::string BaseName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The match is case-sensitive: "a.txt" is text, "a.TXT" is binary.
std::uint32_t TypeOf(const std::string& name)
{
    std::size_t n = name.size();
    return n >= 4 && name.compare(n - 4, 4, ".txt") == 0 ? 0x54455854u /* TEXT */ : 0x42494E41u /* BINA */;
}

// A file that cannot be examined counts as 0 bytes.
std::uint64_t FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

} // namespace

// One accepted connection, blocking, with the payload budget of the faults.
class TransferServer::Link {
public:
    // Keeps references to the stop flag, the mutex and the faults, so these must outlive the link.
    // The descriptor is borrowed and not closed here.
    Link(int fd, const bool& stop, std::mutex& mutex, const TransferFaults& faults)
        : fd_(fd), stop_(stop), mutex_(mutex), faults_(faults)
    {
    }

    // Takes the mutex, which is not recursive: do not call it, or anything that waits through it,
    // with the lock held.
    bool Stopped() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    // Waits for input; false at the end of the stream, on stop or time-out.
    bool WaitReadable(Millis limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!Stopped() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            int r = poll(&p, 1, kPollMs);
            // Also true for a hang-up or socket error; the recv that follows tells which it was.
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    // Exactly n bytes; false when the client closed first (sets closed).
    bool Read(std::uint8_t* into, std::size_t n)
    {
        // A stream may deliver the bytes in pieces, so this loops until n have come. The time
        // limit starts anew for each piece, and running out of time returns false without setting
        // closed.
        std::size_t got = 0;
        while (got < n) {
            if (!WaitReadable(std::chrono::duration_cast<Millis>(kReadLimit)))
                return false;
            ssize_t r = recv(fd_, into + got, n - got, 0);
            if (r == 0) {
                closed = true;
                return false;
            }
            if (r < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                closed = true;
                return false;
            }
            got += std::size_t(r);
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

    // What may still go before the faults stop the payload.
    std::uint64_t Budget() const
    {
        // The nearer limit counts: with closeAfter 100, stallAfter 60 and 50 bytes sent, 10
        // remain. Without either fault the budget is practically endless. The comparison at the
        // end keeps the unsigned difference from wrapping.
        std::uint64_t limit = UINT64_MAX;
        if (faults_.closeAfter)
            limit = std::min(limit, *faults_.closeAfter);
        if (faults_.stallAfter)
            limit = std::min(limit, *faults_.stallAfter);
        return limit > sent ? limit - sent : 0;
    }
    bool Cut() const { return Budget() == 0 && (faults_.closeAfter || faults_.stallAfter); }

    // Payload bytes; false when the connection failed or the budget ran out.
    bool Send(const std::uint8_t* p, std::size_t n, bool payload = true)
    {
        // Protocol bytes such as item headers pass with payload false: they are neither counted
        // nor cut. For payload, 10 bytes against a budget of 4 send 4 and return false; a budget
        // of exactly 10 sends all and returns true.
        if (payload) {
            std::uint64_t budget = Budget();
            bool cut = budget < n;
            n = std::size_t(std::min<std::uint64_t>(n, budget));
            while (n > 0) {
                // Must come before the piece is measured: at the hold point UntilHold gives 0
                // until held_ is set, and the loop would send nothing forever.
                HoldIfDue();
                std::size_t piece = faults_.pieceSize ? std::min(n, faults_.pieceSize) : n;
                // Ends the piece exactly at the hold point, even in the middle of a regular piece.
                piece = std::size_t(std::min<std::uint64_t>(piece, UntilHold()));
                if (!Raw(p, piece))
                    return false;
                sent += piece;
                p += piece;
                n -= piece;
                Pause();
            }
            return !cut;
        }
        return Raw(p, n);
    }
    bool Send(const Bytes& b, bool payload = true) { return Send(b.data(), b.size(), payload); }

    // n bytes of a file from offset, by sendfile.
    bool SendFile(int file, std::uint64_t offset, std::uint64_t n)
    {
        std::uint64_t budget = Budget();
        bool cut = budget < n;
        n = std::min(n, budget);
        off_t at = off_t(offset);
        // Without a piece size, one call is still limited to 1 GiB.
        std::uint64_t piece = faults_.pieceSize ? faults_.pieceSize : (1u << 30);
        while (n > 0) {
            HoldIfDue();
            // sendfile moves at forward itself, so the next round goes on where this one ended.
            ssize_t r = sendfile(fd_, file, &at, std::size_t(std::min({n, piece, UntilHold()})));
            if (r < 0 && errno == EINTR)
                continue;
            // 0 means that the file ended before n bytes were sent, which counts as a failure too.
            if (r <= 0)
                return false;
            n -= std::uint64_t(r);
            sent += std::uint64_t(r);
            Pause();
        }
        return !cut;
    }

    // After the payload (or a cut): the faults decide how the connection ends.
    void End()
    {
        // Trailing bytes follow a complete payload, not one that reached its limit.
        if (!faults_.trailing.empty() && !Cut())
            Raw(faults_.trailing.data(), faults_.trailing.size());
        // Returning lets Serve shut the connection down; otherwise it stays open until the client
        // leaves. When both limits are set, the smaller one decides: closeAfter 100 with
        // stallAfter 60 stalls, and equal values close.
        if (faults_.closeWhenSent || (Cut() && faults_.closeAfter && (!faults_.stallAfter || *faults_.closeAfter <= *faults_.stallAfter)))
            return;
        DrainUntilClosed();
    }

    // Reads (and drops) until the client closes or the server stops.
    void DrainUntilClosed(std::size_t* counter = nullptr)
    {
        // Reading on is what reveals that the client has closed. The optional counter adds up the
        // dropped bytes.
        std::uint8_t buf[4096];
        while (!Stopped()) {
            pollfd p{fd_, POLLIN, 0};
            int r = poll(&p, 1, kPollMs);
            if (r <= 0)
                continue;
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed = true;
                return;
            }
            if (counter)
                *counter += std::size_t(n);
        }
    }

    // Payload bytes so far, flat prefixes included; the limits and the hold point are measured
    // against it.
    std::uint64_t sent = 0;
    // Set when the client ended the connection or reading failed, but not on a time-out or Stop.
    bool closed = false;
    // Waits at TransferFaults::holdAfter until the test lets the rest go.
    std::function<void()> hold;

private:
    // Once the hold is over, or without one, there is no bound.
    std::uint64_t UntilHold() const
    {
        if (!faults_.holdAfter || held_)
            return UINT64_MAX;
        return *faults_.holdAfter > sent ? *faults_.holdAfter - sent : 0;
    }
    void HoldIfDue()
    {
        if (faults_.holdAfter && !held_ && sent >= *faults_.holdAfter) {
            // Set before the wait, so a link holds at most once.
            held_ = true;
            if (hold)
                hold();
        }
    }

    void Pause() const
    {
        // The gap needs a piece size as well, and is skipped during Stop so that joining is not
        // delayed.
        if (faults_.pieceSize && faults_.pieceGap.count() > 0 && !Stopped())
            std::this_thread::sleep_for(faults_.pieceGap);
    }
    bool Raw(const std::uint8_t* p, std::size_t n)
    {
        while (n > 0) {
            // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE.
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

    int fd_;
    const bool& stop_;
    std::mutex& mutex_;
    const TransferFaults& faults_;
    bool held_ = false;
};

TransferServer::TransferServer() = default;

TransferServer::~TransferServer()
{
    Stop();
}

std::uint16_t TransferServer::Start(std::uint16_t port)
{
    // Assigning over a running thread would end the process, so a second Start needs a Stop first.
    if (acceptThread_.joinable())
        throw std::runtime_error("transfer server: already started");
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("transfer server: socket: ") + std::strerror(errno));
    int one = 1;
    // Lets a port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
        // The text is taken before close, which may change errno.
        std::string why = std::strerror(errno);
        close(fd);
        throw std::runtime_error("transfer server: cannot listen on port " + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    // With port 0 the system chose the number, and this is how it becomes known.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listenFd_ = fd;
    // Reset before the thread starts, or after an earlier Stop the accept loop would end at once.
    stop_ = false;
    acceptThread_ = std::thread(&TransferServer::AcceptLoop, this);
    return port_;
}

void TransferServer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Shutting the sockets down wakes threads blocked in send or recv; the notification wakes
        // those waiting on changed_.
        stop_ = true;
        for (int fd : fds_)
            shutdown(fd, SHUT_RDWR);
        // holds and paused uploads wait on it
        changed_.notify_all();
    }
    // The accept thread goes first: once it is joined, threads_ no longer grows and can be walked
    // without the lock. The lock must be free while joining, because the sessions need it to
    // finish.
    if (acceptThread_.joinable())
        acceptThread_.join();
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Closed after the joins, when no session can still be using a descriptor. A second Stop finds
    // nothing left to do.
    for (int fd : fds_)
        close(fd);
    fds_.clear();
}

void TransferServer::AcceptLoop()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0)
            continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Held over all the steps, so the descriptor is listed for Stop, the session exists before
        // its thread can look at it, and its index matches the order of connecting.
        std::lock_guard<std::mutex> lock(mutex_);
        fds_.push_back(fd);
        sessions_.emplace_back();
        threads_.emplace_back(&TransferServer::Serve, this, fd, sessions_.size() - 1);
        changed_.notify_all();
    }
}

void TransferServer::OfferFile(std::uint32_t ref, std::string path, std::uint32_t resumeFrom, TransferFaults faults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Creates the entry if SetReady has not. NewRef may have marked reference 1000 as not ready;
    // resetting the whole offer would lose that and start a queued download, so the flag is
    // carried over while everything else is cleared.
    Offer& o = offers_[ref];
    bool ready = o.ready; // SetReady may come first
    o = Offer{};
    o.ready = ready;
    o.kind = Offer::Kind::File;
    o.path = std::move(path);
    o.resumeFrom = resumeFrom;
    o.faults = std::move(faults);
}

void TransferServer::OfferRaw(std::uint32_t ref, Bytes data, TransferFaults faults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Offer& o = offers_[ref];
    bool ready = o.ready; // SetReady may come first
    o = Offer{};
    o.ready = ready;
    o.kind = Offer::Kind::Raw;
    // These bytes go out as they are, without a flat prefix.
    o.data = std::move(data);
    o.faults = std::move(faults);
}

void TransferServer::OfferFolder(std::uint32_t ref, std::vector<FolderItem> items, TransferFaults faults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Offer& o = offers_[ref];
    bool ready = o.ready; // SetReady may come first
    o = Offer{};
    o.ready = ready;
    o.kind = Offer::Kind::Folder;
    o.items = std::move(items);
    o.faults = std::move(faults);
}

void TransferServer::SetReady(std::uint32_t ref, bool ready)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Serve reads this flag again between short waits for input, so a held connection soon notices
    // the change.
    offers_[ref].ready = ready;
    changed_.notify_all();
}

void TransferServer::ReleaseHeld()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A counter, not a flag: every hold remembers the value it began with, so one release frees
    // all the current holds, and a later hold needs a release of its own.
    ++releases_;
    changed_.notify_all();
}

void TransferServer::OnFinished(std::function<void(std::uint32_t)> callback)
{
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = std::move(callback);
}

void TransferServer::Problem(std::string text)
{
    // Takes the lock, so callers must not hold it.
    std::lock_guard<std::mutex> lock(mutex_);
    problems_.push_back(std::move(text));
    changed_.notify_all();
}

void TransferServer::Serve(int fd, std::size_t index)
{
    // sendfile has no MSG_NOSIGNAL: a client that leaves early must give
    // EPIPE on this thread, not end the process
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Offer offer;
    TransferFaults none;
    // The faults belong to the offer, which is unknown until the header is read, so the header
    // gets a link without faults.
    Link first(fd, stop_, mutex_, none);
    std::uint8_t raw[TransferHeader::kSize];
    std::uint32_t ref = 0;
    bool served = false;
    if (first.Read(raw, sizeof raw)) {
        TransferHeader h = TransferHeader::Decode(raw);
        ref = h.ref;
        bool known = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = offers_.find(h.ref);
            if (it != offers_.end()) {
                // A copy, so the session can use the offer without the lock and later offers do
                // not disturb it.
                offer = it->second;
                known = true;
            }
            // Recorded even for a bad header or an unknown reference, so that tests can inspect
            // it.
            sessions_[index].header = h;
            sessions_[index].known = known;
            changed_.notify_all();
        }
        if (!h.valid)
            Problem("transfer header without MRXF: " + Hex(Bytes(raw, raw + sizeof raw)));
        else if (!known)
            Problem("transfer for an unknown reference " + std::to_string(h.ref));
        else
            served = true;
    }
    Link link(fd, stop_, mutex_, offer.faults);
    link.hold = [&] {
        std::unique_lock<std::mutex> lock(mutex_);
        // Read under the same lock as the wait, so no release can slip in between. Waiting frees
        // the mutex, and stop_ ends it too, or Stop would never finish joining.
        const std::uint64_t release = releases_;
        sessions_[index].holding = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return stop_ || releases_ != release; });
        sessions_[index].holding = false;
        changed_.notify_all();
    };
    if (served && offer.kind == Offer::Kind::Folder) {
        // the opening action comes with the header, before any keep-alive
        auto a = link.ReadU16();
        if (!a) {
            served = false;
        } else {
            // Recorded before it is checked, so an unexpected action shows up in the session as
            // well.
            Update(index, [&](Session& s) { s.actions.push_back(*a); });
            if (*a != 3) {
                Problem("folder transfer opened with action " + std::to_string(*a));
                served = false;
            }
        }
    }
    // Held while queued: every byte the client sends meanwhile is a keep-alive.
    while (served && !link.Stopped()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Asks the shared entry, because the local copy still has the flag from the time of
            // connecting.
            if (offers_[ref].ready)
                break;
        }
        if (link.WaitReadable(Millis(kPollMs))) {
            std::uint8_t b[64];
            ssize_t n = recv(fd, b, sizeof b, 0);
            if (n <= 0) {
                served = false;
                link.closed = true;
                break;
            }
            Update(index, [&](Session& s) {
                // Counts bytes, not writes: three zeros arriving together are three keep-alives.
                s.keepAlives += std::size_t(n);
                for (ssize_t i = 0; i < n; ++i)
                    if (b[i] != 0)
                        problems_.push_back("keep-alive byte is not 0");
            });
        }
    }
    if (served && !link.Stopped()) {
        switch (offer.kind) {
        case Offer::Kind::Raw:
            // The result is not needed: End works out from the budget whether the payload was cut.
            link.Send(offer.data);
            link.End();
            break;
        case Offer::Kind::File: {
            int file = open(offer.path.c_str(), O_RDONLY | O_CLOEXEC);
            if (file < 0) {
                Problem("cannot open " + offer.path);
                break;
            }
            std::uint64_t size = FileSize(offer.path);
            // For a 100-byte file resumed from 40, the prefix announces 60 and SendFile sends
            // bytes 40 to 99.
            std::uint64_t from = std::min<std::uint64_t>(offer.resumeFrom, size);
            std::string name = BaseName(offer.path);
            // The prefix is payload as well, so a cut can fall inside it; the file data is then
            // left out.
            if (link.Send(FlatPrefix(name, TypeOf(name), 0x3F3F3F3Fu, std::uint32_t(size - from),
                                     offer.faults.forkCount)))
                link.SendFile(file, from, size - from);
            close(file);
            link.End();
            break;
        }
        case Offer::Kind::Folder:
            ServeFolder(link, offer, index);
            break;
        case Offer::Kind::UploadFile:
        case Offer::Kind::UploadFolder:
            ServeUploadOffer(fd, offer, index);
            break;
        }
    }
    // An unserved connection is not closed from this side: its input is dropped until the client
    // leaves or the server stops.
    if (!link.closed && !link.Stopped() && !served)
        link.DrainUntilClosed();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Session& s = sessions_[index];
        s.payloadSent = link.sent;
        // Either link may have seen the close, and a value that is already true is kept.
        s.clientClosed = s.clientClosed || link.closed || first.closed;
        // the descriptor stays open (and listed) until Stop, so that a
        // number is never reused while Stop may still shut it down
        shutdown(fd, SHUT_RDWR);
    }
    std::function<void(std::uint32_t)> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied so that it can be called without the lock: TransferPeer::Finished may call
        // SetReady, which takes the same mutex and would deadlock.
        finished = finished_;
    }
    if (finished && served)
        finished(ref);
    // Comes last, so whoever sees done knows that the callback has returned.
    Update(index, [](Session& s) { s.done = true; });
}

// Offers the items one by one and does what the client answers: 1 sends the file, 2 sends it from
// a resume offset, 3 goes on to the next item. For a folder and two files that are both wanted,
// the exchange after the opening 3 is: header, 3, header, 1, file, 3, header, 1, file, end.
void TransferServer::ServeFolder(Link& link, const Offer& offer, std::size_t index)
{
    bool lastSent = false;
    for (std::size_t i = 0; i < offer.items.size(); ++i) {
        const FolderItem& item = offer.items[i];
        // Only a sent file needs an extra 3 before the next header; for a folder or a skipped
        // item, the 3 that answered its header has already asked for the next one.
        if (lastSent) {
            auto next = link.ReadU16();
            if (!next)
                return;
            Update(index, [&](Session& s) { s.actions.push_back(*next); });
            if (*next != 3) {
                Problem("after a file the client answered " + std::to_string(*next));
                return;
            }
        }
        lastSent = false;
        if (!link.Send(ItemHeader(item.isFolder, item.pathList), false))
            return;
        auto action = link.ReadU16();
        if (!action)
            return;
        Update(index, [&](Session& s) { s.actions.push_back(*action); });
        if (*action == 3)
            continue;
        if (*action != 1 && *action != 2) {
            Problem("unknown folder action " + std::to_string(*action));
            return;
        }
        std::uint32_t from = 0;
        if (*action == 2) {
            // The record comes with a u16 length in front, and both must be read whole to keep the
            // stream in step.
            auto n = link.ReadU16();
            if (!n)
                return;
            Bytes record(*n);
            if (!link.Read(record.data(), record.size()))
                return;
            Update(index, [&](Session& s) { s.resumeRecords.push_back(record); });
            auto offset = ResumeOffset(record);
            if (!offset) {
                Problem("action 2 with a bad resume record: " + Hex(record));
                return;
            }
            from = *offset;
        }
        if (item.isFolder)
            Problem("the client asked for the folder item " + std::to_string(i));
        std::string name = item.name;
        // An item without a name of its own takes the last level of its path.
        if (name.empty()) {
            auto levels = ParsePathList(item.pathList);
            if (levels && !levels->empty())
                name = levels->back();
        }
        Bytes size;
        if (item.data) {
            Bytes flat = Flatten(name, *item.data, from, TypeOf(name), 0x3F3F3F3Fu);
            // announcedSize alters the number the client is told, not the bytes that follow.
            PutU32(size, item.announcedSize ? *item.announcedSize : std::uint32_t(flat.size()));
            if (!link.Send(size, false) || !link.Send(flat)) {
                // The fault that cut the payload also decides how the connection ends, and no
                // further item is offered.
                link.End();
                return;
            }
        } else {
            int file = open(item.file.c_str(), O_RDONLY | O_CLOEXEC);
            if (file < 0) {
                Problem("cannot open " + item.file);
                return;
            }
            std::uint64_t total = FileSize(item.file);
            std::uint64_t start = std::min<std::uint64_t>(from, total);
            Bytes prefix = FlatPrefix(name, TypeOf(name), 0x3F3F3F3Fu, std::uint32_t(total - start));
            // For a 100-byte file resumed from 40, this announces the prefix plus 60.
            PutU32(size, item.announcedSize ? *item.announcedSize : std::uint32_t(prefix.size() + total - start));
            bool ok = link.Send(size, false) && link.Send(prefix) && link.SendFile(file, start, total - start);
            close(file);
            if (!ok) {
                link.End();
                return;
            }
        }
        lastSent = true;
    }
    link.End();
}

// Lists the tree depth first, each folder before its contents, with paths relative to the starting
// folder: a, a/x, b. A folder that cannot be opened adds no contents.
std::vector<FolderItem> TransferServer::WalkFolder(const std::string& folder)
{
    std::vector<FolderItem> items;
    std::function<void(const std::string&, std::vector<std::string>&)> walk = [&](const std::string& dir,
                                                                                std::vector<std::string>& levels) {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..")
                    names.push_back(n);
            }
            // Closed before going deeper, so that a deep tree does not keep one descriptor open
            // per level.
            closedir(d);
        }
        // readdir has no fixed order; sorting makes the item order repeatable.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            std::string path = dir + "/" + n;
            struct stat st {};
            // lstat does not follow symbolic links, so links are left out and cannot lead the walk
            // in circles.
            if (lstat(path.c_str(), &st) != 0)
                continue;
            // levels is shared by the whole recursion; this push needs the pop at the end of the
            // round, or later siblings would get wrong paths.
            levels.push_back(n);
            FolderItem item;
            item.pathList = PathList(levels);
            item.name = n;
            if (S_ISDIR(st.st_mode)) {
                item.isFolder = true;
                items.push_back(item);
                walk(path, levels);
            } else if (S_ISREG(st.st_mode)) {
                item.file = path;
                items.push_back(item);
            }
            levels.pop_back();
        }
    };
    std::vector<std::string> levels;
    walk(folder, levels);
    return items;
}

std::uint64_t TransferServer::FolderTransferSize(const std::vector<FolderItem>& items)
{
    std::uint64_t total = 0;
    for (const FolderItem& item : items) {
        // Folders add nothing. Files count in full with their flat wrapping, since resume offsets
        // become known only during the transfer; item headers and size fields are left out.
        if (item.isFolder)
            continue;
        std::uint64_t n = item.data ? item.data->size() : FileSize(item.file);
        total += FlatSize(item.name, n);
    }
    return total;
}

std::vector<TransferServer::Session> TransferServer::Sessions() const
{
    // Returns a copy, a picture of this moment; call again to see later changes.
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
}

bool TransferServer::WaitForSessions(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return sessions_.size() >= n; });
}

bool TransferServer::WaitForDone(std::size_t index, Millis timeout) const
{
    // The bounds check allows waiting for a session that has not connected yet.
    return WaitFor(timeout, [&] { return index < sessions_.size() && sessions_[index].done; });
}

bool TransferServer::WaitForHolding(std::size_t index, Millis timeout) const
{
    // True only while the hold lasts, so wait for this before calling ReleaseHeld: an earlier
    // release does not count.
    return WaitFor(timeout, [&] { return index < sessions_.size() && sessions_[index].holding; });
}

bool TransferServer::WaitForKeepAlives(std::size_t index, std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return index < sessions_.size() && sessions_[index].keepAlives >= n; });
}

std::vector<std::string> TransferServer::Problems() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return problems_;
}

} // namespace peer
