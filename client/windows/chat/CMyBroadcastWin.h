// The modal "Broadcast" window: a text field, "Send" (hit 1) and "Cancel"
// (hit 2).
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMyBroadcastWin : public CWindow {
public:
    CMyBroadcastWin();
    // The field the user types the message into; it keeps its text.
    CTextView* GetEntryText() const { return mEntry; }

private:
    CTextView* mEntry = nullptr;
};
