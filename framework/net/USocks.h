// The SOCKS 4 connect request and reply.
//   request (10 bytes): u8 4 (version), u8 1 (connect), u16 port (network order),
//                       4 bytes IPv4 (network order), 'x' (the user id), 0
//   reply (8 bytes):    u8 0 or 4, u8 90 = granted; the other 6 bytes are not read
#pragma once

#include "framework/base/UTypes.h"

namespace USocks {

constexpr Uint32 kRequestSize = 10;
constexpr Uint32 kReplySize = 8;

// port in the machine's order, ipv4 in network order (the bytes a, b, c, d as held).
void BuildConnectRequest(Uint16 port, Uint32 ipv4, Uint8 (&out)[kRequestSize]);

enum EReply { kReplyIncomplete, kReplyGranted, kReplyRefused };
// The first count bytes received from the proxy.
EReply ParseReply(const void* data, Uint32 count);

} // namespace USocks
