/*
 * Runs a loopback TCP server on one thread that polls its sockets and calls the hooks OnAccept,
 * OnInput, OnPeerClosed and OnRound. One mutex guards the connections and queues; the thread lets
 * go of it while polling, so that calls from other threads can take it. Output passes from Write,
 * through delayed_ when a delay is asked for, to Enqueue, which cuts it into pieces that WriteTo
 * sends when due. CloseConn sets flags that Round acts on. wakeFd_ ends a poll early, and changed_
 * tells waiting threads that a round is over.
 */
#include "tests/peer/PeerServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

namespace {

// Keeps the first kRawRecordLimit bytes and drops the rest, so a record holds the start of a
// stream.
void AppendCapped(Bytes& record, const std::uint8_t* p, std::size_t n)
{
    if (record.size() >= PeerServer::kRawRecordLimit)
        return;
    n = std::min(n, PeerServer::kRawRecordLimit - record.size());
    record.insert(record.end(), p, p + n);
}

// ReadFrom receives until the socket has no more; on a blocking socket that would stall the thread
// with the lock held. TCP_NODELAY keeps small paced pieces from being held back and joined.
void SetNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

} // namespace

PeerServer::PeerServer(std::string name) : name_(std::move(name)) {}

PeerServer::~PeerServer() { Stop(); }

std::uint16_t PeerServer::Start(std::uint16_t port)
{
    if (thread_.joinable())
        throw std::runtime_error(name_ + ": already started");
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0)
        throw std::runtime_error(name_ + ": socket: " + std::strerror(errno));
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0) {
        // Taken before close, which may overwrite errno.
        std::string why = std::strerror(errno);
        close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error(name_ + ": cannot listen on port " + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    // With port 0 the system has chosen one; this reads it back.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error(name_ + ": eventfd: " + std::strerror(errno));
    }
    stop_ = false;
    thread_ = std::thread(&PeerServer::Run, this);
    return port_;
}

void PeerServer::Stop()
{
    {
        Lock lock(mutex_);
        stop_ = true;
    }
    // A server that was not started, or was stopped before, has no thread to join. The lock above
    // is released first because the thread needs it to leave its loop.
    if (thread_.joinable()) {
        Wake();
        thread_.join();
    }
    Lock lock(mutex_);
    // Closed connections stay in conns_, so their raw records can be read after the stop.
    for (auto& c : conns_)
        if (!c->closed)
            CloseNow(*c);
    delayed_.clear();
    if (listenFd_ >= 0)
        close(listenFd_);
    if (wakeFd_ >= 0)
        close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
    changed_.notify_all();
}

void PeerServer::Wake()
{
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
    }
}

void PeerServer::PauseReading(bool paused)
{
    {
        Lock lock(mutex_);
        readingPaused_ = paused;
    }
    // The running poll still waits with the old events, so it is woken to build a new set.
    Wake();
}

void PeerServer::WakeAt(Clock::time_point when) { wakeAt_.emplace(when, 0); }

void PeerServer::Problem(std::string text) { problems_.push_back(name_ + ": " + std::move(text)); }

void PeerServer::Run()
{
    Lock lock(mutex_);
    while (!stop_) {
        Clock::time_point now = Clock::now();
        Clock::time_point next = now + Millis(1000);
        if (!delayed_.empty())
            next = std::min(next, delayed_.begin()->first);
        if (!wakeAt_.empty())
            next = std::min(next, wakeAt_.begin()->first);

        // Slots 0 and 1 are fixed, so owners[i] belongs to fds[i + 2].
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        std::vector<Conn*> owners;
        for (auto& c : conns_) {
            if (c->closed)
                continue;
            short events = c->peerClosed || readingPaused_ ? 0 : POLLIN;
            if (!c->out.empty()) {
                // An idle socket is writable nearly all the time, so asking for POLLOUT before the
                // piece is due would make the loop spin; the timeout is shortened instead.
                if (c->headReadyAt <= now)
                    events |= POLLOUT;
                else
                    next = std::min(next, c->headReadyAt);
            }
            if (events == 0)
                continue; // a closed read side with paced output: poll would only report the hang-up
            fds.push_back({c->fd, events, 0});
            owners.push_back(c.get());
        }
        // Rounded up: 0.4 ms left becomes 1, while rounding down would give 0 and spin until the
        // time comes.
        auto wait = std::chrono::ceil<Millis>(next - now).count();
        lock.unlock();
        poll(fds.data(), fds.size(), int(std::max<long long>(0, wait)));
        lock.lock();
        if (stop_)
            break;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
        }
        if (fds[1].revents & POLLIN) {
            for (;;) {
                int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    break;
                SetNonBlocking(fd);
                auto c = std::make_unique<Conn>();
                // serial counts all connections, index the accepted ones. If an onward connection
                // follows the first client, the second client has serial 2 and index 1.
                c->serial = conns_.size();
                c->index = long(accepted_.size());
                c->fd = fd;
                accepted_.push_back(c.get());
                conns_.push_back(std::move(c));
                OnAccept(*conns_.back());
            }
        }
        for (std::size_t i = 0; i < owners.size(); ++i) {
            Conn& c = *owners[i];
            // Checked again, since the state may have changed while the lock was free. A hang-up
            // or error is also read, which is how ReadFrom learns of it.
            if (!c.closed && !c.peerClosed && !readingPaused_ && (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)))
                ReadFrom(c);
        }
        Round(lock);
    }
}

void PeerServer::Round(Lock& lock)
{
    Clock::time_point now = Clock::now();
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
        auto node = delayed_.extract(delayed_.begin());
        Conn& c = *conns_[node.mapped().serial];
        c.delayedCount--;
        if (!c.closed && !c.abort) {
            WritePacing pacing = node.mapped().pacing;
            pacing.delay = Millis(0);
            Enqueue(c, std::move(node.mapped().bytes), pacing);
        }
    }
    auto flush = [&] {
        Clock::time_point at = Clock::now();
        for (std::size_t i = 0; i < conns_.size(); ++i) {
            Conn& c = *conns_[i];
            if (c.closed)
                continue;
            if (c.abort) {
                CloseNow(c);
                continue;
            }
            WriteTo(c, at);
            // A flushing close waits for the queue and for delayed writes not yet due.
            if (!c.closed && c.closing && c.out.empty() && c.delayedCount == 0)
                CloseNow(c);
        }
    };
    // Sends what is due before the script runs; the second flush sends what the script wrote
    // without another poll.
    flush();
    try {
        OnRound(lock);
    } catch (const std::exception& e) {
        // An exception leaving the thread would end the process, so it is recorded instead.
        Problem(std::string("script failed: ") + e.what());
    }
    flush();
    // Uses the time from the start of the round, so a wake that came due meanwhile stays and
    // causes another pass.
    while (!wakeAt_.empty() && wakeAt_.begin()->first <= now)
        wakeAt_.erase(wakeAt_.begin());
    changed_.notify_all();
}

void PeerServer::ReadFrom(Conn& c)
{
    std::uint8_t buffer[65536];
    bool got = false;
    // Stops after about 1 MiB so that one busy client cannot keep the others waiting; poll reports
    // the rest next time.
    for (std::size_t total = 0; total < (1u << 20);) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.insert(c.in.end(), buffer, buffer + n);
            AppendCapped(c.rawIn, buffer, std::size_t(n));
            total += std::size_t(n);
            got = true;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        c.peerClosed = true; // end of stream, or reset
        break;
    }
    try {
        // Bytes that came with the end of the stream are handled before the close. Output already
        // queued is still sent, as closing waits for it.
        if (got)
            OnInput(c);
        if (c.peerClosed && !c.closed) {
            OnPeerClosed(c);
            c.closing = true;
        }
    } catch (const std::exception& e) {
        Problem(std::string("protocol failed: ") + e.what());
        CloseNow(c);
    }
}

void PeerServer::SetRecordSent(bool record)
{
    Lock lock(mutex_);
    recordSent_ = record;
}

void PeerServer::WriteTo(Conn& c, Clock::time_point now)
{
    while (!c.out.empty() && c.headReadyAt <= now) {
        Piece& p = c.out.front();
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would by default end the process.
        ssize_t n = send(c.fd, p.data.data() + p.sent, p.data.size() - p.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return;
            CloseNow(c); // the other side is gone
            return;
        }
        if (recordSent_)
            AppendCapped(c.rawOut, p.data.data() + p.sent, std::size_t(n));
        p.sent += std::size_t(n);
        if (p.sent < p.data.size())
            return;
        c.out.pop_front();
        // The gap runs from the sending of the piece before, not from when it was queued.
        if (!c.out.empty())
            c.headReadyAt = now + c.out.front().gapBefore;
    }
}

void PeerServer::Enqueue(Conn& c, Bytes bytes, const WritePacing& pacing)
{
    if (bytes.empty())
        return;
    const bool wasEmpty = c.out.empty();
    if (pacing.pieceSize == 0 || pacing.pieceSize >= bytes.size()) {
        c.out.push_back(Piece{std::move(bytes), 0, Millis(0)});
    } else {
        // 10 bytes with pieceSize 4 become 4, 4 and 2; the first has no gap, the others pieceGap.
        for (std::size_t at = 0; at < bytes.size(); at += pacing.pieceSize) {
            std::size_t n = std::min(pacing.pieceSize, bytes.size() - at);
            c.out.push_back(Piece{Bytes(bytes.begin() + at, bytes.begin() + at + n), 0,
                                  at == 0 ? Millis(0) : pacing.pieceGap});
        }
    }
    // With pieces still queued, resetting the time would cut short the gap being waited out.
    if (wasEmpty)
        c.headReadyAt = Clock::now();
}

void PeerServer::Write(Conn& c, Bytes bytes, WritePacing pacing)
{
    if (c.closed || c.abort)
        return;
    if (pacing.delay.count() > 0) {
        c.delayedCount++;
        // Held by serial, which is the place in conns_. A later write without a delay overtakes
        // this one.
        delayed_.emplace(Clock::now() + pacing.delay, Delayed{c.serial, std::move(bytes), pacing});
    } else {
        Enqueue(c, std::move(bytes), pacing);
    }
    Wake();
}

// Sets a flag and leaves the descriptor to the poll thread, which may be polling it at this
// moment.
void PeerServer::CloseConn(Conn& c, bool flushFirst)
{
    if (flushFirst)
        c.closing = true;
    else
        c.abort = true;
    Wake();
}

void PeerServer::CloseNow(Conn& c)
{
    if (c.closed)
        return;
    close(c.fd);
    c.fd = -1;
    c.closed = true;
    c.out.clear();
}

PeerServer::Conn* PeerServer::Accepted(std::size_t index) const
{
    return index < accepted_.size() ? accepted_[index] : nullptr;
}

PeerServer::Conn* PeerServer::ConnectOnward(std::uint32_t ipv4, std::uint16_t port)
{
    if ((ipv4 >> 24) != 127) {
        Problem("refusing an onward connection outside the loopback range");
        return nullptr;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(ipv4);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return nullptr;
    }
    // Made non-blocking after connect, so that connect itself reports success or failure.
    SetNonBlocking(fd);
    auto c = std::make_unique<Conn>();
    c->serial = conns_.size();
    c->fd = fd;
    conns_.push_back(std::move(c));
    Wake();
    return conns_.back().get();
}

std::size_t PeerServer::ConnectionCount() const
{
    Lock lock(mutex_);
    return accepted_.size();
}

bool PeerServer::WaitForConnections(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return accepted_.size() >= n; });
}

bool PeerServer::IsClosed(std::size_t index) const
{
    Lock lock(mutex_);
    Conn* c = Accepted(index);
    return c && c->closed;
}

bool PeerServer::WaitForClosed(std::size_t index, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        Conn* c = Accepted(index);
        return c && c->closed;
    });
}

Bytes PeerServer::RawReceived(std::size_t index) const
{
    Lock lock(mutex_);
    Conn* c = Accepted(index);
    return c ? c->rawIn : Bytes{};
}

Bytes PeerServer::RawSent(std::size_t index) const
{
    Lock lock(mutex_);
    Conn* c = Accepted(index);
    return c ? c->rawOut : Bytes{};
}

// The record is capped, so an n above kRawRecordLimit is not reached and the wait runs out.
bool PeerServer::WaitForRawReceived(std::size_t index, std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        Conn* c = Accepted(index);
        return c && c->rawIn.size() >= n;
    });
}

bool PeerServer::WaitForUnsentBelow(std::size_t index, std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        Conn* c = Accepted(index);
        // A closed or unknown connection has nothing left to send and counts as done. Delayed
        // writes not yet queued are not in the sum.
        if (!c || c->closed)
            return true;
        std::size_t unsent = 0;
        for (const Piece& p : c->out)
            unsent += p.data.size() - p.sent;
        return unsent < n;
    });
}

void PeerServer::SendRaw(std::size_t index, Bytes bytes, WritePacing pacing)
{
    Lock lock(mutex_);
    Conn* c = Accepted(index);
    // An unknown index throws here, where RawSent would answer with empty bytes.
    if (!c)
        throw std::out_of_range(name_ + ": no connection " + std::to_string(index));
    Write(*c, std::move(bytes), pacing);
}

void PeerServer::Close(std::size_t index, bool flushFirst)
{
    Lock lock(mutex_);
    Conn* c = Accepted(index);
    if (!c)
        throw std::out_of_range(name_ + ": no connection " + std::to_string(index));
    CloseConn(*c, flushFirst);
}

std::vector<std::string> PeerServer::Problems() const
{
    Lock lock(mutex_);
    return problems_;
}

} // namespace peer
