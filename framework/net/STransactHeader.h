// The 20-byte header in front of every part of every transaction:
//
//   offset  0  u8   flags       0 when sent, ignored when read
//           1  u8   is-reply    1 reply, 0 request (one-way included)
//           2  u16  type
//           4  u32  id          a reply carries its request's id
//           8  u32  error code  0 when sent; the server's error in replies
//          12  u32  total size  data bytes of the whole message
//          16  u32  data size   data bytes of this part, which follow
//
// big-endian, no padding. Held here in the machine's order.
#pragma once

#include "framework/base/UTypes.h"

constexpr Uint32 kTransactHeaderSize = 20;
constexpr Uint32 kTransactMaxSize = 2097152;

struct STransactHeader {
    Uint8 flags = 0;
    Uint8 isReply = 0;
    Uint16 type = 0;
    Uint32 id = 0;
    Uint32 errorCode = 0;
    Uint32 totalSize = 0;
    Uint32 dataSize = 0;

    static STransactHeader Read(const Uint8 bytes[kTransactHeaderSize]);
    void Write(Uint8 bytes[kTransactHeaderSize]) const;

    // Both sizes from 1 to kTransactMaxSize, and a part never larger than
    // its message.
    bool HasValidSizes() const;
};
