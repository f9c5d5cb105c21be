// One item of a server folder listing: a row of the file list and an item of
// the file tree, built from one field 200 of a listing reply. The name is
// stored right after the record, in one block with room for exactly it.
//
// Field 200 (big-endian): u32 type, u32 creator, u32 size, 6 bytes not read,
// u16 name length, the name. Type and creator keep the four bytes' text order.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/URect.h"

class UFieldData;
struct SGraphicsContext;

struct SMyFileItem {
    SIconRef icon = nullptr;
    Uint32 type = 0;
    Uint32 creator = 0;
    Uint32 size = 0;     // bytes, or the item count of a folder
    Int32 nameWidth = 0; // measured at the first drawing; 0 before
    Uint8 nameLength = 0;

    const Uint8* Name() const { return reinterpret_cast<const Uint8*>(this + 1); }
    bool IsFolder() const;
    bool IsAlias() const;
};

// The bytes of one field 200 as far as they really reach.
struct SMyFileListEntry {
    Uint32 type = 0, creator = 0, size = 0;
    Uint8 nameLength = 0;
    Uint8 name[255] = {};
};

namespace MyFileItems {

inline constexpr Uint32 kEntryHeaderSize = 20;
// The header and the longest name.
inline constexpr Uint32 kEntryReadMax = kEntryHeaderSize + 255;

// Reads field `position` (1-based, as UFieldData counts); false when it is
// not a field 200 or is shorter than its header. The name takes at most the
// bytes the field holds after its header, and at most 255.
bool ReadEntry(UFieldData* list, Uint32 position, SMyFileListEntry& out);
// The same from the field's bytes.
bool ReadEntry(const Uint8* data, Uint32 size, SMyFileListEntry& out);

// A new row with its icon loaded: 421 for a folder whose name holds "upload"
// or "drop box", 401 for other folders, the type's icon otherwise.
SMyFileItem* New(const SMyFileListEntry& entry);
void Dispose(SMyFileItem* item);
Int16 IconFor(Uint32 type, const Uint8* name, Uint32 length);

// The name order: ASCII letters folded to lower case over the shorter
// length, then the shorter first.
int CompareNames(const Uint8* a, Uint32 aLength, const Uint8* b, Uint32 bLength);
inline int Compare(const SMyFileItem* a, const SMyFileItem* b)
{
    return CompareNames(a->Name(), a->nameLength, b->Name(), b->nameLength);
}

// The size column's text: "-" for an alias, "(n)" for a folder, else the
// size as "0K", "<1K", "12K", "1.4M". Writes at most 16 bytes; the length.
Uint32 SizeText(const SMyFileItem& item, Uint8* out);

// Whether the row answers FindItem: a folder of exactly that name, or a
// partial download of that name with or without ".mpf".
bool Matches(const SMyFileItem& item, const Uint8* name, Uint32 length, bool folder);

// Draws the row's name and size columns as the file list and the tree do,
// the icon iconLeft and the name iconLeft + 26 into the name column; null or
// empty columns are skipped. A hilited column draws in the selection text
// colour (and a hilited icon darkened).
void DrawColumns(SMyFileItem& item, SGraphicsContext& context, const SRect* nameColumn, Int32 iconLeft,
                 const SRect* sizeColumn, bool nameHilited, bool sizeHilited);

} // namespace MyFileItems
