/*
 * Builds the dialog in its constructor and moves the subject in and out as a Pascal string, a
 * length byte before the characters. SetText and GetText both work on the field's own text, so
 * nothing is kept beside it.
 */
#include "client/windows/chat/CMyChatSubjectWin.h"

#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Int32 kWidth = 320, kHeight = 136;

} // namespace

CMyChatSubjectWin::CMyChatSubjectWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Chat Subject"_pstr);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    (new CLabelView(root, {50, 17, 245, 33}, "Enter a subject for this chat:"_pstr, nullptr))->SetVisible(true);
    CScrollerView* scroller = CTextView::NewScrolling(root, {10, 50, 310, 92}, kScrollerBevelFrame, &mEntry);
    // The field takes no action of its own on these keys, which leaves Return to Set and Escape to
    // Cancel.
    mEntry->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    scroller->SetVisible(true);
    root->SetFocusView(scroller);
    const CButtonView::SButtonInfo pair[2] = {
        {kHitOK, "Set"_pstr, kButtonInfoDefault, nullptr},
        {kHitCancel, "Cancel"_pstr, kButtonInfoCancel, nullptr},
    };
    CButtonView::NewPair(root, {130, 100, 310, 126}, pair);
    SetAutoBounds(kPlaceCentre, 0);
}

void CMyChatSubjectWin::SetText(CPstr text)
{
    mEntry->SetText(text ? text + 1 : nullptr, text ? text[0] : 0);
}

void CMyChatSubjectWin::GetText(Pstr outText)
{
    // "Lunch" comes out as 5 and then its five letters, with no terminator added here. The limit
    // of 255 is also the largest count the length byte can hold.
    outText[0] = Uint8(UEditText::GetText(mEntry->GetEngine(), outText + 1, 255));
}

void CMyChatSubjectWin::SelectAllText()
{
    // The end is the largest Uint32, beyond the end of a subject, so the length need not be asked
    // for first.
    UEditText::SetSelection(mEntry->GetEngine(), 0, 0xFFFFFFFF);
}
