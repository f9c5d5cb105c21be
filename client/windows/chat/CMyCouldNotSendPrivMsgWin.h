// The modal "User has Disconnected" notice: the undelivered text, grey and
// read-only, and "Ok" (hit 1), live only after half a second so a key
// still meant for the Send Message dialog does not close it unread.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CButtonView;
class CLabelView;
class CTextView;

class CMyCouldNotSendPrivMsgWin : public CWindow {
public:
    // Takes over the text handle, also when it fails.
    CMyCouldNotSendPrivMsgWin(CPstr name, SHandle text);
    ~CMyCouldNotSendPrivMsgWin() override;

    void Timer(STimer* timer) override;

    CButtonView* GetOkButton() const { return mOk; }
    CTextView* GetTextView() const { return mText; }
    CLabelView* GetLabel() const { return mLabel; }

private:
    CButtonView* mOk = nullptr;
    CTextView* mText = nullptr;
    CLabelView* mLabel = nullptr;
    STimer* mEnableTimer = nullptr;
};
