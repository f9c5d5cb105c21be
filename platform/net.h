// TCP sockets, host look-ups and the host's proxy settings.
//
// A socket is non-blocking and watched by the event loop. Its events follow
// the shape the transports were built around: a read event is reported once
// and then again only after the next receive call, a write event once after
// the connect and again only after a send that could not take everything,
// and a close event once the peer's end has been reached.
// Errors are host error numbers (platform/system.h); 0 means none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

struct SocketRec;
using Socket = SocketRec*;

enum : unsigned {
    kEventRead = 1, // bytes wait to be read, one at least
    kEventWrite = 2,
    kEventAccept = 8,
    kEventConnect = 16,
    kEventClose = 32,
};

// Called on the loop thread; the procedure may close the socket.
using EventProc = void (*)(void* context, Socket socket, unsigned event, std::int32_t error);

// A new non-blocking IPv4 stream socket, or null with the error.
Socket OpenStream(std::int32_t& outError);
// Closes the socket and stops its events; null is ignored.
void Close(Socket socket);
// Closes it as Close does, but what the system still holds unsent is
// dropped and the other end sees the connection reset at once.
void CloseWithReset(Socket socket);
// Events go to proc (null: none are reported).
void SetEventProc(Socket socket, EventProc proc, void* context);

// Address in network order, port in the machine's order (0: any).
std::int32_t Bind(Socket socket, std::uint32_t address, std::uint16_t port);
// Starts connecting; 0 means under way, and the outcome arrives as kEventConnect.
std::int32_t Connect(Socket socket, std::uint32_t address, std::uint16_t port);

struct IoResult {
    std::size_t count = 0;
    std::int32_t error = 0; // 0 with count 0: nothing could go (or come) now
};
IoResult Send(Socket socket, const void* data, std::size_t count);
IoResult Receive(Socket socket, void* buffer, std::size_t count);
// Bytes the socket holds ready to read; false when it cannot tell.
bool BytesReady(Socket socket, std::size_t& outCount);
// Shuts both directions down; the close event follows.
void Shutdown(Socket socket);
// The socket's own address (network order) and port (machine order).
std::int32_t LocalAddress(Socket socket, std::uint32_t& outAddress, std::uint16_t& outPort);

// A dotted IPv4 address "a.b.c.d" (exactly four decimal parts) in network order.
bool ParseDottedAddress(const char* text, std::size_t length, std::uint32_t& outAddress);
// This host's first IPv4 address (network order) other than loopback when
// there is one; 0 when none can be had.
std::uint32_t LocalHostAddress();

// Host look-ups run on a worker thread; the result is handed to the loop
// thread through the loop's Post and reported there to proc, unless the
// look-up was cancelled first. Address is the first IPv4 address (network order).
using LookupId = std::uint64_t;
using LookupProc = void (*)(void* context, LookupId id, std::int32_t error, std::uint32_t address);
LookupId StartLookup(const std::string& host, LookupProc proc, void* context);
// After this returns, proc is never called for id.
void CancelLookup(LookupId id);
// Waits for the worker to finish (tests and program exit); later look-ups start it again.
void StopLookups();

// The host's proxy settings, read from the environment each time:
// scheme "http", "https", "ftp", "gopher" or "socks" gives the value of
// <scheme>_proxy (lower case first, then upper case, but never HTTP_PROXY,
// which a CGI request can set; "socks" also reads all_proxy), empty when
// unset. NoProxy gives no_proxy (or NO_PROXY).
std::string ProxySetting(const char* scheme);
std::string NoProxy();

} // namespace platform::net
