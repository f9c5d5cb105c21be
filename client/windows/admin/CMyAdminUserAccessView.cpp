#include "client/windows/admin/CMyAdminUserAccessView.h"

#include "client/app/CMyApplication.h"
#include "client/windows/admin/CMyAdminAccessCheckBoxView.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "framework/net/UAccessBits.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"

namespace {

constexpr Uint16 kPanelOptions = kScrollerVerticalBar | kScrollerBevelFrame | kScrollerNoBackground;

bool UserHas(Uint32 bit)
{
    return gApp && gApp->HasAccess(bit);
}

} // namespace

CMyAdminUserAccessView::CMyAdminUserAccessView(CViewHandler* handler, const SRect& bounds, CMyAdminWin* owner)
    : CScrollerView(handler, bounds, kPanelOptions, 0), mOwner(owner)
{
    SRect visible;
    GetViewVisibleBounds(nullptr, visible);
    const Int32 w = visible.right - visible.left;
    mContainer = new CContainerView(this, {0, 0, w, 500});
    mContainer->SetSizing(kSizeRightFollowsRight);
    mContainer->SetVisible(true);
    const MyAccessSet::SLayout layout = MyAccessSet::Layout();
    Uint32 box = 0;
    for (Uint32 i = 0; i < kAccessRowCount; i++) {
        const SMyAccessRow& row = kAccessTable[i];
        const Int32 y = layout.top[i];
        const CPstr label = row.label;
        if (row.kind == kAccessRowHeading) {
            auto* band = new CBoxView(mContainer, {4, y, w - 6, y + 18});
            band->SetStyle(1);
            band->SetSizing(kSizeRightFollowsRight);
            band->SetVisible(true);
            auto* text = new CLabelView(mContainer, {8, y + 1, w - 10, y + 17}, label, nullptr);
            text->SetSizing(kSizeRightFollowsRight);
            text->SetVisible(true);
            continue;
        }
        auto* check = new CMyAdminAccessCheckBoxView(mContainer, {16, y, w - 10, y + 18}, row.bit, this);
        check->SetTitle(label + 1, label[0]);
        check->SetSizing(kSizeRightFollowsRight);
        check->SetEnabled(row.bit == kAccessDontShowAgreement || UserHas(row.bit));
        check->SetVisible(true);
        mBoxes[box++] = check;
    }
    mContainer->SetBounds({0, 0, w, layout.height});
}

CMyAdminUserAccessView::~CMyAdminUserAccessView()
{
    mOwner = nullptr;
    for (CMyAdminAccessCheckBoxView* box : mBoxes)
        if (box)
            box->DetachPanel();
}

void CMyAdminUserAccessView::SetStates(const Uint8* states)
{
    for (Uint32 i = kAccessBoxCount; i-- > 0;)
        if (CMyAdminAccessCheckBoxView* box = mBoxes[i]) {
            const Uint32 bit = box->GetBit();
            box->SetMark(bit < 64 ? states[bit] : static_cast<Uint8>(kMarkClear));
            box->SetShownMark(box->GetMark());
        }
}

void CMyAdminUserAccessView::ApplyBox(Uint8* access, Uint32 bit)
{
    for (Uint32 i = kAccessBoxCount; i-- > 0;)
        if (mBoxes[i] && mBoxes[i]->GetBit() == bit) {
            const Uint8 mark = mBoxes[i]->GetMark();
            if (mark < kMarkMixed)
                MyAccessSet::Set(access, bit, mark == kMarkOn);
            return;
        }
}

void CMyAdminUserAccessView::SetBoxesEnabled(bool enable)
{
    // Only a box whose state changes is set.
    for (CMyAdminAccessCheckBoxView* box : mBoxes) {
        if (!box || box->IsEnabled() == enable)
            continue;
        if (!enable || box->GetBit() == kAccessDontShowAgreement || UserHas(box->GetBit()))
            box->SetEnabled(enable);
    }
}

bool CMyAdminUserAccessView::ChangeAccess(Uint32 bit)
{
    return mOwner && mOwner->ChangeAccess(bit);
}

bool CMyAdminUserAccessView::RestoreAccess(Uint32 bit)
{
    return mOwner && mOwner->RestoreAccess(bit);
}
