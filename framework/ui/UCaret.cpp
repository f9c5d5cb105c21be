/*
 * Asks the display for the blink time; no display and a zero answer count alike.
 */
#include "framework/ui/UCaret.h"

#include "framework/ui/UWindow.h"

Uint32 UCaret::GetBlinkTime()
{
    auto* display = UWindow::GetDisplay();
    const Uint32 ms = display ? display->GetCaretBlinkTime() : 0;
    return ms ? ms : 530;
}
