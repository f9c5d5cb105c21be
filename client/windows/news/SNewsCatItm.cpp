#include "client/windows/news/SNewsCatItm.h"

#include "client/app/CMyNewsReadHistory.h"
#include "framework/base/UError.h"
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

constexpr Uint32 kEntryMin = 5, kEntryMax = 300;
constexpr Uint32 kCategoryHeader = 29;
constexpr Uint32 kOldEntryMax = 256;

Uint32 Be16(const Uint8* p) { return (Uint32(p[0]) << 8) | p[1]; }
Uint32 Be32(const Uint8* p) { return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3]; }

Uint32 Fit(Uint32 claimed, Uint32 left) { return claimed < left ? claimed : left; }

bool IsZeroKey(const Uint8* key)
{
    for (Uint32 i = 0; i < 16; ++i)
        if (key[i])
            return false;
    return true;
}

} // namespace

namespace MyNewsCatItems {

bool IsCurrentForm(UFieldData* listing)
{
    return UFieldData::GetFieldCount(listing) >= 1 && UFieldData::GetFieldIDByIndex(listing, 1) == kFieldNewsCategoryListData2;
}

SNewsCatItm* New(Uint8 kind, const Uint8* name, Uint32 nameLength, Int32 iconID)
{
    if (nameLength > 255)
        nameLength = 255;
    void* block = UMemory::NewClear(Uint32(sizeof(SNewsCatItm)) + nameLength);
    auto* item = new (block) SNewsCatItm;
    item->kind = kind;
    item->nameLength = Uint8(nameLength);
    UMemory::Copy(reinterpret_cast<Uint8*>(item + 1), name, nameLength);
    try {
        item->icon = UIcon::Load(iconID);
    } catch (...) {
        Dispose(item);
        throw;
    }
    return item;
}

void Dispose(SNewsCatItm* item)
{
    if (!item)
        return;
    UIcon::Release(item->icon);
    item->~SNewsCatItm();
    UMemory::Dispose(item);
}

SNewsCatItm* ReadEntry(const Uint8* data, Uint32 size, bool currentForm, CMyNewsReadHistory* history, bool& outEnd)
{
    outEnd = false;
    if (!currentForm) {
        if (size < 2) {
            outEnd = true;
            return nullptr;
        }
        if (size > kOldEntryMax)
            size = kOldEntryMax;
        const Uint8 kind = data[0];
        const Int32 icon = kind == kNewsKindOldBundle     ? kIconBundle
                           : kind == kNewsKindOldCategory ? kIconCategory
                                                          : kIconOther;
        return New(kind, data + 1, size - 1, icon);
    }
    if (size < kEntryMin || size > kEntryMax)
        return nullptr;
    const Uint32 type = Be16(data);
    const Uint16 count = Uint16(Be16(data + 2));
    if (type == kNewsKindBundle) {
        SNewsCatItm* item = New(kNewsKindBundle, data + 5, Fit(data[4], size - 5), kIconBundle);
        item->count = count;
        return item;
    }
    if (type != kNewsKindCategory || size < kCategoryHeader)
        return nullptr;
    SNewsCatItm* item = New(kNewsKindCategory, data + 29, Fit(data[28], size - 29), kIconCategory);
    UMemory::Copy(item->key, data + 4, 16);
    item->listingValue = Be32(data + 20);
    item->secondValue = Be32(data + 24);
    item->count = count;
    try {
        if (count && history && !IsZeroKey(item->key) && history->HasNewArticles(item->key, item->listingValue))
            item->unread = 1;
    } catch (...) {
        Dispose(item);
        throw;
    }
    return item;
}

SNewsCatItm* ReadEntry(UFieldData* listing, Uint32 position, bool currentForm, CMyNewsReadHistory* history,
                       bool& outEnd)
{
    outEnd = false;
    if (UFieldData::GetFieldIDByIndex(listing, position) != (currentForm ? kFieldNewsCategoryListData2 : kFieldNewsCategoryListData))
        return nullptr;
    const Uint32 size = UFieldData::GetFieldSizeByIndex(listing, position);
    if (currentForm && (size < kEntryMin || size > kEntryMax))
        return nullptr;
    Uint8 bytes[kEntryMax];
    const Uint32 n = UFieldData::ReadFieldByIndex(listing, position, bytes, currentForm ? kEntryMax : kOldEntryMax);
    return ReadEntry(bytes, n < size ? n : size, currentForm, history, outEnd);
}

int Compare(const SNewsCatItm* a, const SNewsCatItm* b)
{
    const Uint32 n = a->nameLength < b->nameLength ? a->nameLength : b->nameLength;
    const int c = UText::CompareNoCaseN(a->Name(), b->Name(), n);
    if (c)
        return c < 0 ? -1 : 1;
    return a->nameLength < b->nameLength ? -1 : a->nameLength > b->nameLength ? 1 : 0;
}

void DrawColumns(const SNewsCatItm& item, SGraphicsContext& context, const SRect* nameColumn,
                 const SRect* sizeColumn, bool hilited)
{
    SColor text;
    UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, text);
    if (sizeColumn && !sizeColumn->IsEmpty() &&
        (item.kind == kNewsKindBundle || item.kind == kNewsKindCategory)) {
        const SRect& col = *sizeColumn;
        Uint8 buffer[16];
        const Uint32 n = UText::Format(buffer, 16, "(%u)", Uint32(item.count));
        SRect r = {col.left + 1, col.top + 3, col.right - 2, col.bottom - 2};
        if (r.right < r.left + 1)
            r.right = r.left + 1;
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, 0);
        UGraphics::SetColor(&context, text);
        UGraphics::DrawTruncText(&context, r, buffer, n, 0, kAlignRight | kAlignCenterV);
    }
    if (nameColumn && nameColumn->left != nameColumn->right) {
        const SRect& col = *nameColumn;
        const SRect icon = {col.left + 2, col.top + 2, col.left + 18, col.top + 18};
        if (icon.right < col.right)
            UGraphics::DrawIcon(item.icon, &context, icon, kAlignCenterH | kAlignCenterV,
                                hilited ? kIconTransformDarken : 0);
        SRect r = {col.left + 24, col.top + 3, col.right, col.bottom - 2};
        if (r.right < r.left)
            r.right = r.left;
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, item.IsBold() ? kFontBold : 0);
        UGraphics::SetColor(&context, text);
        UGraphics::DrawTruncText(&context, r, item.Name(), item.nameLength, 0, kAlignLeft | kAlignCenterV);
    }
}

} // namespace MyNewsCatItems
