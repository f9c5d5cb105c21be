// Item views with a selection and the framework's rules for selecting by
// clicks, drags and keys, chosen per view by a word of behaviour flags; the
// hits that tell the owner about double clicks and selection changes; and
// the start of dragging the selection out of the view, handed to the drag
// handler (normally the view's window). The selection itself is the
// subclass's: SetItemSelected and IsItemSelected.
#pragma once

#include "framework/ui/CDragAndDroppable.h"
#include "framework/views/CItemsView.h"

enum : Uint16 {
    itemBehav_DeselectOthers = 0x0001,
    itemBehav_ClickToggles = 0x0002,
    itemBehav_ShiftExtends = 0x0004,
    itemBehav_ShiftToggles = 0x0008,
    itemBehav_CommandToggles = 0x0010,
    itemBehav_DoubleClickHit = 0x0020,
    itemBehav_TrackSingle = 0x0040,
    itemBehav_DragArrange = 0x0080, // reserved: a plain click does nothing
    itemBehav_DragItems = 0x0100,
    itemBehav_ReleaseHit = 0x0200,
    itemBehav_SelectionHit = 0x0400,
    itemBehav_HoverSelects = 0x0800,
    itemBehav_ControlToggles = 0x1000,
};

// Option bit: a state change repaints the selection.
enum : Uint8 { kItemsStateShowsSelection = 0x01 };

class CSelectableItemsView : public CItemsView, public CDragAndDroppable {
public:
    CSelectableItemsView(CViewHandler* owner, const SRect& bounds);

    bool KeyDown(const SKeyEvent& event) override;
    void KeyUp(const SKeyEvent& event) override;
    bool KeyRepeat(const SKeyEvent& event) override;
    bool Drop(const SMouseEvent& event) override;
    bool SetState(Uint16 state) override;

    void ItemMouseDown(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseUp(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseEnter(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseMove(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseLeave(Uint32 item, const SMouseEvent& event) override;

    // The drag handler's view of the selection.
    void SetItemSelect(Uint32 item, bool select) override { SetItemSelected(item, select); }

    virtual void SetItemSelected(Uint32 item, bool selected) = 0;
    bool IsItemSelected(Uint32 item) const override = 0;
    virtual Uint32 GetFirstSelected();
    virtual Uint32 GetLastSelected();
    // Both ends included; from must not lie after to.
    virtual void SelectRange(Uint32 from, Uint32 to, bool selected);
    virtual void SetItemBehaviour(Uint16 flags);
    virtual bool GetNextSelected(Uint32& item);
    virtual void GetSelectionRegion(SRegion region);
    virtual void GetSelectionRect(SRect& out);
    // Fails with 1/4: no class implements it.
    virtual void SelectionReserved();
    // Hands the drag start to the drag handler, which drags the selection.
    virtual void StartItemDrag(Uint32 item, const SMouseEvent& event);

    void DeselectAll();

    Uint16 GetItemBehaviour() const { return mBehaviour; }
    Uint32 GetTrackItem() const { return mTrackItem; }
    Uint32 GetDragItem() const { return mDragItem; }
    Uint8 GetItemsOptions() const { return mItemsOptions; }
    void SetItemsOptions(Uint8 options) { mItemsOptions = options; }

private:
    Uint32 FirstItem();
    Uint32 LastItem();
    void Toggle(Uint32 item) { SetItemSelected(item, !IsItemSelected(item)); }
    void SelectionHit();
    void ShiftClick(Uint32 item);
    void PlainClick(Uint32 item, const SMouseEvent& event);
    void MoveSelectionTo(Uint32 target);

    Uint16 mBehaviour = 0;
    Uint32 mTrackItem = 0;
    Uint32 mDragItem = 0;
    SPoint mPressPoint;
    Uint8 mItemsOptions = 0;
};
