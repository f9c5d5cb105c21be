/*
 * Keeps one process-wide display pointer that SetCurrent replaces and Current returns.
 */
#include "platform/display.h"

namespace platform::display {

namespace {
Display* gCurrent = nullptr;
}

Display* Current()
{
    return gCurrent;
}

void SetCurrent(Display* display)
{
    gCurrent = display;
}

} // namespace platform::display
