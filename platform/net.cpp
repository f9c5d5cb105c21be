#include "platform/net.h"

#include "platform/net_watch.h"
#include "platform/system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

Socket OpenStream(std::int32_t& outError)
{
    outError = 0;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        outError = errno;
        return nullptr;
    }
    // Every message goes out in one send: holding a small one back until
    // the last is acknowledged only waits out the peer's delayed
    // acknowledgement (40 ms a request on loopback).
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return watch::Adopt(fd);
}

void Close(Socket socket)
{
    if (!socket)
        return;
    int fd = watch::Release(socket);
    if (fd >= 0)
        ::close(fd);
}

void CloseWithReset(Socket socket)
{
    if (!socket)
        return;
    // A close with a zero linger time resets the connection instead of
    // leaving the system to send the rest and close after.
    const linger now = {1, 0};
    ::setsockopt(watch::Fd(socket), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    Close(socket);
}

void SetEventProc(Socket socket, EventProc proc, void* context)
{
    if (socket)
        watch::SetProc(socket, proc, context);
}

static sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address;
    return sa;
}

std::int32_t Bind(Socket socket, std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa = MakeAddress(address, port);
    if (::bind(watch::Fd(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        return errno;
    return 0;
}

std::int32_t Connect(Socket socket, std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa = MakeAddress(address, port);
    int rc;
    do {
        rc = ::connect(watch::Fd(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EINPROGRESS)
        return errno;
    // Even an immediate success is reported as an event, as a slow one would be.
    watch::ConnectStarted(socket);
    return 0;
}

IoResult Send(Socket socket, const void* data, std::size_t count)
{
    IoResult r;
    if (count == 0)
        return r;
    ssize_t n;
    do {
        n = ::send(watch::Fd(socket), data, count, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            r.error = errno; // a broken connection reports itself as a close
        else
            watch::WantWrite(socket);
        return r;
    }
    r.count = std::size_t(n);
    if (r.count < count)
        watch::WantWrite(socket);
    return r;
}

IoResult Receive(Socket socket, void* buffer, std::size_t count)
{
    IoResult r;
    watch::WantRead(socket);
    if (count == 0)
        return r;
    ssize_t n;
    do {
        n = ::recv(watch::Fd(socket), buffer, count, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            r.error = errno;
        return r;
    }
    r.count = std::size_t(n);
    return r;
}

bool BytesReady(Socket socket, std::size_t& outCount)
{
    int n = 0;
    outCount = 0;
    if (::ioctl(watch::Fd(socket), FIONREAD, &n) != 0 || n < 0)
        return false;
    outCount = std::size_t(n);
    return true;
}

void Shutdown(Socket socket)
{
    if (socket)
        ::shutdown(watch::Fd(socket), SHUT_RDWR);
}

std::int32_t LocalAddress(Socket socket, std::uint32_t& outAddress, std::uint16_t& outPort)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    outAddress = 0;
    outPort = 0;
    if (::getsockname(watch::Fd(socket), reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return errno;
    outAddress = sa.sin_addr.s_addr;
    outPort = ntohs(sa.sin_port);
    return 0;
}

bool ParseDottedAddress(const char* text, std::size_t length, std::uint32_t& outAddress)
{
    // Strict: four parts of 1 to 3 digits, each at most 255.
    std::uint8_t parts[4];
    std::size_t i = 0;
    for (int p = 0; p < 4; ++p) {
        if (p > 0) {
            if (i >= length || text[i] != '.')
                return false;
            ++i;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + unsigned(text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        parts[p] = std::uint8_t(value);
    }
    if (i != length)
        return false;
    std::memcpy(&outAddress, parts, 4);
    return true;
}

std::uint32_t LocalHostAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return 0;
    std::uint32_t found = 0, loopback = 0;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & 1 /*IFF_UP*/))
            continue;
        std::uint32_t v = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
        if ((ntohl(v) >> 24) == 127) {
            if (!loopback)
                loopback = v;
        } else if (!found) {
            found = v;
        }
    }
    ::freeifaddrs(list);
    return found ? found : loopback;
}

static std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ProxySetting(const char* scheme)
{
    std::string lower = std::string(scheme) + "_proxy";
    std::string upper;
    for (char c : lower)
        upper += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    std::string v = Env(lower.c_str());
    // Programs ignore an upper-case HTTP_PROXY (a CGI request can set it).
    if (v.empty() && lower != "http_proxy")
        v = Env(upper.c_str());
    if (v.empty() && lower == "socks_proxy") {
        v = Env("all_proxy");
        if (v.empty())
            v = Env("ALL_PROXY");
    }
    return v;
}

std::string NoProxy()
{
    std::string v = Env("no_proxy");
    return v.empty() ? Env("NO_PROXY") : v;
}

} // namespace platform::net
