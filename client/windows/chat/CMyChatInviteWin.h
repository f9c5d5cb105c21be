// The invitation to a private chat: who invites, "Chat" (hit 1036) and
// "Decline" (hit 1037). Its close box does nothing; only the buttons
// answer it. Centred by its constructor, shown by its creator.
#pragma once

#include "framework/ui/CWindow.h"

class CLabelView;

class CMyChatInviteWin : public CWindow {
public:
    explicit CMyChatInviteWin(CWindow* parent);

    Uint32 GetChatID() const { return mChatID; }
    void SetChatID(Uint32 id) { mChatID = id; }
    // The inviting user's name, as sent (up to 255 characters).
    virtual void SetNameText(CPstr name);
    CLabelView* GetNameLabel() const { return mName; }

private:
    CLabelView* mName = nullptr;
    Uint32 mChatID = 0;
};
