/*
 * Builds a fixed 300 by 146 dialog around one name field and reports what the user does as hits.
 * Create starts disabled and follows the field through UpdateButtons, which nothing in the class
 * calls: the code that runs the dialog has to call it on the name-edited hit. GetName then reads
 * the field directly, so it must be called before the window is destroyed.
 */
#include "client/windows/news/CMyNewNewsCatWin.h"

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

constexpr Int32 kWidth = 300, kHeight = 146;
constexpr Uint16 kSunkenBox = 1;

CButtonView* NewButton(CContainerView* panel, const SRect& bounds, CPstr title, Uint32 id)
{
    auto* button = new CButtonView(panel, bounds);
    // The title carries its length in its first byte, so the characters start one further on.
    button->SetTitle(title + 1, title[0]);
    button->SetID(id);
    button->SetVisible(true);
    return button;
}

} // namespace

CMyNewNewsCatWin::CMyNewNewsCatWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Create News Category"_pstr);
    SetAutoBounds(kPlaceCentre, 0);

    auto* panel = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* icon = new CIconView(panel, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    auto* prompt = new CLabelView(panel, {50, 17, 290, 33}, "Enter a name for the new category:"_pstr, nullptr);
    prompt->SetVisible(true);
    auto* box = new CBoxView(panel, {10, 50, 290, 100}, kSunkenBox, nullptr, nullptr);
    box->SetVisible(true);

    // Return stays the field's own (a line break); keypad Enter goes on to Create.
    CScrollerView* scroller = CTextView::NewScrolling(panel, {50, 62, 250, 88}, kScrollerBevelFrame, &mName);
    mName->SetID(kHitNameEdited);
    mName->SetVisible(true);
    scroller->SetCanFocus(true);
    scroller->SetVisible(true);

    mCreate = NewButton(panel, {214, 110, 290, 136}, "Create"_pstr, kHitCreate);
    mCreate->SetDefault(true);
    // The field starts empty, and an empty name must not be submitted.
    mCreate->SetEnabled(false);
    // Three pixels smaller than Create on each side, but centred on the same line (y 123).
    CButtonView* cancel = NewButton(panel, {124, 113, 194, 133}, "Cancel"_pstr, kHitCancel);
    panel->SetDefaultButton(mCreate);
    panel->SetCancelButton(cancel);
    panel->SetVisible(true);
    panel->SetFocusView(scroller);
}

CMyNewNewsCatWin::~CMyNewNewsCatWin() = default;

void CMyNewNewsCatWin::UpdateButtons()
{
    const bool hasName = UEditText::GetTextLength(mName->GetEngine()) != 0;
    // Repaints just when the state flips, between no text and some text, not for each letter
    // typed.
    if (mCreate->IsEnabled() != hasName) {
        mCreate->SetEnabled(hasName);
        mCreate->Refresh(mCreate->GetBounds());
    }
    mName->SetOption2(false);
}

void CMyNewNewsCatWin::GetName(Uint8* outName) const
{
    // 255 is the most one length byte can tell, so outName needs room for 256 bytes.
    outName[0] = Uint8(UEditText::GetText(mName->GetEngine(), outName + 1, 255));
}
