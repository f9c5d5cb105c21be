// Where a new document window opened from another one appears: at that
// window's top-left, staggered and clear of the floating windows.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CWindow;

namespace MyWindowPlacing {

// Titled (null keeps the title), moved to from's top-left (content, screen
// pixels), staggered, clear of floating windows and shown. When one of
// these fails the window is destroyed and the error passes on.
void ShowAt(CWindow* window, CPstr title, const SRect& from);

} // namespace MyWindowPlacing
