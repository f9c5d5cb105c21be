// The modal "Secret" window of the hidden commands: two single-line fields
// and "Execute" (hit 1), no Cancel: Escape does nothing until Tab reaches
// the button.
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMySecretWin : public CWindow {
public:
    CMySecretWin();

    // Each field into a 32-byte buffer, cut at 31 characters, as typed.
    void GetFields(Pstr outFirst, Pstr outSecond);

    CTextView* GetFirstField() const { return mFirst; }
    CTextView* GetSecondField() const { return mSecond; }

private:
    CTextView* mFirst = nullptr;
    CTextView* mSecond = nullptr;
};
