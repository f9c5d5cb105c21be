// A list of n rows with tabs, and an owner (and drag handler, as a window
// is) that records what the list tells it, for the item, list and tab tests.
#pragma once

#include "framework/ui/CDragAndDropHandler.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTabbedListView.h"

#include <string>
#include <vector>

// Must be declared before the lists built with its address, so that destruction, which runs the
// other way round, takes it last.
struct RecordingOwner : CViewHandler, CDragAndDropHandler {
    std::vector<SHitRecord> hits;
    std::vector<SPoint> dragStarts; // the point of each drag start
    std::vector<CDragAndDroppable*> dragSources;
    int drops = 0;
    bool takeDrop = true;
    std::vector<SRect> refreshed;
    std::vector<std::pair<SRect, Uint16>> revealed;
    int captures = 0, releases = 0;

    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
    void RevealViewRect(const SRect& r, Uint16 options) override { revealed.push_back({r, options}); }
    void CaptureMouse(CView*) override { captures++; }
    void ReleaseMouse(CView*) override { releases++; }
    void DragStart(CDragAndDroppable* source, const SMouseEvent& e) override
    {
        dragSources.push_back(source);
        dragStarts.push_back({e.x, e.y});
    }
    bool Drop(CDragAndDroppable*, const SDragEvent&) override
    {
        drops++;
        return takeDrop;
    }

    // "type/part/value" of each hit, space-separated.
    std::string Hits() const
    {
        // Two hits of type 1 and part 0 with the values 3 and 4 give "1/0/3 1/0/4"; no hits give
        // an empty string.
        std::string s;
        for (const SHitRecord& h : hits) {
            if (!s.empty())
                s += ' ';
            s += std::to_string(h.type) + "/" + std::to_string(h.part) + "/" + std::to_string(h.value);
        }
        return s;
    }
};

struct TestList : CTabbedListView {
    Uint32 count = 0;
    std::vector<Uint32> drawn; // rows given to DrawRow
    std::vector<std::pair<Uint32, bool>> changes; // every SetItemSelected call

    TestList(CViewHandler* owner, const SRect& bounds, Uint32 n, bool columnLines = false)
        : CTabbedListView(owner, bounds, columnLines)
    {
        SetTabHeight(0);
        SetVisible(true);
        SetState(kViewInactive);
        // Called from the constructor's body, when count already holds its initial 0 and
        // GetItemCount resolves to the override here.
        Insert(1, n);
    }
    void Insert(Uint32 at, Uint32 n)
    {
        // The count changes first, so that GetItemCount gives the new number if the base class
        // asks for it inside ItemsInserted.
        count += n;
        ItemsInserted(at, n);
    }
    void Remove(Uint32 at, Uint32 n)
    {
        // n must not exceed count, which is unsigned and would wrap to a huge number.
        count -= n;
        ItemsRemoved(at, n);
    }
    Uint32 GetItemCount() override { return count; }
    void DrawRow(Uint32 item, SGraphicsContext&, const SRect&, const CPtrList&, Uint32) override
    {
        drawn.push_back(item);
    }
    void SetItemSelected(Uint32 item, bool selected) override
    {
        // Recorded before the base call, so a call that ends in an error is listed too.
        changes.push_back({item, selected});
        CTabbedListView::SetItemSelected(item, selected);
    }

    // '#' for a selected row, '.' otherwise.
    std::string Selection()
    {
        std::string s;
        for (Uint32 i = 1; i <= count; i++)
            s += IsItemSelected(i) ? '#' : '.';
        return s;
    }
    void Select(const std::string& rows)
    {
        // The qualified base call keeps these changes out of the changes list. Rows past the end
        // of the string keep their flag, and characters past the last row are ignored.
        for (Uint32 i = 1; i <= rows.size() && i <= count; i++)
            CTabbedListView::SetItemSelected(i, rows[i - 1] == '#');
    }
    // Five pixels below the row's top edge: with top 10, header 15 and row height 19, row 2 gives
    // 10 + 15 + 19 + 5 = 49. Rows count from 1.
    Int32 RowY(Uint32 row) { return GetBounds().top + Int32(GetHeaderHeight()) + Int32(row - 1) * GetRowHeight() + 5; }
};

inline SMouseEvent MouseAt(Int32 x, Int32 y, Uint16 modifiers = 0)
{
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}
