#include "tests/peer/RawClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

RawClient::~RawClient() { Close(); }

bool RawClient::Connect(std::uint16_t port)
{
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Close();
        return false;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ended_ = false;
    buffered_.clear();
    return true;
}

bool RawClient::Send(const Bytes& bytes)
{
    std::size_t at = 0;
    while (fd_ >= 0 && at < bytes.size()) {
        ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += std::size_t(n);
    }
    return fd_ >= 0;
}

bool RawClient::Fill(Millis, std::chrono::steady_clock::time_point deadline)
{
    if (fd_ < 0 || ended_)
        return false;
    auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()).count();
    if (left < 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0)
        return false;
    std::uint8_t buffer[65536];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    buffered_.insert(buffered_.end(), buffer, buffer + n);
    return true;
}

std::optional<Bytes> RawClient::Read(std::size_t n, Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (buffered_.size() < n)
        if (!Fill(timeout, deadline))
            return std::nullopt;
    Bytes out(buffered_.begin(), buffered_.begin() + n);
    buffered_.erase(buffered_.begin(), buffered_.begin() + n);
    return out;
}

std::optional<std::string> RawClient::ReadUntil(std::string_view delimiter, Millis timeout, std::size_t limit)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string text = ToText(buffered_);
        auto at = text.find(delimiter);
        if (at != std::string::npos) {
            std::size_t n = at + delimiter.size();
            buffered_.erase(buffered_.begin(), buffered_.begin() + n);
            return text.substr(0, n);
        }
        if (buffered_.size() > limit || !Fill(timeout, deadline))
            return std::nullopt;
    }
}

std::size_t RawClient::Drain(std::size_t n, const std::function<void(const std::uint8_t*, std::size_t)>& sink,
                             Millis timeout, std::size_t chunk)
{
    std::size_t done = std::min(n, buffered_.size());
    if (done) {
        sink(buffered_.data(), done);
        buffered_.erase(buffered_.begin(), buffered_.begin() + done);
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    static thread_local std::uint8_t buffer[1 << 18];
    while (done < n && fd_ >= 0 && !ended_ && std::chrono::steady_clock::now() < deadline) {
        ssize_t r = recv(fd_, buffer, std::min({sizeof buffer, chunk, n - done}), 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ended_ = true;
            break;
        }
        sink(buffer, std::size_t(r));
        done += std::size_t(r);
    }
    return done;
}

std::size_t RawClient::DrainInPieces(std::size_t n, std::size_t pieceSize,
                                     const std::function<void(const std::uint8_t*, std::size_t)>& sink)
{
    std::size_t done = std::min(n, buffered_.size());
    if (done) {
        sink(buffered_.data(), done);
        buffered_.erase(buffered_.begin(), buffered_.begin() + done);
    }
    Bytes buffer(std::max<std::size_t>(pieceSize, 1));
    while (done < n && fd_ >= 0 && !ended_) {
        ssize_t r = recv(fd_, buffer.data(), std::min(buffer.size(), n - done), MSG_WAITALL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ended_ = true;
            break;
        }
        sink(buffer.data(), std::size_t(r));
        done += std::size_t(r);
    }
    return done;
}

Bytes RawClient::ReadToEnd(Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Fill(timeout, deadline)) {
    }
    Bytes out = std::move(buffered_);
    buffered_.clear();
    return out;
}

bool RawClient::WaitForClose(Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Fill(timeout, deadline))
        buffered_.clear();
    return ended_;
}

void RawClient::SetSendBufferSize(int bytes)
{
    if (fd_ >= 0)
        setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

void RawClient::ShutdownWrite()
{
    if (fd_ >= 0)
        shutdown(fd_, SHUT_WR);
}

void RawClient::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

} // namespace peer
