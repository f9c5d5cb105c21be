#include "client/windows/admin/CMyAdminWin.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/admin/CMyAdminUserAccessView.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPaneView.h"

namespace {

constexpr Int32 kWidth = 600, kHeight = 420;
constexpr Uint8 kCorner = kSizeLeftFollowsRight | kSizeTopFollowsBottom | kSizeRightFollowsRight |
                          kSizeBottomFollowsBottom;
constexpr Uint8 kFill = kSizeRightFollowsRight | kSizeBottomFollowsBottom;

CPstr P(const char* literal)
{
    return reinterpret_cast<CPstr>(literal);
}

CIconButtonView* NewIconButton(CContainerView* parent, const SRect& r, Uint32 id, Int32 icon, const char* tip)
{
    auto* b = new CIconButtonView(parent, r, id, nullptr, icon, 0, nullptr);
    b->SetID(id);
    b->SetTooltipText(P(tip), nullptr);
    b->SetVisible(true);
    return b;
}

CButtonView* NewButton(CContainerView* parent, const SRect& r, Uint32 id, const char* title, const char* tip)
{
    auto* b = new CButtonView(parent, r);
    b->SetTitle(P(title) + 1, P(title)[0]);
    b->SetID(id);
    b->SetTooltipText(P(tip), nullptr);
    b->SetSizing(kCorner);
    b->SetVisible(true);
    return b;
}

} // namespace

CMyAdminWin::CMyAdminWin(CWindow* parent) : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 7, 0, parent)
{
    SetIcon(210);
    SetTitle(P("\x15Mirolan Administrator"));
    UWindow::SetSizeLimits(GetRecord(), 400, 250, 32767, 32767);
    SetAutoBounds(kPlaceCentre, 0);

    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* band = new CBoxView(root, {0, 0, kWidth, 30});
    band->SetStyle(2);
    band->SetSizing(kSizeRightFollowsRight);
    band->SetVisible(true);
    mPane = new CPaneView(root, {0, 0, kWidth, 380});
    mPane->SetSizing(kFill);
    mNew = NewIconButton(root, {3, 3, 27, 27}, kCmdAdminNewAccount, 234, "\x0BNew Account");
    mOpen = NewIconButton(root, {30, 3, 54, 27}, kCmdAdminOpenAccount, 418, "\x0COpen Account");
    mSave = NewButton(root, {260, 388, 350, 414}, kCmdAdminSave, "\x04Save", "\x10Save all changes");
    mSave->SetEnabled(false);
    root->SetDefaultButton(mSave);
    mRevert = NewButton(root, {370, 388, 460, 414}, kCmdAdminRevert, "\x06Revert", "\x12Revert all changes");
    mRevert->SetEnabled(false);
    mClose = NewButton(root, {480, 388, 570, 414}, kCmdAdminClose, "\x05" "Close", "\x05" "Close");
    root->SetCancelButton(mClose);

    auto* left = new CContainerView(mPane, {0, 0, 280, 380});
    left->SetSizing(kFill);
    mPane->SetPaneLimits(left, 150, 0);
    mDelete = NewIconButton(left, {256, 3, 280, 27}, kCmdAdminDeleteAccounts, 212, "\x0F" "Delete Accounts");
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
    auto* scroller = new CScrollerView(left, {-1, 30, 280, 380},
                                       kScrollerVerticalBar | kScrollerPlainFrame | kScrollerNoFocusRing, 0);
    scroller->SetSizing(kFill);
    scroller->SetCanFocus(true);
    SRect visible;
    scroller->GetViewVisibleBounds(nullptr, visible);
    mTree = new CMyAdminUserTreeView(scroller, {0, 0, visible.right - visible.left, visible.bottom - visible.top},
                                     this);
    mTree->SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    mTree->SetID(kCmdAdminTreeHit);
    mTree->SetItemBehaviour(0x1025);
    mTree->SetCanFocus(true);
    mTree->SetVisible(true);
    scroller->SetVisible(true);
    left->SetFocusView(scroller);
    left->SetVisible(true);

    mPanel = new CMyAdminUserAccessView(mPane, {286, 28, 603, 382}, this);
    mPanel->SetSizing(kSizeLeftFollowsRight | kFill);
    mPanel->SetCanFocus(true);
    mPanel->SetVisible(true);
    mPane->SetPaneLimits(mPanel, 200, 0);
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
    if (r.right > r.left && r.bottom > r.top) {
        SetWindowBounds(r);
        SetAutoBounds(kPlaceKeepInside, 0);
    } else {
        SetAutoBounds(kPlaceCentre, 0);
    }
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
    const bool taken = mTree->SetAccountList(reply);
    UpdateButtons();
    return taken;
}

UFieldData* CMyAdminWin::BuildChanges()
{
    UFieldData* changes = mTree->BuildChanges();
    UpdateButtons();
    return changes;
}

void CMyAdminWin::ChangesSaved()
{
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
    if (deleteToo)
        mDelete->SetEnabled(false);
}

void CMyAdminWin::UpdateButtons()
{
    const bool modified = mTree->IsModified();
    mRevert->SetEnabled(modified);
    mSave->SetEnabled(modified);
}
