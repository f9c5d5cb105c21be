// A news category window whose content is one view of the bundle under the
// news toolbar: the list window (a flat list) and the tree window (bundle
// rows unfold in place) differ only in Base and View, and in how they find
// the bundle a new entry, a deletion or a refresh goes to.
#pragma once

#include "client/windows/files/CMyItemsListWin.h"
#include "client/windows/files/CMyItemsViewPlace.h"
#include "client/windows/files/CMyItemsTreeWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"

template <typename Base, typename View>
class CMyNewsCategoryViewWin : public Base, public CMyNewsCategoryWin, protected CMyItemsViewPlace<View> {
public:
    ~CMyNewsCategoryViewWin() override;

    Uint16 GetItemsKind() const override;
    void UpdateButtons() override;
    void SaveLayout() override;
    void RestoreLayout() override;
    void LoadContents() override;
    void SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store) override;
    Uint8 GetSelectedItem(Pstr outName, Uint8* outKey) override;
    void DoDelete() override;
    void SelectBySearch(CPstr text) override;
    Uint32 SelectItemByName(CPstr name) override;
    bool HandleKeyDown(const SKeyEvent& event) override;

protected:
    // The frame, the type-ahead label, the toolbar and the scroller; the
    // window then makes its view in GetScroller() and hands it to TakeView.
    // Takes over the path bytes; a sum of 0 is computed.
    CMyNewsCategoryViewWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);
    // The view made at GetViewBounds(): hosted, set up with its hit id,
    // focused; then the stored layout.
    void TakeView(View* view, Uint32 viewID);
};

class CMyNewsCategoryListView;
class CMyNewsCategoryTreeView;
struct SNewsCatItm;
extern template class CMyNewsCategoryViewWin<CMyItemsListWin, CMyNewsCategoryListView>;
extern template class CMyNewsCategoryViewWin<CMyItemsTreeWin<SNewsCatItm>, CMyNewsCategoryTreeView>;
