/*
 * Builds and judges the proxy handshake's bytes, keeping no state between calls.
 */
#include "framework/net/USocks.h"

#include <cstring>

void USocks::BuildConnectRequest(Uint16 port, Uint32 ipv4, Uint8 (&out)[kRequestSize])
{
    out[0] = 4;
    out[1] = 1;
    // High byte first: port 8080 (0x1F90) goes out as 0x1F, 0x90.
    out[2] = Uint8(port >> 8);
    out[3] = Uint8(port);
    std::memcpy(out + 4, &ipv4, 4);
    out[8] = 'x';
    out[9] = 0;
}

USocks::EReply USocks::ParseReply(const void* data, Uint32 count)
{
    // Tested before any byte is read, so data may be short or empty.
    if (count < kReplySize)
        return kReplyIncomplete;
    const Uint8* p = static_cast<const Uint8*>(data);
    return (p[0] == 0 || p[0] == 4) && p[1] == 90 ? kReplyGranted : kReplyRefused;
}
