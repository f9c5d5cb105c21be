// The pointer's position and the double-click time.
#pragma once

#include "framework/ui/URect.h"

namespace UMouse {

void GetLocation(SPoint& out);
// The desktop's setting, else 500 ms.
Uint32 GetDoubleClickTime();

} // namespace UMouse
