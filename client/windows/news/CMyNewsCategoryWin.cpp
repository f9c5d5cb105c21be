#include "client/windows/news/CMyNewsCategoryWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
#include "client/app/StMyPathBlock.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/net/UAccessBits.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"

namespace {

constexpr Int32 kButtonSize = 24, kButtonGap = 3;

} // namespace

void CMyNewsCategoryWin::MakeSearchLabel(CContainerView* container, const SRect& rect, Uint8 sizing)
{
    mSearchLabel = new CLabelView(container, rect, nullptr, nullptr);
    mSearchLabel->SetSizing(sizing);
    mSearchLabel->SetVisible(true);
}

CMyNewsCategoryWin::~CMyNewsCategoryWin() = default;

CWindow* CMyNewsCategoryWin::GetWindow() const { return &mWindow; }

const Uint8* CMyNewsCategoryWin::GetNewsPath() const { return mWindow.GetPathBytes(); }

Uint32 CMyNewsCategoryWin::GetNewsPathSize() const { return mWindow.GetPathLength(); }

void CMyNewsCategoryWin::MakeToolbar(const SRect& rect, CContainerView* container)
{
    const Int32 top = rect.top + 3, bottom = top + kButtonSize;
    Int32 left = rect.left + 3;
    auto next = [&](Uint32 id, Int32 icon, const char* tip) {
        CIconButtonView* b =
            MyNewsWindowParts::NewButton(container, {left, top, left + kButtonSize, bottom}, id, icon, tip);
        left += kButtonSize + kButtonGap;
        return b;
    };
    mOpenParent = next(kCmdGoBack, 221, "Open Parent");
    mNewCategory = next(kCmdCreateCategory, 413, "Create New Category");
    mNewBundle = next(kCmdNewFolder, 231, "Create New Bundle");
    mRefresh = next(kCmdRefresh, 205, "Refresh");
    mDelete = MyNewsWindowParts::NewButton(container, {rect.right - 27, top, rect.right - 3, bottom}, kCmdDelete,
                                           212, "Delete");
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
}

void CMyNewsCategoryWin::UpdateButtons(Uint8 kind)
{
    const bool rights = gApp != nullptr;
    MyNewsWindowParts::SetButtonEnabled(mNewCategory, rights && gApp->HasNewsAccess(kAccessCreateCategories));
    MyNewsWindowParts::SetButtonEnabled(mNewBundle, rights && gApp->HasNewsAccess(kAccessCreateNewsBundles));
    const bool deletable = rights && ((kind == kNewsKindBundle && gApp->HasNewsAccess(kAccessDeleteNewsBundles)) ||
                                      (kind == kNewsKindCategory && gApp->HasNewsAccess(kAccessDeleteCategories)));
    MyNewsWindowParts::SetButtonShown(mDelete, deletable);
}

void CMyNewsCategoryWin::EnableOpenParent()
{
    MyNewsWindowParts::SetButtonEnabled(mOpenParent, GetNewsPath() != nullptr && GetNewsPathSize() != 0);
}

void CMyNewsCategoryWin::RequestListing(const Uint8* path, Uint32 size)
{
    const Uint8* key = size ? path : nullptr;
    if (gApp && gApp->cacheList)
        if (UFieldData* cached = gApp->cacheList->GetNewsCatList(key, size)) {
            SetListing(key, size, cached, false);
            return;
        }
    new CMyGetNewsCatListTask(key, size, true);
}

void CMyNewsCategoryWin::DoOpenFolder(Uint16 modifiers)
{
    if (gApp)
        gApp->DoOpenParentNewsWin(&mWindow, modifiers);
}

void CMyNewsCategoryWin::DoOpenItem(Uint16 modifiers)
{
    Uint8 name[256], key[16];
    const Uint8 kind = GetSelectedItem(name, key);
    if (name[0] == 0 || !gApp)
        return;
    Uint32 size = 0;
    bool dispose = false;
    Uint8* path = GetPath(size, dispose);
    StMyPathBlock owned;
    if (dispose)
        owned.bytes = path;
    gApp->DoOpenNewsWin(&mWindow, name, path, size, kind, key, modifiers);
}

void CMyNewsCategoryWin::DeleteSelectedItem()
{
    Uint8 name[256];
    const Uint8 kind = GetSelectedItem(name, nullptr);
    if (name[0] == 0 || kind == 0 || !gApp)
        return;
    Uint32 size = 0;
    bool dispose = false;
    Uint8* path = GetPath(size, dispose);
    StMyPathBlock owned;
    if (dispose)
        owned.bytes = path;
    gApp->DoDeleteNewsItem(GetWindow(), name, path, size, kind);
}

void CMyNewsCategoryWin::NewEntryFromTree(CMyNewsCategoryTreeView& tree, bool bundle)
{
    StMyPathBlock path;
    path.bytes = tree.GetSelectedBundlePath(path.size);
    if (gApp && bundle)
        gApp->DoNewNewsBundle(GetWindow(), path.bytes, path.size);
    else if (gApp)
        gApp->DoNewNewsCategory(GetWindow(), path.bytes, path.size);
}

void CMyNewsCategoryWin::ShowSearchText(CPstr text)
{
    if (mSearchLabel) {
        mSearchLabel->SetText(text + 1, text[0]);
        mSearchLabel->Refresh(mSearchLabel->GetBounds());
    }
}

bool CMyNewsCategoryWin::SearchKey(Uint8 character) { return CMySearchText::KeyDown(character); }
