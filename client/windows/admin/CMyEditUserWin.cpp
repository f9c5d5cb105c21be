/*
 * Builds the account editor from the shared access table and moves rights between an 8-byte set
 * and the check boxes. The constructor walks kAccessTable alongside the positions from
 * MyAccessSet::Layout, making a titled band for a heading and a check box for a right. SetAccess
 * stores the whole set in mAccess before showing it, and GetAccess starts from that copy. Name,
 * login and password are left to mFields.
 */
#include "client/windows/admin/CMyEditUserWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/views/CMyAccessCheckBoxView.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace {

constexpr Int32 kWidth = 310, kHeight = 386;

void NewLabel(CContainerView* root, const SRect& r, CPstr text)
{
    auto* label = new CLabelView(root, r, text, nullptr);
    label->SetVisible(true);
}

CButtonView* NewButton(CContainerView* root, const SRect& r, Uint32 id, CPstr title)
{
    auto* b = new CButtonView(root, r);
    b->SetTitle(title + 1, title[0]);
    b->SetID(id);
    b->SetVisible(true);
    return b;
}

} // namespace

CMyEditUserWin::CMyEditUserWin(CWindow* parent, bool isNew)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 0, 0, parent), mNewAccount(isNew)
{
    SetIcon(414);
    SetTitle("Edit Account"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* frame = new CBoxView(root, {10, 10, 300, 341});
    frame->SetStyle(1);
    frame->SetVisible(true);
    NewLabel(root, {20, 25, 95, 41}, "Name:"_pstr);
    NewLabel(root, {20, 55, 95, 71}, "Login:"_pstr);
    NewLabel(root, {20, 85, 95, 101}, "Password:"_pstr);
    NewLabel(root, {20, 120, 95, 136}, "Access:"_pstr);
    mFields.Build(root, !isNew);

    auto* scroller = new CScrollerView(root, {20, 140, 290, 330},
                                       kScrollerVerticalBar | kScrollerBevelFrame | kScrollerNoBackground, 0);
    scroller->SetCanFocus(true);
    SRect visible;
    scroller->GetViewVisibleBounds(nullptr, visible);
    const Int32 w = visible.right - visible.left;
    // The height of 500 is provisional; SetBounds replaces it with layout.height once the rows are
    // in.
    mAccessContainer = new CContainerView(scroller, {0, 0, w, 500});
    const MyAccessSet::SLayout layout = MyAccessSet::Layout();
    // Counts check boxes only, while i counts all rows: 43 rows less 6 headings end at 37, exactly
    // filling mBoxes. A check box row added to the table therefore needs kAccessBoxCount raised
    // with it.
    Uint32 box = 0;
    for (Uint32 i = 0; i < kAccessRowCount; i++) {
        const SMyAccessRow& row = kAccessTable[i];
        const Int32 y = layout.top[i];
        const CPstr label = row.label;
        if (row.kind == kAccessRowHeading) {
            auto* band = new CBoxView(mAccessContainer, {4, y, w - 4, y + 18});
            band->SetStyle(1);
            band->SetVisible(true);
            NewLabel(mAccessContainer, {8, y + 1, w - 8, y + 17}, label);
            continue;
        }
        auto* check = new CMyAccessCheckBoxView(mAccessContainer, {16, y, 210, y + 18});
        check->accessBit = row.bit;
        check->SetTitle(label + 1, label[0]);
        check->SetStyle(kCheckBoxStyle);
        // A right can be switched here only if the current user holds it too, apart from
        // kAccessDontShowAgreement, which is open to everyone. Without an application object the
        // other boxes are all disabled. A disabled box still takes part in SetAccess and
        // GetAccess.
        check->SetEnabled(row.bit == kAccessDontShowAgreement || (gApp && gApp->HasAccess(row.bit)));
        check->SetVisible(true);
        mBoxes[box++] = check;
    }
    mAccessContainer->SetBounds({0, 0, w, layout.height});
    mAccessContainer->SetVisible(true);
    scroller->SetVisible(true);

    CButtonView* save = NewButton(root, {224, 350, 300, 376}, kCmdSaveAccount, "Save"_pstr);
    save->SetDefault(true);
    root->SetDefaultButton(save);
    CButtonView* cancel = NewButton(root, {140, 353, 210, 373}, kCmdCancelAccount, "Cancel"_pstr);
    root->SetCancelButton(cancel);
    // Created for a new account as well; the constructor does not hide it, so the caller has to
    // use HideDeleteButton.
    mDelete = NewButton(root, {10, 353, 80, 373}, kCmdDeleteAccount, "Delete"_pstr);
    root->SetFocusView(mFields.NameScroller());
    root->SetVisible(true);
}

CMyEditUserWin::~CMyEditUserWin() = default;

void CMyEditUserWin::SetAccount(CPstr name, CPstr login, const Uint8* access, bool hasPassword)
{
    // The null leaves the password field alone. The window is told only that a password exists,
    // never its text, and the placeholder stands for it.
    mFields.SetFields(name, login, nullptr);
    if (hasPassword)
        mFields.SetPlaceholder();
    SetAccess(access);
    if (SEditText* engine = mFields.Login()->GetEngine())
        UEditText::SetEditable(engine, false);
}

void CMyEditUserWin::SetAccess(const Uint8* access)
{
    // Reads exactly 8 bytes, so access must be neither null nor shorter. The copy comes first
    // because the boxes read from mAccess.
    std::memcpy(mAccess, access, kAccessSetSize);
    for (CMyAccessCheckBoxView* box : mBoxes)
        if (box)
            box->ReadAccess(mAccess);
}

void CMyEditUserWin::GetAccess(Uint8* outAccess)
{
    // The order matters: the stored set goes out first, then each box overwrites its own bit. The
    // other way round, the copy would wipe out what the user ticked. mAccess itself is not
    // updated, so it stays the set last given to SetAccess.
    std::memcpy(outAccess, mAccess, kAccessSetSize);
    for (CMyAccessCheckBoxView* box : mBoxes)
        if (box)
            box->WriteAccess(outAccess);
}

void CMyEditUserWin::HideDeleteButton()
{
    if (mDelete)
        mDelete->SetVisible(false);
}
