// The modal dialog that asks for the name of a new folder (or news bundle):
// an icon, the caller's prompt, a name field, Create and Cancel. Create is
// enabled only while the name is not empty. Hits: 1 Create, 2 Cancel, 3 the
// name changed (the caller then calls UpdateButtons).
#pragma once

#include "framework/ui/CWindow.h"

class CButtonView;
class CLabelView;
class CTextView;

class CMyNewFolderWin : public CWindow {
public:
    enum : Uint32 { kHitCreate = 1, kHitCancel = 2, kHitNameEdited = 3 };

    // prompt: length-prefixed. Hidden and untitled until the caller shows it.
    explicit CMyNewFolderWin(CPstr prompt);

    // Create follows the name; the field's edited mark is cleared, so that
    // its next key sends hit 3 again.
    void UpdateButtons();

    // The name field, at most 255 bytes.
    void GetName(Pstr outName) const;

    CTextView* GetNameField() const { return mName; }
    CLabelView* GetPromptLabel() const { return mPrompt; }
    CButtonView* GetCreateButton() const { return mCreate; }

private:
    CLabelView* mPrompt = nullptr;
    CTextView* mName = nullptr;
    CButtonView* mCreate = nullptr;
};
