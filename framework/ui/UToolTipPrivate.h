// What the tip window tells the tooltip module.
#pragma once

class TTCToolTipWin;

namespace UToolTipPrivate {

// The window is being destroyed: the module forgets it and its timers.
void WindowGone(TTCToolTipWin* window);

} // namespace UToolTipPrivate
