// Throughput of the two transports: 32 MiB sent to the peer's echo server and
// read back, directly and through the HTTP tunnel, with the sender keeping at
// most one buffer queued (NotifyWhenSent), as file uploads do; against a
// plain non-blocking socket doing the same in a poll loop (the same 64 KiB
// sends, reads of all that is there). Rounds alternate; target: the socket
// transport at least 0.8 of the plain loop, by the CPU time of the thread
// that runs them (the wall time, mostly the wait on the echo, is printed for
// the record). The tunnel (its own framing through the peer's tunnel
// server) is printed for the record.
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "tests/peer/RawServer.h"
#include "tests/peer/TunnelServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// a round takes some 70 ms, which a busy machine moves by half: many of them
constexpr int kRounds = 21;

struct SState {
    bool connected = false;
    bool readyToSend = false;
    bool data = false;
    bool closed = false;
};

void Proc(void* object, void*, Uint32 id, const void*, Uint32)
{
    SState* s = static_cast<SState*>(object);
    if (id == kMsgTransportConnected)
        s->connected = true;
    else if (id == kMsgTransportReadyToSend)
        s->readyToSend = true;
    else if (id == kMsgTransportData)
        s->data = true;
    else if (id == kMsgTransportClosed)
        s->closed = true;
}

void Pass()
{
    UApplication::ProcessMessages();
    platform::MainLoop().Pump(platform::PumpMode::WaitForEvents);
}

// Wall and own CPU time from the connection to the last byte back; a wall
// time of 1e9 when not all came back.
bench::Sample Run(bool isRegular, Uint16 port)
{
    const Uint32 kTotal = 32u << 20, kChunk = 64u << 10;
    SState s;
    TTransport t = UTransport::New(1, isRegular, 0);
    UTransport::SetMessageHandler(t, Proc, &s);
    STransportAddress a;
    const Uint8 loopback[4] = {127, 0, 0, 1};
    Uint32 ipv4;
    std::memcpy(&ipv4, loopback, 4);
    UTransport::Connect(t, &a, UTransport::MakeAddress(a, ipv4, port), 30);
    platform::TimerId tick = platform::MainLoop().AddTimer(5, true, [] {});
    while (!s.connected && !s.closed)
        Pass();
    auto start = std::chrono::steady_clock::now();
    const double cpu = platform::clock::ThreadCpuSeconds();
    // reads as large as the plain loop's
    std::vector<Uint8> in(1 << 20);
    Uint32 sent = 0, received = 0;
    bool canSend = true;
    while (received < kTotal && !s.closed) {
        if (canSend && sent < kTotal) {
            void* b = UTransport::NewBuffer(kChunk);
            std::memset(b, Uint8(sent >> 16), kChunk);
            UTransport::SendBuffer(t, b);
            sent += kChunk;
            canSend = UTransport::IsSendQueueEmpty(t);
            if (!canSend) {
                s.readyToSend = false;
                UTransport::NotifyWhenSent(t);
            }
        }
        while (Uint32 n = UTransport::Receive(t, in.data(), Uint32(in.size())))
            received += n;
        if (s.readyToSend) {
            s.readyToSend = false;
            canSend = true;
        }
        if (!canSend || sent >= kTotal)
            Pass();
        else
            UApplication::ProcessMessages();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::MainLoop().RemoveTimer(tick);
    UTransport::Dispose(t);
    return {received >= kTotal ? seconds : 1e9, platform::clock::ThreadCpuSeconds() - cpu};
}

// The plain loop over one non-blocking socket.
bench::Sample Plain(Uint16 port)
{
    const std::size_t kTotal = 32u << 20, kChunk = 64u << 10;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return {1e9, 0};
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::vector<Uint8> out(kChunk), in(1 << 20);
    std::size_t sent = 0, received = 0, offset = 0;
    auto start = std::chrono::steady_clock::now();
    const double cpu = platform::clock::ThreadCpuSeconds();
    while (received < kTotal) {
        pollfd p{fd, short(POLLIN | (sent < kTotal ? POLLOUT : 0)), 0};
        if (poll(&p, 1, 5000) <= 0)
            break;
        if ((p.revents & POLLOUT) && sent < kTotal) {
            if (offset == 0)
                std::memset(out.data(), Uint8(sent >> 16), kChunk);
            const ssize_t n = send(fd, out.data() + offset, kChunk - offset, MSG_NOSIGNAL);
            if (n > 0) {
                offset += std::size_t(n);
                if (offset == kChunk) {
                    sent += kChunk;
                    offset = 0;
                }
            }
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n;
            while ((n = recv(fd, in.data(), in.size(), 0)) > 0)
                received += std::size_t(n);
            if (n == 0)
                break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    return {received >= kTotal ? seconds : 1e9, platform::clock::ThreadCpuSeconds() - cpu};
}


} // namespace

int main()
{
    UApplication::Init();
    UTransport::Init();
    peer::RawServer echo;
    echo.SetEcho(true);
    Uint16 echoPort = echo.Start();
    peer::TunnelServer tunnel;
    tunnel.SetTarget(echoPort);
    Uint16 tunnelPort = tunnel.Start();
    std::vector<bench::Sample> tunnelled;
    const bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return Plain(echoPort); },
        [&](int) {
            tunnelled.push_back(Run(false, tunnelPort));
            return Run(true, echoPort);
        });
    const double bytes = 2.0 * (32u << 20);
    std::printf("bench_transport: 32 MiB each way through an echo, %d rounds\n", kRounds);
    bench::PrintSide("plain poll loop", r.base, bytes);
    bench::PrintSide("socket transport", r.ours, bytes);
    bench::PrintSide("HTTP tunnel", tunnelled, bytes);
    bench::Rounds viaTunnel{r.base, tunnelled};
    bench::PrintRatio("tunnel / plain", bench::RatioOf(viaTunnel, bench::Ratio::Throughput), "for the record");
    // Both sides spend most of a round waiting on the echo's thread: the
    // wall time is the echo's and the scheduler's as much as theirs, their
    // own thread's CPU time what each costs.
    bench::Rounds cpu;
    for (const bench::Sample& s : r.base)
        cpu.base.push_back({s.cpu, s.cpu});
    for (const bench::Sample& s : r.ours)
        cpu.ours.push_back({s.cpu, s.cpu});
    bench::PrintRatio("wall, transport / plain", bench::RatioOf(r, bench::Ratio::Throughput), "for the record");
    const bool met = bench::Target("CPU, transport / plain", bench::RatioOf(cpu, bench::Ratio::Throughput),
                                   bench::Ratio::Throughput, 0.8);
    bool whole = true;
    for (const std::vector<bench::Sample>* side : {&r.base, &r.ours, &std::as_const(tunnelled)})
        for (const bench::Sample& s : *side)
            whole = whole && s.seconds < 1e9;
    if (!whole)
        std::printf("  a round did not get all its bytes back!\n");
    return bench::Verdict(met && whole);
}

