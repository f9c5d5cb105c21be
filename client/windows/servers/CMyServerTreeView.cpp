#include "client/windows/servers/CMyServerTreeView.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIconList.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"

#include <cstring>

CMyServerTreeView::CMyServerTreeView(CViewHandler* owner, const SRect& bounds, CMyServerWindow* window)
    : Base(owner, bounds, kTreeCollapsedIcon, kTreeExpandedIcon, false), mWindow(window)
{
    SetTabHeight(18);
    AddTab("Name"_pstr, 80, 80, kAlignLeft);
    AddTab("Status"_pstr, 1, 1, kAlignCenterH);
    AddTab("Description"_pstr, 1, 1, kAlignLeft);
    Uint8 shares[3] = {70, 17, 13};
    CPtrList percents;
    for (Uint8& s : shares)
        percents.AddItem(&s);
    SetTabPercents(percents);
}

CMyServerTreeView::~CMyServerTreeView()
{
    // the rows belong to the controller; only the nodes go
    RemoveAllItems();
}

void CMyServerTreeView::OfferDescription(CPstr description)
{
    if (description && description[0] > mLongest[0])
        std::memcpy(mLongest, description, Uint32(description[0]) + 1);
}

Uint32 CMyServerTreeView::FindTopRow(Uint16 trackerID) const
{
    Uint32 node = 0;
    SMyServerInfo* item = nullptr;
    while (GetNextItem(&item, &node, true))
        if (item && item->trackerID == trackerID)
            return node;
    return 0;
}

void CMyServerTreeView::NodeSelectionChanged(Uint32 node, SMyServerInfo* item, bool selected)
{
    if (!selected || !mWindow)
        return;
    const Uint32 level = GetItemLevel(node);
    const bool tracker = level == 1 && item && item->trackerID != 0;
    const bool bookmark = level == 2 && GetParentIndex(node) == 1;
    if (CView* button = mWindow->GetDeleteButton())
        button->SetEnabled(tracker || bookmark);
}

void CMyServerTreeView::NodeDisclosureChanged(Uint32 node, SMyServerInfo* item, Uint8 state)
{
    if (state != 2 || !item || GetChildCount(node) != 0)
        return;
    const Uint8 id[2] = {Uint8(item->trackerID >> 8), Uint8(item->trackerID & 0xFF)};
    UApplication::PostMessage(kMsgRefreshTracker, id, sizeof(id));
}

void CMyServerTreeView::DrawNodeColumns(Uint32 node, Uint32 level, SMyServerInfo* item, STreeNode*,
                                        SGraphicsContext& context, const CPtrList& columns, Uint32)
{
    if (!item)
        return;
    const bool hilited = GetState() == kViewActive && IsEnabled() && IsNodeSelected(node);
    SColor colour;
    UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, colour);
    const Int32 deeper = level > 1 ? 10 : 0;

    const SRect* name = static_cast<const SRect*>(columns.GetItem(1));
    if (name && name->left != name->right) {
        const SRect icon = {name->left + 2 + deeper, name->top + 2, name->left + 18 + deeper, name->top + 18};
        if (icon.right < name->right)
            UGraphics::DrawIcon(item->icon, &context, icon, kAlignCenterH | kAlignCenterV,
                                hilited ? kIconTransformDarken : 0);
        SRect text = {name->left + 24 + deeper, name->top + 3, name->right, name->bottom - 2};
        if (text.right < text.left)
            text.right = text.left;
        UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, kFontBold);
        UGraphics::SetColor(&context, colour);
        UGraphics::DrawTruncText(&context, text, item->name + 1, item->name[0], 0, kAlignLeft | kAlignCenterV);
    }

    UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, 0);
    const SRect* status = static_cast<const SRect*>(columns.GetItem(2));
    if (status) {
        Uint32 parent = 0;
        SMyServerInfo* parentItem = level > 1 ? GetParentItem(node, &parent) : nullptr;
        const bool bookmark = parentItem && parentItem->trackerID == 0;
        if (!status->IsEmpty() && !bookmark) {
            // counts are made here, never stored: the status text returns at count 0
            char counts[50];
            const void* text = item->status + 1;
            Uint32 length = item->status[0];
            if (level == 1 && item->addressOrCount != 0) {
                length = UText::Format(counts, sizeof(counts) - 1, "%lu/%lu", GetChildCount(node), item->addressOrCount);
                text = counts;
            }
            UGraphics::SetColor(&context, colour);
            UGraphics::DrawTruncText(&context, {status->left + 1, status->top + 3, status->right, status->bottom - 2},
                                     text, length, 0, kAlignCenterH | kAlignCenterV);
        }
        SRect bounds = GetBounds();
        bool changed = false;
        const Uint32 wanted = Uint32(UGraphics::GetTextWidth(&context, mLongest + 1, mLongest[0])) + 10;
        if (wanted > mWidest) {
            mWidest = wanted;
            bounds.right = bounds.left + status->right + Int32(wanted) + 4;
            changed = true;
        }
        if (auto* scroller = dynamic_cast<CScrollerView*>(GetHandler())) {
            SRect visible;
            scroller->GetViewVisibleBounds(this, visible);
            const Int32 width = visible.right - visible.left;
            if (bounds.right - bounds.left < width) {
                bounds.right = bounds.left + width;
                changed = changed || bounds.right != GetBounds().right;
            }
        }
        if (changed && bounds.right != GetBounds().right)
            SetBounds(bounds);
    }

    const SRect* description = static_cast<const SRect*>(columns.GetItem(3));
    if (description && !description->IsEmpty()) {
        UGraphics::SetColor(&context, colour);
        UGraphics::DrawTruncText(&context,
                                 {description->left + 1, description->top + 3, description->right,
                                  description->bottom - 2},
                                 item->description + 1, item->description[0], 0, kAlignLeft | kAlignCenterV);
    }
}
