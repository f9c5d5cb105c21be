#include "client/windows/news/CMyNewsCategoryTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/views/MyColumnPercents.h"
#include "client/app/MyClientIDs.h"
#include "client/app/StMyPathBlock.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "framework/base/UMemory.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

namespace {
constexpr Uint16 kModifierAltMask = 2;
}

CMyNewsCategoryTreeWin::CMyNewsCategoryTreeWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : CMyItemsTreeWin(owner, MyNewsWindowParts::kContent, path, size, sum)
{
    CContainerView* container = MyNewsWindowParts::MakeFrame(*this);
    MakeSearchLabel(container, MyNewsWindowParts::kSearchLabel);
    MakeToolbar(MyNewsWindowParts::kContent, container);
    SRect viewBounds;
    mScroller = MakeScroller(viewBounds);
    mTree = new CMyNewsCategoryTreeView(mScroller, viewBounds,
                                        GetPathField(), GetLengthField(), true);
    mTreeView = mTree;
    mTree->SetHost(this);
    SetUpView(*mTree, kCmdCategoryTreeHit, MyNewsWindowParts::kViewBehaviour);
    container->SetFocusView(mScroller);
    RestoreLayout();
}

CMyNewsCategoryTreeWin::~CMyNewsCategoryTreeWin() = default;

Uint16 CMyNewsCategoryTreeWin::GetItemsKind() const { return kItemsNewsCategories; }

void CMyNewsCategoryTreeWin::UpdateButtons()
{
    Uint8 name[256];
    CMyNewsCategoryWin::UpdateButtons(mTree->GetSelectedItem(name, nullptr));
}

void CMyNewsCategoryTreeWin::LoadContents()
{
    mTree->RemoveAllItems();
    SetListState(kListStatusLoading);
    RequestListing(GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryTreeWin::SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store)
{
    mTree->TakeListing(path, size, listing);
    SetListState(mTree->GetNodeCount() ? kListStatusRows : kListStatusEmpty);
    mScroller->Refresh(mScroller->GetBounds());
    UpdateButtons();
    EnableOpenParent();
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddNewsCatList(size ? path : nullptr, size, listing);
}

Uint8 CMyNewsCategoryTreeWin::GetSelectedItem(Pstr outName, Uint8* outKey) { return mTree->GetSelectedItem(outName, outKey); }

Uint8* CMyNewsCategoryTreeWin::GetPath(Uint32& outSize, bool& outDispose)
{
    outDispose = true;
    return mTree->GetHoldingBundlePath(outSize);
}

void CMyNewsCategoryTreeWin::DoNewCategory() { NewEntryFromTree(*mTree, false); }

void CMyNewsCategoryTreeWin::DoNewBundle() { NewEntryFromTree(*mTree, true); }

void CMyNewsCategoryTreeWin::DoRefresh(Uint16 modifiers)
{
    // with Alt the whole tree
    if (modifiers & kModifierAltMask)
        mTree->DeselectAll();
    bool isCategory = false;
    StMyPathBlock path;
    path.bytes = mTree->OpenSelectedBundle(path.size, isCategory);
    if (mTree->GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestNewsCategoryList(path.bytes, path.size);
}

void CMyNewsCategoryTreeWin::DoDelete() { DeleteSelectedItem(); }

Uint32 CMyNewsCategoryTreeWin::SelectItemByName(CPstr name) { return mTree->SelectItemByName(name); }

void CMyNewsCategoryTreeWin::SelectBySearch(CPstr text) { mTree->SelectMatch(mTree->SearchByText(text)); }

bool CMyNewsCategoryTreeWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character < 0x100 && SearchKey(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyNewsCategoryTreeWin::RestoreLayout()
{
    if (!gApp)
        return;
    PlaceFromLayout(gApp->options.newsCatWinRect);
    MyColumnPercents::Set(*mTree, gApp->options.newsCatColumns);
}

void CMyNewsCategoryTreeWin::SaveLayout()
{
    if (!gApp)
        return;
    GetBounds(gApp->options.newsCatWinRect);
    MyColumnPercents::Get(*mTree, gApp->options.newsCatColumns);
}
