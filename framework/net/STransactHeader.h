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

    // Inline: every received message passes here.
    static STransactHeader Read(const Uint8 bytes[kTransactHeaderSize])
    {
        STransactHeader h;
        h.flags = bytes[0];
        h.isReply = bytes[1];
        h.type = Uint16((bytes[2] << 8) | bytes[3]);
        h.id = ReadBE32(bytes + 4);
        h.errorCode = ReadBE32(bytes + 8);
        h.totalSize = ReadBE32(bytes + 12);
        h.dataSize = ReadBE32(bytes + 16);
        return h;
    }
    void Write(Uint8 bytes[kTransactHeaderSize]) const;
    // Single fields of a header's bytes, for loops over many.
    static bool IsReplyAt(const Uint8* bytes) { return bytes[1] != 0; }
    static Uint16 TypeAt(const Uint8* bytes) { return Uint16((bytes[2] << 8) | bytes[3]); }
    static Uint32 TotalSizeAt(const Uint8* bytes) { return ReadBE32(bytes + 12); }
    static Uint32 DataSizeAt(const Uint8* bytes) { return ReadBE32(bytes + 16); }

    // Both sizes from 1 to kTransactMaxSize, and a part never larger than
    // its message.
    bool HasValidSizes() const;

private:
    static Uint32 ReadBE32(const Uint8* p)
    {
        return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
    }
};
