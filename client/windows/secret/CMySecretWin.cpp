#include "client/windows/secret/CMySecretWin.h"

#include "client/views/CMyEscapeButton.h"
#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Uint16 kBevelFrame = 8;

// Return and Enter go on to the container, which presses Execute.
CScrollerView* NewField(CContainerView* root, const SRect& bounds, CTextView** out)
{
    CScrollerView* scroller = CTextView::NewScrolling(root, bounds, kBevelFrame, out);
    (*out)->SetKeyActions(0, 0);
    (*out)->SetVisible(true);
    scroller->SetVisible(true);
    return scroller;
}

void ReadField(CTextView* field, Pstr out)
{
    out[0] = 0;
    if (field && field->GetEngine())
        out[0] = Uint8(UEditText::GetText(field->GetEngine(), out + 1, 31));
}

} // namespace

CMySecretWin::CMySecretWin() : CWindow({0, 0, 180, 116}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Secret"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, 180, 116});
    root->SetVisible(true);
    CScrollerView* first = NewField(root, {10, 10, 170, 36}, &mFirst);
    NewField(root, {10, 43, 170, 69}, &mSecond);
    root->SetFocusView(first);
    auto* execute = new CMyEscapeButton(root, {55, 80, 125, 106});
    execute->SetTitle("Execute", 7);
    execute->SetDefault(true);
    execute->SetID(1);
    execute->SetVisible(true);
    root->SetDefaultButton(execute);
}

void CMySecretWin::GetFields(Pstr outFirst, Pstr outSecond)
{
    ReadField(mFirst, outFirst);
    ReadField(mSecond, outSecond);
}
