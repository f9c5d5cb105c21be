// Telling the desktop that the program opens its document types: a desktop
// entry that lists their MIME types and a shared-mime-info package for each.
#pragma once

#include "framework/base/UTypes.h"

namespace UOperatingSystem {

// True when the package of the extension's type exists and the program's
// desktop entry opens that type with this very program file.
bool IsFileTypeRegistered(CPstr extension);
struct SFileType {
    CPstr extension;
    CPstr description;
};
// Writes both for every type, the packages first, then the entry; the
// desktop's MIME database is refreshed once for all. Failures are quiet, as
// the caller does not look at them.
void RegisterFileTypes(const SFileType* types, Uint32 count);

} // namespace UOperatingSystem
