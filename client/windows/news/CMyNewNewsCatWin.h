// The modal "Create News Category" dialog: "Enter a name for the new
// category:", a name field whose edits are hit 3, "Create" (1) and
// "Cancel" (2). The news windows' subsystem installs the maker.
#pragma once

#include "framework/ui/CWindow.h"

class CMyNewNewsCatWin : public CWindow {
public:
    enum : Uint32 { kHitNameEdited = 3 };
    // The name field, at most 255 bytes.
    virtual void GetName(Pstr outName) = 0;
    // "Create" enabled only while the name is not empty.
    virtual void UpdateButtons() = 0;

    using TMaker = CMyNewNewsCatWin* (*)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyNewNewsCatWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
