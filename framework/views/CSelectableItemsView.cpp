/*
 * Turns mouse and key events on items into SetItemSelected calls, choosing the rule by the bits in
 * mBehaviour. Item number 0 means no item, and it is also the start value for a walk in either
 * direction. A press goes through ItemMouseDown, which falls back to PlainClick. That leaves
 * either mTrackItem, for a selection that follows the pointer, or mDragItem, for a drag that
 * starts on the next move. ItemMouseMove acts on whichever is set, and ItemMouseUp clears both.
 */
#include "framework/views/CSelectableItemsView.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/UKeyboard.h"

CSelectableItemsView::CSelectableItemsView(CViewHandler* owner, const SRect& bounds) : CItemsView(owner, bounds) {}

Uint32 CSelectableItemsView::FirstItem()
{
    Uint32 item = 0;
    return GetNextItem(item) ? item : 0;
}

Uint32 CSelectableItemsView::LastItem()
{
    // A step back from 0 is taken to land on the last item, the mirror of FirstItem. An empty view
    // gives 0.
    Uint32 item = 0;
    return GetPrevItem(item) ? item : 0;
}

Uint32 CSelectableItemsView::GetFirstSelected()
{
    Uint32 item = 0;
    return GetNextSelected(item) ? item : 0;
}

Uint32 CSelectableItemsView::GetLastSelected()
{
    // Walks back from the end and stops at the first selected item it meets, so a selection near
    // the top of a long list costs the longest walk.
    Uint32 item = 0;
    while (GetPrevItem(item))
        if (IsItemSelected(item))
            return item;
    return 0;
}

void CSelectableItemsView::SelectRange(Uint32 from, Uint32 to, bool selected)
{
    Uint32 item = from;
    if (!IsValidItem(item))
        return;
    // The end test follows the change, so from == to still sets that one item. If to is never met,
    // the walk runs on to the last item.
    for (;;) {
        SetItemSelected(item, selected);
        if (item == to || !GetNextItem(item))
            break;
    }
}

void CSelectableItemsView::SetItemBehaviour(Uint16 flags) { mBehaviour = flags; }

bool CSelectableItemsView::GetNextSelected(Uint32& item)
{
    // Works on a copy, so the caller's item keeps its value when no further item is selected.
    Uint32 i = item;
    while (GetNextItem(i)) {
        if (IsItemSelected(i)) {
            item = i;
            return true;
        }
    }
    return false;
}

void CSelectableItemsView::GetSelectionRegion(SRegion region)
{
    URegion::SetEmpty(region);
    SRect r;
    for (Uint32 item = 0; GetNextSelected(item);) {
        GetItemRect(item, r);
        URegion::AddRect(region, r);
    }
}

void CSelectableItemsView::GetSelectionRect(SRect& out)
{
    out = kZeroRect;
    SRect r;
    for (Uint32 item = 0; GetNextSelected(item);) {
        GetItemRect(item, r);
        URect::Union(out, r);
    }
}

void CSelectableItemsView::SelectionReserved() { Fail(kErrorClassGeneral, kErrorNotImplemented); }

void CSelectableItemsView::StartItemDrag(Uint32, const SMouseEvent& event)
{
    if (CDragAndDropHandler* handler = GetDragHandler())
        handler->DragStart(this, event);
}

void CSelectableItemsView::DeselectAll()
{
    // A view without items gives 0 here and nothing is called. Otherwise SetItemSelected gets
    // false for unselected items too.
    if (Uint32 first = FirstItem())
        SelectRange(first, LastItem(), false);
}

void CSelectableItemsView::SelectionHit()
{
    if (mBehaviour & itemBehav_SelectionHit)
        Hit(kHitChanged, 1, 0);
}

void CSelectableItemsView::ShiftClick(Uint32 item)
{
    // Both ends are read before anything changes. With 3 to 7 selected, a click on 2 selects 2 to
    // 7, a click on 5 keeps 3 to 5 and clears from 6 on, and a click on 9 selects 3 to 9. Gaps
    // inside the range are filled.
    const Uint32 first = GetFirstSelected();
    const Uint32 last = GetLastSelected();
    if (!first) {
        SetItemSelected(item, true);
    } else if (item < first) {
        SelectRange(item, last, true);
    } else if (item < last) {
        SelectRange(first, item, true);
        Uint32 after = item;
        if (GetNextItem(after))
            SelectRange(after, LastItem(), false);
    } else {
        SelectRange(first, item, true);
    }
}

void CSelectableItemsView::PlainClick(Uint32 item, const SMouseEvent& event)
{
    // Returns without setting mTrackItem, so moving on with the button held does not extend the
    // selection.
    if (mBehaviour & itemBehav_ClickToggles) {
        Toggle(item);
        return;
    }
    if (mBehaviour & itemBehav_DragArrange) {
        UApplication::DebugLog("CSelectableItemsView - itemBehav_DragArrange is not yet implemented");
        return;
    }
    const bool deselect = mBehaviour & itemBehav_DeselectOthers;
    if (mBehaviour & itemBehav_DragItems) {
        // A press on an item already selected leaves the selection alone, so several selected
        // items can be dragged together.
        if (!IsItemSelected(item)) {
            if (deselect)
                DeselectAll();
            SetItemSelected(item, true);
        }
        mPressPoint = {event.x, event.y};
        mDragItem = item;
        return;
    }
    if (deselect) {
        // Clears the items on both sides of the clicked one instead of calling DeselectAll, so the
        // clicked item is never switched off and on again. The test for 0 keeps a step back from
        // the first item from being used as an item.
        Uint32 before = item, after = item;
        if (GetPrevItem(before) && before != 0)
            SelectRange(FirstItem(), before, false);
        if (GetNextItem(after))
            SelectRange(after, LastItem(), false);
    }
    SetItemSelected(item, true);
    SelectionHit();
    mTrackItem = item;
}

void CSelectableItemsView::ItemMouseDown(Uint32 item, const SMouseEvent& event)
{
    const Uint16 m = event.modifiers;
    // Shift wins over Command, and Command over Control. A modifier whose behaviour bit is off
    // ends in PlainClick, and a double click is considered only with none of the three held.
    if (m & kModifierShift) {
        if (mBehaviour & itemBehav_ShiftToggles) {
            Toggle(item);
            SelectionHit();
            return;
        }
        if (mBehaviour & itemBehav_ShiftExtends) {
            ShiftClick(item);
            SelectionHit();
            return;
        }
    } else if (m & kModifierCommand) {
        if (mBehaviour & itemBehav_CommandToggles) {
            Toggle(item);
            SelectionHit();
            return;
        }
    } else if (m & kModifierControl) {
        if (mBehaviour & itemBehav_ControlToggles) {
            // The sole selected item is not toggled, so a Control click cannot empty the
            // selection.
            const bool only = GetFirstSelected() == item && GetLastSelected() == item;
            if (!only)
                Toggle(item);
            SelectionHit();
            return;
        }
    } else if ((m & kModifierDoubleClick) && (mBehaviour & itemBehav_DoubleClickHit)) {
        Hit(kHitAction, 0, m);
        return;
    }
    PlainClick(item, event);
}

void CSelectableItemsView::ItemMouseUp(Uint32, const SMouseEvent&)
{
    // The whole item number: lists can hold more than 65,535 rows.
    if ((mBehaviour & itemBehav_ReleaseHit) && mTrackItem)
        Hit(kHitAction, mTrackItem, 0);
    // Cleared after the hit, which still needs the number. Zeroing mDragItem drops a press that
    // never turned into a drag.
    mTrackItem = 0;
    mDragItem = 0;
}

void CSelectableItemsView::ItemMouseEnter(Uint32 item, const SMouseEvent& event) { ItemMouseMove(item, event); }

void CSelectableItemsView::ItemMouseMove(Uint32 item, const SMouseEvent& event)
{
    if (GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown)) {
        if (!mTrackItem) {
            if (mDragItem && (mBehaviour & itemBehav_DragItems)) {
                const Uint32 dragged = mDragItem;
                // Zeroed before the drag starts, so one press starts at most one drag however many
                // moves follow.
                mDragItem = 0;
                SMouseEvent start = event;
                // The drag begins at the point of the press, not where the pointer was first seen
                // moving.
                start.x = mPressPoint.x;
                start.y = mPressPoint.y;
                StartItemDrag(dragged, start);
            }
        } else if (!IsValidItem(mTrackItem)) {
            // The tracked item can vanish while the button is down. Tracking then ends until the
            // next press.
            mTrackItem = 0;
        } else if (item != mTrackItem) {
            // Pressing 3 and moving over 4 to 5 leaves only 5 selected with this bit, and 3, 4 and
            // 5 without it.
            if (mBehaviour & itemBehav_TrackSingle)
                SetItemSelected(mTrackItem, false);
            SetItemSelected(item, true);
            mTrackItem = item;
        }
    } else if (mBehaviour & itemBehav_HoverSelects) {
        if (mBehaviour & itemBehav_TrackSingle)
            DeselectAll();
        SetItemSelected(item, true);
    }
}

void CSelectableItemsView::ItemMouseLeave(Uint32, const SMouseEvent&) {}

void CSelectableItemsView::MoveSelectionTo(Uint32 target)
{
    DeselectAll();
    SetItemSelected(target, true);
    RevealItem(target, kAlignInsideH | kAlignInsideV);
    SelectionHit();
}

bool CSelectableItemsView::KeyDown(const SKeyEvent& event)
{
    const bool command = event.modifiers & kModifierCommand;
    Uint32 target = 0;
    switch (event.keyCode) {
    case kItemKeyUp:
    case kItemKeyLeft:
        if (command) {
            target = FirstItem();
        } else if (Uint32 first = GetFirstSelected()) {
            target = first;
            if (!GetPrevItem(target))
                target = 0;
        } else {
            target = FirstItem();
        }
        break;
    case kItemKeyDown:
    case kItemKeyRight:
        if (command) {
            target = LastItem();
        } else if (Uint32 first = GetFirstSelected()) {
            // Down also steps from the first selected item, not the last: with 3 to 6 selected it
            // moves to 4. On the last item target goes back to 0, so the selection stays and the
            // key still counts as handled.
            target = first;
            if (!GetNextItem(target))
                target = 0;
        } else {
            target = FirstItem();
        }
        break;
    case kItemKeyHome: target = FirstItem(); break;
    case kItemKeyEnd: target = LastItem(); break;
    default:
        if (event.character == 13 || event.keyCode == kKeyCodeKeypadEnter) {
            if (mBehaviour & itemBehav_DoubleClickHit)
                Hit(kHitAction, 1, 0);
            return true;
        }
        return false;
    }
    if (target)
        MoveSelectionTo(target);
    return true;
}

void CSelectableItemsView::KeyUp(const SKeyEvent&) {}

// The qualified call skips virtual dispatch, so a subclass's own KeyDown does not run for repeats.
bool CSelectableItemsView::KeyRepeat(const SKeyEvent& event) { return CSelectableItemsView::KeyDown(event); }

bool CSelectableItemsView::Drop(const SMouseEvent& event)
{
    CDragAndDropHandler* handler = GetDragHandler();
    return handler && handler->Drop(this, event);
}

bool CSelectableItemsView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    if ((mItemsOptions & kItemsStateShowsSelection) && state != kViewHidden) {
        SRect r;
        GetSelectionRect(r);
        Refresh(r);
    }
    return true;
}
