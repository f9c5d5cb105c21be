// The modal "Secret" window of the hidden commands: two single-line fields
// and "Execute" (hit 1), no Cancel. The small windows' subsystem installs
// the maker; without it there is no window.
#pragma once

#include "framework/ui/CWindow.h"

class CMySecretWin : public CWindow {
public:
    // Each field into a 32-byte buffer, cut at 31 characters.
    virtual void GetFields(Pstr outFirst, Pstr outSecond) = 0;

    typedef CMySecretWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMySecretWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
