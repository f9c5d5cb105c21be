// The framework's one-column list: rows of one height stacked below an
// optional header, the selection one flag per row. A concrete list supplies
// GetItemCount with its own row storage, and DrawItem.
#pragma once

#include "framework/views/CBoolArray.h"
#include "framework/views/CSelectableItemsView.h"

class CListView : public CSelectableItemsView {
public:
    CListView(CViewHandler* owner, const SRect& bounds);

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void GetFullSize(Int32& width, Int32& height) override;
    Int32 GetFullHeight() override;
    Int32 GetFullWidth() override;

    bool IsValidItem(Uint32 item) override;
    bool GetNextItem(Uint32& item) override;
    bool GetPrevItem(Uint32& item) override;
    void GetItemRect(Uint32 item, SRect& out) override;
    Uint32 PointToItem(const SPoint& point) override;
    void ItemsInserted(Uint32 index, Uint32 count) override;
    void ItemsRemoved(Uint32 index, Uint32 count) override;
    void ItemsMoved(Uint32 to, Uint32 from, Uint32 count) override;
    void ItemsSwapped(Uint32 a, Uint32 b, Uint32 count) override;

    // An invalid item fails with 1/2.
    void SetItemSelected(Uint32 item, bool selected) override;
    bool IsItemSelected(Uint32 item) const override;
    Uint32 GetFirstSelected() override;
    Uint32 GetLastSelected() override;
    // The ends in either order, clamped to the list; one refresh at the end.
    void SelectRange(Uint32 from, Uint32 to, bool selected) override;
    void GetSelectionRect(SRect& out) override;

    Uint16 GetRowHeight() const { return mRowHeight; }
    void SetRowHeight(Uint16 height) { mRowHeight = height ? height : 1; }

protected:
    const CBoolArray& GetSelection() const { return mSelection; }

private:
    void RefreshFromRow(Uint32 row);

    CBoolArray mSelection;
    Uint16 mRowHeight = 19;
};
