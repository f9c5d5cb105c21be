// The modal connect window: Server (up to 255 characters), Login and
// Password (up to 31 each); "Connect" (hit 1), "Cancel" (2), "Save..." (3);
// an edit in any field reports hit 10. The connect window's subsystem
// installs the maker; without it there is no connect window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyLoginWin : public CWindow {
public:
    enum : Uint32 {
        kHitConnect = 1,
        kHitCancel = 2,
        kHitSave = 3,
        kHitEdited = 10,
    };

    // Each given, non-empty text into its field (null leaves it empty); the
    // focus to the first empty field; the buttons updated.
    virtual void SetFields(CPstr address, CPstr login, CPstr password) = 0;
    // Into 256-byte buffers; login and password may be null.
    virtual void GetFields(Pstr outAddress, Pstr outLogin, Pstr outPassword) = 0;
    // "Connect" and "Save..." enabled only while Server is not empty.
    virtual void UpdateButtons() = 0;

    typedef CMyLoginWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyLoginWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
