#include "framework/net/STransactHeader.h"

namespace {

Uint32 ReadBE32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

void WriteBE32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

} // namespace

STransactHeader STransactHeader::Read(const Uint8 bytes[kTransactHeaderSize])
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
    return totalSize >= 1 && totalSize <= kTransactMaxSize && dataSize >= 1 && dataSize <= kTransactMaxSize &&
           dataSize <= totalSize;
}
