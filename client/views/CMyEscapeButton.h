// A dialog button that takes Escape as well as Return once it has the
// focus: the user has moved to the button and answers with it.
#pragma once

#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"

class CMyEscapeButton : public CButtonView {
public:
    using CButtonView::CButtonView;
    bool KeyDown(const SKeyEvent& event) override
    {
        if (event.keyCode == kKeyCodeEscape)
            return PressByKey(event);
        return CButtonView::KeyDown(event);
    }
};
