// Telling the desktop that the program opens its document types: a desktop
// entry that lists their MIME types and a shared-mime-info package for each.
#pragma once

#include "framework/base/UTypes.h"

namespace UOperatingSystem {

// True when the package of the extension's type exists and the program's
// desktop entry opens that type with this very program file.
bool IsFileTypeRegistered(CPstr extension);
// Writes both; failures are quiet, as the caller does not look at them.
void RegisterFileType(CPstr extension, CPstr description);

} // namespace UOperatingSystem
