// The one small help text of the program, shown next to the view under the
// mouse: after the mouse has rested for a second, or at once when a tip was
// hidden less than a second ago. The tip window is a layer-1 popup that
// never takes the focus.
#pragma once

#include "framework/base/UTypes.h"

class CView;

enum : Uint16 {
    kToolTipOff = 0,        // tips are disabled
    kToolTipIdle = 1,       // nothing shown or pending
    kToolTipPending = 2,    // the show timer runs
    kToolTipShown = 3,
    kToolTipJustHidden = 4, // the hide timer runs; the next tip shows at once
};

namespace UToolTip {

// Makes the tip window and the timers, once.
void Init();
// Asks for a tip with the length-prefixed text for the view.
void Show(CView* view, CPstr text);
// Withdraws the tip shown or pending.
void Hide();
Uint16 GetState();
bool IsEnabled();
void SetEnabled(bool on);

} // namespace UToolTip
