// A box of the administrator window's access panel. It marks itself only
// through NextMark: a box shown mixed runs mixed, off, on, mixed; one
// shown on or off runs between the two. Each step tells the panel.
#pragma once

#include "framework/views/CCheckBoxView.h"

class CMyAdminUserAccessView;

class CMyAdminAccessCheckBoxView : public CCheckBoxView {
public:
    CMyAdminAccessCheckBoxView(CViewHandler* handler, const SRect& bounds, Uint32 bit, CMyAdminUserAccessView* panel);
    ~CMyAdminAccessCheckBoxView() override;

    void MouseUp(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;

    void NextMark();
    Uint32 GetBit() const { return mBit; }
    Uint8 GetShownMark() const { return mShownMark; }
    void SetShownMark(Uint8 mark) { mShownMark = mark; }
    void DetachPanel() { mPanel = nullptr; }

private:
    Uint32 mBit;
    Uint8 mShownMark = 0;
    CMyAdminUserAccessView* mPanel;
};
