// The socket transport: one TCP connection, made directly or through a SOCKS 4
// proxy, whose socket events become transport messages for its owner. Host
// names are looked up without waiting; what the socket cannot take at once
// waits in a send queue; reading ahead lets the owner hear only once a wanted
// number of bytes has arrived. The tunnel builds on it directly.
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/net/UTransport.h"

struct SRegularTransport;
typedef SRegularTransport* TRegularTransport;

class CPtrList;

namespace URegularTransport {

void Init();
bool IsAvailable();
Uint32 GetLocalAddress();
Uint32 GetSystemProxy(Uint32 kind, void* buffer, Uint32 capacity, const void* host, Uint32 hostLength);
bool RegisterURLScheme(CPstr scheme);
bool LaunchURL(const void* text, Uint32 length, Uint32* ioStart, Uint32* ioEnd);

// Kind 1 a stream connection; any other kind fails with (8, 107).
TRegularTransport New(Uint32 kind);
void Dispose(TRegularTransport t);
// Disposes it with the connection reset: what still waits to be sent, in the
// queue or in the system, is dropped and the other end learns at once.
void Abort(TRegularTransport t);
void SetMessageHandler(TRegularTransport t, TMessageProc proc, void* object, void* ref);
void SetDataMonitor(TRegularTransport t, TDataMonitorProc monitor);
// The monitor sees reportAs as its transport (the tunnel's facade) instead of the ref.
void SetDataMonitor(TRegularTransport t, TDataMonitorProc monitor, TTransport reportAs);
void PostMessage(TRegularTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority);

void Connect(TRegularTransport t, const STransportAddress* address, Uint32 size);
void ConnectViaSocks(TRegularTransport t, const STransportAddress* destination, Uint32 destinationSize,
    const STransportAddress* proxy, Uint32 proxySize, Uint32 seconds, Uint32 extra);
bool IsConnected(TRegularTransport t);
Uint16 GetState(TRegularTransport t);
void Disconnect(TRegularTransport t);
void DisconnectWhenSent(TRegularTransport t);

void Send(TRegularTransport t, const void* data, Uint32 count);
void SendBuffer(TRegularTransport t, void* buffer);
void* NewBuffer(Uint32 size);
void DisposeBuffer(void* buffer);
Uint32 GetBufferSize(const void* buffer);
// A mark the buffer's owner may give it (0 when made); it stays with the
// buffer through the send queue and TakeQueuedBuffers.
void SetBufferTag(void* buffer, Uint32 tag);
Uint32 GetBufferTag(const void* buffer);

Uint32 Receive(TRegularTransport t, void* buffer, Uint32 count);
bool ReceiveBuffer(TRegularTransport t, void*& outBuffer, Uint32& outSize);
Uint32 GetReceiveSize(TRegularTransport t);
Uint32 GetUnsentSize(TRegularTransport t);
bool ReceiveReady(TRegularTransport t, Uint32 count);
void SetWantedCount(TRegularTransport t, Uint32 count);
void NotifyWhenSent(TRegularTransport t);
bool IsSendQueueEmpty(TRegularTransport t);

// The socket's own address as a type-2 address (port in network order);
// capacity must be 16 or more. Returns 12.
Uint32 GetSocketAddress(TRegularTransport t, STransportAddress* address, Uint32 capacity);

// Moves the send queue into list as SQueuedBuffer records (the caller owns
// them and their buffers, which come back whole). A buffer already partly
// sent is dropped, unless keepPartlySent: the tunnel sends such a frame again
// whole on its new connection, since the old one never delivered all of it.
struct SQueuedBuffer {
    void* data;
    Uint32 size;
    Uint8 copied;    // always 0: data is a send buffer
    Uint8 partlySent;
};
void TakeQueuedBuffers(TRegularTransport t, CPtrList& list, bool keepPartlySent = false);

} // namespace URegularTransport
