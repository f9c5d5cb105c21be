// Small helpers the listing tasks share: owned path copies and the texts
// built around a folder's name.
#pragma once

#include "framework/base/UTypes.h"

namespace MyListingPaths {

// A copy of path (UMemory block) when size > 0, else null.
Uint8* Copy(const void* path, Uint32 size);
bool Same(const void* a, Uint32 aSize, const void* b, Uint32 bSize);
// The last level's name into name (length-prefixed, at most 255).
void GetLastName(const void* path, Uint32 size, Uint8 (&name)[256]);
// format with one "%#s" for name, zero-terminated in buffer.
void FormatWithName(char* buffer, Uint32 size, const char* format, const Uint8* name);

} // namespace MyListingPaths
