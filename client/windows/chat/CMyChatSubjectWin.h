// The modal "Chat Subject" dialog: the prompt "Enter a subject for this
// chat:", one text field, OK (hit 1) and Cancel (hit 2). The chat windows'
// subsystem installs the maker; without it there is no dialog.
#pragma once

#include "framework/ui/CWindow.h"

class CMyChatSubjectWin : public CWindow {
public:
    enum : Uint32 {
        kHitOK = 1,
        kHitCancel = 2,
    };

    // The field's text, at most 255 characters.
    virtual void SetText(CPstr text) = 0;
    // Into a 256-byte buffer, cut at 255 characters.
    virtual void GetText(Pstr outText) = 0;
    virtual void SelectAllText() = 0;
    // CWindow::WaitForHit: runs the loop until a view of the dialog is hit;
    // the hit's id.
    virtual Uint32 WaitForHit() = 0;

    typedef CMyChatSubjectWin* (*TMaker)();
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyChatSubjectWin* New() { return sMaker ? sMaker() : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
