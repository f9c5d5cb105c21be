// The chat invitation window ("Chat" hit 1036, "Decline" hit 1037). The
// chat windows' subsystem installs the maker; without it there is no window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyChatInviteWin : public CWindow {
public:
    Uint32 GetChatID() const { return mChatID; }
    void SetChatID(Uint32 id) { mChatID = id; }
    virtual void SetNameText(CPstr name) = 0;

    typedef CMyChatInviteWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    // CMyChatInviteWin::CMyChatInviteWin (main window); null without a maker.
    static CMyChatInviteWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
    Uint32 mChatID = 0;
};
