// The caret's blink time.
#pragma once

#include "framework/base/UTypes.h"

namespace UCaret {

// The desktop's setting, else 530 ms.
Uint32 GetBlinkTime();

} // namespace UCaret
