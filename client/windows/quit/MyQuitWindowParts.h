// What the quit and disconnect confirmations and waits share: the caution
// icon, the wrapped message and the buttons with their keys.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CContainerView;
class CLabelView;
class CWindow;

namespace MyQuitWindowParts {

struct SButton {
    const char* title;
    SRect bounds;
    Uint32 hit; // 1 default, 2 cancel, 3 the third
};

// The container, the icon and the label (text may be null); the window is
// centred on the work area.
CLabelView* Build(CWindow* window, CPstr title, Int32 width, Int32 height, const SRect& label, const void* text,
                  Uint32 length);
// The buttons in Tab order; hit 2 becomes the cancel button, hit 1 the default.
void AddButtons(CWindow* window, const SButton* buttons, Uint32 count);
// "s" above 1, else nothing.
CPstr Plural(Uint32 count);

} // namespace MyQuitWindowParts
