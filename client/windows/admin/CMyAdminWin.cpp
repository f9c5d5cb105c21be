/*
 * Builds the two-pane administrator window and then passes calls between the application, the
 * account tree and the access panel. The constructor places everything in a 600 by 420 layout and
 * gives the views sizing flags that say how they follow a resize. Edits go to the tree, which says
 * whether it took them; after an accepted one, UpdateButtons asks the tree whether anything is
 * modified and sets Save and Revert alike. Saving takes two calls: BuildChanges collects the
 * request and ChangesSaved commits it later.
 */
#include "client/windows/admin/CMyAdminWin.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/admin/CMyAdminUserAccessView.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPaneView.h"

namespace {

constexpr Int32 kWidth = 600, kHeight = 420;
// Both edges of each axis follow the far side, so a view with these flags moves with the corner
// and keeps its size.
constexpr Uint8 kCorner = kSizeLeftFollowsRight | kSizeTopFollowsBottom | kSizeRightFollowsRight |
                          kSizeBottomFollowsBottom;
// Only the far edges follow, so the view stays anchored at the top left and grows with its parent.
constexpr Uint8 kFill = kSizeRightFollowsRight | kSizeBottomFollowsBottom;

// Sets no sizing, so a button that must move with its parent needs SetSizing from the caller, as
// mDelete gets below.
CIconButtonView* NewIconButton(CContainerView* parent, const SRect& r, Uint32 id, Int32 icon, CPstr tip)
{
    auto* b = new CIconButtonView(parent, r, id, nullptr, icon, 0, nullptr);
    b->SetID(id);
    b->SetTooltipText(tip, nullptr);
    b->SetVisible(true);
    return b;
}

CButtonView* NewButton(CContainerView* parent, const SRect& r, Uint32 id, CPstr title, CPstr tip)
{
    auto* b = new CButtonView(parent, r);
    // Titles are length-prefixed: for "Save" title[0] is 4 and the characters start at title + 1.
    b->SetTitle(title + 1, title[0]);
    b->SetID(id);
    b->SetTooltipText(tip, nullptr);
    b->SetSizing(kCorner);
    b->SetVisible(true);
    return b;
}

} // namespace

CMyAdminWin::CMyAdminWin(CWindow* parent) : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 7, 0, parent)
{
    SetIcon(210);
    SetTitle("Mirolan Administrator"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 400, 250, 32767, 32767);
    SetAutoBounds(kPlaceCentre, 0);

    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* band = new CBoxView(root, {0, 0, kWidth, 30});
    band->SetStyle(2);
    band->SetSizing(kSizeRightFollowsRight);
    band->SetVisible(true);
    // The pane starts at 0, behind the 30-pixel band, and not below it. That is why the scroller
    // in the left half begins at 30 and the access panel at 28.
    mPane = new CPaneView(root, {0, 0, kWidth, 380});
    mPane->SetSizing(kFill);
    mNew = NewIconButton(root, {3, 3, 27, 27}, kCmdAdminNewAccount, 234, "New Account"_pstr);
    mOpen = NewIconButton(root, {30, 3, 54, 27}, kCmdAdminOpenAccount, 418, "Open Account"_pstr);
    mSave = NewButton(root, {260, 388, 350, 414}, kCmdAdminSave, "Save"_pstr, "Save all changes"_pstr);
    // Save and Revert start disabled because nothing can have changed yet; from here on
    // SetChangeButtons drives both.
    mSave->SetEnabled(false);
    root->SetDefaultButton(mSave);
    mRevert = NewButton(root, {370, 388, 460, 414}, kCmdAdminRevert, "Revert"_pstr, "Revert all changes"_pstr);
    mRevert->SetEnabled(false);
    mClose = NewButton(root, {480, 388, 570, 414}, kCmdAdminClose, "Close"_pstr, "Close"_pstr);
    root->SetCancelButton(mClose);

    auto* left = new CContainerView(mPane, {0, 0, 280, 380});
    left->SetSizing(kFill);
    mPane->SetPaneLimits(left, 150, 0);
    mDelete = NewIconButton(left, {256, 3, 280, 27}, kCmdAdminDeleteAccounts, 212, "Delete Accounts"_pstr);
    // Both side edges follow the right edge of the left half, so the button slides along when the
    // split or the window width changes.
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
    auto* scroller = new CScrollerView(left, {-1, 30, 280, 380},
                                       kScrollerVerticalBar | kScrollerPlainFrame | kScrollerNoFocusRing, 0);
    scroller->SetSizing(kFill);
    scroller->SetCanFocus(true);
    SRect visible;
    // Measured after the scroller exists with its bar and frame, so that the tree is given the
    // room left inside them and not the scroller's outer size.
    scroller->GetViewVisibleBounds(nullptr, visible);
    mTree = new CMyAdminUserTreeView(scroller, {0, 0, visible.right - visible.left, visible.bottom - visible.top},
                                     this);
    // The width follows the scroller but the height follows the rows, which gives the scroller
    // something to scroll once the list is longer than the view.
    mTree->SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    mTree->SetID(kCmdAdminTreeHit);
    mTree->SetItemBehaviour(0x1025);
    mTree->SetCanFocus(true);
    mTree->SetVisible(true);
    scroller->SetVisible(true);
    left->SetFocusView(scroller);
    left->SetVisible(true);

    mPanel = new CMyAdminUserAccessView(mPane, {286, 28, 603, 382}, this);
    // Left and right both follow the right edge, so the panel keeps its width of 317 while the
    // left half, sized with kFill, takes up the extra width.
    mPanel->SetSizing(kSizeLeftFollowsRight | kFill);
    mPanel->SetCanFocus(true);
    mPanel->SetVisible(true);
    mPane->SetPaneLimits(mPanel, 200, 0);
    // Focus is handed down level by level: root to the pane, pane to the left half, left half to
    // the scroller around the tree.
    mPane->SetFocusView(left);
    mPane->SetVisible(true);
    root->SetFocusView(mPane);
    root->SetVisible(true);
}

CMyAdminWin::~CMyAdminWin()
{
    // The views go with the window; none may call back into it meanwhile.
    if (mTree)
        mTree->DetachOwner();
    if (mPanel)
        mPanel->DetachOwner();
}

void CMyAdminWin::RestoreLayout(const SMyAdminWinLayout& layout)
{
    const SRect& r = layout.bounds;
    // A default layout has all four edges 0, fails this test and is centred; stored bounds are set
    // first and only then kept inside.
    if (r.right > r.left && r.bottom > r.top) {
        SetWindowBounds(r);
        SetAutoBounds(kPlaceKeepInside, 0);
    } else {
        SetAutoBounds(kPlaceCentre, 0);
    }
    // A split of 0 means none was stored, and the pane keeps the one it has. The column values are
    // passed on even when 0, so the tree has to handle that case.
    if (layout.split)
        mPane->SetSplitPercent(layout.split);
    mTree->SetColumnPercents(layout.loginColumn, layout.nameColumn);
}

void CMyAdminWin::SaveLayout(SMyAdminWinLayout& out)
{
    UWindow::GetBounds(GetRecord(), out.bounds);
    out.split = mPane->GetSplitPercent();
    mTree->GetColumnPercents(out.loginColumn, out.nameColumn);
}

bool CMyAdminWin::SetAccountList(UFieldData* reply)
{
    // Held in a local because the buttons are reset whether or not the tree took the reply.
    const bool taken = mTree->SetAccountList(reply);
    // A list just read holds no change to save or revert.
    SetChangeButtons(false);
    return taken;
}

UFieldData* CMyAdminWin::BuildChanges()
{
    UFieldData* changes = mTree->BuildChanges();
    // The buttons are read back from the tree, not forced off: the changes are still unsaved, so
    // Save can send them again if the request fails.
    UpdateButtons();
    return changes;
}

void CMyAdminWin::ChangesSaved()
{
    // The tree must commit first; asking it before would still find the changes and leave Save and
    // Revert enabled.
    mTree->ChangesSaved();
    UpdateButtons();
}

void CMyAdminWin::Revert()
{
    mTree->Revert();
    UpdateButtons();
}

bool CMyAdminWin::IsModified()
{
    return mTree->IsModified();
}

bool CMyAdminWin::AddAccount(CPstr name, CPstr login, CPstr password)
{
    // A refused edit returns before the buttons are touched. The other editing methods below
    // follow the same pattern.
    if (!mTree->AddAccount(name, login, password))
        return false;
    UpdateButtons();
    return true;
}

bool CMyAdminWin::GetSelectedAccount(Pstr outName, Pstr outLogin, Pstr outPassword, bool* outIsNew)
{
    return mTree->GetSelectedAccount(outName, outLogin, outPassword, outIsNew);
}

bool CMyAdminWin::ModifySelectedAccount(CPstr name, CPstr login, CPstr password)
{
    if (!mTree->ModifySelectedAccount(name, login, password))
        return false;
    UpdateButtons();
    return true;
}

bool CMyAdminWin::DeleteSelectedAccounts()
{
    if (!mTree->DeleteSelectedAccounts())
        return false;
    UpdateButtons();
    return true;
}

void CMyAdminWin::SetAccessStates(const Uint8* states)
{
    // The constructor creates the tree before the panel, so a call from the tree during that time
    // finds mPanel still null and is dropped.
    if (mPanel)
        mPanel->SetStates(states);
}

void CMyAdminWin::EnableAccessPanel(bool enable)
{
    if (mPanel)
        mPanel->SetBoxesEnabled(enable);
}

void CMyAdminWin::ApplyAccessBox(Uint8* access, Uint32 bit)
{
    // The panel gets the caller's own bytes to write to; without a panel they stay as they were.
    if (mPanel)
        mPanel->ApplyBox(access, bit);
}

bool CMyAdminWin::ChangeAccess(Uint32 bit)
{
    if (!mTree->ChangeAccess(bit))
        return false;
    UpdateButtons();
    return true;
}

bool CMyAdminWin::RestoreAccess(Uint32 bit)
{
    if (!mTree->RestoreAccess(bit))
        return false;
    UpdateButtons();
    return true;
}

void CMyAdminWin::EnableAccountButtons()
{
    mOpen->SetEnabled(true);
    mDelete->SetEnabled(true);
}

void CMyAdminWin::DisableAccountButtons(bool deleteToo)
{
    mOpen->SetEnabled(false);
    // With deleteToo false, Delete keeps its current state. That suits a selection of several
    // accounts, which can be deleted together but not opened as one.
    if (deleteToo)
        mDelete->SetEnabled(false);
}

void CMyAdminWin::UpdateButtons()
{
    SetChangeButtons(mTree->IsModified());
}

void CMyAdminWin::SetChangeButtons(bool modified)
{
    mRevert->SetEnabled(modified);
    mSave->SetEnabled(modified);
}
