// The modal "Chat Subject" dialog: the prompt "Enter a subject for this
// chat:", one text field, Set (hit 1) and Cancel (hit 2); Return presses
// Set and Escape Cancel.
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;

class CMyChatSubjectWin : public CWindow {
public:
    enum : Uint32 {
        kHitOK = 1,
        kHitCancel = 2,
    };

    CMyChatSubjectWin();

    // The field's text, at most 255 characters.
    void SetText(CPstr text);
    // Into a 256-byte buffer, cut at 255 characters.
    void GetText(Pstr outText);
    void SelectAllText();
    CTextView* GetEntry() const { return mEntry; }

private:
    CTextView* mEntry = nullptr;
};
