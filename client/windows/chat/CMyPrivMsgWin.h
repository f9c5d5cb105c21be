// A received private message: the sender, the text (and the quotation of a
// reply), "Reply..." (hit 1024, absent for an automatic response) and
// "Dismiss" (hit 1023). The message windows' subsystem installs the maker;
// without it a message is shown as an alert.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CMyPrivMsgWin : public CWindow {
public:
    Uint16 GetUserID() const { return mUserID; }
    // Into a 64-byte buffer.
    void GetUserName(Pstr outName) const { UMemory::Copy(outName, mUserName, Uint32(mUserName[0]) + 1); }
    // The sender; the name is cut at 63 characters.
    void SetUser(Uint16 userID, CPstr name)
    {
        mUserID = userID;
        mUserName[0] = Uint8(name && name[0] > 63 ? 63 : (name ? name[0] : 0));
        if (name)
            UMemory::Copy(mUserName + 1, name + 1, mUserName[0]);
    }
    virtual void UpdateButtons() = 0;
    // Each takes over its handle.
    virtual void SetMessageText(SHandle text) = 0;
    virtual void ShowQuote(SHandle quote) = 0;
    // The message's text (the window keeps it), or null.
    virtual SHandle GetMessageText() = 0;

    typedef CMyPrivMsgWin* (*TMaker)(CWindow* parent, bool noReply);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyPrivMsgWin* New(CWindow* parent, bool noReply) { return sMaker ? sMaker(parent, noReply) : nullptr; }

private:
    Uint16 mUserID = 0;
    Uint8 mUserName[64] = {};
    inline static TMaker sMaker = nullptr;
};
