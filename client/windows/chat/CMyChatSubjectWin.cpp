#include "client/windows/chat/CMyChatSubjectWin.h"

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

CPstr P(const char* literal)
{
    return reinterpret_cast<CPstr>(literal);
}

} // namespace

CMyChatSubjectWin::CMyChatSubjectWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle(P("\x0C" "Chat Subject"));
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    (new CLabelView(root, {50, 17, 245, 33}, P("\x1E" "Enter a subject for this chat:"), nullptr))->SetVisible(true);
    CScrollerView* scroller = CTextView::NewScrolling(root, {10, 50, 310, 92}, kScrollerBevelFrame, &mEntry);
    mEntry->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    scroller->SetVisible(true);
    root->SetFocusView(scroller);
    const CButtonView::SButtonInfo pair[2] = {
        {kHitOK, P("\x03" "Set"), kButtonInfoDefault, nullptr},
        {kHitCancel, P("\x06" "Cancel"), kButtonInfoCancel, nullptr},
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
    outText[0] = Uint8(UEditText::GetText(mEntry->GetEngine(), outText + 1, 255));
}

void CMyChatSubjectWin::SelectAllText()
{
    UEditText::SetSelection(mEntry->GetEngine(), 0, 0xFFFFFFFF);
}
