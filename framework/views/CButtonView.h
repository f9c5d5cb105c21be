// A text push button in the system's look. A click reports when the mouse
// is released over it; Return or keypad Enter while it has the focus shows
// it pressed for 150 ms and reports then. Escape is not a focused button's
// key: its container hands it to the cancel button (PressByKey).
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"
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

class CButtonView : public CView {
public:
    CButtonView(CViewHandler* owner, const SRect& bounds);
    ~CButtonView() override;

    bool SetEnabled(bool enabled) override;
    bool SetState(Uint16 state) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;

    virtual void SetTitle(const void* bytes, Uint32 length);
    virtual void SetFont(SFontDesc* font);
    virtual void SetDefault(bool on);
    virtual void Flash();
    // A key press given to the button by its container (the default
    // button's Return, the cancel button's Escape): flashes and reports
    // like a focused button's Return. False when the button is not live.
    bool PressByKey(const SKeyEvent& event);

    Uint8 GetLook() const { return mLook; }

private:
    bool IsLive() const;
    void UpdateLook();
    void SetLook(Uint8 flag, bool on) { mLook = on ? (mLook | flag) : (mLook & ~flag); }

    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
    STimer* mFlashTimer = nullptr;
    Uint8 mLook = 0;
};
