// The common engine of every server in the test peer: one thread that polls a
// listening loopback socket, the accepted connections, onward connections of
// its own and a wake-up event. Output is queued per connection, optionally
// delayed and cut into pieces with pauses between them; input is collected
// and handed to the protocol of the derived class.
//
// Locking: one mutex guards everything. The protocol hooks run on the peer
// thread with the mutex held; the test thread's calls take it too. Waiting
// helpers sleep on a condition variable that the thread signals after every
// round, so "wait until N requests arrived" never polls with sleeps.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// How one block of output leaves: after `delay`, in pieces of `pieceSize`
// bytes (0: whole) with `pieceGap` between pieces.
struct WritePacing {
    Millis delay{0};
    std::size_t pieceSize = 0;
    Millis pieceGap{0};
};

class PeerServer {
public:
    static constexpr std::size_t kRawRecordLimit = 16u << 20; // per direction and connection

    explicit PeerServer(std::string name);
    virtual ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Listens on 127.0.0.1:port (0: an ephemeral port) and starts the thread.
    // Returns the bound port; throws std::runtime_error when it cannot listen.
    std::uint16_t Start(std::uint16_t port = 0);
    // Stops the thread and closes every socket. Safe to call twice.
    void Stop();
    std::uint16_t Port() const { return port_; }
    const std::string& Name() const { return name_; }

    // Accepted connections, numbered 0, 1, ... in the order of arrival.
    std::size_t ConnectionCount() const;
    bool WaitForConnections(std::size_t n, Millis timeout = Millis(5000)) const;
    // True once connection `index` is closed (by the other side or by us).
    bool IsClosed(std::size_t index) const;
    bool WaitForClosed(std::size_t index, Millis timeout = Millis(5000)) const;
    // Everything read from / written to an accepted connection (first 16 MiB).
    Bytes RawReceived(std::size_t index) const;
    Bytes RawSent(std::size_t index) const;
    // Waits until `n` bytes have been read on connection `index`.
    bool WaitForRawReceived(std::size_t index, std::size_t n, Millis timeout = Millis(5000)) const;
    // Waits until fewer than `n` bytes queued for connection `index` wait to
    // be written (a closed connection has none), so that a test can keep
    // the client busy for as long as it wants.
    bool WaitForUnsentBelow(std::size_t index, std::size_t n, Millis timeout = Millis(5000)) const;

    // Whether RawSent keeps what is written (on by default; benchmarks that
    // send much turn it off so that the record does not weigh on memory).
    void SetRecordSent(bool record);

    // Writes bytes as they are on an accepted connection (hostile tests).
    void SendRaw(std::size_t index, Bytes bytes, WritePacing pacing = {});
    // Closes an accepted connection: after what is queued has gone when
    // `flushFirst`, else at once with the queue dropped.
    void Close(std::size_t index, bool flushFirst = true);

    // Stops (or resumes) reading every accepted connection, so that a
    // client's sends back up once the socket buffers are full.
    void PauseReading(bool paused);

    // Faults the peer met on its own side (bad input from the client,
    // exceptions in scripts). Tests usually expect none.
    std::vector<std::string> Problems() const;

protected:
    struct ConnState {
        virtual ~ConnState() = default;
    };
    struct Piece {
        Bytes data;
        std::size_t sent = 0;
        Millis gapBefore{0};
    };
    struct Conn {
        std::size_t serial = 0;     // position among all connections of this server
        long index = -1;            // position among accepted ones; -1 for onward connections
        int fd = -1;
        bool peerClosed = false;    // end of stream read
        bool closing = false;       // close once the queue is empty
        bool abort = false;         // close at the next round, dropping the queue
        bool closed = false;
        std::size_t delayedCount = 0; // blocks still waiting for their delay
        Bytes in;                   // unread input; the protocol erases what it used
        std::deque<Piece> out;
        Clock::time_point headReadyAt{};
        Bytes rawIn, rawOut;
        std::unique_ptr<ConnState> state;
    };
    using Lock = std::unique_lock<std::mutex>;

    // Protocol hooks, on the peer thread with the mutex held.
    virtual void OnAccept(Conn&) {}
    virtual void OnInput(Conn&) = 0;       // conn.in grew
    virtual void OnPeerClosed(Conn&) {}    // the other side closed; conn.in holds what was left
    virtual void OnRound(Lock&) {}         // after every round; may unlock to run scripts

    // With the mutex held.
    void Write(Conn& c, Bytes bytes, WritePacing pacing = {});
    void CloseConn(Conn& c, bool flushFirst);
    Conn* Accepted(std::size_t index) const;   // nullptr when no such connection
    // A blocking connect to 127.0.0.1:port (loopback connects at once);
    // nullptr when refused. The result is polled like accepted ones.
    Conn* ConnectOnward(std::uint32_t ipv4HostOrder, std::uint16_t port);
    void Problem(std::string text);
    void WakeAt(Clock::time_point when);
    void Wake();
    // Waits with the mutex until pred() holds or the time is up.
    template <class Pred>
    bool WaitFor(Millis timeout, Pred pred) const
    {
        Lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return pred(); });
    }

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Conn>> conns_;

private:
    struct Delayed {
        std::size_t serial;
        Bytes bytes;
        WritePacing pacing;
    };
    void Run();
    void Round(Lock& lock);
    void ReadFrom(Conn& c);
    void WriteTo(Conn& c, Clock::time_point now);
    void Enqueue(Conn& c, Bytes bytes, const WritePacing& pacing);
    void CloseNow(Conn& c);

    std::string name_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    bool stop_ = false;
    bool readingPaused_ = false;
    std::thread thread_;
    std::vector<Conn*> accepted_;
    std::multimap<Clock::time_point, Delayed> delayed_;
    std::multimap<Clock::time_point, int> wakeAt_;
    std::vector<std::string> problems_;
    bool recordSent_ = true;
    mutable std::condition_variable changed_;
};

} // namespace peer
