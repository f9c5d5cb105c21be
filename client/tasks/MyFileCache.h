// Marking a cached folder listing stale after a request that changes it.
#pragma once

#include "framework/base/UTypes.h"

namespace MyFileCache {

// A path of no levels is the root, whatever its bytes.
void ExpireFileList(const void* path, Uint32 size);

} // namespace MyFileCache
