// The modal "Broadcast" window: a text field, "Send" (hit 1) and "Cancel"
// (hit 2). The message windows' subsystem installs the maker; without it
// there is no dialog.
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMyBroadcastWin : public CWindow {
public:
    // The field the user types the message into; it keeps its text.
    virtual CTextView* GetEntryText() = 0;

    typedef CMyBroadcastWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyBroadcastWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
