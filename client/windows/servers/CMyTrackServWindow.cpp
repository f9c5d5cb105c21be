#include "client/windows/servers/CMyTrackServWindow.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/servers/MyServerTags.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/CSimpleIconButtonView.h"
#include "framework/ui/UFont.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CCheckBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

CScrollerView* NewField(CContainerView* panel, const SRect& bounds, CTextView** out)
{
    CScrollerView* scroller = CTextView::NewScrolling(panel, bounds, kScrollerBevelFrame, out);
    (*out)->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    (*out)->SetVisible(true);
    scroller->SetVisible(true);
    return scroller;
}

void NewLabel(CContainerView* panel, const SRect& bounds, CPstr text)
{
    auto* label = new CLabelView(panel, bounds, text, nullptr);
    label->SetVisible(true);
}

CCheckBoxView* NewRadio(CContainerView* panel, const SRect& bounds, CPstr title, Uint32 tag, bool marked)
{
    auto* radio = new CCheckBoxView(panel, bounds);
    radio->SetTitle(title + 1, title[0]);
    radio->SetStyle(kRadioButtonStyle);
    radio->SetMark(marked ? kMarkOn : kMarkClear);
    radio->SetTag(tag);
    radio->SetVisible(true);
    return radio;
}

void ReadField(CTextView* field, Uint8* out)
{
    out[0] = 0;
    if (field && field->GetEngine())
        out[0] = Uint8(UEditText::GetText(field->GetEngine(), out + 1, 255));
}

} // namespace

CMyTrackServWindow::CMyTrackServWindow(CWindow* owner, Uint16 trackerID)
    : CWindow({0, 0, kWidth, kExpandedHeight}, kWindowLayerDocument, 0, 0, owner), mTrackerID(trackerID)
{
    SetIcon(232);
    SetTitle("New Account"_pstr);
    SetAutoBounds(kPlaceCentre, 0);

    auto* panel = new CContainerView(this, {0, 0, kWidth, kExpandedHeight});
    auto* info = new CBoxView(panel, {4, 5, 273, 82}, 0, "Tracker Info"_pstr, nullptr);
    info->SetVisible(true);
    auto* connection = new CBoxView(panel, {4, 115, 273, 253}, 0, "Connection"_pstr, nullptr);
    connection->SetVisible(true);
    auto* inner = new CBoxView(panel, {12, 177, 266, 246}, 1, nullptr, nullptr);
    inner->SetVisible(true);

    NewField(panel, {86, 21, 263, 47}, &mName);
    NewField(panel, {86, 51, 263, 77}, &mAddress);
    mLoginScroller = NewField(panel, {90, 183, 259, 209}, &mLogin);
    mPasswordScroller = CPasswordTextView::NewScrolling(panel, {90, 213, 259, 239}, kScrollerBevelFrame, &mPassword);
    mPassword->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    mPassword->SetVisible(true);
    mPasswordScroller->SetVisible(true);

    mExpand = new CSimpleIconButtonView(panel, {4, 86, 29, 109});
    mExpand->SetIconIDs(240, 0, 0);
    mExpand->SetTag(kTagTrackerExpand);
    mExpand->SetVisible(true);

    mGuest = NewRadio(panel, {22, 133, 80, 148}, "Guest"_pstr, kTagTrackerGuest, true);
    mAccount = NewRadio(panel, {22, 157, 95, 171}, "Account"_pstr, kTagTrackerAccount, false);
    mGuest->SetNextInGroup(mAccount);
    mAccount->SetNextInGroup(mGuest);

    const CButtonView::SButtonInfo buttons[2] = {
        {kTagTrackerSave, "Save"_pstr, kButtonInfoTag | kButtonInfoDefault, nullptr},
        {kTagTrackerCancel, "Cancel"_pstr, kButtonInfoTag | kButtonInfoCancel, nullptr},
    };
    CButtonView* made[2] = {};
    CButtonView::SButtonInfo infos[2] = {buttons[0], buttons[1]};
    infos[0].result = &made[0];
    infos[1].result = &made[1];
    CButtonView::NewPair(panel, {90, 254, 270, 280}, infos);
    for (CButtonView* b : made)
        if (b)
            b->SetSizing(kSizeLeftFollowsRight | kSizeTopFollowsBottom | kSizeRightFollowsRight |
                         kSizeBottomFollowsBottom);

    NewLabel(panel, {38, 27, 79, 43}, "Name:"_pstr);
    NewLabel(panel, {26, 55, 83, 70}, "Address:"_pstr);
    NewLabel(panel, {46, 187, 85, 202}, "Login:"_pstr);
    NewLabel(panel, {24, 217, 91, 233}, "Password:"_pstr);

    SetAccountEnabled(false);
    panel->SetVisible(true);
    panel->SetFocusView(dynamic_cast<CScrollerView*>(mName->GetHandler()));
    ToggleExpanded();
}

CMyTrackServWindow::~CMyTrackServWindow() = default;

void CMyTrackServWindow::ToggleExpanded()
{
    SRect bounds;
    GetBounds(bounds);
    const bool expanded = bounds.bottom - bounds.top > kCollapsedHeight;
    bounds.bottom = bounds.top + (expanded ? kCollapsedHeight : kExpandedHeight);
    mExpand->SetIconIDs(expanded ? 240 : 241, 0, 0);
    mExpand->Refresh(mExpand->GetBounds());
    SetWindowBounds(bounds);
}

void CMyTrackServWindow::SetAccountEnabled(bool enabled)
{
    mLogin->SetEnabled(enabled);
    mPassword->SetEnabled(enabled);
    mLoginScroller->SetEnabled(enabled);
    mPasswordScroller->SetEnabled(enabled);
    mLoginScroller->Refresh(mLoginScroller->GetBounds());
    mPasswordScroller->Refresh(mPasswordScroller->GetBounds());
}

void CMyTrackServWindow::SetAccount(bool account)
{
    mAccount->SetMark(account ? kMarkOn : kMarkClear);
    mGuest->SetMark(account ? kMarkClear : kMarkOn);
    SetAccountEnabled(account);
}

bool CMyTrackServWindow::IsAccount() const
{
    return mAccount->GetMark() == kMarkOn;
}

void CMyTrackServWindow::GetTexts(Uint8* name, Uint8* address, Uint8* login, Uint8* password) const
{
    ReadField(mName, name);
    ReadField(mAddress, address);
    ReadField(mLogin, login);
    password[0] = 0;
    if (SHandle real = mPassword->GetTextHandle()) {
        Uint32 n = UMemory::GetHandleSize(real);
        if (n > 255)
            n = 255;
        password[0] = Uint8(n);
        if (n) {
            UMemory::Copy(password + 1, UMemory::Lock(real), n);
            UMemory::Unlock(real);
        }
    }
}

void CMyTrackServWindow::SetTexts(CPstr name, CPstr address, CPstr login, CPstr password)
{
    mName->SetText(name + 1, name[0]);
    mAddress->SetText(address + 1, address[0]);
    mLogin->SetText(login + 1, login[0]);
    mPassword->SetText(password + 1, password[0]);
}
