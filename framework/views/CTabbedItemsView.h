// A row of column header tabs for an item view: titled tabs with pixel and
// minimum widths, laid out left to right with 3-pixel separators, resized
// by dragging a separator, settable as percentages, and drawn pinned to the
// top of the visible area while the content scrolls. The mixin does not
// know its host: it asks for the bounds, the scroll and a repaint.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/STabInfo.h"

struct SMouseEvent;

// The cursor shown over a separator.
enum : Int16 { kCursorResizeColumn = 17 };

class CTabbedItemsView {
public:
    explicit CTabbedItemsView(bool columnLines);
    virtual ~CTabbedItemsView();
    CTabbedItemsView(const CTabbedItemsView&) = delete;
    CTabbedItemsView& operator=(const CTabbedItemsView&) = delete;

    virtual void RefreshTabs() = 0;
    virtual void GetTabsBounds(SRect& out) = 0;
    virtual void GetTabsScroll(Int32& h, Int32& v) = 0;

    // 0 for a nil title or a zero width; else the new tab's number.
    Uint32 AddTab(CPstr title, Uint16 width, Uint16 minWidth, Uint8 alignment);
    bool SetTabWidth(Uint32 index, Uint16 width);
    Uint16 GetTabWidth(Uint32 index) const;
    // The list's items point to single bytes, the tabs' percentages.
    bool SetTabPercents(const CPtrList& percents);
    Uint8 GetTabPercent(Uint32 index);

    void LayoutTabs();
    void DrawTabs(SGraphicsContext& context, const SRect& update);
    bool PointInTabRow(const SPoint& point);
    Uint32 TabEdgeAtPoint(const SPoint& point);
    void TabsMouseDown(const SMouseEvent& event);
    void TabsMouseUp(const SMouseEvent& event);
    void TabsMouseMove(const SMouseEvent& event);
    void TabsMouseLeave(const SMouseEvent& event);

    Uint32 GetTabCount() const { return mTabs.GetCount(); }
    const STabInfo* GetTab(Uint32 index) const { return static_cast<const STabInfo*>(mTabs.GetItem(index)); }
    SRect* GetColumn(Uint32 index) const { return static_cast<SRect*>(mColumns.GetItem(index)); }
    // Each item points to an SRect, column n for tab n.
    const CPtrList& GetColumns() const { return mColumns; }
    Uint16 GetTabHeight() const { return mTabHeight; }
    void SetTabHeight(Uint16 height) { mTabHeight = height; }
    Uint32 GetResizeEdge() const { return mResizeEdge; }
    bool HasColumnLines() const { return mColumnLines; }

    SColor tabColor{0xBBBB, 0xBBBB, 0xBBBB};
    SColor tabTextColor{0, 0, 0};
    SColor lineColor{0xBBBB, 0xBBBB, 0xBBBB};

protected:
    // The vertical lines of the column boundaries inside a row.
    void DrawColumnLines(SGraphicsContext& context, Int32 top, Int32 bottom, Int32 right);

private:
    STabInfo* Tab(Uint32 index) const { return static_cast<STabInfo*>(mTabs.GetItem(index)); }
    Int32 Avail();
    bool OverSeparator(const SPoint& point);

    CPtrList mTabs;
    CPtrList mColumns;
    Uint16 mTabHeight = 15;
    Uint32 mResizeEdge = 0;
    bool mColumnLines = false;
};
