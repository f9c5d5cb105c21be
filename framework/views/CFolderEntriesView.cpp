/*
 * Turns a folder on disk into sorted rows and draws them. ShowFolder reads the whole listing into
 * a local vector and hands it to SetEntries, which sorts it, swaps the rows and tells the list
 * base what changed. Item numbers start at 1 while mEntries starts at 0, and GetEntry and
 * FindEntry translate between the two.
 */
#include "framework/views/CFolderEntriesView.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIcon.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int32 kFileIcon = 400;
constexpr Int32 kFolderIcon = 401;
// Fits the 16-pixel icon that DrawItem places with one pixel above and below.
constexpr Uint16 kRowHeight = 18;

// Folds ASCII letters only; accented Mac Roman letters compare by their byte values.
Uint8 Fold(Uint8 c) { return c >= 'A' && c <= 'Z' ? Uint8(c + 32) : c; }

// Folders first, then the folded names, then the shorter one, so "note" precedes "notes". "README"
// and "readme" tie until the last line, where 'R' (82) sorts before 'r' (114).
bool Before(const CFolderEntriesView::SEntry& a, const CFolderEntriesView::SEntry& b)
{
    if (a.folder != b.folder)
        return a.folder;
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        Uint8 x = Fold(a.name[i]), y = Fold(b.name[i]);
        if (x != y)
            return x < y;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.name < b.name; // the same but for case: a fixed order all the same
}

} // namespace

CFolderEntriesView::CFolderEntriesView(CViewHandler* owner, const SRect& bounds) : CListView(owner, bounds)
{
    SetRowHeight(kRowHeight);
    SetItemBehaviour(itemBehav_DeselectOthers | itemBehav_DoubleClickHit | itemBehav_SelectionHit);
}

CFolderEntriesView::~CFolderEntriesView() = default;

void CFolderEntriesView::ShowFolder(const std::string& hostPath)
{
    StFileRef folder(UFileSys::NewRefFromPath(hostPath.data(), Uint32(hostPath.size())));
    StHandle listing(UFileSys::GetListing(folder.Get(), 0));
    std::vector<SEntry> entries;
    Uint8 name[256];
    Uint32 type = 0;
    // There is no step expression because GetListingItem moves offset on itself, which also lets
    // continue skip an entry. A null listing gives an empty list.
    for (Uint32 offset = 0;
         listing.Get() && UFileSys::GetListingItem(listing.Get(), offset, name, &type, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr);) {
        if (name[0] == 0 || name[1] == '.')
            continue; // hidden by the desktop's convention
        SEntry e;
        // name[0] is the length and the characters start at name[1].
        e.name.assign(name + 1, name + 1 + name[0]);
        e.folder = type == FourCC("fldr");
        entries.push_back(std::move(e));
    }
    SetEntries(std::move(entries));
}

void CFolderEntriesView::SetEntries(std::vector<SEntry> entries)
{
    std::sort(entries.begin(), entries.end(), Before);
    const Uint32 old = Uint32(mEntries.size());
    // The rows change before each notice, since GetItemCount reads mEntries. Going from 12 rows to
    // 5 reports 12 removed, then 5 inserted; an empty side reports nothing. Pointers from GetEntry
    // are invalid from here on.
    mEntries.clear();
    if (old)
        ItemsRemoved(1, old);
    mEntries = std::move(entries);
    if (!mEntries.empty())
        ItemsInserted(1, Uint32(mEntries.size()));
    Refresh(GetBounds());
}

const CFolderEntriesView::SEntry* CFolderEntriesView::GetEntry(Uint32 item) const
{
    // Item 0, meaning none, and numbers past the end give null.
    return item >= 1 && item <= mEntries.size() ? &mEntries[item - 1] : nullptr;
}

const CFolderEntriesView::SEntry* CFolderEntriesView::GetSelectedEntry() { return GetEntry(GetFirstSelected()); }

// Compares exact bytes, so case matters here though it hardly does in the sort order.
Uint32 CFolderEntriesView::FindEntry(const Uint8* name, Uint32 length) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].name.size() == length && std::memcmp(mEntries[i].name.data(), name, length) == 0)
            return Uint32(i + 1);
    return 0;
}

Uint32 CFolderEntriesView::GetItemCount() { return Uint32(mEntries.size()); }

void CFolderEntriesView::DrawItem(Uint32 item, SGraphicsContext& context, const SRect& r, const SRect&, Uint32)
{
    const SEntry* e = GetEntry(item);
    if (!e)
        return;
    const bool selected = IsItemSelected(item);
    const bool active = GetState() == kViewActive && IsEnabled();
    if (selected) {
        SColor hilite;
        UGraphics::GetHiliteColors(&hilite, nullptr);
        UGraphics::SetColor(&context, hilite);
        // The band starts right of the icon, which covers 2 to 18. It is filled only while the
        // view is active, and only then does the text take the selection colour.
        const SRect band = {r.left + 20, r.top, r.right, r.bottom};
        if (active)
            UGraphics::FillRect(&context, band);
        else
            UGraphics::FrameRect(&context, band);
    }
    if (SIconRef icon = UIcon::Load(e->folder ? kFolderIcon : kFileIcon)) {
        UIcon::DrawRef(icon, &context, {r.left + 2, r.top + 1, r.left + 18, r.top + 17}, 0, 0);
        UIcon::Release(icon);
    }
    SColor c;
    UGraphics::GetSystemColor(selected && active ? kColorRoleSelectionText : kColorRoleButtonText, c);
    UGraphics::SetColor(&context, c);
    UGraphics::DrawTextLine(&context, {r.left + 23, r.top, r.right - 2, r.bottom}, e->name.data(),
                            Uint32(e->name.size()), 0, kAlignLeft | kAlignCenterV);
}
