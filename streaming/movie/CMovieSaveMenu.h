// The custom button's pop-up: one item, "Save As...", in a pop-up layer
// window at a screen point. Select blocks (running the loop) until the user
// picks the item or clicks elsewhere; one such menu is up at a time.
#pragma once

#include "framework/ui/URect.h"

class CMovieSaveMenu {
public:
    // 1 when the item was chosen, 0 otherwise (also when one is already up).
    static Int32 Select(const SPoint& screenPoint);
    // Any thread.
    static bool IsUp();
};
