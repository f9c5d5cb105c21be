// The flattened-file reader over arbitrary streams: the first byte picks the
// piece size, the rest is the stream fed to a real file.
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzTempPath.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <string>

static SFileRef* Target()
{
    static SFileRef* ref = [] {
        std::string path = FuzzTempPath("mirolan-fuzz-unflatten");
        return UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    }();
    return ref;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SFileRef* ref = Target();
    size_t piece = data[0] ? data[0] : 4096;
    data++;
    size--;
    try {
        UFileSys::Open(ref, 0, 0, kOpen_Replace, kPerm_ReadWrite);
        UFileSys::Close(ref);
        UFileSys::StartUnflatten(ref);
        for (size_t pos = 0; pos < size; pos += piece) {
            size_t n = size - pos < piece ? size - pos : piece;
            UFileSys::ProcessUnflatten(ref, data + pos, Uint32(n));
        }
        if (UFileSys::IsUnflattenComplete(ref))
            FuzzReached();
    } catch (const SError&) {
    }
    // nothing beyond the stream's own DATA bytes may have been written
    Uint32 written = 0;
    try {
        UFileSys::StopTransfer(ref);
        written = UFileSys::GetSize(ref);
    } catch (const SError&) {
    }
    if (written > size)
        __builtin_trap();
    UFileSys::Close(ref);
    return 0;
}
