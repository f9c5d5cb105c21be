// The modal "Open Account" dialog: a login field whose edits report hit 3,
// "Open" (hit 1, enabled while the field is not empty) and "Cancel" (2).
// The account windows' subsystem installs the maker.
#pragma once

#include "framework/ui/CWindow.h"

class CMyOpenUserWin : public CWindow {
public:
    enum : Uint32 { kHitLoginEdited = 3 };
    // Into a 256-byte buffer, as typed.
    virtual void GetLogin(Pstr outLogin) = 0;
    virtual void UpdateButtons() = 0;

    typedef CMyOpenUserWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyOpenUserWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
