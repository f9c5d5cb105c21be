// The client information of one user (the reply to 303) under Private
// Chat, Private Message, Refresh, Open Account and Disconnect. The first
// reply sizes the window to its text; later ones keep its size.
#pragma once

#include "client/windows/chat/CMyUserWin.h"
#include "client/windows/chat/MyAccountLogin.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CIconButtonView;
class CScrollerView;
class CTextView;
class UFieldData;

class CMyUserInfoWin : public CWindow, public CMyUserWin {
public:
    explicit CMyUserInfoWin(CWindow* parent);

    Uint16 GetUserID() const { return mUserID; }
    // Into a 64-byte buffer: the name SetInfo kept.
    void GetUserName(Pstr outName) const { UMemory::Copy(outName, mUserName, Uint32(mUserName[0]) + 1); }
    // The client information text shown (the window keeps it), or null.
    virtual SHandle GetInfoText();
    // The account's login of the information text (MyAccountLogin), cut at
    // max bytes; 0 when there is none.
    Uint32 GetAccountName(Uint8* buffer, Uint32 max)
    {
        SHandle text = GetInfoText();
        if (!text)
            return 0;
        StHandleLocker lock(text);
        return MyAccountLogin::Find(lock.Data(), UMemory::GetHandleSize(text), buffer, max);
    }
    // Keeps the user, titles the window with field 102 (or "Unnamed User")
    // and, given a reply, shows its field 101.
    virtual void SetInfo(Uint16 userID, CPstr userName, UFieldData* reply);
    virtual void UpdateButtons();

    void StartPrivateChat() override;
    void SendPrivateMessage() override;

    CTextView* GetText() const { return mText; }
    CIconButtonView* GetButton(Uint32 index) const { return mButtons[index]; }
    enum { kPrivateChat = 0, kPrivateMessage = 1, kRefresh = 2, kOpenAccount = 3, kDisconnect = 4 };

protected:
    // What SetInfo keeps: the id and the name cut at 63 characters.
    void KeepUser(Uint16 userID, CPstr userName)
    {
        mUserID = userID;
        mUserName[0] = Uint8(userName && userName[0] > 63 ? 63 : (userName ? userName[0] : 0));
        if (userName)
            UMemory::Copy(mUserName + 1, userName + 1, mUserName[0]);
    }
    Uint16 mUserID = 0;
    Uint8 mUserName[64] = {};

private:
    CTextView* mText = nullptr;
    CScrollerView* mScroller = nullptr;
    CIconButtonView* mButtons[5] = {};
};
