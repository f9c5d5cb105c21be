// "Build Data" as read from disk.
#include "client/app/CMyBuildData.h"
#include "framework/base/UError.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMyBuildData build;
    try {
        build.Decode(data, Uint32(size));
        FuzzReached();
    } catch (const SError&) {
    }
    Uint8 name[256], address[256];
    for (Uint32 i = 1; build.GetTracker(i, name, address); i++) {
        if (name[0] > 63 || address[0] > 63)
            __builtin_trap();
    }
    return 0;
}
