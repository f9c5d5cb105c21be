// Blocking IPv4 TCP sockets for worker threads (the movie download), apart
// from the event loop's non-blocking ones. A socket is a plain descriptor;
// -1 is none, and every call on -1 answers the host's bad-handle error.
// Calls answer 0 or the host's error number (platform/system.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

constexpr int kNoBlockingSocket = -1;

// The first IPv4 address of a host name, in network order; failures are
// platform::system::LookupError numbers.
std::int32_t LookupBlocking(const std::string& host, std::uint32_t& outAddress);

std::int32_t OpenBlockingStream(int& outFd);
void CloseBlocking(int fd);
// Address in network order, port in the machine's order.
std::int32_t BindBlocking(int fd, std::uint32_t address, std::uint16_t port);
// Waits at most timeoutMs for the connection; the host's time-out error when it ran out.
std::int32_t ConnectBlocking(int fd, std::uint32_t address, std::uint16_t port, std::uint32_t timeoutMs);

// Waits until the socket is readable (or writable); outReady false when the
// time ran out. A negative time-out waits without limit.
std::int32_t WaitReadable(int fd, std::int64_t timeoutMs, bool& outReady);
std::int32_t WaitWritable(int fd, std::int64_t timeoutMs, bool& outReady);

// One receive; count 0 with no error is the end of the stream, or, with
// dontWait, nothing there yet.
std::int32_t ReceiveBlocking(int fd, void* buffer, std::size_t count, bool dontWait, std::size_t& outCount);
// Takes what is there without waiting: outEnded tells the end of the stream
// from nothing there yet when outCount is 0.
std::int32_t ReceiveNow(int fd, void* buffer, std::size_t count, std::size_t& outCount, bool& outEnded);
// One send that never raises a signal; with dontWait it takes what fits now.
std::int32_t SendBlocking(int fd, const void* data, std::size_t count, bool dontWait, std::size_t& outCount);
// Bytes ready to read now.
std::int32_t ReadableCount(int fd, std::size_t& outCount);

} // namespace platform::net
