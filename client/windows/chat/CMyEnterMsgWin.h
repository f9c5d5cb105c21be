// The modal "Post Message" window of the message board: a text field,
// "Send" (hit 1) and "Cancel" (hit 2).
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMyEnterMsgWin : public CWindow {
public:
    CMyEnterMsgWin();
    // The field the user types the post into; it keeps its text.
    CTextView* GetEntryText() const { return mEntry; }

private:
    CTextView* mEntry = nullptr;
};
