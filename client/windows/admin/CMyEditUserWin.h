// The editor of one account. The account windows' subsystem installs the
// maker; without it there is no window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyEditUserWin : public CWindow {
public:
    // An existing account: its name, its login as typed, its 8 access bytes
    // and whether it has a password (the field then shows a placeholder).
    virtual void SetAccount(CPstr name, CPstr login, const Uint8* access, bool hasPassword) = 0;

    typedef CMyEditUserWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyEditUserWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
