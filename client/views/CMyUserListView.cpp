/*
 * Keeps the users of a list as rows and paints their icons, coloured names and status places.
 * Entries from the server's fields or single user events become rows, which CMyUserRows numbers
 * and finds by id. A new row belongs to the method that made it until the store accepts it, and a
 * row taken out is disposed of here once its name is copied. The base list is told after the store
 * has changed, so its item numbers match the rows. Rows borrow their icons from a cache that lives
 * as long as the list.
 */
#include "client/views/CMyUserListView.h"

#include "client/views/CMyUserListHost.h"
#include "framework/base/UPString.h"
#include "framework/net/UServerVersions.h"
#include "framework/net/UFieldData.h"
#include "framework/base/UText.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIconList.h"

namespace {

// mStatusIcons is loaded in this order and StatusIcon looks ids up by index, so an id that
// StatusIcons can return must also stand here.
const Int16 kStatusIconIDs[6] = {226, 227, 190, 191, 192, 193};
// What the name getters give: room of 32 bytes is what their callers keep.
constexpr Uint32 kNameOutMax = 31;

constexpr CPstr kNotConnected = "You are not connected.\r\rClick the \"Connect\" or \"Servers\" button to connect to a "
                              "Server"_pstr;

// The buffer needs max + 1 bytes, the first for the length. A 40-byte name with the default limit
// is stored as length 31 and its first 31 bytes; a null buffer is left alone.
void CopyName(const SMyUserListItem& row, Pstr out, Uint32 max = kNameOutMax)
{
    if (!out)
        return;
    out[0] = Uint8(row.nameLength < max ? row.nameLength : max);
    UMemory::Copy(out + 1, row.Name(), out[0]);
}

} // namespace

CMyUserListView::CMyUserListView(CViewHandler* owner, const SRect& bounds) : CMyListStatusView(owner, bounds)
{
    for (int i = 0; i < 6; ++i)
        mStatusIcons[i] = UIcon::Load(kStatusIconIDs[i]);
    const Int32 width = bounds.right - bounds.left - 40;
    AddTab("Name"_pstr, Uint16(width), 60, 1);
    AddTab("Status"_pstr, 1, 1, 1);
    SetStatusText(kNotConnected);
}

CMyUserListView::~CMyUserListView()
{
    // Rows hold icon references borrowed from mUserIcons, so they go before the icons are
    // released.
    mRows.Clear(MyUserItems::Dispose);
    for (auto& [id, icon] : mUserIcons)
        UIcon::Release(icon);
    for (SIconRef icon : mStatusIcons)
        UIcon::Release(icon);
}

// The cache is keyed by the id that IconID returns, so raw ids it maps to the same icon share one
// entry. A null result is cached too, which spares a new load for every further row with that id.
SIconRef CMyUserListView::UserIcon(Int16 iconID)
{
    const Int16 id = MyUserItems::IconID(iconID);
    auto it = mUserIcons.find(id);
    if (it != mUserIcons.end())
        return it->second;
    SIconRef icon = UIcon::Load(id);
    try {
        mUserIcons.emplace(id, icon);
    } catch (...) {
        // The cache did not take the reference, so nothing else would release it.
        UIcon::Release(icon);
        throw;
    }
    return icon;
}

SMyUserListItem* CMyUserListView::MakeRow(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name)
{
    return MyUserItems::New(userID, flags, name ? name + 1 : nullptr, name ? name[0] : 0, UserIcon(iconID));
}

SMyUserListItem* CMyUserListView::NewRow(const SMyUserListEntry& e)
{
    return MyUserItems::New(e.userID, e.flags, e.name, e.nameLength, UserIcon(e.iconID));
}

Uint32 CMyUserListView::GetItemCount() { return mRows.GetCount(); }

const SMyUserListItem* CMyUserListView::GetRow(Uint32 item) const { return mRows.GetRow(item); }

// Adds to the rows already present and does not clear them first.
void CMyUserListView::SetUsers(UFieldData* fields)
{
    const Uint32 former = mRows.GetCount();
    // Rows appended before a failure are announced too, so that the
    // selection always numbers the rows. A list the server sent is never
    // "not connected", even an empty one.
    auto announce = [&] {
        // With 3 rows before and 2 added, this announces 2 items from number 4.
        ItemsInserted(former + 1, mRows.GetCount() - former);
        SetStatus(mRows.GetCount() == 0 ? kStatusEmpty : kStatusRows);
    };
    try {
        const Uint32 count = UFieldData::GetFieldCount(fields);
        SMyUserListEntry entry;
        for (Uint32 i = 1; i <= count; ++i) {
            if (!MyUserItems::ReadEntry(fields, i, entry))
                continue;
            SMyUserListItem* row = NewRow(entry);
            try {
                mRows.Append(row);
            } catch (...) {
                // Append failed, so the row is still owned here.
                MyUserItems::Dispose(row);
                throw;
            }
        }
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

void CMyUserListView::AddUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name)
{
    SMyUserListItem* row = MakeRow(userID, iconID, flags, name);
    try {
        mRows.Append(row);
    } catch (...) {
        MyUserItems::Dispose(row);
        throw;
    }
    // The new row is the last one, so the count is also its number.
    ItemsInserted(mRows.GetCount(), 1);
}

bool CMyUserListView::UpdateUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name, Pstr outOldName)
{
    // Checked before a row is made, so that Replace surely finds one to hand back and the new row
    // is always taken over.
    if (!mRows.Contains(userID))
        return false;
    SMyUserListItem* row = MakeRow(userID, iconID, flags, name);
    Uint32 item = 0;
    SMyUserListItem* old = mRows.Replace(userID, row, item);
    // The old name lives in the old row and must be copied before that is disposed of.
    CopyName(*old, outOldName, MyUserItems::kNameMax);
    MyUserItems::Dispose(old);
    RefreshItem(item);
    return true;
}

bool CMyUserListView::RemoveUser(Uint16 userID, Pstr outName)
{
    Uint32 item = 0;
    SMyUserListItem* row = mRows.Remove(userID, item);
    if (!row)
        return false;
    CopyName(*row, outName, MyUserItems::kNameMax);
    MyUserItems::Dispose(row);
    // The number is the one the row had before it was taken out.
    ItemsRemoved(item, 1);
    return true;
}

bool CMyUserListView::GetUserName(Uint16 userID, Pstr outName)
{
    // Find gives 0 for an unknown id, and GetRow answers 0 with null.
    const SMyUserListItem* row = mRows.GetRow(mRows.Find(userID));
    if (!row)
        return false;
    CopyName(*row, outName);
    return true;
}

Uint16 CMyUserListView::GetSelectedUser(Pstr outName)
{
    const SMyUserListItem* row = GetRow(GetFirstSelected());
    if (!row)
        return 0;
    CopyName(*row, outName);
    return row->userID;
}

Uint32 CMyUserListView::SearchByText(CPstr text)
{
    if (!text || !text[0])
        return 0;
    return mRows.FindIf([&](const SMyUserListItem& row) {
        return UText::SearchNoCase(text + 1, text[0], row.Name(), row.nameLength);
    });
}

void CMyUserListView::ClearRows()
{
    // The count is needed after the rows are gone, so it is read first.
    const Uint32 former = mRows.GetCount();
    mRows.Clear(MyUserItems::Dispose);
    ItemsRemoved(1, former);
}

void CMyUserListView::SetNotConnected()
{
    ClearRows();
    SetStatusText(kNotConnected);
}

void CMyUserListView::DragEnter(const SMouseEvent& event)
{
    CMyListStatusView::DragEnter(event);
    if (CDragAndDropHandler* handler = GetDragHandler())
        handler->DragWithin(this, event);
}

void CMyUserListView::DragMove(const SMouseEvent& event)
{
    CMyListStatusView::DragMove(event);
    if (CDragAndDropHandler* handler = GetDragHandler())
        handler->DragWithin(this, event);
}

// The third place shows one icon, and the order of the tests decides which. Flags 0x0012 give 191
// from kServerVersionAdmin on, because 0x0010 is tested before 0x0002, but 192 on a lower version.
// With none of these flags the place holds 193 or stays empty, again by version.
void CMyUserListView::StatusIcons(Uint16 flags, Uint16 serverVersion, Int16 out[3])
{
    out[0] = (flags & 0x0008) ? 227 : 0;
    out[1] = (flags & 0x0004) ? 226 : 0;
    if (serverVersion >= kServerVersionAdmin)
        out[2] = (flags & 0x0010) ? 191 : (flags & 0x0002) ? 192 : (flags & 0x0020) ? 190 : 193;
    else
        out[2] = (flags & 0x0002) ? 192 : 0;
}

// Both bits together give a paler red. When the result is false the colour is left untouched, so
// the caller must fill it in.
bool CMyUserListView::FlagColour(Uint16 flags, SColor& out)
{
    const bool grey = flags & 0x0001, red = flags & 0x0002;
    if (grey && red)
        out = {0xEEEE, 0x7777, 0x7777};
    else if (red)
        out = {0xDDDD, 0, 0};
    else if (grey)
        out = {0x7777, 0x7777, 0x7777};
    else
        return false;
    return true;
}

SIconRef CMyUserListView::StatusIcon(Int16 id) const
{
    for (int i = 0; i < 6; ++i)
        if (kStatusIconIDs[i] == id)
            return mStatusIcons[i];
    return nullptr;
}

void CMyUserListView::DrawRow(Uint32 item, SGraphicsContext& context, const SRect& r, const CPtrList& columns,
                              Uint32)
{
    const SMyUserListItem* row = GetRow(item);
    if (!row)
        return;
    const bool hilited = DrawRowBackground(item, context, r);
    const Uint16 transform = hilited ? kIconTransformDarken : 0;

    const SRect* name = columns.GetCount() >= 1 ? static_cast<const SRect*>(columns.GetItem(1)) : nullptr;
    if (name && name->right > name->left) {
        const SRect icon = {name->left + 10, name->top + 2, name->left + 26, name->top + 18};
        // The icon is drawn only if it fits wholly inside the column.
        if (icon.right < name->right)
            UGraphics::DrawIcon(row->icon, &context, icon, kAlignCenterH | kAlignCenterV, transform);
        SColor c;
        // A flag colour wins over the selection's text colour, so such names keep it when
        // selected.
        if (!FlagColour(row->flags, c))
            UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, c);
        UGraphics::SetColor(&context, c);
        UGraphics::SetFontStyle(&context, kFontBold);
        // In a column narrower than 36 the right edge is held at the text's left edge, so the
        // width is never negative.
        const SRect text = {name->left + 36, name->top + 1, name->right > name->left + 36 ? name->right : name->left + 36,
                            name->bottom};
        UGraphics::DrawTruncText(&context, text, row->Name(), row->nameLength, 0, kAlignLeft | kAlignCenterV);
    }
    const SRect* status = columns.GetCount() >= 2 ? static_cast<const SRect*>(columns.GetItem(2)) : nullptr;
    if (status && status->right > status->left) {
        Int16 ids[3];
        // A window that is no CMyUserListHost counts as version 0, the same as not logged in.
        const auto* host = dynamic_cast<const CMyUserListHost*>(GetHostWindow());
        StatusIcons(row->flags, host ? host->GetServerVersion() : 0, ids);
        for (int place = 0; place < 3; ++place) {
            // Places start 2, 22 and 42 from the column's left. A column 50 wide shows two, since
            // the third would end at 58. An empty place keeps its room, so icons line up between
            // rows.
            const Int32 left = status->left + 2 + 20 * place;
            if (left + 16 > status->right)
                break;
            if (ids[place])
                UGraphics::DrawIcon(StatusIcon(ids[place]), &context, {left, status->top + 2, left + 16, status->top + 18},
                                    kAlignCenterH | kAlignCenterV, transform);
        }
    }
}
