// A colour swatch: a click or Return opens the colour chooser, and a
// confirmed choice is stored and reported to the owner as hit 1.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UGraphics.h"

class CColorView : public CView {
public:
    CColorView(CViewHandler* owner, const SRect& bounds);

    bool SetEnabled(bool enabled) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    bool SetState(Uint16 state) override;
    virtual void SetColor(const SColor& color);

    const SColor& GetColor() const { return mColor; }
    bool IsFocused() const { return mLook & kFocused; }
    bool IsPressed() const { return mLook & kPressed; }

private:
    enum : Uint8 { kFocused = 0x01, kPressed = 0x02 };
    bool IsLive() const;
    void SetPressed(bool pressed);
    void Choose();

    SColor mColor = kColorWhite;
    Uint8 mLook = 0;
};
