// A folder path a file window computed for one action (a UMemory block,
// null for the root), freed on every way out.
#pragma once

#include "framework/base/UMemory.h"

struct StFolderPath {
    Uint8* bytes = nullptr;
    Uint32 length = 0;

    StFolderPath() = default;
    StFolderPath(const StFolderPath&) = delete;
    StFolderPath& operator=(const StFolderPath&) = delete;
    ~StFolderPath() { UMemory::Dispose(bytes); }
    Uint32 Length() const { return bytes ? length : 0; }
};
