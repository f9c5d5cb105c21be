#include "client/windows/news/CMyNewsCategoryTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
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
    mTree->RemoveBundleChildren(path, size);
    mTree->ReadCategoryList(path, size, listing);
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
    // a bundle row stands for the bundle holding it
    Uint32 row = mTree->GetFirstSelectedNode();
    if (row)
        row = mTree->GetParentIndex(row);
    outDispose = true;
    return mTree->GetRowPath(row, outSize);
}

Uint8* CMyNewsCategoryTreeWin::NewEntryPath(Uint32& outSize)
{
    Uint32 row = mTree->GetFirstSelectedNode();
    return mTree->GetRowPath(row, outSize);
}

void CMyNewsCategoryTreeWin::DoNewCategory()
{
    Uint32 size = 0;
    Uint8* path = NewEntryPath(size);
    try {
        if (gApp)
            gApp->DoNewNewsCategory(this, path, size);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    UMemory::Dispose(path);
}

void CMyNewsCategoryTreeWin::DoNewBundle()
{
    Uint32 size = 0;
    Uint8* path = NewEntryPath(size);
    try {
        if (gApp)
            gApp->DoNewNewsBundle(this, path, size);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    UMemory::Dispose(path);
}

void CMyNewsCategoryTreeWin::DoRefresh(Uint16 modifiers)
{
    // with Alt the whole tree
    if (modifiers & kModifierAltMask)
        mTree->DeselectAll();
    Uint32 size = 0;
    bool isCategory = false;
    Uint8* path = mTree->OpenSelectedBundle(size, isCategory);
    if (mTree->GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    try {
        if (gApp)
            gApp->DoRequestNewsCategoryList(path, size);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    UMemory::Dispose(path);
}

void CMyNewsCategoryTreeWin::DoDelete()
{
    Uint8 name[256];
    const Uint8 kind = mTree->GetSelectedItem(name, nullptr);
    if (name[0] == 0 || kind == 0 || !gApp)
        return;
    Uint32 size = 0;
    bool dispose = false;
    Uint8* path = GetPath(size, dispose);
    try {
        gApp->DoDeleteNewsItem(this, name, path, size, kind);
    } catch (...) {
        UMemory::Dispose(path);
        throw;
    }
    UMemory::Dispose(path);
}

Uint32 CMyNewsCategoryTreeWin::SelectItemByName(CPstr name) { return mTree->SelectItemByName(name); }

void CMyNewsCategoryTreeWin::SelectBySearch(CPstr text)
{
    const Uint32 row = mTree->SearchByText(text);
    if (row != 0 && row == mTree->GetFirstSelectedNode())
        return;
    mTree->DeselectAll();
    if (row) {
        mTree->SelectItem(row, true);
        mTree->RevealNode(row, 0x180);
    }
}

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
    const Uint8 first = gApp->options.newsCatColumns[0], second = gApp->options.newsCatColumns[1];
    if (first || second) {
        Uint8 a = first, b = second;
        CPtrList percents;
        percents.AddItem(&a);
        percents.AddItem(&b);
        mTree->SetTabPercents(percents);
    }
}

void CMyNewsCategoryTreeWin::SaveLayout()
{
    if (!gApp)
        return;
    GetBounds(gApp->options.newsCatWinRect);
    gApp->options.newsCatColumns[0] = mTree->GetTabPercent(1);
    gApp->options.newsCatColumns[1] = mTree->GetTabPercent(2);
}
