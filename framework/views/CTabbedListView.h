// A list whose header is a row of column tabs and whose rows are drawn
// column by column through DrawRow; the base of the client's lists.
#pragma once

#include "framework/views/CListView.h"
#include "framework/views/CTabbedItemsView.h"

class CTabbedListView : public CListView, public CTabbedItemsView {
public:
    CTabbedListView(CViewHandler* owner, const SRect& bounds, bool columnLines);

    bool SetBounds(const SRect& bounds) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;

    void DrawItem(Uint32 item, SGraphicsContext& context, const SRect& itemRect, const SRect& update,
                  Uint32 mode) override;
    void ItemMouseDown(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseUp(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseEnter(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseMove(Uint32 item, const SMouseEvent& event) override;
    void ItemMouseLeave(Uint32 item, const SMouseEvent& event) override;
    Uint32 GetHeaderHeight() override;

    void RefreshTabs() override;
    void GetTabsBounds(SRect& out) override;
    void GetTabsScroll(Int32& h, Int32& v) override;

    // The columns' rectangles carry the row's top and bottom; each item of
    // the list points to an SRect.
    virtual void DrawRow(Uint32 item, SGraphicsContext& context, const SRect& rowRect, const CPtrList& columns,
                         Uint32 mode);

private:
    bool TabsTakeMouse(const SMouseEvent& event);
};
