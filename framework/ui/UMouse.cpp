/*
 * Asks the display for pointer and double-click time, falling back to (0, 0) and 500 ms.
 */
#include "framework/ui/UMouse.h"

#include "framework/ui/UWindow.h"

void UMouse::GetLocation(SPoint& out)
{
    out = {};
    if (auto* display = UWindow::GetDisplay())
        display->GetPointer(out.x, out.y);
}

Uint32 UMouse::GetDoubleClickTime()
{
    auto* display = UWindow::GetDisplay();
    const Uint32 ms = display ? display->GetDoubleClickTime() : 0;
    return ms ? ms : 500;
}
