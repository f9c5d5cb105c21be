// The modal "Send Message" window: the recipient's name, the message field,
// a quotation area shown only for a reply, "Send" (hit 1) and "Cancel"
// (hit 2). The message windows' subsystem installs the maker; without it
// there is no dialog.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CTextView;

class CMySendPrivMsgWin : public CWindow {
public:
    virtual void SetRecipient(CPstr name) = 0;
    // The field the user types the message into; it keeps its text.
    virtual CTextView* GetEntryText() = 0;
    // Takes over the handle: the answered text, shown above the field.
    virtual void SetQuotedText(SHandle text) = 0;

    typedef CMySendPrivMsgWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMySendPrivMsgWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
