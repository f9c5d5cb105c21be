/*
 * Turns server file-list entries into list items and supplies what views need to show, order and
 * find them. ReadEntry unpacks the wire bytes into a plain entry, New makes an item with its icon
 * from that, and Dispose must end each item New made. DrawColumns takes its size text from
 * SizeText, and the folder and alias tests decide how an item is matched, labelled and coloured.
 */
#include "client/views/SMyFileItem.h"

#include "client/views/MyFileTypeIcon.h"
#include "client/views/MyPartialFileType.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIconList.h"

#include <new>

namespace {

constexpr Uint32 kFolder = FourCC("fldr");
constexpr Uint32 kAlias = FourCC("alis");

Uint32 Be32(const Uint8* p) { return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3]; }

} // namespace

// Type alone is not enough: a 'fldr' with a nonzero creator is no folder here, though IconFor
// still gives it a folder icon.
bool SMyFileItem::IsFolder() const { return type == kFolder && creator == 0; }
bool SMyFileItem::IsAlias() const { return type == kAlias; }

namespace MyFileItems {

bool ReadEntry(const Uint8* data, Uint32 size, SMyFileListEntry& out)
{
    if (size < kEntryHeaderSize)
        return false;
    out.type = Be32(data);
    out.creator = Be32(data + 4);
    out.size = Be32(data + 8);
    Uint32 length = (Uint32(data[18]) << 8) | data[19];
    if (length > 255)
        length = 255;
    // size is at least the header here, so the subtraction cannot wrap. A name cut short is kept
    // as far as it goes: 40 declared with 12 bytes left gives 12.
    if (length > size - kEntryHeaderSize)
        length = size - kEntryHeaderSize;
    out.nameLength = Uint8(length);
    UMemory::Copy(out.name, data + kEntryHeaderSize, length);
    return true;
}

bool ReadEntry(UFieldData* list, Uint32 position, SMyFileListEntry& out)
{
    if (UFieldData::GetFieldIDByIndex(list, position) != kFieldFileNameWithInfo)
        return false;
    Uint8 bytes[kEntryReadMax];
    const Uint32 size = UFieldData::ReadFieldByIndex(list, position, bytes, sizeof bytes);
    return ReadEntry(bytes, size, out);
}

Int16 IconFor(Uint32 type, const Uint8* name, Uint32 length)
{
    return type == kFolder ? GetFolderIcon(name, length) : GetFileTypeIcon(type);
}

SMyFileItem* New(const SMyFileListEntry& entry)
{
    // One block holds the item and, right behind it, the name, which has no terminator, so
    // nameLength must go with it.
    void* block = UMemory::New(Uint32(sizeof(SMyFileItem)) + entry.nameLength);
    SMyFileItem* item = new (block) SMyFileItem;
    item->type = entry.type;
    item->creator = entry.creator;
    item->size = entry.size;
    item->nameLength = entry.nameLength;
    UMemory::Copy(reinterpret_cast<Uint8*>(item + 1), entry.name, entry.nameLength);
    item->icon = UIcon::Load(IconFor(entry.type, entry.name, entry.nameLength));
    return item;
}

void Dispose(SMyFileItem* item)
{
    if (!item)
        return;
    UIcon::Release(item->icon);
    // Placement new made the item, so its destructor is called by hand before the block is given
    // back.
    item->~SMyFileItem();
    UMemory::Dispose(item);
}

// Orders by bytes with ASCII capitals lowered, and a name that begins another comes first: "read"
// before "README". Names differing only in ASCII case give 0.
int CompareNames(const Uint8* a, Uint32 aLength, const Uint8* b, Uint32 bLength)
{
    const Uint32 n = aLength < bLength ? aLength : bLength;
    for (Uint32 i = 0; i < n; ++i) {
        Uint8 x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = Uint8(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = Uint8(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

Uint32 SizeText(const SMyFileItem& item, Uint8* out)
{
    if (item.IsAlias()) {
        out[0] = '-';
        return 1;
    }
    // A folder's size is shown as a plain count, so 12 reads "(12)".
    if (item.IsFolder())
        return UText::Format(out, 16, "(%u)", item.size);
    return UText::SizeToText(item.size, out, 0, kSizeBelowOneK);
}

// A folder must match by its exact name. Otherwise only a partial download can match, by its name
// less a ".mpf" ending: for "song.mpf" own goes from 8 to 4, which matches "song". Letter case
// counts in both.
bool Matches(const SMyFileItem& item, const Uint8* name, Uint32 length, bool folder)
{
    if (folder)
        return item.IsFolder() && item.nameLength == length && UMemory::Equal(item.Name(), name, length);
    if (item.type != MyPartialFile::kType || item.creator != MyPartialFile::kCreator)
        return false;
    Uint32 own = item.nameLength;
    if (own >= 4 && UMemory::Equal(item.Name() + own - 4, ".mpf", 4))
        own -= 4;
    return own == length && UMemory::Equal(item.Name(), name, length);
}

void DrawColumns(SMyFileItem& item, SGraphicsContext& context, const SRect* nameColumn, Int32 iconLeft,
                 const SRect* sizeColumn, bool nameHilited, bool sizeHilited)
{
    auto colour = [&](bool hilited) {
        SColor c;
        if (item.IsAlias())
            c = {0x7777, 0x7777, 0x7777};
        else
            UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, c);
        UGraphics::SetColor(&context, c);
    };
    if (nameColumn && nameColumn->left != nameColumn->right) {
        const SRect& col = *nameColumn;
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, kFontBold);
        // Measured while still 0, after the bold font is set because the width depends on it, then
        // kept in the item.
        if (item.nameWidth == 0)
            item.nameWidth = UGraphics::GetTextWidth(&context, item.Name(), item.nameLength);
        const SRect icon = {col.left + iconLeft, col.top + 2, col.left + iconLeft + 16, col.top + 18};
        // A narrow column drops the icon: with iconLeft 4 it spans 4 to 20, so the column must be
        // at least 21 wide.
        if (icon.right < col.right)
            UGraphics::DrawIcon(item.icon, &context, icon, kAlignCenterH | kAlignCenterV,
                                nameHilited ? kIconTransformDarken : 0);
        colour(nameHilited);
        SRect text = {col.left + iconLeft + 26, col.top + 3, col.right, col.bottom - 2};
        if (text.right < text.left)
            text.right = text.left;
        UGraphics::DrawTruncText(&context, text, item.Name(), item.nameLength, 0, kAlignLeft | kAlignCenterV);
    }
    if (sizeColumn && !sizeColumn->IsEmpty()) {
        const SRect& col = *sizeColumn;
        Uint8 buffer[16];
        const Uint32 n = SizeText(item, buffer);
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, 0);
        colour(sizeHilited);
        UGraphics::DrawTruncText(&context, {col.left + 1, col.top + 3, col.right - 2, col.bottom - 2}, buffer, n, 0,
                                 kAlignRight | kAlignCenterV);
    }
}

} // namespace MyFileItems
