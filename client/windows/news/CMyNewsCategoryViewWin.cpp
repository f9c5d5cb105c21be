#include "client/windows/news/CMyNewsCategoryViewWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/views/MyColumnPercents.h"
#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {

// The list is emptied and read again; the tree takes the listing into the
// bundle it belongs to. Whether any row shows.
bool ReadListing(CMyNewsCategoryListView& list, const Uint8*, Uint32, UFieldData* listing)
{
    list.RemoveAllItems();
    return list.ReadCategoryList(listing);
}

bool ReadListing(CMyNewsCategoryTreeView& tree, const Uint8* path, Uint32 size, UFieldData* listing)
{
    tree.TakeListing(path, size, listing);
    return tree.GetNodeCount() != 0;
}

void SetColumns(CMyNewsCategoryListView& list, const Uint8 (&percents)[2])
{
    list.SetColumnPercents(percents[0], percents[1]);
}

void SetColumns(CMyNewsCategoryTreeView& tree, const Uint8 (&percents)[2]) { MyColumnPercents::Set(tree, percents); }

void GetColumns(CMyNewsCategoryListView& list, Uint8 (&out)[2]) { list.GetColumnPercents(out[0], out[1]); }

void GetColumns(CMyNewsCategoryTreeView& tree, Uint8 (&out)[2]) { MyColumnPercents::Get(tree, out); }

} // namespace

template <typename Base, typename View>
CMyNewsCategoryViewWin<Base, View>::CMyNewsCategoryViewWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : Base(owner, MyNewsWindowParts::kContent, path, size, sum), CMyNewsCategoryWin(static_cast<CMyItemsWin&>(*this))
{
    CContainerView* container = MyNewsWindowParts::MakeFrame(*this);
    MakeSearchLabel(container, MyNewsWindowParts::kSearchLabel);
    MakeToolbar(MyNewsWindowParts::kContent, container);
    this->mScroller = this->MakeScroller(this->mViewBounds);
}

template <typename Base, typename View>
CMyNewsCategoryViewWin<Base, View>::~CMyNewsCategoryViewWin()
{
    this->UnhookContentView();
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::TakeView(View* view, Uint32 viewID)
{
    this->mContentView = view;
    this->mContentView->SetHost(this);
    CMyItemsWin::SetUpView(*this->mContentView, viewID, MyNewsWindowParts::kViewBehaviour);
    this->GetContainer()->SetFocusView(this->mScroller);
    RestoreLayout();
}

template <typename Base, typename View>
Uint16 CMyNewsCategoryViewWin<Base, View>::GetItemsKind() const
{
    return kItemsNewsCategories;
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::UpdateButtons()
{
    Uint8 name[256];
    CMyNewsCategoryWin::UpdateButtons(this->mContentView->GetSelectedItem(name, nullptr));
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::LoadContents()
{
    this->mContentView->RemoveAllItems();
    this->SetListState(kListStatusLoading);
    RequestListing(GetNewsPath(), GetNewsPathSize());
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store)
{
    const bool rows = ReadListing(*this->mContentView, path, size, listing);
    this->SetListState(rows ? kListStatusRows : kListStatusEmpty);
    this->mScroller->Refresh(this->mScroller->GetBounds());
    UpdateButtons();
    EnableOpenParent();
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddNewsCatList(size ? path : nullptr, size, listing);
}

template <typename Base, typename View>
Uint8 CMyNewsCategoryViewWin<Base, View>::GetSelectedItem(Pstr outName, Uint8* outKey)
{
    return this->mContentView->GetSelectedItem(outName, outKey);
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::DoDelete()
{
    DeleteSelectedItem();
}

template <typename Base, typename View>
Uint32 CMyNewsCategoryViewWin<Base, View>::SelectItemByName(CPstr name)
{
    return this->mContentView->SelectItemByName(name);
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::SelectBySearch(CPstr text)
{
    this->mContentView->SelectMatch(this->mContentView->SearchByText(text));
}

template <typename Base, typename View>
bool CMyNewsCategoryViewWin<Base, View>::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character < 0x100 && SearchKey(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::RestoreLayout()
{
    if (!gApp)
        return;
    this->PlaceFromLayout(gApp->options.newsCatWinRect);
    SetColumns(*this->mContentView, gApp->options.newsCatColumns);
}

template <typename Base, typename View>
void CMyNewsCategoryViewWin<Base, View>::SaveLayout()
{
    if (!gApp)
        return;
    this->GetBounds(gApp->options.newsCatWinRect);
    GetColumns(*this->mContentView, gApp->options.newsCatColumns);
}

template class CMyNewsCategoryViewWin<CMyItemsListWin, CMyNewsCategoryListView>;
template class CMyNewsCategoryViewWin<CMyItemsTreeWin<SNewsCatItm>, CMyNewsCategoryTreeView>;
