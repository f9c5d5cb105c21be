/*
 * Runs stream connections over the platform's sockets, directly or through a SOCKS proxy, and
 * tells the owner of each about progress by posted messages. Work enters from three sides: the
 * owner's calls, LookupDone when a host name is resolved, and SocketEvent when the socket reports
 * something; all three act on the one SRegularTransport record. Its connectState, connected flag
 * and SOCKS step decide what an event means. Outgoing data goes straight to the socket while the
 * queue is empty, and what the socket does not take waits in the queue for write events. Incoming
 * data stays in the socket until the owner reads it, unless a wanted count is set, which gathers
 * it in the read-ahead buffer first.
 */
#include "framework/net/URegularTransport.h"

#include "framework/base/CPtrList.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/net/USocks.h"
#include "platform/net.h"
#include "platform/system.h"

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace net = platform::net;

namespace {

constexpr Int32 kConnecting = -1;  // connect state while a connect is under way

// SOCKS steps: look-ups pending in the low bits, then the exchange.
enum : Uint16 {
    // The two look-up bits can be set together: with both names pending the step is 3, each
    // finished look-up clears its own bit, and the connect to the proxy starts when 0 is reached.
    kSocksProxyLookup = 1,
    kSocksDestinationLookup = 2,
    // This step and the next replace the whole value instead of being added to it, so they are
    // compared with ==.
    kSocksRequestSent = 16,
    kSocksGranted = 32,
};

// Exists from ConnectViaSocks on; its mere presence makes OnConnect send a SOCKS request instead
// of reporting the connection.
struct SSocksState {
    Uint32 proxyAddress = 0;       // network order
    Uint32 destinationAddress = 0; // network order
    net::LookupId destinationLookup = 0;
    Uint16 destinationPort = 0;
    Uint16 step = 0;
    Uint8 reply[USocks::kReplySize] = {};
    Uint32 replyCount = 0;         // the reply may come in pieces
};

// Send buffers: a header directly followed by the data; callers see the data.
struct SBufferHeader {
    SBufferHeader* next;
    // Bytes of the data the socket has already taken; size - sent is what still has to go.
    Uint32 sent;
    // May be less than what was asked for at allocation: ReceiveBuffer lowers it to the bytes that
    // really came.
    Uint32 size;
    Uint32 tag;      // the owner's mark (the tunnel marks its data frames)
    Uint32 capacity; // bytes of room behind the header (at least size)
};

// Valid only for pointers that DataOf returned; any other pointer would make it read bytes in
// front of foreign memory.
SBufferHeader* HeaderOf(const void* data)
{
    return reinterpret_cast<SBufferHeader*>(const_cast<Uint8*>(static_cast<const Uint8*>(data)) - sizeof(SBufferHeader));
}

void* DataOf(SBufferHeader* h)
{
    return reinterpret_cast<Uint8*>(h) + sizeof(SBufferHeader);
}

// Large buffers (an upload's chunks) come and go at a steady pace: a few are
// kept for the next ones, so that their pages are not mapped and cleared
// afresh for every chunk. Their room grows in steps, so that a growing
// chunk still fits a kept one.
constexpr Uint32 kKeptBufferMinimum = 64u << 10;
constexpr Uint32 kKeptBufferStep = 256u << 10;
constexpr int kMaxKeptBuffers = 2;
// Guards gKept, which is shared by all transports.
std::mutex gKeptLock;
SBufferHeader* gKept[kMaxKeptBuffers] = {};

SBufferHeader* AllocateBuffer(Uint32 size)
{
    constexpr Uint32 kMaxRoom = 0xFFFFFFFFu - Uint32(sizeof(SBufferHeader));
    // Header and data together must fit a Uint32, or the sum passed to UMemory::New would wrap to
    // a small number.
    if (size > kMaxRoom)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    Uint32 capacity = size;
    if (size >= kKeptBufferMinimum) {
        {
            // Held for the search alone; the allocation below runs without the lock.
            std::lock_guard<std::mutex> lock(gKeptLock);
            for (SBufferHeader*& kept : gKept) {
                // The first kept buffer with enough room is taken, not the best fitting one. It
                // keeps its real capacity, while its other header fields are stale until NewBuffer
                // sets them.
                if (kept && kept->capacity >= size) {
                    SBufferHeader* h = kept;
                    kept = nullptr;
                    return h;
                }
            }
        }
        // Rounds up to whole steps, in 64 bits so that the addition cannot wrap: 300 KiB becomes
        // 512 KiB, and 64 KiB becomes 256 KiB.
        const Uint64 stepped = (Uint64(size) + kKeptBufferStep - 1) / kKeptBufferStep * kKeptBufferStep;
        // Close to the upper limit the rounded value would no longer fit, so the exact size stays.
        if (stepped <= kMaxRoom)
            capacity = Uint32(stepped);
    }
    auto* h = static_cast<SBufferHeader*>(UMemory::New(Uint32(sizeof(SBufferHeader)) + capacity));
    h->capacity = capacity;
    return h;
}

void FreeBuffer(SBufferHeader* h)
{
    // Looks at the capacity, not the size, because the size may have been lowered since the
    // allocation while the room is unchanged.
    if (h->capacity >= kKeptBufferMinimum) {
        std::lock_guard<std::mutex> lock(gKeptLock);
        // the largest are kept: a growing chunk needs them
        SBufferHeader** smallest = nullptr;
        for (SBufferHeader*& kept : gKept) {
            if (!kept) {
                kept = h;
                return;
            }
            if (!smallest || kept->capacity < (*smallest)->capacity)
                smallest = &kept;
        }
        // After the swap h is the buffer that lost its place, and it is disposed of below. With
        // 256 and 512 KiB kept, a freed 768 KiB buffer pushes out the 256 KiB one; one of 256 KiB
        // would be disposed of itself.
        if ((*smallest)->capacity < h->capacity)
            std::swap(*smallest, h);
    }
    UMemory::Dispose(h);
}

} // namespace

// The record's address is handed to the socket and to look-ups as their context, so it must stay
// where it is, and both must be stopped before it is deleted (see Release).
struct SRegularTransport {
    net::Socket socket = nullptr;
    // Oldest first. Only the first buffer can be partly sent, since the flush leaves a buffer only
    // when it is complete.
    SBufferHeader* queue = nullptr;
    TMessageProc proc = nullptr;
    void* object = nullptr;
    void* ref = nullptr;
    TDataMonitorProc monitor = nullptr;
    TTransport monitorAs = nullptr; // null: the ref
    net::LookupId lookup = 0;       // direct connect, or the SOCKS proxy
    Uint32 localAddress = 0;
    SSocksState* socks = nullptr;
    // The held bytes lie from readAheadOffset up to readAheadEnd; the room behind them reaches to
    // readAheadCapacity.
    Uint8* readAhead = nullptr;
    Uint32 readAheadCapacity = 0;
    Uint32 readAheadEnd = 0;
    Uint32 readAheadOffset = 0;
    // When not 0, read events gather bytes and the data message waits until this many are held;
    // when 0, each read event on a connection posts the message.
    Uint32 wanted = 0;
    Uint16 port = 0;                // machine order, of the address being looked up
    // 0 also stands while look-ups are pending, and LookupDone goes on only if it finds 0.
    Int32 connectState = 0;         // kConnecting, or the last failed attempt's host error
    bool bound = false;
    bool connected = false;
    // A single request: cleared as the message is posted, so the owner asks anew for the next one.
    bool notifyWhenSent = false;
    bool closeWhenSent = false;
    bool stream = true;
};

namespace {

// Without a handler the message is dropped, not kept for a handler set later.
void Post(TRegularTransport t, Uint32 id)
{
    if (t->proc)
        UApplication::PostMessage(id, nullptr, 0, 0, t->proc, t->object, t->ref);
}

void Monitor(TRegularTransport t, const void* data, Uint32 count, Uint16 direction)
{
    if (!t->monitor || count == 0)
        return;
    // An exception from the monitor must not disturb the transfer: in SendBuffer it would leave
    // the buffer neither sent nor queued, and in Receive it would lose bytes already taken from
    // the socket.
    try {
        t->monitor(t->monitorAs ? t->monitorAs : static_cast<TTransport>(t->ref), data, count, direction);
    } catch (...) {
    }
}

Uint32 Held(TRegularTransport t)
{
    return t->readAheadEnd - t->readAheadOffset;
}

void FreeReadAhead(TRegularTransport t)
{
    UMemory::Dispose(t->readAhead);
    t->readAhead = nullptr;
    t->readAheadCapacity = t->readAheadEnd = t->readAheadOffset = 0;
}

void FreeQueue(TRegularTransport t)
{
    while (SBufferHeader* h = t->queue) {
        t->queue = h->next;
        FreeBuffer(h);
    }
}

Uint32 QueueLength(TRegularTransport t)
{
    Uint32 n = 0;
    for (SBufferHeader* h = t->queue; h; h = h->next)
        ++n;
    return n;
}

void Append(TRegularTransport t, SBufferHeader* h)
{
    h->next = nullptr;
    // Walking the links rather than the buffers lets an empty queue need no case of its own. The
    // sent count is left alone, so a partly sent buffer can be appended.
    SBufferHeader** link = &t->queue;
    while (*link)
        link = &(*link)->next;
    *link = h;
}

// Clearing the ids matters as much as cancelling: CheckIdle and GetState read an id other than 0
// as a look-up under way.
void CancelLookups(TRegularTransport t)
{
    if (t->lookup) {
        net::CancelLookup(t->lookup);
        t->lookup = 0;
    }
    if (t->socks && t->socks->destinationLookup) {
        net::CancelLookup(t->socks->destinationLookup);
        t->socks->destinationLookup = 0;
    }
}

// The host's own number for a refused connection, for failures that bring no host error with them.
Int32 RefusedError()
{
    return platform::system::HostErrorNumbers(platform::system::HostError::ConnectionRefused).front();
}

[[noreturn]] void Raise(Int32 hostError)
{
    UError::ThrowOSErrorCode(hostError, __FILE__, __LINE__);
}

// A port from text: 1 to 5 decimal digits with a value from 1 to 65535.
bool ReadPort(const Uint8* text, Uint32 length, Uint16& outPort)
{
    // The limit of five digits keeps the value at 99999 or less, so the sum below cannot overflow
    // before its range is checked.
    if (length == 0 || length > 5)
        return false;
    Uint32 v = 0;
    for (Uint32 i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + Uint32(text[i] - '0');
    }
    if (v == 0 || v > 65535)
        return false;
    outPort = Uint16(v);
    return true;
}

// kNeedsLookup fills the host and port, kDone the address and port; kInvalid leaves the port and
// host untouched.
enum EConvert { kInvalid, kNeedsLookup, kDone };

// What an address names: an IPv4 address and port, or a host name to look up.
// A host text must be non-empty and hold graphic bytes only, so that the
// name looked up is exactly the name given.
EConvert Convert(const STransportAddress* a, Uint32 size, Uint16 recordPort, std::string& outHost,
    Uint32& outAddress, Uint16& outPort)
{
    // 6 is the smallest size that can pass at all: a text of one byte needs 1 + 5.
    if (!a || size < 6)
        return kInvalid;
    if (a->type == kAddressTypeIPv4) {
        if (size < kTransportAddressIPv4Size || a->port == 0)
            return kInvalid;
        outAddress = a->ipv4;
        outPort = a->port;
        return kDone;
    }
    if (a->type != kAddressTypeText)
        return kInvalid;
    Uint32 n = a->host.length;
    if (n == 0 || size < n + 5)
        return kInvalid;
    const Uint8* text = a->host.text;
    Uint32 hostLength = 0;
    // The host ends at the first colon, or at the end of the text if there is none.
    while (hostLength < n && text[hostLength] != ':')
        ++hostLength;
    if (hostLength == 0)
        return kInvalid;
    for (Uint32 i = 0; i < hostLength; ++i) {
        if (text[i] <= 0x20 || text[i] >= 0x7F)
            return kInvalid;
    }
    // A port given apart from the text wins, and the text behind the colon is then not even
    // checked: "host:80" with a port of 5500 in the record leads to 5500. The callers here pass 0
    // as recordPort.
    Uint16 port = recordPort ? recordPort : a->port;
    if (port == 0) {
        // Without a separate port the text must bring one: "host" fails for want of a colon, and
        // "host:" because ReadPort refuses an empty text.
        if (hostLength == n || !ReadPort(text + hostLength + 1, n - hostLength - 1, port))
            return kInvalid;
    }
    outPort = port;
    outHost.assign(reinterpret_cast<const char*>(text), hostLength);
    // A dotted address written as text needs no look-up and is used at once.
    if (net::ParseDottedAddress(outHost.data(), outHost.size(), outAddress))
        return kDone;
    return kNeedsLookup;
}

// Binds once per socket, with port 0 so that the system picks a free one. Further calls do
// nothing, so a second attempt on the same record can call it again.
void Bind(TRegularTransport t)
{
    if (t->bound)
        return;
    if (Int32 e = net::Bind(t->socket, t->localAddress, 0))
        Raise(e);
    t->bound = true;
}

// A stored error from a failed attempt does not count as busy, so the owner may try again.
void CheckIdle(TRegularTransport t)
{
    if (t->connected)
        Fail(kErrorClassGeneral, kErrorWrongState); // already connected
    if (t->connectState == kConnecting || t->lookup || (t->socks && t->socks->destinationLookup))
        Fail(kErrorClassGeneral, kErrorWrongState); // already connecting
}

// Starts the connect; a failure is stored and reported as 106.
void ConnectFromEvent(TRegularTransport t, Uint32 address, Uint16 port)
{
    // There is no caller to throw to here, so a failure to bind is turned into a stored error and
    // a message.
    try {
        Bind(t);
    } catch (const SError& e) {
        // An error without a host number must not be stored as 0, which would read as no failure.
        t->connectState = e.osError ? e.osError : RefusedError();
        Post(t, kMsgTransportConnectFailed);
        return;
    }
    t->connectState = kConnecting;
    // Only an immediate failure shows up here; the outcome otherwise arrives as a connect event in
    // OnConnect.
    if (Int32 e = net::Connect(t->socket, address, port)) {
        t->connectState = e;
        Post(t, kMsgTransportConnectFailed);
    }
}

// Called after either look-up ends; does nothing until the other one is finished too.
void StartSocksConnect(TRegularTransport t)
{
    if (t->socks->step != 0)
        return;
    ConnectFromEvent(t, t->socks->proxyAddress, t->port);
}

void LookupDone(void* context, net::LookupId id, Int32 error, Uint32 address)
{
    TRegularTransport t = static_cast<TRegularTransport>(context);
    try {
        bool isDestination = t->socks && id == t->socks->destinationLookup;
        // An id that matches neither pending look-up is a late answer and is ignored.
        if (!isDestination && id != t->lookup)
            return;
        // The id is cleared before anything else, so that the finished look-up no longer counts as
        // pending, whatever follows.
        if (isDestination)
            t->socks->destinationLookup = 0;
        else
            t->lookup = 0;
        if (t->connectState != 0)
            return; // connecting already, or a failure was reported
        if (error) {
            // With two look-ups running, the other is stopped as well, so that the owner gets one
            // failure message and not two.
            CancelLookups(t);
            t->connectState = error;
            Post(t, kMsgTransportConnectFailed);
            return;
        }
        if (!t->socks) {
            ConnectFromEvent(t, address, t->port);
        } else if (isDestination && (t->socks->step & kSocksDestinationLookup)) {
            t->socks->destinationAddress = address;
            t->socks->step &= Uint16(~kSocksDestinationLookup);
            StartSocksConnect(t);
        } else if (!isDestination && (t->socks->step & kSocksProxyLookup)) {
            t->socks->proxyAddress = address;
            t->socks->step &= Uint16(~kSocksProxyLookup);
            StartSocksConnect(t);
        }
    } catch (...) {
    }
}

void SocksFailed(TRegularTransport t)
{
    t->connectState = RefusedError();
    Post(t, kMsgTransportConnectFailed);
}

// Reaching the proxy is only half the way: connectState stays kConnecting and connected stays
// false until SocksReply sees the grant, so GetState still answers 1.
void SocksConnected(TRegularTransport t)
{
    if (t->socks->step != 0)
        return;
    t->socks->step = kSocksRequestSent;
    Uint8 request[USocks::kRequestSize];
    USocks::BuildConnectRequest(t->socks->destinationPort, t->socks->destinationAddress, request);
    Uint32 sent = 0;
    // The request goes out directly, not through the queue. A send that takes nothing counts as a
    // failure instead of being waited for.
    while (sent < sizeof request) {
        net::IoResult r = net::Send(t->socket, request + sent, sizeof request - sent);
        if (r.error || r.count == 0) {
            SocksFailed(t);
            return;
        }
        sent += Uint32(r.count);
    }
}

void SocksReply(TRegularTransport t)
{
    SSocksState* s = t->socks;
    // Asks for no more than the rest of the reply, so that bytes the destination sends right
    // behind it stay in the socket for the owner.
    net::IoResult r = net::Receive(t->socket, s->reply + s->replyCount, USocks::kReplySize - s->replyCount);
    s->replyCount += Uint32(r.count);
    switch (USocks::ParseReply(s->reply, s->replyCount)) {
    case USocks::kReplyIncomplete:
        // The pieces so far stay in reply, and the next read event continues behind them.
        return;
    case USocks::kReplyGranted:
        t->connectState = 0;
        t->connected = true;
        s->step = kSocksGranted;
        Post(t, kMsgTransportConnected);
        return;
    case USocks::kReplyRefused:
        SocksFailed(t);
        return;
    }
}

// Returns true once the wanted count is held.
bool ReadAhead(TRegularTransport t, Uint32 socketHas, bool post)
{
    // Takes only what is missing from the wanted count. With 100 wanted, 30 held and 50 in the
    // socket, it reads 50 and returns false; if 40 more arrive, it reads just 20 and leaves the
    // other 20 in the socket.
    if (Held(t) < t->wanted && socketHas) {
        Uint32 want = t->wanted - Held(t);
        if (want > socketHas)
            want = socketHas;
        if (t->readAheadEnd + want > t->readAheadCapacity) {
            // Move what is held to the front before growing.
            if (t->readAheadOffset) {
                // The ranges may overlap, hence memmove. It must run before the offsets change,
                // because Held is computed from them.
                std::memmove(t->readAhead, t->readAhead + t->readAheadOffset, Held(t));
                t->readAheadEnd -= t->readAheadOffset;
                t->readAheadOffset = 0;
            }
            if (t->readAheadEnd + want > t->readAheadCapacity) {
                // Grows to exactly what is needed; as want is limited to the missing bytes, this
                // is not more than the wanted count.
                Uint32 capacity = t->readAheadEnd + want;
                t->readAhead = static_cast<Uint8*>(t->readAhead ? UMemory::Reallocate(t->readAhead, capacity)
                                                                : UMemory::New(capacity));
                t->readAheadCapacity = capacity;
            }
        }
        net::IoResult r = net::Receive(t->socket, t->readAhead + t->readAheadEnd, want);
        t->readAheadEnd += Uint32(r.count);
    }
    if (Held(t) >= t->wanted) {
        // The request is fulfilled, so later read events post plain data messages again.
        t->wanted = 0;
        if (post)
            Post(t, kMsgTransportData);
        return true;
    }
    return false;
}

// Sends until the socket takes less than offered; the rest waits for the next write event, with
// the position kept in sent.
void FlushSendQueue(TRegularTransport t)
{
    while (SBufferHeader* h = t->queue) {
        net::IoResult r = net::Send(t->socket, static_cast<Uint8*>(DataOf(h)) + h->sent, h->size - h->sent);
        if (r.error || r.count == 0)
            return;
        h->sent += Uint32(r.count);
        if (h->sent < h->size)
            return;
        t->queue = h->next;
        FreeBuffer(h);
    }
}

void OnRead(TRegularTransport t)
{
    // Before the connection stands, the only bytes expected are the proxy's reply.
    if (!t->connected) {
        if (t->socks && t->socks->step == kSocksRequestSent)
            SocksReply(t);
        return;
    }
    if (!t->proc)
        return;
    // The event says bytes wait: only a read ahead needs their count.
    if (!t->wanted) {
        Post(t, kMsgTransportData);
        return;
    }
    std::size_t ready = 0;
    if (!net::BytesReady(t->socket, ready))
        return;
    if (ready == 0) {
        net::Receive(t->socket, nullptr, 0); // keeps later arrivals reported
        return;
    }
    ReadAhead(t, Uint32(ready), true);
}

void OnWrite(TRegularTransport t)
{
    FlushSendQueue(t);
    // A requested close waits for the last queued byte. Afterwards no ready message is posted,
    // since nothing more can be sent.
    if (!t->queue && t->closeWhenSent) {
        t->closeWhenSent = false;
        net::Shutdown(t->socket);
        return;
    }
    // Already posted with one buffer still waiting, so that the owner can supply the next before
    // the last has gone.
    if (t->proc && t->notifyWhenSent && QueueLength(t) <= 1) {
        t->notifyWhenSent = false;
        Post(t, kMsgTransportReadyToSend);
    }
}

void OnConnect(TRegularTransport t, Int32 error)
{
    if (error) {
        t->connectState = error;
        Post(t, kMsgTransportConnectFailed);
        return;
    }
    // With a proxy this event means only that the proxy was reached.
    if (t->socks) {
        SocksConnected(t);
        return;
    }
    t->connectState = 0;
    t->connected = true;
    Post(t, kMsgTransportConnected);
}

void OnClose(TRegularTransport t, Int32 error)
{
    if (!t->connected) {
        if (t->connectState == kConnecting) {
            // The proxy hung up before granting: a refused connect, not a close.
            t->connectState = error ? error : RefusedError();
            Post(t, kMsgTransportConnectFailed);
        }
        return; // the failure was reported already
    }
    // Bytes in the read-ahead buffer are kept, and Receive still hands them out after the close.
    t->connected = false;
    Post(t, kMsgTransportClosed);
}

void SocketEvent(void* context, net::Socket, unsigned event, Int32 error)
{
    TRegularTransport t = static_cast<TRegularTransport>(context);
    // Exceptions end here, so that none passes into the platform code that delivers the event.
    try {
        switch (event) {
        case net::kEventRead: OnRead(t); break;
        case net::kEventWrite: OnWrite(t); break;
        case net::kEventConnect: OnConnect(t, error); break;
        case net::kEventAccept: Post(t, kMsgTransportIncoming); break;
        case net::kEventClose: OnClose(t, error); break;
        default: break;
        }
    } catch (...) {
    }
}

} // namespace

// Module

void URegularTransport::Init()
{
}

bool URegularTransport::IsAvailable()
{
    return true;
}

Uint32 URegularTransport::GetLocalAddress()
{
    return net::LocalHostAddress();
}

Uint32 URegularTransport::GetSystemProxy(Uint32 kind, void* buffer, Uint32 capacity, const void* host, Uint32 hostLength)
{
    return UTransport::GetSystemProxy(kind, buffer, capacity, host, hostLength);
}

bool URegularTransport::RegisterURLScheme(CPstr scheme)
{
    return UTransport::RegisterURLScheme(scheme);
}

bool URegularTransport::LaunchURL(const void* text, Uint32 length, Uint32* ioStart, Uint32* ioEnd)
{
    return UTransport::LaunchURL(text, length, ioStart, ioEnd);
}

// Record

TRegularTransport URegularTransport::New(Uint32 kind)
{
    if (kind != 1)
        Fail(kErrorClassNetwork, kErrorBadSocketKind); // no caller asks for datagrams
    Int32 error = 0;
    net::Socket s = net::OpenStream(error);
    if (!s)
        Raise(error);
    // The kernel's own buffer sizes, which it grows with the connection's speed.
    TRegularTransport t;
    try {
        t = new SRegularTransport;
    } catch (...) {
        // No record owns the socket yet, so it has to be closed here.
        net::Close(s);
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    t->socket = s;
    // Comes after the socket is stored, because the event functions work on t->socket.
    net::SetEventProc(s, SocketEvent, t);
    return t;
}

namespace {

// The order matters: look-ups and socket, which hold the record as their context, are stopped
// before its memory goes. Messages are flushed after that, when no event can post new ones.
void Release(TRegularTransport t, bool reset)
{
    if (!t)
        return;
    CancelLookups(t);
    if (reset)
        net::CloseWithReset(t->socket);
    else
        net::Close(t->socket);
    delete t->socks;
    FreeReadAhead(t);
    FreeQueue(t);
    if (t->proc)
        UApplication::FlushMessages(t->proc, t->object, t->ref);
    delete t;
}

} // namespace

void URegularTransport::Dispose(TRegularTransport t)
{
    Release(t, false);
}

// Closes with a reset instead of an orderly end; queued buffers are thrown away here as in
// Dispose.
void URegularTransport::Abort(TRegularTransport t)
{
    Release(t, true);
}

// Messages already posted keep their old handler, and Release flushes only those of the handler
// set last.
void URegularTransport::SetMessageHandler(TRegularTransport t, TMessageProc proc, void* object, void* ref)
{
    FailNil(t);
    t->proc = proc;
    t->object = object;
    t->ref = ref;
}

void URegularTransport::SetDataMonitor(TRegularTransport t, TDataMonitorProc monitor)
{
    FailNil(t);
    t->monitor = monitor;
    // Without an explicit identity, Monitor passes the handler's ref as the transport, so that ref
    // has to be a TTransport.
    t->monitorAs = nullptr;
}

void URegularTransport::SetDataMonitor(TRegularTransport t, TDataMonitorProc monitor, TTransport reportAs)
{
    FailNil(t);
    t->monitor = monitor;
    t->monitorAs = reportAs;
}

void URegularTransport::PostMessage(TRegularTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority)
{
    FailNil(t);
    if (t->proc)
        UApplication::PostMessage(id, data, size, priority, t->proc, t->object, t->ref);
}

// Failures found during the call are thrown; later ones, from the look-up or the connect itself,
// come as kMsgTransportConnectFailed.
void URegularTransport::Connect(TRegularTransport t, const STransportAddress* address, Uint32 size)
{
    FailNil(t);
    CheckIdle(t);
    std::string host;
    Uint32 ipv4 = 0;
    Uint16 port = 0;
    switch (Convert(address, size, 0, host, ipv4, port)) {
    case kInvalid:
        Fail(kErrorClassNetwork, kErrorHostNotFound);
    case kNeedsLookup:
        t->port = port;
        // Clears the error of an earlier attempt; otherwise LookupDone would discard the answer
        // and the connect would never start.
        t->connectState = 0;
        t->lookup = net::StartLookup(host, LookupDone, t);
        return;
    case kDone:
        break;
    }
    Bind(t);
    t->connectState = kConnecting;
    if (Int32 e = net::Connect(t->socket, ipv4, port)) {
        // The exception is the only report of this failure, and 0 leaves the record free for
        // another attempt.
        t->connectState = 0;
        Raise(e);
    }
}

void URegularTransport::ConnectViaSocks(TRegularTransport t, const STransportAddress* destination, Uint32 destinationSize,
    const STransportAddress* proxy, Uint32 proxySize, Uint32, Uint32)
{
    FailNil(t);
    CheckIdle(t);
    delete t->socks;
    // Set to null first, so that a failing new does not leave a pointer to the deleted state.
    t->socks = nullptr;
    t->socks = new SSocksState;
    t->connectState = 0;
    try {
        std::string host;
        Uint32 ipv4 = 0;
        Uint16 port = 0;
        switch (Convert(destination, destinationSize, 0, host, ipv4, port)) {
        case kInvalid:
            Fail(kErrorClassNetwork, kErrorHostNotFound);
        case kNeedsLookup:
            t->socks->destinationPort = port;
            t->socks->step |= kSocksDestinationLookup;
            t->socks->destinationLookup = net::StartLookup(host, LookupDone, t);
            break;
        case kDone:
            t->socks->destinationAddress = ipv4;
            t->socks->destinationPort = port;
            break;
        }
        host.clear();
        switch (Convert(proxy, proxySize, 0, host, ipv4, port)) {
        case kInvalid:
            Fail(kErrorClassNetwork, kErrorHostNotFound);
        case kNeedsLookup:
            t->port = port;
            t->socks->step |= kSocksProxyLookup;
            t->lookup = net::StartLookup(host, LookupDone, t);
            break;
        case kDone:
            t->port = port;
            t->socks->proxyAddress = ipv4;
            // Reached with 0 only if both addresses were given as numbers. If the destination's
            // name is still pending, the step is 2 and LookupDone starts the connect later.
            if (t->socks->step == 0) {
                Bind(t);
                t->connectState = kConnecting;
                if (Int32 e = net::Connect(t->socket, ipv4, port)) {
                    t->connectState = 0;
                    Raise(e);
                }
            }
            break;
        }
    } catch (...) {
        // The destination's look-up may already run when the proxy's address turns out invalid; it
        // is stopped before the state holding its id is deleted.
        CancelLookups(t);
        delete t->socks;
        t->socks = nullptr;
        throw;
    }
}

bool URegularTransport::IsConnected(TRegularTransport t)
{
    return t && t->connected;
}

// Answers 3 for connected and 1 for under way; otherwise it does not return but throws the stored
// host error.
Uint16 URegularTransport::GetState(TRegularTransport t)
{
    FailNil(t);
    if (t->connected)
        return 3;
    if (t->connectState == kConnecting || t->lookup)
        return 1;
    if (t->socks) {
        if (t->socks->step == kSocksGranted)
            return 3;
        // Covers the case where only the destination's look-up is pending, which the test of
        // t->lookup above does not see.
        if (t->connectState == 0)
            return 1;
    }
    // 0, after a connection that ended normally, maps to 1/1.
    Raise(t->connectState);
}

// Drops unsent buffers but keeps the record, which still has to be disposed of. The connected flag
// changes only when the close event arrives.
void URegularTransport::Disconnect(TRegularTransport t)
{
    if (!t)
        return;
    net::Shutdown(t->socket);
    CancelLookups(t);
    FreeQueue(t);
    t->closeWhenSent = false;
}

void URegularTransport::DisconnectWhenSent(TRegularTransport t)
{
    if (!t)
        return;
    // With buffers waiting, OnWrite shuts the socket down once the queue has drained.
    if (!t->queue)
        Disconnect(t);
    else
        t->closeWhenSent = true;
}

// The data is not initialised: a kept buffer comes back with the bytes of its last use.
void* URegularTransport::NewBuffer(Uint32 size)
{
    SBufferHeader* h = AllocateBuffer(size);
    h->next = nullptr;
    h->sent = 0;
    h->size = size;
    h->tag = 0;
    return DataOf(h);
}

// Not for a buffer that was passed to SendBuffer, which belongs to the transport from then on.
void URegularTransport::DisposeBuffer(void* buffer)
{
    if (buffer)
        FreeBuffer(HeaderOf(buffer));
}

Uint32 URegularTransport::GetBufferSize(const void* buffer)
{
    return buffer ? HeaderOf(buffer)->size : 0;
}

void URegularTransport::SetBufferTag(void* buffer, Uint32 tag)
{
    FailNil(buffer);
    HeaderOf(buffer)->tag = tag;
}

Uint32 URegularTransport::GetBufferTag(const void* buffer)
{
    return buffer ? HeaderOf(buffer)->tag : 0;
}

void URegularTransport::SendBuffer(TRegularTransport t, void* buffer)
{
    FailNil(t);
    FailNil(buffer);
    SBufferHeader* h = HeaderOf(buffer);
    // Must come before the send: once sent, the buffer is freed and its data can no longer be
    // shown.
    Monitor(t, buffer, h->size, 1);
    // While older data waits, new data goes behind it; sending it directly would put the stream
    // out of order.
    if (t->queue) {
        Append(t, h);
        return;
    }
    net::IoResult r = net::Send(t->socket, buffer, h->size);
    // A buffer of size 0 ends here as well and is not queued.
    if (r.count >= h->size) {
        FreeBuffer(h);
        return;
    }
    h->sent = Uint32(r.count);
    Append(t, h);
}

void URegularTransport::Send(TRegularTransport t, const void* data, Uint32 count)
{
    FailNil(t);
    if (count == 0)
        return;
    FailNil(data);
    Uint32 sent = 0;
    if (!t->queue)
        sent = Uint32(net::Send(t->socket, data, count).count);
    if (sent < count) {
        // Only the unsent end is copied: if 600 of 1000 bytes were taken, a buffer of 400 is
        // queued. The caller's memory is free for reuse on return.
        void* rest = NewBuffer(count - sent);
        std::memcpy(rest, static_cast<const Uint8*>(data) + sent, count - sent);
        Append(t, HeaderOf(rest));
    }
    Monitor(t, data, count, 1);
}

Uint32 URegularTransport::Receive(TRegularTransport t, void* buffer, Uint32 count)
{
    if (!t || !buffer || count == 0)
        return 0;
    Uint32 total = 0;
    Uint32 held = Held(t);
    // Held bytes are older than those in the socket and go first. With 30 held and a count of 100,
    // up to 70 more are read from the socket.
    if (held) {
        total = held < count ? held : count;
        std::memcpy(buffer, t->readAhead + t->readAheadOffset, total);
        t->readAheadOffset += total;
        if (Held(t) == 0)
            FreeReadAhead(t);
    }
    if (total < count)
        total += Uint32(net::Receive(t->socket, static_cast<Uint8*>(buffer) + total, count - total).count);
    if (total == 0)
        return 0;
    // A successful read drops an unfulfilled wanted count; when nothing was read it stays in
    // force.
    t->wanted = 0;
    Monitor(t, buffer, total, 0);
    return total;
}

bool URegularTransport::ReceiveBuffer(TRegularTransport t, void*& outBuffer, Uint32& outSize)
{
    outBuffer = nullptr;
    outSize = 0;
    if (!t)
        return false;
    std::size_t ready = 0;
    if (!net::BytesReady(t->socket, ready))
        ready = 0;
    Uint32 held = Held(t);
    if (held == 0 && ready == 0) {
        net::Receive(t->socket, nullptr, 0); // keeps later arrivals reported
        return false;
    }
    // One buffer for everything there is, held bytes first. On success the caller owns it.
    Uint8* buffer = static_cast<Uint8*>(NewBuffer(held + Uint32(ready)));
    if (held)
        std::memcpy(buffer, t->readAhead + t->readAheadOffset, held);
    FreeReadAhead(t);
    Uint32 total = held;
    if (ready)
        total += Uint32(net::Receive(t->socket, buffer + held, ready).count);
    if (total == 0) {
        DisposeBuffer(buffer);
        return false;
    }
    // The socket may give less than it announced, so the size is set to what came, while the
    // capacity stays true to the allocation.
    HeaderOf(buffer)->size = total;
    outBuffer = buffer;
    outSize = total;
    t->wanted = 0;
    Monitor(t, buffer, total, 0);
    return true;
}

Uint32 URegularTransport::GetReceiveSize(TRegularTransport t)
{
    if (!t)
        return 0;
    std::size_t ready = 0;
    if (!net::BytesReady(t->socket, ready))
        ready = 0;
    return Held(t) + Uint32(ready);
}

Uint32 URegularTransport::GetUnsentSize(TRegularTransport t)
{
    if (!t)
        return 0;
    Uint32 n = 0;
    for (SBufferHeader* h = t->queue; h; h = h->next)
        n += h->size - h->sent;
    // Counts what waits in this queue, not what the socket has already taken.
    return n;
}

// After false the wanted count stays set and the data message follows when enough has come. After
// true no message is posted, as the caller already knows.
bool URegularTransport::ReceiveReady(TRegularTransport t, Uint32 count)
{
    FailNil(t);
    t->wanted = count;
    if (count == 0)
        return true;
    if (Held(t) >= count) {
        t->wanted = 0;
        return true;
    }
    std::size_t ready = 0;
    if (!net::BytesReady(t->socket, ready) || ready == 0) {
        net::Receive(t->socket, nullptr, 0); // message 100 comes once the rest arrives
        return false;
    }
    return ReadAhead(t, Uint32(ready), false);
}

void URegularTransport::SetWantedCount(TRegularTransport t, Uint32 count)
{
    FailNil(t);
    t->wanted = count;
    if (count == 0)
        return;
    std::size_t ready = 0;
    // Unlike in ReceiveReady, a count reached here is reported by message, since this call returns
    // nothing.
    if (net::BytesReady(t->socket, ready) && ready)
        ReadAhead(t, Uint32(ready), true);
    else
        net::Receive(t->socket, nullptr, 0);
}

void URegularTransport::NotifyWhenSent(TRegularTransport t)
{
    FailNil(t);
    t->notifyWhenSent = true;
    if (QueueLength(t) <= 1) {
        t->notifyWhenSent = false;
        Post(t, kMsgTransportReadyToSend);
    }
}

bool URegularTransport::IsSendQueueEmpty(TRegularTransport t)
{
    // True even with one buffer still waiting, by the same measure as the ready message;
    // GetUnsentSize tells whether really nothing is left.
    return t && QueueLength(t) <= 1;
}

Uint32 URegularTransport::GetSocketAddress(TRegularTransport t, STransportAddress* address, Uint32 capacity)
{
    FailNil(t);
    // Asks for room for 16 bytes although 12 are written and returned as the size.
    if (!address || capacity < 16)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    Uint32 ipv4 = 0;
    Uint16 port = 0;
    if (Int32 e = net::LocalAddress(t->socket, ipv4, port))
        Raise(e);
    // A socket not tied to one address reports 0, which would be of no use to a peer, so the
    // host's own address takes its place.
    if (ipv4 == 0)
        ipv4 = net::LocalHostAddress();
    if (t->bound && t->localAddress == 0)
        t->localAddress = ipv4;
    std::memset(address, 0, 12);
    address->type = kAddressTypeIPv4;
    // The bytes are swapped, unlike the ports Connect takes: 5500 (0x157C) is stored as 0x7C15.
    address->port = Uint16((port >> 8) | (port << 8)); // network order, as the tunnel expects to replace it
    address->ipv4 = ipv4;
    return 12;
}

void URegularTransport::TakeQueuedBuffers(TRegularTransport t, CPtrList& list, bool keepPartlySent)
{
    FailNil(t);
    while (SBufferHeader* h = t->queue) {
        t->queue = h->next;
        h->next = nullptr;
        bool partly = h->sent != 0;
        // The beginning of such a buffer has already left through this socket, so without
        // keepPartlySent the whole buffer is dropped.
        if (partly && !keepPartlySent) {
            FreeBuffer(h);
            continue;
        }
        // A kept buffer counts as unsent again from its first byte; the item's last field records
        // that part of it had already gone out.
        h->sent = 0;
        SQueuedBuffer* item = new SQueuedBuffer{DataOf(h), h->size, 0, Uint8(partly)};
        // The buffer is out of the queue by now, so if the list cannot take it, it has to be freed
        // here. Items added before stay in the list, and the remaining buffers stay queued.
        try {
            list.AddItem(item);
        } catch (...) {
            delete item;
            FreeBuffer(h);
            throw;
        }
    }
}
