// What the three message dialogs (Send Message, Broadcast, Post Message)
// and the undelivered notice share: the panel with icon 1001 and the
// instruction, and the "Send"/"Cancel" pair.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CContainerView;
class CWindow;

namespace MyMessageDialogs {

// The window's visible panel, its icon 1001 and the instruction label.
CContainerView* NewRoot(CWindow* window, Int32 width, Int32 height, const SRect& promptBounds, const char* prompt);
// "Send" (hit 1, default) at the rect's left, "Cancel" (hit 2) at its right.
void AddSendCancel(CContainerView* root, const SRect& rect, Uint8 sizing);

} // namespace MyMessageDialogs
