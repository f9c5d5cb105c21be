/*
 * Builds the header byte by byte with shifts, so the host's byte order and the struct's padding do
 * not matter, and sends it together with any extra bytes.
 */
#include "client/tasks/SMyTransferHeader.h"

#include "framework/base/UError.h"

#include <cstring>

namespace {

void Put32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

} // namespace

void SMyTransferHeader::Write(Uint8* out) const
{
    Put32(out, kMagic);
    Put32(out + 4, refNum);
    Put32(out + 8, dataSize);
    out[12] = Uint8(kind >> 8);
    out[13] = Uint8(kind);
    out[14] = 0;
    out[15] = 0;
}

void SMyTransferHeader::Send(TTransport transport, const void* extra, Uint32 extraSize) const
{
    Uint8 bytes[kSize + 16];
    // The buffer has room for 16 extra bytes; more than that fails before anything is sent.
    if (extraSize > sizeof bytes - kSize)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    Write(bytes);
    if (extraSize)
        std::memcpy(bytes + kSize, extra, extraSize);
    UTransport::Send(transport, bytes, kSize + extraSize);
}
