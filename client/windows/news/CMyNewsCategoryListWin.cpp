#include "client/windows/news/CMyNewsCategoryListWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "framework/base/UText.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

CMyNewsCategoryListWin::CMyNewsCategoryListWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : CMyItemsListWin(owner, MyNewsWindowParts::kContent, path, size, sum)
{
    CContainerView* container = MyNewsWindowParts::MakeFrame(*this);
    MakeSearchLabel(container, MyNewsWindowParts::kSearchLabel);
    MakeToolbar(MyNewsWindowParts::kContent, container);
    SRect viewBounds;
    mScroller = MakeScroller(viewBounds);
    mList = new CMyNewsCategoryListView(mScroller, viewBounds,
                                        60);
    mListView = mList;
    mList->SetHost(this);
    SetUpView(*mList, kCmdCategoryListHit, MyNewsWindowParts::kViewBehaviour);
    container->SetFocusView(mScroller);
    RestoreLayout();
}

CMyNewsCategoryListWin::~CMyNewsCategoryListWin() = default;

Uint16 CMyNewsCategoryListWin::GetItemsKind() const { return kItemsNewsCategories; }

void CMyNewsCategoryListWin::UpdateButtons()
{
    Uint8 name[256];
    CMyNewsCategoryWin::UpdateButtons(mList->GetSelectedItem(name, nullptr));
}

void CMyNewsCategoryListWin::LoadContents()
{
    mList->RemoveAllItems();
    SetListState(CMyListStatusView::kStatusLoading);
    RequestListing(GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store)
{
    mList->RemoveAllItems();
    const bool rows = mList->ReadCategoryList(listing);
    SetListState(rows ? CMyListStatusView::kStatusRows : CMyListStatusView::kStatusEmpty);
    mScroller->Refresh(mScroller->GetBounds());
    UpdateButtons();
    EnableOpenParent();
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddNewsCatList(size ? path : nullptr, size, listing);
}

Uint8 CMyNewsCategoryListWin::GetSelectedItem(Pstr outName, Uint8* outKey) { return mList->GetSelectedItem(outName, outKey); }

Uint8* CMyNewsCategoryListWin::GetPath(Uint32& outSize, bool& outDispose)
{
    outDispose = false;
    outSize = GetLength();
    return const_cast<Uint8*>(GetPath());
}

void CMyNewsCategoryListWin::DoNewCategory()
{
    if (gApp)
        gApp->DoNewNewsCategory(this, GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::DoNewBundle()
{
    if (gApp)
        gApp->DoNewNewsBundle(this, GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::DoRefresh(Uint16)
{
    mList->RemoveAllItems();
    SetListState(CMyListStatusView::kStatusLoading);
    if (gApp)
        gApp->DoRequestNewsCategoryList(GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryListWin::DoDelete()
{
    Uint8 name[256];
    const Uint8 kind = mList->GetSelectedItem(name, nullptr);
    if (name[0] == 0 || kind == 0 || !gApp)
        return;
    gApp->DoDeleteNewsItem(this, name, GetNewsPath(), GetNewsPathSize(), kind);
}

Uint32 CMyNewsCategoryListWin::SelectItemByName(CPstr name) { return mList->SelectItemByName(name); }

void CMyNewsCategoryListWin::SelectBySearch(CPstr text)
{
    mList->SelectMatch(mList->SearchByText(text));
}

bool CMyNewsCategoryListWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character < 0x100 && SearchKey(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyNewsCategoryListWin::RestoreLayout()
{
    if (!gApp)
        return;
    PlaceFromLayout(gApp->options.newsCatWinRect);
    mList->SetColumnPercents(gApp->options.newsCatColumns[0], gApp->options.newsCatColumns[1]);
}

void CMyNewsCategoryListWin::SaveLayout()
{
    if (!gApp)
        return;
    GetBounds(gApp->options.newsCatWinRect);
    mList->GetColumnPercents(gApp->options.newsCatColumns[0], gApp->options.newsCatColumns[1]);
}
