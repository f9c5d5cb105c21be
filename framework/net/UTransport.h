// The one interface through which the program opens and uses network
// connections. Behind a facade stands either the socket transport (a TCP
// connection, direct or through a SOCKS 4 proxy) or the HTTP tunnel; both
// report to their owner with the framework messages 100 to 106 below, with
// the facade as the message's ref. No operation ever waits.
#pragma once

#include "framework/base/UError.h"
#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"

// Messages to the owner: no data, priority 0, ref = the facade.
enum {
    kMsgTransportData = 100,          // received bytes are ready (or the wanted count arrived)
    kMsgTransportTimeout = 101,       // posted through UTransport::PostMessage by the session's timers
    kMsgTransportReadyToSend = 102,   // after NotifyWhenSent: at most one buffer is left queued
    kMsgTransportClosed = 103,
    kMsgTransportIncoming = 104,      // reserved: nothing listens
    kMsgTransportConnected = 105,
    kMsgTransportConnectFailed = 106, // GetState then raises the error
};

// Network error codes (class kErrorClassNetwork) beside those of UError.h;
// kErrorHostNotFound (101) is also every invalid or malformed address.
enum {
    kErrorBadSocketKind = 107,
};
// kErrorWrongState (class kErrorClassGeneral): connecting while connected or connecting

// The address given to the connect operations, in the machine's byte order
// unless noted. It is built and read field by field, never as raw bytes of
// another program, so this record is only the in-memory form:
//   type 2:  {Int16 type, Uint16 port, Uint32 IPv4 in network order, Uint32 0}  size 12
//   type 42: {Int16 type, Uint16 port (0: from the text), Uint8 n, n bytes host[:port]}  size n + 5
enum {
    kAddressTypeIPv4 = 2,
    kAddressTypeText = 42,
};
struct STransportAddress {
    Int16 type;
    Uint16 port;
    union {
        Uint32 ipv4;        // type 2, network order (the bytes a, b, c, d)
        struct {
            Uint8 length;   // type 42: 1 to 255
            Uint8 text[255];
        } host;
    };
};
constexpr Uint32 kTransportAddressIPv4Size = 12;
constexpr Uint32 TransportAddressTextSize(Uint8 n) { return Uint32(n) + 5; }

struct STransportRec;
typedef STransportRec* TTransport;

// Sees every block a transport sends (direction 1) or receives (direction 0);
// exceptions it throws are swallowed.
typedef void (*TDataMonitorProc)(TTransport transport, const void* data, Uint32 count, Uint16 direction);

namespace UTransport {

// Services that need no connection
bool IsAvailable();
void Init();                              // once, before any transport is made
void* NewBuffer(Uint32 size);             // a send buffer for SendBuffer
void DisposeBuffer(void* buffer);         // null ignored
Uint32 GetLocalAddress();                 // this host's first IPv4 address, network order; 0: none

// Building addresses (helpers; size of the result as the connect operations want it).
Uint32 MakeAddress(STransportAddress& out, Uint32 ipv4NetworkOrder, Uint16 port);
Uint32 MakeAddress(STransportAddress& out, const void* hostText, Uint32 length, Uint16 port);

// Proxy for kind 1 http, 2 https, 3 ftp, 4 gopher, 5 socks, written as
// host:port into buffer (cut at capacity); 0 when there is none, or when the
// host (not null, length > 0) is on the bypass list.
Uint32 GetSystemProxy(Uint32 kind, void* buffer, Uint32 capacity, const void* host, Uint32 hostLength);
// Whether host (a name or dotted address, an optional :port ignored) is on a
// bypass list of entries separated by commas or blanks; an entry matches the
// host itself or any name inside its domain ("example.com", ".example.com"
// and "*.example.com" all match www.example.com); "*" matches everything.
bool IsProxyBypassed(const void* bypassList, Uint32 listLength, const void* host, Uint32 hostLength);

// The first blank-delimited word of text, non-graphic bytes written as 'x'.
Uint32 CopyFirstWord(Int16 addressType, const void* text, Uint32 length, void* buffer, Uint32 capacity);
// The port after the last ':' of text; 0 when there is no port (no ':', or
// the ':' is the first byte). A port that is not 1 to 5 digits of value 1 to
// 65535 fails with (8, 101).
Uint32 ParsePort(Int16 addressType, const void* text, Uint32 length);
bool FindURLHost(const void* text, Uint32 length, Uint32& outHostOffset, Uint32& outHostLength);
bool SplitURL(const void* text, Uint32 length, Uint32& outUserOffset, Uint32& outUserLength,
    Uint32& outPasswordOffset, Uint32& outPasswordLength, Uint32& outHostOffset, Uint32& outHostLength,
    Uint32& outPathOffset, Uint32& outPathLength);
bool RegisterURLScheme(CPstr scheme);
// Opens an http, https or mailto URL from the range [start, end) of text
// with the desktop; anything else is refused (false). start and end may be null.
bool LaunchURL(const void* text, Uint32 length, Uint32* ioStart, Uint32* ioEnd);
// Whether the desktop may be asked to open this URL: http://, https:// or
// mailto: followed by graphic ASCII only.
bool IsLaunchableURL(const void* text, Uint32 length);

// The facade (every operation but Dispose fails with (1, 2) for null)
TTransport New(Uint32 kind, bool isRegular, Uint32 argument);
void Dispose(TTransport t);
// Disposes it with the connection reset: what still waits to be sent, here or
// in the system, is dropped and the other end learns at once (null ignored).
void Abort(TTransport t);
bool IsRegular(TTransport t);
void SetMessageHandler(TTransport t, TMessageProc proc, void* object);
void SetDataMonitor(TTransport t, TDataMonitorProc monitor);
void PostMessage(TTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority);

void Connect(TTransport t, const STransportAddress* address, Uint32 size, Uint32 seconds);
void ConnectViaSocks(TTransport t, const STransportAddress* destination, Uint32 destinationSize,
    const STransportAddress* proxy, Uint32 proxySize, Uint32 seconds, Uint32 extra);
bool IsConnected(TTransport t);
Uint16 GetState(TTransport t);           // 3 connected, 1 not yet (2 the tunnel connecting); raises a failed connect
void Disconnect(TTransport t);

void Send(TTransport t, const void* data, Uint32 count);
void SendBuffer(TTransport t, void* buffer);
Uint32 Receive(TTransport t, void* buffer, Uint32 count);
bool ReceiveBuffer(TTransport t, void*& outBuffer, Uint32& outSize);
Uint32 GetReceiveSize(TTransport t);
Uint32 GetUnsentSize(TTransport t);
bool ReceiveReady(TTransport t, Uint32 count);
void NotifyWhenSent(TTransport t);
bool IsSendQueueEmpty(TTransport t);

} // namespace UTransport
