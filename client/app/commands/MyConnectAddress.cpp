#include "client/app/commands/MyConnectAddress.h"

#include "framework/base/UMemory.h"
#include "framework/base/UText.h"

namespace {

constexpr Uint32 kDefaultPort = 5500;
constexpr Uint32 kTunnelOffset = 2;
constexpr char kScheme[] = "mirolan:";
constexpr Uint32 kSchemeLength = sizeof(kScheme) - 1;

// The port text after the last ':': empty, or 1 to 5 digits; 0 means the default.
bool ParsePort(const Uint8* t, Uint32 length, Uint32& outPort)
{
    if (length > 5)
        return false;
    Uint32 port = 0;
    for (Uint32 i = 0; i < length; i++) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        port = port * 10 + Uint32(t[i] - '0');
    }
    outPort = port == 0 ? kDefaultPort : port;
    return true;
}

} // namespace

namespace MyConnectAddress {

bool Parse(const Uint8* text, Uint32 length, bool tunnel, Uint32 localAddress, SMyConnectAddress& out)
{
    if (!text || length == 0)
        return false;
    const Uint8* t = text;
    Uint32 n = length;
    if (const void* found = UText::SearchNoCase(kScheme, kSchemeLength, t, n)) {
        const Uint32 skip = Uint32(static_cast<const Uint8*>(found) - t) + kSchemeLength;
        t += skip;
        n -= skip;
        for (int i = 0; i < 2 && n > 0 && *t == '/'; ++i) {
            ++t;
            --n;
        }
    }

    Uint32 firstColon = n, lastColon = n;
    for (Uint32 i = 0; i < n; ++i)
        if (t[i] == ':') {
            if (firstColon == n)
                firstColon = i;
            lastColon = i;
        }
    Uint32 port = kDefaultPort;
    // A colon first of all gives no port (and an empty host).
    if (lastColon < n && lastColon > 0 && !ParsePort(t + lastColon + 1, n - lastColon - 1, port))
        return false;
    if (port > (tunnel ? 65535 - kTunnelOffset : 65535))
        return false;

    SMyConnectAddress parsed;
    const bool local = (n == 1 && t[0] == '0') || (n > 2 && t[0] == '0' && t[1] == ':');
    if (local) {
        const Uint8* b = reinterpret_cast<const Uint8*>(&localAddress);
        if (localAddress == 0)
            UText::FormatPString(parsed.host, sizeof(parsed.host), "0.0.0.0");
        else
            UText::FormatPString(parsed.host, sizeof(parsed.host), "%lu.%lu.%lu.%lu", Uint32(b[0]), Uint32(b[1]),
                                 Uint32(b[2]), Uint32(b[3]));
    } else {
        const Uint32 hostLength = firstColon;
        if (hostLength == 0 || hostLength > 255)
            return false;
        parsed.host[0] = Uint8(hostLength);
        UMemory::Copy(parsed.host + 1, t, hostLength);
    }
    parsed.port = port;
    parsed.wirePort = Uint16(port + (tunnel ? kTunnelOffset : 0));
    out = parsed;
    return true;
}

} // namespace MyConnectAddress
