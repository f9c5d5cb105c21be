// The right pane of the administrator window: the 37 access boxes under
// their six headings in a scroller, showing the rights of the selected
// accounts (mixed where they differ). It reaches the tree only through its
// window.
#pragma once

#include "client/windows/admin/MyAccessTable.h"
#include "framework/views/CScrollerView.h"

class CContainerView;
class CMyAdminAccessCheckBoxView;
class CMyAdminWin;

class CMyAdminUserAccessView : public CScrollerView {
public:
    CMyAdminUserAccessView(CViewHandler* handler, const SRect& bounds, CMyAdminWin* owner);
    ~CMyAdminUserAccessView() override;

    // One mark per bit (0 off, 1 on, 2 mixed).
    void SetStates(const Uint8* states);
    // The box of the bit into the set: nothing while it is mixed.
    void ApplyBox(Uint8* access, Uint32 bit);
    // True: the boxes of rights the user holds, and bit 27; false: all off.
    void SetBoxesEnabled(bool enable);
    bool ChangeAccess(Uint32 bit);
    bool RestoreAccess(Uint32 bit);

    void DetachOwner() { mOwner = nullptr; }
    CMyAdminAccessCheckBoxView* GetBox(Uint32 index) const { return index < kAccessBoxCount ? mBoxes[index] : nullptr; }
    CContainerView* GetContainer() const { return mContainer; }

private:
    CMyAdminAccessCheckBoxView* mBoxes[kAccessBoxCount] = {};
    CContainerView* mContainer = nullptr;
    CMyAdminWin* mOwner;
};
