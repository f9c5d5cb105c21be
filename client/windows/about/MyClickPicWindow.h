// The window of a picture that closes on a click: the About window.
#pragma once

#include "framework/ui/URect.h"
#include "framework/base/UTypes.h"

class CWindow;

// A modal-layer window of the content bounds holding the 'PIXM' picture of
// the id, and with a caption, a white label over its top; hidden until the
// caller shows it. A click on the picture is a hit of the window.
CWindow* NewClickPicWindow(const SRect& bounds, Int32 pictureID, CPstr caption);
