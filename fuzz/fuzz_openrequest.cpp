// Command-line text read item by item: every call must make progress and
// stay inside the text.
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UOpenRequest.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

static void Ignore(const void*, Uint32, void*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    Uint32 length = Uint32(size);
    Uint32 pos = 0;
    for (Uint32 calls = 0; pos < length; calls++) {
        if (calls > length + 1)
            __builtin_trap();   // no progress
        Uint32 before = pos;
        SFileRef* ref = UOpenRequest::Next(data, length, pos, Ignore, nullptr);
        if (ref)
            FuzzReached();
        UFileSys::Dispose(ref);
        if (pos > length || (pos == before && pos < length))
            __builtin_trap();
    }
    return 0;
}
