// Small functions the application and its windows share.
#pragma once

#include "framework/base/UTypes.h"

namespace UMyUtilities {

// Runs the pending messages while a movie is read from a server; at most 5
// nested passes, further calls return at once.
void IdleHook();
// Letters and digits, for suggesting a password.
void MakeRandomText(void* buffer, Uint32 length);

} // namespace UMyUtilities
