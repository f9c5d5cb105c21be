// A text push button in the system's look. A click reports when the mouse
// is released over it; Return or keypad Enter while it has the focus shows
// it pressed for 150 ms and reports then. Escape is not a focused button's
// key: its container hands it to the cancel button (PressByKey).
#pragma once

#include "framework/views/CTitledButtonView.h"

enum : Uint16 {
    kKeyCodeReturn = 113,
    kKeyCodeEnter = 32,
    kKeyCodeEscape = 144,
};

enum : Uint8 {
    kButtonDefault = 0x01,
    kButtonFocused = 0x02,
    kButtonPressed = 0x04,
    kButtonFlashing = 0x08,
    kButtonAlt = 0x10,
    kButtonDimmed = 0x20,
};

class CButtonView : public CTitledButtonView {
public:
    CButtonView(CViewHandler* owner, const SRect& bounds);

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    virtual void SetDefault(bool on);
};
