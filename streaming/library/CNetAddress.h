// A host text and a port; the host becomes an IPv4 address when first needed
// and is never looked up again once it has one.
#pragma once

#include "streaming/library/CString.h"

#include <cstdint>

namespace Orvix {

class CNetAddress {
public:
    CNetAddress() = default;
    // The port in the machine's order; resolveNow looks the host up at once.
    CNetAddress(const CString& host, std::uint16_t port, bool resolveNow = false);

    // IPv4 in network order; 0 for an empty host. Throws CNetworkException
    // (0x40001, operation 0) when the host has no address.
    std::uint32_t Resolve();

    std::uint32_t IPv4() const { return mIPv4; }
    // The port as stored: network order.
    std::uint16_t NetworkPort() const { return mPort; }
    std::uint16_t Port() const;
    const CString& Host() const { return mHost; }

private:
    std::uint32_t ResolveBody();

    std::uint32_t mIPv4 = 0;
    std::uint16_t mPort = 0;
    CString mHost;
};

} // namespace Orvix
