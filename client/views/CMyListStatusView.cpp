/*
 * Keeps a status beside the rows and paints a line of text while the list is empty. Both status
 * setters store the new state first and then go through StatusChanged, which adjusts the height
 * and asks for a redraw. Draw picks the text by status and then lets the base list draw. The row
 * helpers below handle single selection and the background of a row.
 */
#include "client/views/CMyListStatusView.h"

#include "client/views/MyColumnPercents.h"
#include "framework/base/CPtrList.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CScrollerView.h"

namespace {
constexpr Uint16 kTabRowHeight = 18;
const Uint8 kLoading[] = "Loading...";
const Uint8 kEmpty[] = "0 items in list";
} // namespace

CMyListStatusView::CMyListStatusView(CViewHandler* owner, const SRect& bounds) : CTabbedListView(owner, bounds, false)
{
    SetTabHeight(kTabRowHeight);
    SetItemsOptions(GetItemsOptions() | kItemsStateShowsSelection);
}

void CMyListStatusView::StatusChanged(Int32 oldStatus)
{
    // The view can still be as tall as the rows it has lost, so its height is set anew.
    if (GetItemCount() == 0 && oldStatus == kStatusRows)
        SizeToFullHeight();
    Refresh(GetBounds());
}

void CMyListStatusView::SetStatus(Int32 status)
{
    if (status == mStatus)
        return;
    const Int32 old = mStatus;
    mStatus = status;
    StatusChanged(old);
}

void CMyListStatusView::SetStatusText(CPstr text)
{
    // There is no early return for an equal status here, because the text may differ while the
    // status stays 100.
    const Int32 old = mStatus;
    mStatus = kStatusCustom;
    if (text)
        mStatusText.assign(text, text + 1 + text[0]);
    else
        mStatusText.clear();
    StatusChanged(old);
}

void CMyListStatusView::Draw(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, 0);
    if (GetItemCount() == 0 && mStatus != kStatusRows) {
        const Uint8* text = nullptr;
        Uint32 length = 0;
        if (mStatus == kStatusLoading) {
            text = kLoading;
            length = sizeof kLoading - 1;
        } else if (mStatus == kStatusEmpty) {
            text = kEmpty;
            length = sizeof kEmpty - 1;
        } else if (mStatus == kStatusCustom && !mStatusText.empty()) {
            text = mStatusText.data() + 1;
            length = mStatusText[0];
        }
        if (text) {
            const SRect& b = GetBounds();
            SRect r = {b.left + 4, b.top + 4 + GetTabHeight(), b.right - 4, b.bottom - 4};
            // With a top of 0 and a tab height of 18 the text starts at 22, so a view less than 26
            // high would turn the rectangle over.
            if (r.bottom < r.top)
                r.bottom = r.top;
            UGraphics::SetColor(&context, {0x7F7F, 0x7F7F, 0x7F7F});
            UGraphics::DrawTextBox(&context, r, nullptr, text, length, 0, kJustLeft);
        }
    }
    CTabbedListView::Draw(context, update, depth);
}

Int32 CMyListStatusView::GetFullHeight()
{
    // An empty list fills its scroller less 2 pixels: a scroller 200 high gives 198. Under another
    // parent the base height holds.
    if (GetItemCount() == 0)
        if (auto* scroller = dynamic_cast<CScrollerView*>(GetHandler()))
            return scroller->GetBounds().bottom - scroller->GetBounds().top - 2;
    return CTabbedListView::GetFullHeight();
}

void CMyListStatusView::SetColumnPercents(Uint8 first, Uint8 second)
{
    const Uint8 percents[2] = {first, second};
    MyColumnPercents::Set(*this, percents);
}

void CMyListStatusView::GetColumnPercents(Uint8& outFirst, Uint8& outSecond)
{
    Uint8 percents[2];
    MyColumnPercents::Get(*this, percents);
    outFirst = percents[0];
    outSecond = percents[1];
}

void CMyListStatusView::SelectMatch(Uint32 row)
{
    // Returning here keeps the scroll position and any further selected rows.
    if (row != 0 && row == GetFirstSelected())
        return;
    if (row)
        SelectAlone(row);
    else
        DeselectAll();
}

bool CMyListStatusView::DrawRowBackground(Uint32 row, SGraphicsContext& context, const SRect& r)
{
    const bool selected = IsItemSelected(row);
    const bool active = GetState() == kViewActive && IsEnabled();
    if (selected) {
        SColor hilite;
        UGraphics::GetHiliteColors(&hilite, nullptr);
        UGraphics::SetColor(&context, hilite);
        const SRect band = {r.left + 1, r.top + 1, r.right - 1, r.bottom};
        if (active)
            UGraphics::FillRect(&context, band);
        else
            UGraphics::FrameRect(&context, band);
    }
    SColor c;
    UGraphics::GetSystemColor(kColorRoleHighlight, c);
    UGraphics::SetColor(&context, c);
    // The frame reaches one pixel below the row: for rows at 0 to 16 and 16 to 32, the first ends
    // at 17 and overlaps the top line of the second.
    UGraphics::FrameRect(&context, {r.left, r.top, r.right, r.bottom + 1});
    return selected && active;
}

void CMyListStatusView::SelectAlone(Uint32 row)
{
    // Clearing comes first, or it would also drop the row just selected.
    DeselectAll();
    SetItemSelected(row, true);
    RevealItem(row, 0x180);
}
