// The abstract view of numbered items (rows of a list, nodes of a tree).
// Items are numbered from 1; 0 means none, starts the walks (the next item
// of 0 is the first, the previous of 0 the last) and stands for the header
// where a view has one. The subclass stores the items and answers the item
// operations; drawing, sizing and mouse tracking are built on them.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UWindow.h"

// The navigation keys item views take.
enum : Uint16 {
    kItemKeyHome = 128,
    kItemKeyEnd = 129,
    kItemKeyUp = 132,
    kItemKeyDown = 133,
    kItemKeyLeft = 134,
    kItemKeyRight = 135,
};


class CItemsView : public CView {
public:
    CItemsView(CViewHandler* owner, const SRect& bounds);

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    void GetFullSize(Int32& width, Int32& height) override;
    Int32 GetFullHeight() override;
    Int32 GetFullWidth() override;

    virtual bool IsValidItem(Uint32 item) = 0;
    virtual bool GetNextItem(Uint32& item) = 0;
    virtual bool GetPrevItem(Uint32& item) = 0;
    virtual Uint32 GetItemCount() = 0;
    virtual void GetItemRect(Uint32 item, SRect& out) = 0;
    virtual void GetItemRegion(Uint32 item, SRegion region);
    // The first item in walk order whose rectangle holds the point; 0 for none.
    virtual Uint32 PointToItem(const SPoint& point);
    virtual void DrawItem(Uint32 item, SGraphicsContext& context, const SRect& itemRect, const SRect& update,
                          Uint32 mode);
    virtual void ItemMouseDown(Uint32 item, const SMouseEvent& event);
    virtual void ItemMouseUp(Uint32 item, const SMouseEvent& event);
    virtual void ItemMouseEnter(Uint32 item, const SMouseEvent& event);
    virtual void ItemMouseMove(Uint32 item, const SMouseEvent& event);
    virtual void ItemMouseLeave(Uint32 item, const SMouseEvent& event);
    // Called by the subclass after it changed its items.
    virtual void ItemsInserted(Uint32 index, Uint32 count);
    virtual void ItemsRemoved(Uint32 index, Uint32 count);
    virtual void ItemsMoved(Uint32 to, Uint32 from, Uint32 count);
    virtual void ItemsSwapped(Uint32 a, Uint32 b, Uint32 count);
    virtual Uint32 GetHeaderHeight();

    void RefreshItem(Uint32 item);
    // Scrolls a valid item into view, with the header kept above it.
    void RevealItem(Uint32 item, Uint16 options);

    Uint32 GetPressedItem() const { return mPressedItem; }
    Uint32 GetHoverItem() const { return mHoverItem; }

protected:
    // Resizes to the content as the sizing bits 0x10 (height) and 0x20 (width) ask.
    void SizeToContent();

private:
    void TrackHover(Uint32 item, const SMouseEvent& event);

    Uint32 mPressedItem = 0;
    Uint32 mHoverItem = 0;
};
