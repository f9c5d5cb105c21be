// The modal "Post Message" window of the message board: a text field,
// "Send" (hit 1) and "Cancel" (hit 2). The message windows' subsystem
// installs the maker; without it there is no dialog.
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMyEnterMsgWin : public CWindow {
public:
    // The field the user types the post into; it keeps its text.
    virtual CTextView* GetEntryText() = 0;

    typedef CMyEnterMsgWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyEnterMsgWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
