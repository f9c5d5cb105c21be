// The modal "User has Disconnected" notice: the undelivered text, read-only,
// and "Ok" (hit 1). The message windows' subsystem installs the maker.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CMyCouldNotSendPrivMsgWin : public CWindow {
public:
    // The maker takes over the text handle, also when it fails.
    typedef CMyCouldNotSendPrivMsgWin* (*TMaker)(CPstr name, SHandle text);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static bool HasMaker() { return sMaker != nullptr; }
    static CMyCouldNotSendPrivMsgWin* New(CPstr name, SHandle text) { return sMaker ? sMaker(name, text) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
