#include "client/windows/options/CMyLoginWin.h"

#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>

namespace {

constexpr Int32 kWidth = 340, kHeight = 226;

void NewLabel(CContainerView* root, const SRect& r, CPstr text)
{
    (new CLabelView(root, r, text, nullptr))->SetVisible(true);
}

void CopyOut(Pstr out, const void* data, Uint32 length, Uint32 max)
{
    out[0] = Uint8(std::min(length, max));
    UMemory::Copy(out + 1, data, out[0]);
}

} // namespace

CMyLoginWin::CMyLoginWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Connect"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    mRoot = new CContainerView(this, {0, 0, kWidth, kHeight});
    mRoot->SetVisible(true);
    auto* icon = new CIconView(mRoot, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    auto* box = new CBoxView(mRoot, {10, 70, 330, 180});
    box->SetStyle(1);
    box->SetVisible(true);
    NewLabel(mRoot, {50, 10, 335, 60},
             "Enter the Server address, and if you have an account, your login and password.  "
             "If not, leave the login and password blank."_pstr);
    NewLabel(mRoot, {20, 85, 96, 101}, "Server:"_pstr);
    NewLabel(mRoot, {20, 115, 96, 131}, "Login:"_pstr);
    NewLabel(mRoot, {20, 145, 96, 161}, "Password:"_pstr);

    mServerScroller = CTextView::NewScrolling(mRoot, {100, 80, 320, 106}, kScrollerBevelFrame, &mServer);
    mServer->SetID(kHitEdited);
    mServer->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    mServerScroller->SetVisible(true);
    mLoginScroller = CTextView::NewScrolling(mRoot, {100, 110, 320, 136}, kScrollerBevelFrame, &mLogin);
    mLogin->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    mLoginScroller->SetVisible(true);
    mPasswordScroller = CPasswordTextView::NewScrolling(mRoot, {100, 140, 320, 166}, kScrollerBevelFrame, &mPassword);
    mPasswordScroller->SetVisible(true);

    const CButtonView::SButtonInfo save = {kHitSave, "Save..."_pstr, kButtonInfoPlain, &mSave};
    CButtonView::NewCentered(mRoot, {10, 190, 80, 216}, &save);
    const CButtonView::SButtonInfo pair[2] = {
        {kHitConnect, "Connect"_pstr, kButtonInfoDefault, &mConnect},
        {kHitCancel, "Cancel"_pstr, kButtonInfoCancel, nullptr},
    };
    CButtonView::NewPair(mRoot, {150, 190, 330, 216}, pair);
    mSave->SetEnabled(false);
    mConnect->SetEnabled(false);
    Focus(mServerScroller);
}

void CMyLoginWin::Focus(CScrollerView* scroller)
{
    mRoot->SetFocusView(scroller);
}

Uint32 CMyLoginWin::GetFocusedField() const
{
    const CView* focus = mRoot->GetFocusView();
    return focus == mServerScroller ? 1 : focus == mLoginScroller ? 2 : focus == mPasswordScroller ? 3 : 0;
}

void CMyLoginWin::SetFields(CPstr address, CPstr login, CPstr password)
{
    if (address && address[0])
        mServer->SetText(address + 1, address[0]);
    if (login && login[0])
        mLogin->SetText(login + 1, login[0]);
    if (password && password[0])
        mPassword->SetText(password + 1, password[0]);
    if (UEditText::IsEmpty(mServer->GetEngine()))
        Focus(mServerScroller);
    else if (UEditText::IsEmpty(mLogin->GetEngine()))
        Focus(mLoginScroller);
    else if (mPassword->IsEmpty())
        Focus(mPasswordScroller);
    else
        Focus(mServerScroller);
    UpdateButtons();
}

void CMyLoginWin::GetFields(Pstr outAddress, Pstr outLogin, Pstr outPassword)
{
    Uint8 buffer[256];
    if (outAddress) {
        const Uint32 n = UEditText::GetText(mServer->GetEngine(), buffer, kMaxServer);
        CopyOut(outAddress, buffer, n, kMaxServer);
    }
    if (outLogin) {
        const Uint32 n = UEditText::GetText(mLogin->GetEngine(), buffer, kMaxLogin);
        CopyOut(outLogin, buffer, n, kMaxLogin);
    }
    if (outPassword) {
        SHandle real = mPassword->GetTextHandle();
        const Uint32 size = real ? UMemory::GetHandleSize(real) : 0;
        const Uint32 n = std::min(size, Uint32(kMaxPassword));
        if (n)
            UMemory::ReadFromHandle(real, 0, buffer, n);
        CopyOut(outPassword, buffer, n, kMaxPassword);
    }
}

void CMyLoginWin::UpdateButtons()
{
    const bool any = !UEditText::IsEmpty(mServer->GetEngine());
    mConnect->SetEnabled(any);
    mSave->SetEnabled(any);
    mServer->SetOption2(false);
}

Uint32 CMyLoginWin::FocusOverlongField()
{
    SHandle real = mPassword->GetTextHandle();
    const Uint32 password = real ? UMemory::GetHandleSize(real) : 0;
    if (mServer->GetTextLength() > kMaxServer) {
        Focus(mServerScroller);
        return 1;
    }
    if (mLogin->GetTextLength() > kMaxLogin) {
        Focus(mLoginScroller);
        return 2;
    }
    if (password > kMaxPassword) {
        Focus(mPasswordScroller);
        return 3;
    }
    return 0;
}
