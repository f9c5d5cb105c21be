/*
 * Turns a host text into an IPv4 address on demand and keeps the result in mIPv4, where 0 means
 * not resolved yet. Dotted text is parsed directly and anything else goes to a blocking lookup, so
 * Resolve can hold up its thread.
 */
#include "streaming/library/CNetAddress.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CNetworkException.h"
#include "streaming/library/HostText.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/net.h"
#include "platform/net_blocking.h"

namespace Orvix {

namespace {

std::uint16_t Swap16(std::uint16_t v) { return std::uint16_t(v << 8 | v >> 8); }

// The stored port is in network order, which on this little-endian host
// means the bytes swapped.
std::uint16_t ToNetwork(std::uint16_t port)
{
    // The first byte of a 16-bit 1 is 1 only on a little-endian machine; there port 80, 0x0050, is
    // stored as 0x5000.
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const std::uint8_t*>(&probe) ? Swap16(port) : port;
}

} // namespace

CNetAddress::CNetAddress(const CString& host, std::uint16_t port, bool resolveNow)
    : mPort(ToNetwork(port)), mHost(host)
{
    // A failed lookup here throws out of the constructor, so no object is made.
    if (resolveNow)
        Resolve();
}

// Swapping twice restores the value, so the same function converts back.
std::uint16_t CNetAddress::Port() const { return ToNetwork(mPort); }

std::uint32_t CNetAddress::Resolve()
{
    return AtBoundary<CNetworkException>(0, [&] { return ResolveBody(); }, *this);
}

std::uint32_t CNetAddress::ResolveBody()
{
    // Only a found address is kept; after a failure the next call looks the host up again.
    if (mIPv4 != 0)
        return mIPv4;
    if (mHost.IsEmpty())
        return 0;
    std::string text;
    if (!ToHostText(mHost, text))
        throw CNetworkException(kCodeHostNotResolved, 0, 0, *this);
    std::uint32_t address = 0;
    if (!platform::net::ParseDottedAddress(text.data(), text.size(), address) || address == 0xFFFFFFFFu) {
        std::int32_t error = platform::net::LookupBlocking(text, address);
        if (error != 0)
            throw CNetworkException(kCodeHostNotResolved, std::uint32_t(error), 0, *this);
        // the broadcast address cannot stand for a host
        if (address == 0xFFFFFFFFu || address == 0)
            throw CNetworkException(kCodeHostNotResolved, 0, 0, *this);
    }
    mIPv4 = address;
    return mIPv4;
}

} // namespace Orvix
