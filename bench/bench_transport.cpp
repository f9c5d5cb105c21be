// Throughput of the two transports: 32 MiB sent to the peer's echo server and
// read back, directly and through the HTTP tunnel, with the sender keeping at
// most one buffer queued (NotifyWhenSent), as file uploads do.
#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "tests/peer/RawServer.h"
#include "tests/peer/TunnelServer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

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

double Run(bool isRegular, Uint16 port)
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
    std::vector<Uint8> in(kChunk);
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
        while (Uint32 n = UTransport::Receive(t, in.data(), kChunk))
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
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::MainLoop().RemoveTimer(tick);
    UTransport::Dispose(t);
    return received >= kTotal ? 2.0 * kTotal / (1 << 20) / seconds : 0;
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
    std::printf("socket transport: %.1f MiB/s (32 MiB each way through an echo)\n", Run(true, echoPort));
    std::printf("HTTP tunnel:      %.1f MiB/s (32 MiB each way through an echo)\n", Run(false, tunnelPort));
    return 0;
}
