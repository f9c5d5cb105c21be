#include "client/windows/admin/CMyAccountFields.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace {

constexpr Uint32 kMaxText = 31;

CScrollerView* NewField(CContainerView* root, const SRect& r, CTextView** out)
{
    CScrollerView* scroller = CTextView::NewScrolling(root, r, kScrollerBevelFrame, out);
    (*out)->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    (*out)->SetVisible(true);
    scroller->SetVisible(true);
    return scroller;
}

void ReadText(CTextView* field, Pstr out)
{
    if (!out)
        return;
    out[0] = 0;
    if (field && field->GetEngine())
        out[0] = Uint8(UEditText::GetText(field->GetEngine(), out + 1, kMaxText));
}

Uint32 TextLength(CTextView* field)
{
    return field && field->GetEngine() ? UEditText::GetTextLength(field->GetEngine()) : 0;
}

} // namespace

void CMyAccountFields::Build(CContainerView* root, bool masked, Uint32 firstID)
{
    mRoot = root;
    mNameScroller = NewField(root, {110, 20, 290, 46}, &mName);
    mLoginScroller = NewField(root, {110, 50, 290, 76}, &mLogin);
    if (masked) {
        mPasswordScroller = CPasswordTextView::NewScrolling(root, {110, 80, 290, 106}, kScrollerBevelFrame, &mMasked);
        mMasked->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
        mMasked->SetVisible(true);
        mPasswordScroller->SetVisible(true);
    } else {
        mPasswordScroller = NewField(root, {110, 80, 290, 106}, &mClear);
    }
    if (firstID) {
        mName->SetID(firstID);
        mLogin->SetID(firstID + 1);
        if (mMasked)
            mMasked->SetID(firstID + 2);
        else
            mClear->SetID(firstID + 2);
    }
}

void CMyAccountFields::SetFields(CPstr name, CPstr login, CPstr password)
{
    if (name)
        mName->SetText(name + 1, name[0]);
    if (login)
        mLogin->SetText(login + 1, login[0]);
    if (password) {
        if (mMasked)
            mMasked->SetText(password + 1, password[0]);
        else
            mClear->SetText(password + 1, password[0]);
    }
}

bool CMyAccountFields::GetFields(Pstr outName, Pstr outLogin, Pstr outPassword)
{
    ReadText(mName, outName);
    ReadText(mLogin, outLogin);
    if (!outPassword)
        return true;
    outPassword[0] = 0;
    SHandle real = mMasked ? mMasked->GetTextHandle() : nullptr;
    const Uint32 maskedLength = real ? UMemory::GetHandleSize(real) : 0;
    const bool tooLong = mMasked ? (!mMasked->IsPlaceholder() && maskedLength > kMaxText) : TextLength(mClear) > kMaxText;
    if (tooLong) {
        if (mMasked)
            mMasked->SetText(nullptr, 0);
        else
            mClear->SetText(nullptr, 0);
        mRoot->SetFocusView(mPasswordScroller);
        if (gApp)
            gApp->ShowAlert("Password too long"_pstr,
                            "Please select a password that is no longer than 31 characters."_pstr,
                            kAlertIconStop, kAlertSoundBeep);
        return false;
    }
    if (mMasked) {
        const Uint32 n = maskedLength > kMaxText ? kMaxText : maskedLength;
        if (n) {
            UMemory::ReadFromHandle(real, 0, outPassword + 1, n);
            outPassword[0] = Uint8(n);
        }
    } else {
        ReadText(mClear, outPassword);
    }
    return true;
}

void CMyAccountFields::SetPlaceholder()
{
    if (mMasked)
        mMasked->SetPlaceholder();
}

bool CMyAccountFields::HasPlaceholder() const
{
    return mMasked && mMasked->IsPlaceholder();
}

void CMyAccountFields::SetEnabled(bool enabled)
{
    for (CView* v : {static_cast<CView*>(mName), static_cast<CView*>(mLogin),
                     mMasked ? static_cast<CView*>(mMasked) : static_cast<CView*>(mClear)})
        v->SetEnabled(enabled);
    for (CScrollerView* s : {mNameScroller, mLoginScroller, mPasswordScroller}) {
        s->SetEnabled(enabled);
        s->Refresh(s->GetBounds());
    }
}
