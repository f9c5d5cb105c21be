// The 20-byte header in front of every part of every transaction, as the peer
// writes and reads it (big-endian, no padding):
//   u8 flags, u8 is-reply, u16 type, u32 id, u32 error, u32 total size, u32 data size
#pragma once

#include "tests/peer/PeerBytes.h"

#include <cstdint>

namespace peer {

struct TransactHeader {
    static constexpr std::size_t kSize = 20;
    static constexpr std::uint32_t kMaxSize = 2097152; // largest accepted total or part

    std::uint8_t flags = 0;
    std::uint8_t isReply = 0;
    std::uint16_t type = 0;
    std::uint32_t id = 0;
    std::uint32_t error = 0;
    std::uint32_t totalSize = 0;
    std::uint32_t dataSize = 0;

    Bytes Encode() const
    {
        Bytes b;
        PutU8(b, flags);
        PutU8(b, isReply);
        PutU16(b, type);
        PutU32(b, id);
        PutU32(b, error);
        PutU32(b, totalSize);
        PutU32(b, dataSize);
        return b;
    }
    // p holds at least kSize bytes.
    static TransactHeader Decode(const std::uint8_t* p)
    {
        TransactHeader h;
        h.flags = p[0];
        h.isReply = p[1];
        h.type = GetU16(p + 2);
        h.id = GetU32(p + 4);
        h.error = GetU32(p + 8);
        h.totalSize = GetU32(p + 12);
        h.dataSize = GetU32(p + 16);
        return h;
    }
    bool operator==(const TransactHeader&) const = default;
};

} // namespace peer
