#include "platform/net_blocking.h"

#include "platform/system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

namespace {

sockaddr_in Address(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return a;
}

std::int32_t Wait(int fd, short events, std::int64_t timeoutMs, bool& outReady)
{
    outReady = false;
    if (fd < 0)
        return EBADF;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = int(left < 0 ? 0 : left > 0x7FFFFFFF ? 0x7FFFFFFF : left);
        }
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            return 0;
        if (p.revents & POLLNVAL)
            return EBADF;
        outReady = true; // an error or hang-up shows at the next call
        return 0;
    }
}

} // namespace

std::int32_t LookupBlocking(const std::string& host, std::uint32_t& outAddress)
{
    outAddress = 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int r = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (r != 0)
        return r == EAI_SYSTEM ? errno : platform::system::LookupError(r);
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            outAddress = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    ::freeaddrinfo(found);
    return outAddress ? 0 : platform::system::LookupError(EAI_NONAME);
}

std::int32_t OpenBlockingStream(int& outFd)
{
    outFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return outFd < 0 ? errno : 0;
}

void CloseBlocking(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

std::int32_t BindBlocking(int fd, std::uint32_t address, std::uint16_t port)
{
    if (fd < 0)
        return EBADF;
    sockaddr_in a = Address(address, port);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
}

std::int32_t ConnectBlocking(int fd, std::uint32_t address, std::uint16_t port, std::uint32_t timeoutMs)
{
    if (fd < 0)
        return EBADF;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return errno;
    sockaddr_in a = Address(address, port);
    std::int32_t error = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            bool ready = false;
            error = Wait(fd, POLLOUT, timeoutMs, ready);
            if (error == 0 && !ready)
                error = ETIMEDOUT;
            if (error == 0) {
                int soError = 0;
                socklen_t len = sizeof soError;
                error = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 ? soError : errno;
            }
        }
    }
    if (::fcntl(fd, F_SETFL, flags) < 0 && error == 0)
        error = errno;
    return error;
}

std::int32_t WaitReadable(int fd, std::int64_t timeoutMs, bool& outReady) { return Wait(fd, POLLIN, timeoutMs, outReady); }

std::int32_t WaitWritable(int fd, std::int64_t timeoutMs, bool& outReady) { return Wait(fd, POLLOUT, timeoutMs, outReady); }

std::int32_t ReceiveBlocking(int fd, void* buffer, std::size_t count, bool dontWait, std::size_t& outCount)
{
    outCount = 0;
    if (fd < 0)
        return EBADF;
    for (;;) {
        ssize_t n = ::recv(fd, buffer, count, dontWait ? MSG_DONTWAIT : 0);
        if (n >= 0) {
            outCount = std::size_t(n);
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (dontWait && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        return errno;
    }
}

std::int32_t ReceiveNow(int fd, void* buffer, std::size_t count, std::size_t& outCount, bool& outEnded)
{
    outCount = 0;
    outEnded = false;
    if (fd < 0)
        return EBADF;
    for (;;) {
        ssize_t n = ::recv(fd, buffer, count, MSG_DONTWAIT);
        if (n > 0) {
            outCount = std::size_t(n);
            return 0;
        }
        if (n == 0) {
            outEnded = count > 0;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return errno;
    }
}

std::int32_t SendBlocking(int fd, const void* data, std::size_t count, bool dontWait, std::size_t& outCount)
{
    outCount = 0;
    if (fd < 0)
        return EBADF;
    for (;;) {
        ssize_t n = ::send(fd, data, count, MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0));
        if (n >= 0) {
            outCount = std::size_t(n);
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (dontWait && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        return errno;
    }
}

std::int32_t ReadableCount(int fd, std::size_t& outCount)
{
    outCount = 0;
    if (fd < 0)
        return EBADF;
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0)
        return errno;
    outCount = std::size_t(n < 0 ? 0 : n);
    return 0;
}

} // namespace platform::net
