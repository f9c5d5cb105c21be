// The modal dialog that asks for the name of a new news category: the name
// field takes Return as a line break, keypad Enter presses Create while
// there is a name, Escape presses Cancel. Hits: 1 Create, 2 Cancel, 3 the
// name changed. Built hidden; its caller shows it, runs the loop and
// destroys it.
#pragma once

#include "framework/ui/CWindow.h"

class CButtonView;
class CTextView;

class CMyNewNewsCatWin : public CWindow {
public:
    enum : Uint32 { kHitCreate = 1, kHitCancel = 2, kHitNameEdited = 3 };

    CMyNewNewsCatWin();
    ~CMyNewNewsCatWin() override;

    // Create enabled exactly while the name is not empty; the field's
    // edited mark cleared, so that the next change reports again.
    void UpdateButtons();
    // The name as typed, at most 255 bytes, length byte first.
    void GetName(Uint8* outName) const;

    CTextView* GetNameField() const { return mName; }
    CButtonView* GetCreateButton() const { return mCreate; }

private:
    CTextView* mName = nullptr;
    CButtonView* mCreate = nullptr;
};
