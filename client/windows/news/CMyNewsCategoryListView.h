// The entries of one news bundle as a list with the columns Name and Size,
// sorted by name; a category with unread articles is drawn bold.
#pragma once

#include "client/views/CMyListStatusView.h"
#include "client/windows/news/SNewsCatItm.h"

#include <vector>

class CMyNewsCategoryHost;
class CMyNewsReadHistory;
class UFieldData;

class CMyNewsCategoryListView : public CMyListStatusView {
public:
    CMyNewsCategoryListView(CViewHandler* owner, const SRect& bounds, Uint16 nameMinimum = 60);
    ~CMyNewsCategoryListView() override;

    void SetHost(CMyNewsCategoryHost* host) { mHost = host; }

    // Appends the listing's entries and sorts every row; true when one came.
    // Null history: the application's.
    bool ReadCategoryList(UFieldData* listing, CMyNewsReadHistory* history = nullptr);
    void RemoveAllItems();
    // ASCII case ignored; selects and reveals the row; 0 when none.
    Uint32 SelectItemByName(CPstr name);
    // The first row whose name holds the text, ASCII case ignored; 0 none.
    Uint32 SearchByText(CPstr text);
    // The first selected row's name (256 bytes) and key (16, zeroed first;
    // kind 3 only); its kind, 0 when nothing is selected.
    Uint8 GetSelectedItem(Pstr outName, Uint8* outKey);

    const SNewsCatItm* GetRow(Uint32 row) const;
    static int CompareRows(const SNewsCatItm* a, const SNewsCatItm* b) { return MyNewsCatItems::Compare(a, b); }

    Uint32 GetItemCount() override;
    void SetItemSelected(Uint32 row, bool selected) override;
    void DrawRow(Uint32 row, SGraphicsContext& context, const SRect& rowRect, const CPtrList& columns,
                 Uint32 mode) override;

private:
    std::vector<SNewsCatItm*> mRows;
    CMyNewsCategoryHost* mHost = nullptr;
};
