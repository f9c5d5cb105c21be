// The user information window of one user.
#pragma once

#include "client/windows/chat/MyAccountLogin.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class UFieldData;

class CMyUserInfoWin : public CWindow {
public:
    Uint16 GetUserID() const { return mUserID; }
    // Into a 64-byte buffer: the name SetInfo kept.
    void GetUserName(Pstr outName) const { UMemory::Copy(outName, mUserName, Uint32(mUserName[0]) + 1); }
    // The client information text shown (the window keeps it), or null.
    virtual SHandle GetInfoText() { return nullptr; }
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
    // Titles the window with field 102 (or "Unnamed User") and shows field 101.
    virtual void SetInfo(Uint16 userID, CPstr userName, UFieldData* reply) = 0;
    virtual void UpdateButtons() = 0;

    typedef CMyUserInfoWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyUserInfoWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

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
    inline static TMaker sMaker = nullptr;
};
