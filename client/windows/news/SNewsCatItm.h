// One entry of a news bundle listing: a row of the category list and of the
// category tree. The name is stored right after the record, in one block
// with room for exactly it.
//
// A listing is in the current form when its first field is 323 (then every
// 323 is an entry and all else ignored), else in the older form (every 320).
// Field 323, 5 to 300 bytes, big-endian:
//   u16 type (2 bundle, 3 category, others skipped), u16 count, then
//   bundle:   u8 name length, name
//   category: 16 key, u32 listing value, u32 second value, u8 name length, name
// Field 320, at least 2 bytes (at most 256 read): u8 kind (1 bundle,
// 10 category, 255 other), the name.
// A name is cut to the bytes its entry holds; a category under 29 bytes is
// skipped.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/URect.h"

class CMyNewsReadHistory;
class UFieldData;
struct SGraphicsContext;

enum : Uint8 {
    kNewsKindOldBundle = 1,
    kNewsKindBundle = 2,
    kNewsKindCategory = 3,
    kNewsKindOldCategory = 10,
    kNewsKindOther = 255,
};

struct SNewsCatItm {
    SIconRef icon = nullptr;
    Uint8 key[16] = {};        // kind 3 only; zeros name no category
    Uint32 listingValue = 0;   // kind 3 only
    Uint32 secondValue = 0;    // kind 3 only; not interpreted
    Uint16 count = 0;          // current form only
    Uint8 unread = 0;          // bit 0, kind 3 only
    Uint8 kind = 0;
    Uint8 nameLength = 0;

    const Uint8* Name() const { return reinterpret_cast<const Uint8*>(this + 1); }
    // Both bundle kinds open and unfold as bundles.
    bool IsBundle() const { return kind == kNewsKindBundle || kind == kNewsKindOldBundle; }
    // Drawn bold unless a current-form category with nothing unread.
    bool IsBold() const { return kind != kNewsKindCategory || (unread & 1); }
};

namespace MyNewsCatItems {

inline constexpr Int32 kIconBundle = 231;
inline constexpr Int32 kIconCategory = 413;
inline constexpr Int32 kIconOther = 422;

// Whether the listing is in the current form.
bool IsCurrentForm(UFieldData* listing);

// The record of field `position` (1-based), or null when the field is no
// entry of the listing's form or one that is skipped. With a history, a
// category of a non-zero count asks it whether anything is unread.
// outEnd is set when an older-form entry under 2 bytes ends the listing.
SNewsCatItm* ReadEntry(UFieldData* listing, Uint32 position, bool currentForm, CMyNewsReadHistory* history,
                       bool& outEnd);
// The same from the field's bytes.
SNewsCatItm* ReadEntry(const Uint8* data, Uint32 size, bool currentForm, CMyNewsReadHistory* history,
                       bool& outEnd);

SNewsCatItm* New(Uint8 kind, const Uint8* name, Uint32 nameLength, Int32 iconID);
void Dispose(SNewsCatItm* item);

// Names over the shorter length with ASCII case folded, then the shorter first.
int Compare(const SNewsCatItm* a, const SNewsCatItm* b);

// The name column (icon at left + 2, name at left + 24, bold as IsBold says)
// and the size column ("(n)" right-aligned, kinds 2 and 3 only), in the
// given text colour; null or empty columns are skipped.
void DrawColumns(const SNewsCatItm& item, SGraphicsContext& context, const SRect* nameColumn,
                 const SRect* sizeColumn, bool hilited);

} // namespace MyNewsCatItems
