/*
 * Builds the modal prompt for an account's login name and keeps its Open button in step with the
 * field. An edit arrives as the hit kHitLoginEdited, which whoever runs the dialog answers with
 * UpdateButtons. GetLogin then fetches the text.
 */
#include "client/windows/admin/CMyOpenUserWin.h"

#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Int32 kWidth = 280, kHeight = 146;

} // namespace

CMyOpenUserWin::CMyOpenUserWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Open Account"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    auto* prompt = new CLabelView(root, {50, 10, 265, 44}, "Enter the login name of the account:"_pstr, nullptr);
    prompt->SetVisible(true);
    auto* frame = new CBoxView(root, {10, 50, 270, 100});
    frame->SetStyle(1);
    frame->SetVisible(true);
    CScrollerView* scroller = CTextView::NewScrolling(root, {65, 62, 215, 88}, kScrollerBevelFrame, &mLogin);
    mLogin->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    mLogin->SetID(kHitLoginEdited);
    mLogin->SetVisible(true);
    scroller->SetVisible(true);
    mOpen = new CButtonView(root, {194, 110, 270, 136});
    // Plain characters with an explicit count, unlike the length-prefixed window title, so the 4
    // has to change with the text.
    mOpen->SetTitle("Open", 4);
    mOpen->SetID(1);
    mOpen->SetEnabled(false);
    mOpen->SetVisible(true);
    mOpen->SetDefault(true);
    root->SetDefaultButton(mOpen);
    auto* cancel = new CButtonView(root, {104, 113, 174, 133});
    cancel->SetTitle("Cancel", 6);
    cancel->SetID(2);
    cancel->SetVisible(true);
    root->SetCancelButton(cancel);
    root->SetFocusView(scroller);
    root->SetVisible(true);
}

CMyOpenUserWin::~CMyOpenUserWin() = default;

void CMyOpenUserWin::GetLogin(Pstr outLogin)
{
    // Zeroed first, so that a field without an engine yields an empty string. Otherwise "guest"
    // gives 5 here and its characters from outLogin + 1; 255 is the most one length byte can
    // state.
    outLogin[0] = 0;
    if (SEditText* engine = mLogin->GetEngine())
        outLogin[0] = Uint8(UEditText::GetText(engine, outLogin + 1, 255));
}

void CMyOpenUserWin::UpdateButtons()
{
    SEditText* engine = mLogin->GetEngine();
    mOpen->SetEnabled(engine && !UEditText::IsEmpty(engine));
    // Lets the next edit report again; without it Open could keep a state that no longer matches
    // the field.
    mLogin->SetOption2(false);
}
