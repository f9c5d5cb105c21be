// Owns a path block (UMemory::New) for one block of code: the paths the
// windows compute for a command are freed however the command ends.
#pragma once

#include "framework/base/UMemory.h"

struct StMyPathBlock {
    Uint8* bytes = nullptr;
    Uint32 size = 0;

    // Filled by the call that makes the block: holder.bytes = F(holder.size).
    StMyPathBlock() = default;
    ~StMyPathBlock() { UMemory::Dispose(bytes); }
    StMyPathBlock(const StMyPathBlock&) = delete;
    StMyPathBlock& operator=(const StMyPathBlock&) = delete;

    // The size, 0 while there is no block (a call may leave size set when
    // it answers null).
    Uint32 Length() const { return bytes ? size : 0; }

    // Hands the block on; the holder is empty after.
    Uint8* Release()
    {
        Uint8* b = bytes;
        bytes = nullptr;
        size = 0;
        return b;
    }
};
