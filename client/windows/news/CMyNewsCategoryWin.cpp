#include "client/windows/news/CMyNewsCategoryWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"

namespace {

constexpr Uint32 kAccessCreateCategories = 34;
constexpr Uint32 kAccessDeleteCategories = 35;
constexpr Uint32 kAccessCreateBundles = 36;
constexpr Uint32 kAccessDeleteBundles = 37;
constexpr Int32 kButtonSize = 24, kButtonGap = 3;

CIconButtonView* NewButton(CContainerView* container, const SRect& bounds, Uint32 id, Int32 icon, const char* tip)
{
    auto* button = new CIconButtonView(container, bounds, id, nullptr, icon, 0, nullptr);
    button->SetID(id);
    Uint8 text[64];
    UPString::FromCString(text, tip, sizeof(text));
    button->SetTooltipText(text, nullptr);
    button->SetVisible(true);
    return button;
}

void SetShown(CIconButtonView* button, bool enabled)
{
    if (button && button->IsEnabled() != enabled) {
        button->SetEnabled(enabled);
        button->Refresh(button->GetBounds());
    }
}

} // namespace

void CMyNewsCategoryWin::MakeSearchLabel(CContainerView* container, const SRect& rect)
{
    mSearchLabel = new CLabelView(container, rect, nullptr, nullptr);
    mSearchLabel->SetSizing(kSizeRightFollowsRight);
    mSearchLabel->SetVisible(true);
}

CMyNewsCategoryWin::~CMyNewsCategoryWin() = default;

void CMyNewsCategoryWin::MakeToolbar(const SRect& rect, CContainerView* container)
{
    const Int32 top = rect.top + 3, bottom = top + kButtonSize;
    Int32 left = rect.left + 3;
    auto next = [&](Uint32 id, Int32 icon, const char* tip) {
        CIconButtonView* b = NewButton(container, {left, top, left + kButtonSize, bottom}, id, icon, tip);
        left += kButtonSize + kButtonGap;
        return b;
    };
    mOpenParent = next(kCmdGoBack, 221, "Open Parent");
    mNewCategory = next(kCmdCreateCategory, 413, "Create New Category");
    mNewBundle = next(kCmdNewFolder, 231, "Create New Bundle");
    mRefresh = next(kCmdRefresh, 205, "Refresh");
    mDelete = NewButton(container, {rect.right - 27, top, rect.right - 3, bottom}, kCmdDelete, 212, "Delete");
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
    mOpenParent->SetEnabled(false);
    mDelete->SetVisible(false);
}

void CMyNewsCategoryWin::UpdateButtons(Uint8 kind)
{
    const bool rights = gApp != nullptr;
    SetShown(mNewCategory, rights && gApp->HasNewsAccess(kAccessCreateCategories));
    SetShown(mNewBundle, rights && gApp->HasNewsAccess(kAccessCreateBundles));
    const bool deletable = rights && ((kind == kNewsKindBundle && gApp->HasNewsAccess(kAccessDeleteBundles)) ||
                                      (kind == kNewsKindCategory && gApp->HasNewsAccess(kAccessDeleteCategories)));
    if (mDelete && mDelete->IsVisible() != deletable) {
        mDelete->SetVisible(deletable);
        mDelete->Refresh(mDelete->GetBounds());
    }
}

void CMyNewsCategoryWin::EnableOpenParent() { SetShown(mOpenParent, GetNewsPath() != nullptr && GetNewsPathSize() != 0); }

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
        gApp->DoOpenParentNewsWin(dynamic_cast<CMyItemsWin*>(GetWindow()), modifiers);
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
    try {
        gApp->DoOpenNewsWin(dynamic_cast<CMyItemsWin*>(GetWindow()), name, path, size, kind, key, modifiers);
    } catch (...) {
        if (dispose)
            UMemory::Dispose(path);
        throw;
    }
    if (dispose)
        UMemory::Dispose(path);
}

void CMyNewsCategoryWin::ShowSearchText(CPstr text)
{
    if (mSearchLabel) {
        mSearchLabel->SetText(text + 1, text[0]);
        mSearchLabel->Refresh(mSearchLabel->GetBounds());
    }
}

bool CMyNewsCategoryWin::SearchKey(Uint8 character) { return CMySearchText::KeyDown(character); }
