/*
 * Carries one access right between the 8-byte set and the box's mark, leaving the set's other bits
 * alone.
 */
#include "client/views/CMyAccessCheckBoxView.h"

namespace {
constexpr Uint32 kAccessBytes = 8;
}

void CMyAccessCheckBoxView::ReadAccess(const Uint8 access[8])
{
    const Uint32 byte = accessBit / 8;
    if (byte >= kAccessBytes)
        return;
    SetMark((access[byte] & (0x80 >> (accessBit % 8))) ? kMarkOn : kMarkClear);
}

void CMyAccessCheckBoxView::WriteAccess(Uint8 access[8]) const
{
    const Uint32 byte = accessBit / 8;
    if (byte >= kAccessBytes)
        return;
    const Uint8 mask = Uint8(0x80 >> (accessBit % 8));
    // Any mark other than kMarkOn clears the bit.
    access[byte] = GetMark() == kMarkOn ? Uint8(access[byte] | mask) : Uint8(access[byte] & ~mask);
}
