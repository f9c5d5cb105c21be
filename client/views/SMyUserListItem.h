// One row of a user list, built from one field 300 of a user-list or
// join-chat reply, or from a notice's fields. The name follows the record in
// one block with room for exactly it.
//
// Field 300 (big-endian): u16 user id, u16 icon id (0 the default icon),
// u16 flags, u16 name length, the name.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/UIcon.h"

class UFieldData;

struct SMyUserListItem {
    SIconRef icon = nullptr;
    Uint16 userID = 0;
    Uint16 flags = 0;
    Uint8 nameLength = 0; // at most 63

    const Uint8* Name() const { return reinterpret_cast<const Uint8*>(this + 1); }
};

struct SMyUserListEntry {
    Uint16 userID = 0;
    Int16 iconID = 0;
    Uint16 flags = 0;
    Uint8 nameLength = 0;
    Uint8 name[63] = {};
};

namespace MyUserItems {

inline constexpr Uint16 kFieldUserEntry = 300;
inline constexpr Uint32 kEntryHeaderSize = 8;
inline constexpr Uint32 kNameMax = 63;
// The user's default icon, for icon id 0.
inline constexpr Int16 kDefaultIcon = 414;

// Field `position` (1-based, as UFieldData counts); false when it is not a
// field 300 or is shorter than its header. The name takes at most the bytes
// present after the header, and at most 63.
bool ReadEntry(UFieldData* list, Uint32 position, SMyUserListEntry& out);
bool ReadEntry(const Uint8* data, Uint32 size, SMyUserListEntry& out);

// A new row, its icon loaded (id 0 loads the default icon); the name is cut
// to 63 bytes.
SMyUserListItem* New(Uint16 userID, Int16 iconID, Uint16 flags, const Uint8* name, Uint32 length);
inline SMyUserListItem* New(const SMyUserListEntry& e)
{
    return New(e.userID, e.iconID, e.flags, e.name, e.nameLength);
}
void Dispose(SMyUserListItem* item);

} // namespace MyUserItems
