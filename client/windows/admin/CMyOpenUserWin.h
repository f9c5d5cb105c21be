// The modal "Open Account" dialog: a login field whose edits report hit 3,
// "Open" (hit 1, enabled while the field is not empty) and "Cancel" (2).
#pragma once

#include "framework/ui/CWindow.h"

class CButtonView;
class CTextView;

class CMyOpenUserWin : public CWindow {
public:
    enum : Uint32 { kHitLoginEdited = 3 };

    CMyOpenUserWin();
    ~CMyOpenUserWin() override;

    // Into a 256-byte buffer, as typed.
    void GetLogin(Pstr outLogin);
    // Open follows the field; the field's next edit reports again.
    void UpdateButtons();

    CTextView* GetLoginField() const { return mLogin; }
    CButtonView* GetOpenButton() const { return mOpen; }

private:
    CTextView* mLogin = nullptr;
    CButtonView* mOpen = nullptr;
};
