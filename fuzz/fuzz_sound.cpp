// 'SOUN' items come from the data file: the header check must never let a
// size reach past the item.
#include "framework/base/UError.h"
#include "framework/base/USound.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    try {
        SSoundHeader h;
        USound::ParseHeader(data, Uint32(size), h);
        FuzzReached();
        // What Play would hand to the device: every byte must be inside.
        volatile Uint32 sum = 0;
        for (Uint32 i = 0; i < h.dataSize; ++i)
            sum = sum + data[kSoundHeaderSize + i];
        if (Uint64(h.channels) * h.bytesPerSample * h.frameCount > h.dataSize)
            __builtin_trap();
    } catch (const SError&) {
    }
    return 0;
}
