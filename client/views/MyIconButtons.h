// The toolbar buttons of the client's windows: an icon, a tooltip, shown.
#pragma once

#include "framework/ui/URect.h"

class CContainerView;
class CIconButtonView;

namespace MyIconButtons {

// value is what a click sends, id the view's own id.
CIconButtonView* New(CContainerView* container, const SRect& bounds, Uint32 value, Uint32 id, Int32 icon,
                     const char* tip);

} // namespace MyIconButtons
