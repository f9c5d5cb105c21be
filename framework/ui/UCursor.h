// The mouse cursor by framework id: 0 to 10 (and 13 to 15) the system's
// shapes, 16 and up the program's own cursor items ('CURS') of the data file.
#pragma once

#include "framework/base/UTypes.h"

constexpr Uint32 kCursorType = 0x43555253; // 'CURS'

namespace UCursor {

void Set(Int16 id);
Int16 Get();

} // namespace UCursor
