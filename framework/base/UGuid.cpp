/*
 * Makes random GUIDs and converts between the struct and its 16-byte form. The conversions use
 * shifts, so the bytes come out the same on hosts of either byte order; creation and comparison
 * both go through them.
 */
#include "framework/base/UGuid.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include "platform/system.h"

void UGuid::New(SGuid& out)
{
    Uint8 bytes[16];
    if (!platform::system::RandomBytes(bytes, sizeof(bytes)))
        Fail(kErrorClassGeneral, kErrorFailed);
    // Version 4 (random) in the high nibble of data3, variant 10xx in data4[0].
    bytes[6] = Uint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = Uint8((bytes[8] & 0x3F) | 0x80);
    FromNetworkOrder(out, bytes);
}

bool UGuid::Equal(const SGuid& a, const SGuid& b)
{
    Uint8 x[16], y[16];
    ToNetworkOrder(a, x);
    ToNetworkOrder(b, y);
    return UMemory::Equal(x, y, 16);
}

Uint32 UGuid::ToNetworkOrder(const SGuid& g, Uint8* out)
{
    out[0] = Uint8(g.data1 >> 24);
    out[1] = Uint8(g.data1 >> 16);
    out[2] = Uint8(g.data1 >> 8);
    out[3] = Uint8(g.data1);
    out[4] = Uint8(g.data2 >> 8);
    out[5] = Uint8(g.data2);
    out[6] = Uint8(g.data3 >> 8);
    out[7] = Uint8(g.data3);
    UMemory::Copy(out + 8, g.data4, 8);
    return 16;
}

void UGuid::FromNetworkOrder(SGuid& out, const Uint8* b)
{
    // The casts come before the shifts: a plain b[0] would be promoted to int, and a byte of 0x80
    // or more shifted by 24 would reach the sign bit.
    out.data1 = (Uint32(b[0]) << 24) | (Uint32(b[1]) << 16) | (Uint32(b[2]) << 8) | Uint32(b[3]);
    out.data2 = Uint16((b[4] << 8) | b[5]);
    out.data3 = Uint16((b[6] << 8) | b[7]);
    UMemory::Copy(out.data4, b + 8, 8);
}
