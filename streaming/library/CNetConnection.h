// A blocking connection; waits are bounded by a time-out in whole seconds.
#pragma once

#include "streaming/library/CNetAddress.h"

#include <cstdint>

namespace Orvix {

// Connect takes its address by non-const reference because resolving stores the IPv4 address in
// it.
class CNetConnection {
public:
    CNetConnection() = default;
    virtual ~CNetConnection() = default;
    CNetConnection(const CNetConnection&) = delete;
    CNetConnection& operator=(const CNetConnection&) = delete;

    virtual bool Connect(CNetAddress& address) = 0;
    virtual bool IsConnected() = 0;
    virtual void Close() = 0;
    virtual std::uint32_t Available() = 0;
    // CNetTCPConnection skips the timed wait when timeoutSeconds is 0 and returns 0 when the wait
    // runs out.
    virtual std::uint32_t Receive(void* buffer, std::uint32_t length, std::uint16_t timeoutSeconds) = 0;
    virtual std::uint32_t Send(const void* data, std::uint32_t length, std::uint16_t timeoutSeconds) = 0;

    const CNetAddress& RemoteAddress() const { return mRemote; }

protected:
    // By default an empty host and port 0, which resolves to address 0.
    CNetAddress mLocal;
    CNetAddress mRemote;
};

} // namespace Orvix
