/*
 * Lays out the dialog at fixed coordinates and gives its caller two calls: UpdateButtons after a
 * name hit, and GetName to fetch the text.
 */
#include "client/windows/files/CMyNewFolderWin.h"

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

CMyNewFolderWin::CMyNewFolderWin(CPstr prompt) : CWindow({0, 0, 300, 146}, kWindowLayerModal, 0, 0, nullptr)
{
    SetAutoBounds(2, 0);
    auto* root = new CContainerView(this, {0, 0, 300, 146});
    root->SetVisible(true);
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    mPrompt = new CLabelView(root, {50, 17, 290, 33}, prompt, nullptr);
    mPrompt->SetVisible(true);
    auto* box = new CBoxView(root, {10, 50, 290, 100});
    box->SetStyle(1);
    box->SetVisible(true);
    // The call returns the scroller and hands back the text view through mName, so the field can
    // be set up only after it.
    CScrollerView* scroller = CTextView::NewScrolling(root, {50, 62, 250, 88}, kScrollerBevelFrame, &mName);
    mName->SetKeyActions(0, 0);
    mName->SetID(kHitNameEdited);
    scroller->SetVisible(true);
    mName->SetVisible(true);
    root->SetFocusView(scroller);
    const CButtonView::SButtonInfo buttons[2] = {
        {Int32(kHitCreate), "Create"_pstr, kButtonInfoDefault, &mCreate},
        {Int32(kHitCancel), "Cancel"_pstr, kButtonInfoCancel, nullptr},
    };
    CButtonView::NewPair(root, {110, 110, 290, 136}, buttons);
    // The name starts empty, so Create starts disabled. This must follow NewPair, which fills
    // mCreate through the button table.
    mCreate->SetEnabled(false);
}

void CMyNewFolderWin::UpdateButtons()
{
    mCreate->SetEnabled(!UEditText::IsEmpty(mName->GetEngine()));
    mName->SetOption2(false);
}

// outName needs room for 256 bytes, the length byte and up to 255 of text; the name Docs is stored
// as 4 followed by its four letters.
void CMyNewFolderWin::GetName(Pstr outName) const
{
    outName[0] = Uint8(UEditText::GetText(mName->GetEngine(), outName + 1, 255));
}
