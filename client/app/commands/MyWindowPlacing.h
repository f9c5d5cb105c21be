// Where a new document window appears, and its end when making it ready
// fails: a window half built, placed or shown never stays behind.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/URect.h"

namespace MyWindowPlacing {

// Runs step; when it throws, the window (if it still lives) is destroyed
// and the error passes on.
template <class F>
void OrDestroy(CWindow* window, F step)
{
    const Uint64 serial = window->GetSerial();
    try {
        step();
    } catch (...) {
        if (CWindow::IsLive(window, serial))
            delete window;
        throw;
    }
}

// Titled (null keeps the title), moved to moveTo's top-left (content,
// screen pixels) when given, placed by placement when it is not
// kPlaceNone, then clear of floating windows and shown.
inline constexpr Int32 kPlaceNone = -1;
void Show(CWindow* window, CPstr title, const SRect* moveTo, Int32 placement);

// A window opened from another: at its top-left, staggered.
inline void ShowAt(CWindow* window, CPstr title, const SRect& from)
{
    Show(window, title, &from, kPlaceStagger);
}

} // namespace MyWindowPlacing
