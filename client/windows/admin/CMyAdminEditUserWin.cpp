#include "client/windows/admin/CMyAdminEditUserWin.h"

#include "framework/base/UPString.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr Int32 kWidth = 310, kHeight = 160;
constexpr Uint32 kFirstFieldID = 3;

void NewLabel(CContainerView* root, const SRect& r, CPstr text)
{
    auto* label = new CLabelView(root, r, text, nullptr);
    label->SetVisible(true);
}

} // namespace

CMyAdminEditUserWin::CMyAdminEditUserWin(bool isNew, bool readOnly)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle(isNew ? "New Account"_pstr : "Edit Account"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    auto* frame = new CBoxView(root, {10, 10, 300, 116});
    frame->SetStyle(1);
    frame->SetVisible(true);
    NewLabel(root, {20, 25, 95, 41}, "Name:"_pstr);
    NewLabel(root, {20, 55, 95, 71}, "Login:"_pstr);
    NewLabel(root, {20, 85, 95, 101}, "Password:"_pstr);
    // Not 0: the dialog's caller reads a hit of id 0 as the dialog's end.
    mFields.Build(root, !isNew, kFirstFieldID);
    CButtonView* made[2] = {};
    const CButtonView::SButtonInfo infos[2] = {
        {1, "Save"_pstr, kButtonInfoDefault, &made[0]},
        {2, "Cancel"_pstr, kButtonInfoCancel, &made[1]},
    };
    CButtonView::NewPair(root, {120, 126, 300, 152}, infos);
    mSave = made[0];
    if (readOnly) {
        mFields.SetEnabled(false);
        if (mSave)
            mSave->SetEnabled(false);
    }
    root->SetFocusView(mFields.NameScroller());
    root->SetVisible(true);
}

CMyAdminEditUserWin::~CMyAdminEditUserWin() = default;
