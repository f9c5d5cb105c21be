/*
 * Writes a header as its 20 wire bytes, shifting values so the host's byte order doesn't matter,
 * and range-checks the two sizes.
 */
#include "framework/net/STransactHeader.h"

namespace {

void WriteBE32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

} // namespace

void STransactHeader::Write(Uint8 bytes[kTransactHeaderSize]) const
{
    bytes[0] = flags;
    bytes[1] = isReply;
    bytes[2] = Uint8(type >> 8);
    bytes[3] = Uint8(type);
    WriteBE32(bytes + 4, id);
    WriteBE32(bytes + 8, errorCode);
    WriteBE32(bytes + 12, totalSize);
    WriteBE32(bytes + 16, dataSize);
}

bool STransactHeader::HasValidSizes() const
{
    // A total of 100 with 101 data bytes passes both ranges and fails only the last test.
    return totalSize >= 1 && totalSize <= kTransactMaxSize && dataSize >= 1 && dataSize <= kTransactMaxSize &&
           dataSize <= totalSize;
}
