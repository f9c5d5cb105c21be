// The HTTP tunnel: one byte stream carried over two socket connections that
// look like long HTTP/1.0 exchanges, so that it passes HTTP proxies. The
// upstream sends one endless POST whose body carries our data; the downstream
// sends one GET whose endless reply body carries the server's. Both name the
// same tunnel id. Bodies are frames (UTunnelFrame.h); fillers pad every burst
// to kTunnelBurstSize and keep idle connections busy. A connection that closes
// is reopened with the same id without the owner noticing.
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/net/UTransport.h"

struct STunnelTransport;
typedef STunnelTransport* TTunnelTransport;

constexpr Uint32 kTunnelBurstSize = 14336;
constexpr Uint32 kTunnelSendPause = 2000;
constexpr Uint32 kTunnelIdleInterval = 40000;
constexpr Uint32 kTunnelConnectTimeout = 30000;
constexpr Uint32 kTunnelSweepInterval = 120000;
constexpr Uint32 kTunnelQuitGrace = 2000;
// Data held back while upstream reconnects; beyond it the tunnel breaks
// rather than grow without bound.
constexpr Uint32 kTunnelPendingLimit = 8 * 1024 * 1024;

namespace UTunnelTransport {

void Init();
TTunnelTransport New(Uint32 kind, Uint32 createArgument);
void Dispose(TTunnelTransport t);
// Disposes it with both its connections reset, what they hold unsent dropped.
void Abort(TTunnelTransport t);
void SetMessageHandler(TTunnelTransport t, TMessageProc proc, void* object, void* ref);
void SetDataMonitor(TTunnelTransport t, TDataMonitorProc monitor);
void PostMessage(TTunnelTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority);

void Connect(TTunnelTransport t, const STransportAddress* address, Uint32 size, Uint32 seconds);
void ConnectViaSocks(TTunnelTransport t, const STransportAddress* address, Uint32 size,
    const STransportAddress* socks, Uint32 socksSize, Uint32 seconds, Uint32 extra);
Uint16 GetState(TTunnelTransport t);   // 2 connecting, 3 came up, 1 otherwise
bool IsConnected(TTunnelTransport t);
void Disconnect(TTunnelTransport t);

void Send(TTunnelTransport t, const void* data, Uint32 count);
void SendBuffer(TTunnelTransport t, void* buffer);
Uint32 GetReceiveSize(TTunnelTransport t);
Uint32 Receive(TTunnelTransport t, void* buffer, Uint32 count);
bool ReceiveBuffer(TTunnelTransport t, void*& outBuffer, Uint32& outSize);
bool ReceiveReady(TTunnelTransport t, Uint32 count);
Uint32 GetUnsentSize(TTunnelTransport t);
void NotifyWhenSent(TTunnelTransport t);
bool IsSendQueueEmpty(TTunnelTransport t);

// The tunnel id as text: 36 characters, upper-case hexadecimal in the groups
// 8-4-4-4-12; the first three fields read little-endian from the id as held.
Uint32 GuidToText(const Uint8 (&guid)[16], char* out, Uint32 outSize);

// Module upkeep (also run by the quit procedure and the sweep timer).
void QuitProc();
void SweepProc();
Uint32 CountClosingConnections();

} // namespace UTunnelTransport
