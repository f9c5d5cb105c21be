// The modal "Create Folder" dialog (also the news bundle's): a prompt, a
// name field whose edits are hit 3, "Create" (1) and "Cancel" (2). The file
// windows' subsystem installs the maker; without it there is no dialog.
#pragma once

#include "framework/ui/CWindow.h"

class CMyNewFolderWin : public CWindow {
public:
    enum : Uint32 { kHitNameEdited = 3 };
    // The name field, at most 255 bytes.
    virtual void GetName(Pstr outName) = 0;
    // "Create" enabled only while the name is not empty.
    virtual void UpdateButtons() = 0;

    using TMaker = CMyNewFolderWin* (*)(CPstr prompt);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyNewFolderWin* New(CPstr prompt) { return sMaker ? sMaker(prompt) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
