// The tail of an existing chat log, where the next entry goes.
#include "client/app/CMyChatLog.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64)
        size = 64;
    bool hasTag;
    Uint32 fileSize = Uint32(size) + 100;
    Uint32 at = CMyChatLog::FindInsertPosition(data, Uint32(size), fileSize, hasTag);
    if (at > fileSize || (!hasTag && at != fileSize) || (hasTag && at < 100))
        __builtin_trap();
    if (hasTag)
        FuzzReached();
    return 0;
}
