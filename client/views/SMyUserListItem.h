// One row of a user list, built from one field 300 of a user-list or
// join-chat reply, or from a notice's fields. The name follows the record in
// one block with room for exactly it.
//
// Field 300 (big-endian): u16 user id, u16 icon id (0 the default icon),
// u16 flags, u16 name length, the name.
#pragma once

#include "client/views/MyPickerIcons.h"
#include "framework/base/UTypes.h"
#include "framework/ui/UIcon.h"

class UFieldData;

struct SMyUserListItem {
    SIconRef icon = nullptr; // the list's shared reference, not the row's own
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

inline constexpr Uint32 kEntryHeaderSize = 8;
inline constexpr Uint32 kNameMax = 63;
// Field `position` (1-based, as UFieldData counts); false when it is not a
// field 300 or is shorter than its header. The name takes at most the bytes
// present after the header, and at most 63.
bool ReadEntry(UFieldData* list, Uint32 position, SMyUserListEntry& out);
bool ReadEntry(const Uint8* data, Uint32 size, SMyUserListEntry& out);

// The icon a row of that icon id shows: id 0 is the default icon.
inline Int16 IconID(Int16 iconID) { return iconID ? iconID : MyPickerIcons::kDefaultIcon; }

// A new row showing the icon (which stays its giver's); the name is cut to
// 63 bytes.
SMyUserListItem* New(Uint16 userID, Uint16 flags, const Uint8* name, Uint32 length, SIconRef icon);
void Dispose(SMyUserListItem* item);

} // namespace MyUserItems
