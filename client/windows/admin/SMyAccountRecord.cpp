/*
 * Fills the text fields of an account block and compares whole blocks. Both password setters
 * prepare at most one room's worth of bytes and hand them to SetPasswordBytes, which stores them
 * as given.
 */
#include "client/windows/admin/SMyAccountRecord.h"

#include <cstring>

bool SMyAccountRecord::operator==(const SMyAccountRecord& other) const
{
    return std::memcmp(bytes, other.bytes, kSize) == 0;
}

void SMyAccountRecord::SetText(Uint32 lengthAt, Uint32 at, Uint32 room, const void* text, Uint32 length)
{
    std::memset(bytes + at, 0, room);
    if (!text)
        length = 0;
    if (length > room)
        length = room;
    if (length)
        std::memcpy(bytes + at, text, length);
    SetWord(lengthAt, Uint16(length));
}

void SMyAccountRecord::SetTypedPassword(const void* text, Uint32 length)
{
    Uint8 complemented[kPasswordRoom];
    if (!text)
        length = 0;
    if (length > kPasswordRoom)
        length = kPasswordRoom;
    // The byte 0x61 is stored as 0x9E; complementing it once more gives it back.
    for (Uint32 i = 0; i < length; i++)
        complemented[i] = Uint8(~static_cast<const Uint8*>(text)[i]);
    SetPasswordBytes(complemented, length);
}

void SMyAccountRecord::SetPasswordUnchanged()
{
    const Uint8 marker = 0;
    SetPasswordBytes(&marker, 1);
}
