// What a typed or passed server address means: an optional "mirolan:"
// prefix found anywhere (what stood before it dropped, one or two slashes
// after it skipped), the host before the first ':' and the port after the
// last. "0" and "0:port" name this machine. A port is empty or 0 (both the
// default 5500) or 1 to 5 digits up to 65535, 65533 with the tunnel (which
// listens two ports above); anything else, and an empty host, is unusable.
#pragma once

#include "framework/base/UTypes.h"

struct SMyConnectAddress {
    Uint8 host[256] = {}; // length-prefixed, at most 255
    Uint32 port = 0;      // 1 to 65535
    Uint16 wirePort = 0;  // port, or port + 2 through the tunnel
};

namespace MyConnectAddress {

// localAddress: this machine's IPv4 address in network order as the
// transport answers it, 0 when unknown (then 0.0.0.0). False for an
// unusable address; out is then unchanged.
bool Parse(const Uint8* text, Uint32 length, bool tunnel, Uint32 localAddress, SMyConnectAddress& out);

} // namespace MyConnectAddress
