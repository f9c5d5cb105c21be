// A text push button in the system's look. A click reports when the mouse
// is released over it; Return or keypad Enter while it has the focus shows
// it pressed for 150 ms and reports then. Escape is not a focused button's
// key: its container hands it to the cancel button (PressByKey).
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CPressableView.h"
#include "framework/ui/UFont.h"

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

class CButtonView : public CPressableView {
public:
    CButtonView(CViewHandler* owner, const SRect& bounds);
    ~CButtonView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    virtual void SetTitle(const void* bytes, Uint32 length);
    virtual void SetFont(SFontDesc* font);
    virtual void SetDefault(bool on);

private:
    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
};
