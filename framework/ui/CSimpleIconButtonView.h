// A button that is only a picture: its normal, dimmed or pressed icon
// centred in the bounds. A click, or Return or keypad Enter while it has the
// focus, reports a hit; Escape is left to the container's cancel button.
#pragma once

#include "framework/ui/CPressableView.h"
#include "framework/ui/UIcon.h"

class CSimpleIconButtonView : public CPressableView {
public:
    enum : Uint8 { kFocused = 0x01, kPressed = 0x02, kDimmed = 0x04 };

    CSimpleIconButtonView(CViewHandler* owner, const SRect& bounds);
    ~CSimpleIconButtonView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    // Takes the three references over (any may be null).
    virtual void SetIcons(SIconRef normal, SIconRef dimmed, SIconRef pressed);
    void SetIconIDs(Int32 normal, Int32 dimmed, Int32 pressed);

private:
    SIconRef mNormal = nullptr;
    SIconRef mDimmed = nullptr;
    SIconRef mPressedIcon = nullptr;
};
