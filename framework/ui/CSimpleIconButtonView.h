// A button that is only a picture: its normal, dimmed or pressed icon
// centred in the bounds. A click, or Return or keypad Enter while it has the
// focus, reports a hit; Escape is left to the container's cancel button.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UIcon.h"

class CSimpleIconButtonView : public CView {
public:
    enum : Uint8 { kFocused = 0x01, kPressed = 0x02, kDimmed = 0x04 };

    CSimpleIconButtonView(CViewHandler* owner, const SRect& bounds);
    ~CSimpleIconButtonView() override;

    bool SetEnabled(bool enabled) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    bool SetState(Uint16 state) override;

    // Takes the three references over (any may be null).
    virtual void SetIcons(SIconRef normal, SIconRef dimmed, SIconRef pressed);
    void SetIconIDs(Int32 normal, Int32 dimmed, Int32 pressed);

    Uint8 GetLook() const { return mLook; }

private:
    bool IsLive() const;
    void UpdateLook();

    SIconRef mNormal = nullptr;
    SIconRef mDimmed = nullptr;
    SIconRef mPressedIcon = nullptr;
    Uint8 mLook = 0;
};
