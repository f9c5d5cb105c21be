// A connection over one blocking TCP socket. A refused, unreachable or
// timed-out connect is no exception: Connect answers false.
#pragma once

#include "streaming/library/CNetConnection.h"

namespace Orvix {

class CNetTCPConnection : public CNetConnection {
public:
    static constexpr std::uint32_t kDefaultConnectTimeoutMs = 15000;

    CNetTCPConnection() = default;
    ~CNetTCPConnection() override;

    // Already connected: true when it is the same port and address, else the
    // socket is closed and the answer is false.
    bool Connect(CNetAddress& address) override;
    bool IsConnected() override { return mSocket >= 0; }
    void Close() override;
    // A hint: what can be read now without waiting.
    std::uint32_t Available() override;
    // 0 when the wait ran out or the peer closed; never more than length.
    std::uint32_t Receive(void* buffer, std::uint32_t length, std::uint16_t timeoutSeconds) override;
    std::uint32_t Send(const void* data, std::uint32_t length, std::uint16_t timeoutSeconds) override;

    // Waits in milliseconds (negative: without limit); false when the time ran out.
    bool WaitForData(std::int64_t timeoutMs);
    bool WaitForRoom(std::int64_t timeoutMs);
    // What is there now, without waiting, at most length; outEnded when the
    // peer has closed.
    std::uint32_t ReceiveNow(void* buffer, std::uint32_t length, bool& outEnded);
    // What fits now, without waiting.
    std::uint32_t SendNow(const void* data, std::uint32_t length);

    void SetConnectTimeoutMs(std::uint32_t ms) { mConnectTimeoutMs = ms; }

private:
    bool ConnectBody(CNetAddress& address);

    int mSocket = -1;
    std::uint32_t mConnectTimeoutMs = kDefaultConnectTimeoutMs;
};

} // namespace Orvix
