// A plain blocking loopback client with time-outs, for the peer's own tests
// and for hostile tests that must speak bytes the client never would.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace peer {

class RawClient {
public:
    using Millis = std::chrono::milliseconds;

    RawClient() = default;
    explicit RawClient(std::uint16_t port) { Connect(port); }
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connect(std::uint16_t port);   // to 127.0.0.1
    bool IsOpen() const { return fd_ >= 0; }
    bool Send(const Bytes& bytes);
    bool Send(std::string_view text) { return Send(ToBytes(text)); }
    // Exactly n bytes, or nullopt when the time is up or the stream ended first.
    std::optional<Bytes> Read(std::size_t n, Millis timeout = Millis(5000));
    // Up to and including the delimiter.
    std::optional<std::string> ReadUntil(std::string_view delimiter, Millis timeout = Millis(5000),
                                         std::size_t limit = 1 << 20);
    // Hands up to n bytes to sink as they arrive, without keeping them, in
    // receives of at most `chunk` bytes (up to 256 KiB); returns the count
    // (less when the stream ended or the time was up).
    std::size_t Drain(std::size_t n, const std::function<void(const std::uint8_t*, std::size_t)>& sink,
                      Millis timeout = Millis(60000), std::size_t chunk = 1 << 18);
    // Like Drain, but each read waits until a whole piece of pieceSize
    // bytes (the last one: what is left) has come, as a blocking copy does best.
    std::size_t DrainInPieces(std::size_t n, std::size_t pieceSize,
                              const std::function<void(const std::uint8_t*, std::size_t)>& sink);
    // Whatever arrives until the stream ends (or the time is up).
    Bytes ReadToEnd(Millis timeout = Millis(5000));
    // True when the other side closed within the time-out (data before the end is dropped).
    bool WaitForClose(Millis timeout = Millis(5000));
    // SO_SNDBUF, as a client that sizes its own sends sets it.
    void SetSendBufferSize(int bytes);
    void ShutdownWrite();
    void Close();

private:
    bool Fill(Millis timeout, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    bool ended_ = false;
    Bytes buffered_;
};

} // namespace peer
