// The user information window of one user.
#pragma once

#include "framework/ui/CWindow.h"

class UFieldData;

class CMyUserInfoWin : public CWindow {
public:
    Uint16 GetUserID() const { return mUserID; }
    // Titles the window with field 102 (or "Unnamed User") and shows field 101.
    virtual void SetInfo(Uint16 userID, CPstr userName, UFieldData* reply) = 0;
    virtual void UpdateButtons() = 0;

    typedef CMyUserInfoWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyUserInfoWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

protected:
    Uint16 mUserID = 0;

private:
    inline static TMaker sMaker = nullptr;
};
