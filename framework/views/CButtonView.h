// A text push button in the system's look. A click reports when the mouse
// is released over it; Return or keypad Enter while it has the focus shows
// it pressed for 150 ms and reports then. Escape is not a focused button's
// key: its container hands it to the cancel button (PressByKey).
#pragma once

#include "framework/ui/UKeyboard.h"
#include "framework/views/CTitledButtonView.h"

class CContainerView;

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

    // One button of a dialog made by the factories below.
    struct SButtonInfo {
        Int32 value;          // the view id, or the tag with kButtonInfoTag
        CPstr title;          // length-prefixed
        Uint32 flags;         // kButtonInfo...
        CButtonView** result; // receives the new button; may be null
    };

    // An 80 x 24 button centred in the rect (never placed left of or above
    // it). False, making nothing, for a null container or info or an info
    // that is none of plain, default or cancel.
    static bool NewCentered(CContainerView* container, const SRect& rect, const SButtonInfo* info);
    // A default button at the rect's left edge and a cancel button at its
    // right edge, vertically centred; the two infos may come in either
    // order. False, making nothing, unless one is default and one cancel.
    static bool NewPair(CContainerView* container, const SRect& rect, const SButtonInfo* infos);
};

enum : Uint32 {
    kButtonInfoTag = 0x1,
    kButtonInfoPlain = 0x2,
    kButtonInfoDefault = 0x4,
    kButtonInfoCancel = 0x8,
};
