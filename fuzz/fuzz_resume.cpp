// The resume record a server sends back: applied to a small real file, then
// the whole stream is produced; its length must match what was announced.
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzTempPath.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <string>

static SFileRef* Source()
{
    static SFileRef* ref = [] {
        std::string path = FuzzTempPath("mirolan-fuzz-resume", ".txt");
        SFileRef* r = UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
        UFileSys::Open(r, 0, 0, kOpen_Replace, kPerm_ReadWrite);
        UFileSys::Write(r, 0, "0123456789abcdefghij", 20);
        UFileSys::Close(r);
        return r;
    }();
    return ref;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SFileRef* ref = Source();
    try {
        UFileSys::SetFlattenResume(ref, data, Uint32(size));
        FuzzReached();
        Uint32 announced = UFileSys::GetFlattenSize(ref);
        Uint32 total = 0;
        uint8_t buffer[64];
        while (Uint32 n = UFileSys::ProcessFlatten(ref, buffer, sizeof buffer))
            total += n;
        if (total != announced)
            __builtin_trap();
    } catch (const SError&) {
    }
    UFileSys::Close(ref);
    return 0;
}
