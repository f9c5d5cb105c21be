#include "framework/net/UTunnelTransport.h"

#include "framework/base/CPtrList.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UTimer.h"
#include "framework/net/CTunnelDownstream.h"
#include "framework/net/URegularTransport.h"
#include "framework/net/UTunnelFrame.h"
#include "platform/event_loop.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

static_assert(CTunnelDownstream::kHeaderLimit == kTunnelBurstSize / 2);
constexpr Uint32 kReadChunk = 16384;
constexpr Uint32 kDataFrameTag = 1; // send buffers that hold one whole data frame

struct SPendingItem {
    void* data;   // a copy (copied) or a socket send buffer
    Uint32 size;
    bool copied;
};

} // namespace

struct STunnelTransport {
    TRegularTransport upstream = nullptr;
    TRegularTransport downstream = nullptr;
    bool postPending = false;
    bool getPending = false;
    bool upstreamConnecting = false;
    bool downstreamConnecting = false;
    bool connected = false;
    bool broken = false;
    TMessageProc proc = nullptr;
    void* object = nullptr;
    void* ref = nullptr;
    TDataMonitorProc monitor = nullptr;
    STimer* timer = nullptr;
    STransportAddress serverAddress{};
    Uint32 serverAddressSize = 0;
    bool viaSocks = false;
    STransportAddress socksAddress{};
    Uint32 socksAddressSize = 0;
    Uint32 kind = 1;
    Uint32 createArgument = 0;
    Uint8 tunnelId[16] = {};
    CTunnelDownstream down;          // the GET's reply, and the payload not yet taken
    Uint32 wantedCount = 0;
    CPtrList pending;                // SPendingItem, while upstream (re)connects
    Uint32 pendingBytes = 0;
};

namespace {

// Module state
CPtrList* gClosing = nullptr; // connections given up, still sending their last bytes
STimer* gSweepTimer = nullptr;

void SocketProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
void TimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

// The tunnel posts its own next notices while it holds bytes; they wait for
// the loop's next pump of the window system's events, as a socket's reports
// do, so a flood never holds the interface. All of them wait, so that they
// keep their order.
void PostOwner(TTunnelTransport t, Uint32 id)
{
    if (t->proc)
        UApplication::PostMessageAfterEvents(id, nullptr, 0, 0, t->proc, t->object, t->ref);
}

void PostSelf(TTunnelTransport t)
{
    if (t->downstream)
        UApplication::PostMessageAfterEvents(kMsgTransportData, nullptr, 0, 0, SocketProc, t, t->downstream);
}

Uint32 HeldSize(TTunnelTransport t)
{
    return t->down.GetHeldSize();
}

// The monitor sees the stream the owner sends and receives, not the requests
// and fillers around it: idle fillers are not traffic of the owner's.
void Monitor(TTunnelTransport t, const void* data, Uint32 count, Uint16 direction)
{
    if (!t->monitor || count == 0)
        return;
    try {
        t->monitor(static_cast<TTransport>(t->ref), data, count, direction);
    } catch (...) {
    }
}

void StartTimer(TTunnelTransport t, Uint32 ms)
{
    UTimer::Start(t->timer, ms, false);
}

TRegularTransport NewConnection(TTunnelTransport t)
{
    TRegularTransport s = URegularTransport::New(t->kind);
    URegularTransport::SetMessageHandler(s, SocketProc, t, s);
    return s;
}

void ClosingAdd(TRegularTransport s)
{
    if (!gClosing)
        gClosing = new CPtrList;
    gClosing->AddItem(s);
}

// Stops listening to s, sends its farewell and lets it close once that is out.
void GiveUp(TTunnelTransport t, TRegularTransport s, bool isUpstream)
{
    UApplication::FlushMessages(SocketProc, t, s);
    URegularTransport::SetMessageHandler(s, nullptr, nullptr, nullptr);
    URegularTransport::SetDataMonitor(s, nullptr);
    try {
        if (isUpstream) {
            Uint8 end[kTunnelFrameHeaderSize] = {};
            URegularTransport::Send(s, end, sizeof end);
        } else {
            static const char reply[] = "HTTP/1.0 302 Found\r\n"
                                        "Connection: close\r\n"
                                        "Content-Length: 8\r\n"
                                        "Content-Type: mirolan/protocol\r\n"
                                        "\r\n";
            Uint8 bytes[sizeof reply - 1 + kTunnelFrameHeaderSize] = {};
            std::memcpy(bytes, reply, sizeof reply - 1);
            URegularTransport::Send(s, bytes, sizeof bytes);
        }
        ClosingAdd(s);
        URegularTransport::DisconnectWhenSent(s);
    } catch (...) {
        URegularTransport::Dispose(s);
    }
}

void FreePending(TTunnelTransport t)
{
    while (SPendingItem* item = static_cast<SPendingItem*>(t->pending.RemoveItemAt(1))) {
        if (item->copied)
            UMemory::Dispose(item->data);
        else
            URegularTransport::DisposeBuffer(item->data);
        delete item;
    }
    t->pendingBytes = 0;
}

void Break(TTunnelTransport t)
{
    if (t->broken)
        return;
    t->broken = true;
    if (t->upstream) {
        if (URegularTransport::IsConnected(t->upstream))
            GiveUp(t, t->upstream, true);
        else
            URegularTransport::Dispose(t->upstream);
        t->upstream = nullptr;
    }
    if (t->downstream) {
        if (URegularTransport::IsConnected(t->downstream))
            GiveUp(t, t->downstream, false);
        else
            URegularTransport::Dispose(t->downstream);
        t->downstream = nullptr;
    }
    FreePending(t);
    PostOwner(t, kMsgTransportClosed);
}

void AddPending(TTunnelTransport t, void* data, Uint32 size, bool copied)
{
    SPendingItem* item = new SPendingItem{data, size, copied};
    try {
        t->pending.AddItem(item);
    } catch (...) {
        delete item;
        throw;
    }
    t->pendingBytes += size;
}

// Where both connections go: the system's HTTP proxy, else the server.
Uint32 Destination(TTunnelTransport t, STransportAddress& out)
{
    char hostText[260];
    Uint32 hostLength = 0;
    const STransportAddress& a = t->serverAddress;
    if (a.type == kAddressTypeText) {
        while (hostLength < a.host.length && a.host.text[hostLength] != ':')
            ++hostLength;
        std::memcpy(hostText, a.host.text, hostLength);
    } else {
        const Uint8* b = reinterpret_cast<const Uint8*>(&a.ipv4);
        hostLength = Uint32(std::snprintf(hostText, sizeof hostText, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]));
    }
    char proxy[256];
    Uint32 n = UTransport::GetSystemProxy(1, proxy, sizeof proxy, hostText, hostLength);
    if (n == 0) {
        std::memcpy(&out, &t->serverAddress, sizeof out);
        return t->serverAddressSize;
    }
    Uint32 port = UTransport::ParsePort(kAddressTypeText, proxy, n);
    Uint32 hostEnd = n;
    if (port) {
        hostEnd = 0;
        while (hostEnd < n && proxy[hostEnd] != ':')
            ++hostEnd;
    } else {
        port = 80;
    }
    return UTransport::MakeAddress(out, proxy, hostEnd, Uint16(port));
}

void ConnectConnection(TTunnelTransport t, TRegularTransport s)
{
    STransportAddress destination;
    Uint32 size = Destination(t, destination);
    if (t->viaSocks)
        URegularTransport::ConnectViaSocks(s, &destination, size, &t->socksAddress, t->socksAddressSize, 0, 0);
    else
        URegularTransport::Connect(s, &destination, size);
}

std::string HostText(TTunnelTransport t, TRegularTransport s)
{
    STransportAddress a = t->serverAddress;
    static const Uint8 kLoopback[4] = {127, 0, 0, 1};
    bool loopback = (a.type == kAddressTypeIPv4 && std::memcmp(&a.ipv4, kLoopback, 4) == 0)
        || (a.type == kAddressTypeText && a.host.length == 9 && std::memcmp(a.host.text, "127.0.0.1", 9) == 0);
    if (loopback) {
        // The server learns the address it is reached at, not its own loopback.
        STransportAddress local{};
        URegularTransport::GetSocketAddress(s, &local, sizeof local);
        Uint16 port = a.port;
        a = local;
        a.port = port;
    }
    char text[300];
    if (a.type == kAddressTypeIPv4) {
        const Uint8* b = reinterpret_cast<const Uint8*>(&a.ipv4);
        if (a.port)
            std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], unsigned(a.port));
        else
            std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
        return text;
    }
    std::string host(reinterpret_cast<const char*>(a.host.text), a.host.length);
    if (a.port && host.find(':') == std::string::npos)
        host += ":" + std::to_string(a.port);
    return host;
}

std::string Url(TTunnelTransport t, const std::string& host)
{
    char id[37];
    UTunnelTransport::GuidToText(t->tunnelId, id, sizeof id);
    return "http://" + host + "/" + std::string(id, 36);
}

// One filler frame of exactly room bytes, its header included.
void SendFillerFrame(TTunnelTransport t, Uint32 room)
{
    if (room <= kTunnelFrameHeaderSize || !t->upstream)
        return;
    try {
        Uint8* frame = static_cast<Uint8*>(URegularTransport::NewBuffer(room));
        std::memset(frame, 0, room);
        WriteTunnelFrameHeader(frame, kTunnelFrameFiller, room - kTunnelFrameHeaderSize);
        URegularTransport::SendBuffer(t->upstream, frame);
    } catch (const SError&) {
        // No memory for a filler: it is left out.
    }
}

// Pads a data frame of payloadSent bytes (0: none) to a whole burst.
void SendFiller(TTunnelTransport t, Uint32 payloadSent)
{
    if (payloadSent >= kTunnelBurstSize)
        return;
    SendFillerFrame(t, kTunnelBurstSize - payloadSent - (payloadSent ? kTunnelFrameHeaderSize : 0));
}

void SendPost(TTunnelTransport t)
{
    std::string host = HostText(t, t->upstream);
    std::string request = "POST " + Url(t, host) + " HTTP/1.0\r\n"
        "Proxy-Connection: Keep-Alive\r\n"
        "Pragma: no-cache\r\n"
        "Host: " + host + "\r\n"
        "Content-Length: 999999999\r\n"
        "Content-Type: mirolan/protocol\r\n"
        "\r\n";
    URegularTransport::Send(t->upstream, request.data(), Uint32(request.size()));
    // The request and its fillers make four bursts, so proxies pass it on at once.
    Uint32 length = Uint32(request.size());
    if (length < kTunnelBurstSize)
        SendFillerFrame(t, kTunnelBurstSize - length);
    for (int i = 0; i < 3; ++i)
        SendFillerFrame(t, kTunnelBurstSize);
}

void SendGet(TTunnelTransport t)
{
    std::string host = HostText(t, t->downstream);
    std::string request = "GET " + Url(t, host) + " HTTP/1.0\r\n"
        "Proxy-Connection: Keep-Alive\r\n"
        "Pragma: no-cache\r\n"
        "Host: " + host + "\r\n"
        "Accept: mirolan/protocol\r\n"
        "\r\n";
    URegularTransport::Send(t->downstream, request.data(), Uint32(request.size()));
}

bool SendPendingItems(TTunnelTransport t)
{
    bool sent = false;
    while (SPendingItem* item = static_cast<SPendingItem*>(t->pending.RemoveItemAt(1))) {
        if (t->upstream && URegularTransport::IsConnected(t->upstream)) {
            if (item->copied) {
                URegularTransport::Send(t->upstream, item->data, item->size);
                UMemory::Dispose(item->data);
            } else {
                URegularTransport::SendBuffer(t->upstream, item->data);
            }
            sent = true;
        } else if (item->copied) {
            UMemory::Dispose(item->data);
        } else {
            URegularTransport::DisposeBuffer(item->data);
        }
        delete item;
    }
    t->pendingBytes = 0;
    return sent;
}

void ReadyCheck(TTunnelTransport t)
{
    if (t->postPending || t->getPending || !t->down.IsOpen())
        return;
    t->upstreamConnecting = false;
    t->downstreamConnecting = false;
    if (!t->connected) {
        t->connected = true;
        PostOwner(t, kMsgTransportConnected);
    }
    bool sent = SendPendingItems(t);
    StartTimer(t, sent ? kTunnelSendPause : kTunnelIdleInterval);
    PostSelf(t);
}

// Payload waiting for the owner: tell it, unless it waits for more.
void NotifyOwnerOfData(TTunnelTransport t)
{
    if (HeldSize(t) == 0 || !t->connected)
        return;
    if (t->wantedCount && HeldSize(t) < t->wantedCount)
        return;
    t->wantedCount = 0;
    PostOwner(t, kMsgTransportData);
}

// Ends the tunnel after a frame that is neither data nor filler.
void EndOfStream(TTunnelTransport t)
{
    Break(t);
}

// Reads what downstream holds through the frame reader into held.
void ReadFrames(TTunnelTransport t)
{
    Uint32 limit = t->wantedCount > CTunnelDownstream::kHeldLimit ? t->wantedCount : CTunnelDownstream::kHeldLimit;
    while (t->downstream && !t->broken && HeldSize(t) < limit) {
        Uint8 chunk[kReadChunk];
        Uint32 n = URegularTransport::Receive(t->downstream, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (!t->down.Take(chunk, n)) {
            EndOfStream(t);
            return;
        }
    }
}

// The downstream reply: its header, then the first frame, which the server
// sends as a filler. Payload that comes with it is kept.
void ReadReply(TTunnelTransport t)
{
    while (!t->down.IsOpen()) {
        Uint8 chunk[kReadChunk];
        Uint32 room = t->down.IsInHeader() ? t->down.GetHeaderRoom() : Uint32(sizeof chunk);
        Uint32 n = URegularTransport::Receive(t->downstream, chunk, room);
        if (n == 0)
            return;
        if (!t->down.Take(chunk, n)) {
            EndOfStream(t);
            return;
        }
    }
    ReadyCheck(t);
}

// A closed downstream may still hold whole frames: keep their payload. The
// stream must end at a frame boundary, inside a header or inside a filler.
bool Drain(TTunnelTransport t)
{
    void* buffer = nullptr;
    Uint32 size = 0;
    while (URegularTransport::ReceiveBuffer(t->downstream, buffer, size)) {
        bool ok = t->down.IsInHeader()
            ? true // still in the reply header: nothing of the stream yet
            : t->down.Take(static_cast<Uint8*>(buffer), size);
        URegularTransport::DisposeBuffer(buffer);
        if (!ok)
            return false;
    }
    return t->down.EndsCleanly();
}

void ReopenUpstream(TTunnelTransport t)
{
    UApplication::FlushMessages(TimerProc, t, t->timer);
    StartTimer(t, kTunnelConnectTimeout);
    t->upstreamConnecting = true;
    CPtrList taken;
    URegularTransport::TakeQueuedBuffers(t->upstream, taken, true);
    // The old queue goes first: it was sent before anything held back now.
    CPtrList later;
    while (void* item = t->pending.RemoveItemAt(1))
        later.AddItem(item);
    t->pendingBytes = 0;
    // Whole data frames go on; the rest of an old request and fillers do not.
    while (auto* q = static_cast<URegularTransport::SQueuedBuffer*>(taken.RemoveItemAt(1))) {
        if (URegularTransport::GetBufferTag(q->data) == kDataFrameTag)
            AddPending(t, q->data, q->size, false);
        else
            URegularTransport::DisposeBuffer(q->data);
        delete q;
    }
    while (SPendingItem* item = static_cast<SPendingItem*>(later.RemoveItemAt(1))) {
        t->pending.AddItem(item);
        t->pendingBytes += item->size;
    }
    URegularTransport::Dispose(t->upstream);
    t->upstream = nullptr;
    t->upstream = NewConnection(t);
    t->postPending = true;
    ConnectConnection(t, t->upstream);
}

void ReopenDownstream(TTunnelTransport t)
{
    UApplication::FlushMessages(TimerProc, t, t->timer);
    StartTimer(t, kTunnelConnectTimeout);
    t->downstreamConnecting = true;
    URegularTransport::Dispose(t->downstream);
    t->downstream = nullptr;
    t->downstream = NewConnection(t);
    t->getPending = true;
    t->down.ExpectReply();
    ConnectConnection(t, t->downstream);
}

void OnClosed(TTunnelTransport t)
{
    if (t->broken)
        return;
    try {
        if (t->upstream && !URegularTransport::IsConnected(t->upstream) && !t->upstreamConnecting) {
            ReopenUpstream(t);
            return;
        }
        if (t->downstream && !URegularTransport::IsConnected(t->downstream) && !t->downstreamConnecting) {
            if (!Drain(t)) {
                Break(t);
                return;
            }
            NotifyOwnerOfData(t);
            ReopenDownstream(t);
            return;
        }
    } catch (...) {
    }
    Break(t);
}

void SocketProc(void* object, void* ref, Uint32 id, const void*, Uint32)
{
    TTunnelTransport t = static_cast<TTunnelTransport>(object);
    if (t->broken)
        return;
    switch (id) {
    case kMsgTransportConnected:
        if (t->postPending && t->upstream && URegularTransport::IsConnected(t->upstream)) {
            t->postPending = false;
            SendPost(t);
            ReadyCheck(t);
        } else if (t->getPending && t->downstream && URegularTransport::IsConnected(t->downstream)) {
            t->getPending = false;
            SendGet(t);
        }
        break;
    case kMsgTransportData:
        if (!t->downstream || ref != t->downstream)
            break; // nothing is read from upstream
        if (!t->down.IsOpen()) {
            ReadReply(t);
            if (!t->down.IsOpen() || t->broken)
                break;
        }
        ReadFrames(t);
        NotifyOwnerOfData(t);
        break;
    case kMsgTransportClosed:
        OnClosed(t);
        break;
    case kMsgTransportTimeout:
    case kMsgTransportReadyToSend:
    case kMsgTransportConnectFailed:
        PostOwner(t, id);
        break;
    default:
        break;
    }
}

void TimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    if (id != kMsgTimer)
        return;
    TTunnelTransport t = static_cast<TTunnelTransport>(object);
    if (t->broken)
        return;
    if (t->upstreamConnecting || t->downstreamConnecting) {
        Break(t); // it did not come up in time
        return;
    }
    if (t->upstream && URegularTransport::IsConnected(t->upstream)) {
        SendFiller(t, 0);
        StartTimer(t, kTunnelIdleInterval);
    }
}

void SweepTimerProc(void*, void*, Uint32 id, const void*, Uint32)
{
    if (id == kMsgTimer)
        UTunnelTransport::SweepProc();
}

void ModuleQuitProc()
{
    UTunnelTransport::QuitProc();
}

// Each data frame is one send buffer, header and payload together, marked as
// such: a reopened upstream then carries on with whole frames only.
void SendData(TTunnelTransport t, const void* data, Uint32 count, void* buffer)
{
    Monitor(t, data, count, 1);
    Uint8* frame;
    try {
        frame = static_cast<Uint8*>(URegularTransport::NewBuffer(kTunnelFrameHeaderSize + count));
    } catch (...) {
        URegularTransport::DisposeBuffer(buffer);
        throw;
    }
    WriteTunnelFrameHeader(frame, kTunnelFrameData, count);
    std::memcpy(frame + kTunnelFrameHeaderSize, data, count);
    URegularTransport::DisposeBuffer(buffer);
    URegularTransport::SetBufferTag(frame, kDataFrameTag);
    if (t->upstreamConnecting) {
        if (t->pendingBytes + kTunnelFrameHeaderSize + count > kTunnelPendingLimit) {
            URegularTransport::DisposeBuffer(frame);
            Break(t);
            return;
        }
        try {
            AddPending(t, frame, kTunnelFrameHeaderSize + count, false);
        } catch (...) {
            URegularTransport::DisposeBuffer(frame);
            throw;
        }
        return;
    }
    URegularTransport::SendBuffer(t->upstream, frame);
    SendFiller(t, count);
    StartTimer(t, kTunnelSendPause);
}

} // namespace

// Module

void UTunnelTransport::Init()
{
    if (gSweepTimer)
        return;
    gSweepTimer = UTimer::StartNew(SweepTimerProc, nullptr, kTunnelSweepInterval, true);
    UApplication::AddQuitProc(ModuleQuitProc);
}

void UTunnelTransport::SweepProc()
{
    if (!gClosing)
        return;
    for (Uint32 i = gClosing->GetCount(); i >= 1; --i) {
        TRegularTransport s = static_cast<TRegularTransport>(gClosing->GetItem(i));
        if (!URegularTransport::IsConnected(s)) {
            gClosing->RemoveItemAt(i);
            URegularTransport::Dispose(s);
        }
    }
}

void UTunnelTransport::QuitProc()
{
    UTimer::Dispose(gSweepTimer);
    gSweepTimer = nullptr;
    if (!gClosing)
        return;
    platform::EventLoop& loop = platform::MainLoop();
    const platform::clock::Clock& clock = loop.GetClock();
    std::uint64_t start = clock.NowMs();
    // Closing connections get a little time to send their last bytes; a
    // timer bounds each wait, and a clock that stands still ends it at once.
    platform::TimerId bound = clock.IsManual() ? 0 : loop.AddTimer(kTunnelQuitGrace, false, [] {});
    while (TRegularTransport s = static_cast<TRegularTransport>(gClosing->RemoveItemAt(1))) {
        while (URegularTransport::GetUnsentSize(s) && !clock.IsManual() && clock.NowMs() - start < kTunnelQuitGrace) {
            UApplication::ProcessMessages();
            if (URegularTransport::GetUnsentSize(s))
                loop.Pump(platform::PumpMode::WaitForEvents);
        }
        URegularTransport::Dispose(s);
    }
    if (bound)
        loop.RemoveTimer(bound);
    delete gClosing;
    gClosing = nullptr;
}

Uint32 UTunnelTransport::CountClosingConnections()
{
    return gClosing ? gClosing->GetCount() : 0;
}

Uint32 UTunnelTransport::GuidToText(const Uint8 (&g)[16], char* out, Uint32 outSize)
{
    if (!out || outSize < 36)
        return 0;
    static const char hex[] = "0123456789ABCDEF";
    // The first three fields as the machine reads them (little-endian).
    const int order[16] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11};
    Uint32 k = 0;
    for (int i : order) {
        if (i < 0) {
            out[k++] = '-';
            continue;
        }
        out[k++] = hex[g[i] >> 4];
        out[k++] = hex[g[i] & 15];
    }
    for (int i = 12; i < 16; ++i) {
        out[k++] = hex[g[i] >> 4];
        out[k++] = hex[g[i] & 15];
    }
    return 36;
}

// Record

TTunnelTransport UTunnelTransport::New(Uint32 kind, Uint32 createArgument)
{
    TTunnelTransport t = new STunnelTransport;
    t->kind = kind;
    t->createArgument = createArgument;
    try {
        t->upstream = NewConnection(t);
        t->downstream = NewConnection(t);
        t->timer = UTimer::New(TimerProc, t);
    } catch (...) {
        URegularTransport::Dispose(t->upstream);
        URegularTransport::Dispose(t->downstream);
        delete t;
        throw;
    }
    t->postPending = true;
    t->getPending = true;
    // A version-4 GUID, held in network order.
    std::random_device random;
    for (int i = 0; i < 16; i += 4) {
        Uint32 v = random();
        std::memcpy(t->tunnelId + i, &v, 4);
    }
    t->tunnelId[6] = Uint8((t->tunnelId[6] & 0x0F) | 0x40);
    t->tunnelId[8] = Uint8((t->tunnelId[8] & 0x3F) | 0x80);
    return t;
}

namespace {

void Release(TTunnelTransport t, bool reset)
{
    if (!t)
        return;
    UApplication::FlushMessages(SocketProc, t, nullptr);
    if (t->proc)
        UApplication::FlushMessages(t->proc, t->object, t->ref);
    UTimer::Dispose(t->timer);
    TRegularTransport sockets[2] = {t->upstream, t->downstream};
    for (int i = 0; i < 2; ++i) {
        if (!sockets[i])
            continue;
        if (reset)
            URegularTransport::Abort(sockets[i]);
        else if (!t->broken && URegularTransport::IsConnected(sockets[i]))
            GiveUp(t, sockets[i], i == 0);
        else
            URegularTransport::Dispose(sockets[i]);
    }
    FreePending(t);
    delete t;
}

} // namespace

void UTunnelTransport::Dispose(TTunnelTransport t)
{
    Release(t, false);
}

void UTunnelTransport::Abort(TTunnelTransport t)
{
    Release(t, true);
}

void UTunnelTransport::SetMessageHandler(TTunnelTransport t, TMessageProc proc, void* object, void* ref)
{
    FailNil(t);
    t->proc = proc;
    t->object = object;
    t->ref = ref;
}

void UTunnelTransport::SetDataMonitor(TTunnelTransport t, TDataMonitorProc monitor)
{
    FailNil(t);
    t->monitor = monitor;
}

void UTunnelTransport::PostMessage(TTunnelTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority)
{
    FailNil(t);
    if (t->proc)
        UApplication::PostMessage(id, data, size, priority, t->proc, t->object, t->ref);
}

static void StartConnect(TTunnelTransport t, const STransportAddress* address, Uint32 size)
{
    if (!t->upstream || !t->downstream)
        return;
    if (!address || size < 6 || size > sizeof(STransportAddress)
        || (address->type != kAddressTypeIPv4 && address->type != kAddressTypeText))
        return;
    std::memset(&t->serverAddress, 0, sizeof t->serverAddress);
    std::memcpy(&t->serverAddress, address, size);
    t->serverAddressSize = size;
    ConnectConnection(t, t->upstream);
    ConnectConnection(t, t->downstream);
    t->upstreamConnecting = true;
    t->downstreamConnecting = true;
    StartTimer(t, kTunnelConnectTimeout);
}

void UTunnelTransport::Connect(TTunnelTransport t, const STransportAddress* address, Uint32 size, Uint32)
{
    FailNil(t);
    t->viaSocks = false;
    StartConnect(t, address, size);
}

void UTunnelTransport::ConnectViaSocks(TTunnelTransport t, const STransportAddress* address, Uint32 size,
    const STransportAddress* socks, Uint32 socksSize, Uint32, Uint32)
{
    FailNil(t);
    if (!socks || socksSize < 6 || socksSize > sizeof(STransportAddress))
        Fail(kErrorClassNetwork, kErrorHostNotFound);
    std::memset(&t->socksAddress, 0, sizeof t->socksAddress);
    std::memcpy(&t->socksAddress, socks, socksSize);
    t->socksAddressSize = socksSize;
    t->viaSocks = true;
    StartConnect(t, address, size);
}

Uint16 UTunnelTransport::GetState(TTunnelTransport t)
{
    FailNil(t);
    if (t->upstreamConnecting || t->downstreamConnecting) {
        if (t->broken)
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
        return 2;
    }
    return t->connected ? 3 : 1;
}

bool UTunnelTransport::IsConnected(TTunnelTransport t)
{
    FailNil(t);
    return t->connected && !t->broken;
}

void UTunnelTransport::Disconnect(TTunnelTransport t)
{
    FailNil(t);
    Break(t);
}

void UTunnelTransport::Send(TTunnelTransport t, const void* data, Uint32 count)
{
    FailNil(t);
    if (!t->upstream || !data || count == 0)
        return;
    SendData(t, data, count, nullptr);
}

void UTunnelTransport::SendBuffer(TTunnelTransport t, void* buffer)
{
    FailNil(t);
    if (!buffer)
        return;
    if (!t->upstream) {
        URegularTransport::DisposeBuffer(buffer);
        return;
    }
    SendData(t, buffer, URegularTransport::GetBufferSize(buffer), buffer);
}

Uint32 UTunnelTransport::GetReceiveSize(TTunnelTransport t)
{
    FailNil(t);
    return HeldSize(t);
}

Uint32 UTunnelTransport::Receive(TTunnelTransport t, void* buffer, Uint32 count)
{
    FailNil(t);
    if (!buffer || count == 0)
        return 0;
    Uint32 n = HeldSize(t) < count ? HeldSize(t) : count;
    if (n == 0)
        return 0;
    std::memcpy(buffer, t->down.GetHeld(), n);
    t->down.DropHeld(n);
    t->wantedCount = 0;
    Monitor(t, buffer, n, 0);
    if (HeldSize(t))
        PostOwner(t, kMsgTransportData);
    else
        PostSelf(t); // look at what downstream holds next
    return n;
}

bool UTunnelTransport::ReceiveBuffer(TTunnelTransport t, void*& outBuffer, Uint32& outSize)
{
    FailNil(t);
    outBuffer = nullptr;
    outSize = 0;
    Uint32 n = HeldSize(t);
    if (n == 0)
        return false;
    void* buffer = URegularTransport::NewBuffer(n);
    std::memcpy(buffer, t->down.GetHeld(), n);
    t->down.DropHeld(n);
    t->wantedCount = 0;
    outBuffer = buffer;
    outSize = n;
    Monitor(t, buffer, n, 0);
    PostSelf(t);
    return true;
}

bool UTunnelTransport::ReceiveReady(TTunnelTransport t, Uint32 count)
{
    FailNil(t);
    t->wantedCount = 0;
    if (HeldSize(t) >= count)
        return true;
    t->wantedCount = count; // message 100 comes once it is held
    if (t->down.IsOpen() && !t->broken)
        ReadFrames(t);
    if (HeldSize(t) >= count) {
        t->wantedCount = 0;
        return true;
    }
    return false;
}

Uint32 UTunnelTransport::GetUnsentSize(TTunnelTransport t)
{
    FailNil(t);
    if (t->upstreamConnecting)
        return t->pendingBytes;
    return URegularTransport::GetUnsentSize(t->upstream);
}

void UTunnelTransport::NotifyWhenSent(TTunnelTransport t)
{
    FailNil(t);
    if (t->upstream && !t->upstreamConnecting)
        URegularTransport::NotifyWhenSent(t->upstream);
}

bool UTunnelTransport::IsSendQueueEmpty(TTunnelTransport t)
{
    FailNil(t);
    if (t->upstream && !t->upstreamConnecting)
        return URegularTransport::IsSendQueueEmpty(t->upstream);
    return false;
}
