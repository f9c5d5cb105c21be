// A tree with a row of column tabs: each row is laid out in the tab
// columns, the first one shrunk by the row's indentation and triangle, and
// the subclass draws the item cell by cell in DrawNodeColumns.
#pragma once

#include "client/views/CTreeView.h"
#include "framework/views/CTabbedItemsView.h"
#include "framework/views/UItemsScroll.h"

// Mouse events reach the tabs part before the tree, so the row handlers can ask whether a column
// edge or the tab row has claimed the event. The tree supplies each row's vertical extent and
// indentation, the tabs supply the horizontal extent of its cells.
template <typename T>
class CTabbedTreeView : public CTreeView<T>, public CTabbedItemsView {
    typedef CTreeView<T> Tree;

public:
    CTabbedTreeView(CViewHandler* owner, const SRect& bounds, Int32 collapsedIconID, Int32 expandedIconID,
                    bool columnLines)
        : Tree(owner, bounds, collapsedIconID, expandedIconID), CTabbedItemsView(columnLines)
    {
    }

    // Tabs are laid out after the new bounds are in place; when CView::SetBounds returns false the
    // existing layout stays.
    bool SetBounds(const SRect& bounds) override
    {
        if (!CView::SetBounds(bounds))
            return false;
        LayoutTabs();
        return true;
    }
    void MouseDown(const SMouseEvent& event) override
    {
        // This must come before the tree's handler, whose dispatch can end in ItemMouseDown, where
        // the resize edge is consulted.
        TabsMouseDown(event);
        Tree::MouseDown(event);
        // Dragging an edge needs the mouse even outside the view; the flag test avoids taking a
        // capture that is already held.
        if (GetResizeEdge() && !(this->GetOptions() & kViewHasCapture))
            this->TakeCapture();
    }
    void MouseUp(const SMouseEvent& event) override
    {
        TabsMouseUp(event);
        CItemsView::MouseUp(event);
        // The capture is given up only when no edge is held any more, mirroring the condition in
        // MouseDown.
        if (!GetResizeEdge() && (this->GetOptions() & kViewHasCapture))
            this->DropCapture();
    }
    void MouseMove(const SMouseEvent& event) override
    {
        TabsMouseMove(event);
        CItemsView::MouseMove(event);
    }
    void MouseLeave(const SMouseEvent& event) override
    {
        TabsMouseLeave(event);
        CItemsView::MouseLeave(event);
    }

    void ItemMouseDown(Uint32 row, const SMouseEvent& event) override
    {
        // A press claimed by the tabs stops here, so it neither selects the row nor reaches
        // NodeMouseDown.
        if (!TabsTakeMouse(event))
            Tree::ItemMouseDown(row, event);
    }
    void ItemMouseUp(Uint32 row, const SMouseEvent& event) override
    {
        if (!TabsTakeMouse(event))
            Tree::ItemMouseUp(row, event);
    }
    void ItemMouseEnter(Uint32 row, const SMouseEvent& event) override
    {
        if (!TabsTakeMouse(event))
            Tree::ItemMouseEnter(row, event);
    }
    void ItemMouseMove(Uint32 row, const SMouseEvent& event) override
    {
        if (!TabsTakeMouse(event))
            Tree::ItemMouseMove(row, event);
    }
    void ItemMouseLeave(Uint32 row, const SMouseEvent& event) override
    {
        if (!TabsTakeMouse(event))
            Tree::ItemMouseLeave(row, event);
    }
    // A nonzero height makes the base tree start row 1 below the tabs and draw the header as node
    // 0.
    Uint32 GetHeaderHeight() override { return GetTabHeight(); }

    void DrawNode(Uint32 node, Uint32 level, T* item, STreeNode* record, SGraphicsContext& context,
                  const SRect& content, const SRect&, Uint32 mode) override
    {
        // Node 0 is the header call, with null item and record, so it skips the cells and goes
        // straight to DrawTabs.
        if (node != 0 && GetTabCount() != 0) {
            for (Uint32 i = 1; i <= GetTabCount(); i++) {
                GetColumn(i)->top = content.top;
                GetColumn(i)->bottom = content.bottom;
            }
            SRect* first = GetColumn(1);
            // The column rectangles are shared by all rows, so the indented left edge is borrowed
            // for this row and put back afterwards. Top and bottom need no restoring, as each row
            // writes its own.
            const SRect saved = *first;
            first->left = content.left;
            // A deep row can start beyond its first column: with the column at 0 to 40 and
            // content.left at 56, right becomes 56 and the cell is empty rather than inverted.
            if (first->right < first->left)
                first->right = first->left;
            if (HasColumnLines())
                DrawColumnLines(context, content.top, content.bottom, content.right);
            DrawNodeColumns(node, level, item, record, context, GetColumns(), mode);
            first->left = saved.left;
            first->right = saved.right;
        } else if (node != 0) {
            DrawNodeColumns(node, level, item, record, context, GetColumns(), mode);
        }
        // Under every row and the header, so the pinned tab row stays on top.
        DrawTabs(context, content);
    }

    void RefreshTabs() override { this->Refresh(this->GetBounds()); }
    void GetTabsBounds(SRect& out) override { out = this->GetBounds(); }
    void GetTabsScroll(Int32& h, Int32& v) override { UItemsScroll::OfOwner(this->GetHandler(), h, v); }

    // Each item of the list points to an SRect, column n for tab n.
    virtual void DrawNodeColumns(Uint32, Uint32, T*, STreeNode*, SGraphicsContext&, const CPtrList&, Uint32) {}

private:
    // True while an edge is held, wherever the pointer is, and otherwise only over the tab row.
    bool TabsTakeMouse(const SMouseEvent& event)
    {
        return GetResizeEdge() != 0 || PointInTabRow({event.x, event.y});
    }
};
