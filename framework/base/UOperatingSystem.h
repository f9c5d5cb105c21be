// The operating-system check at start-up and the one-line description of the
// running host (for the HTTP user agent).
#pragma once

#include "framework/base/UTypes.h"

namespace UOperatingSystem {

// Checks the host once; later calls do nothing. Every Linux host passes.
void Init();
// The description as a length-prefixed string of at most 63 characters,
// e.g. "Linux 6.1.0-18-amd64 x86_64"; owned by the module, rebuilt by each call.
CPstr GetDescription();

} // namespace UOperatingSystem
