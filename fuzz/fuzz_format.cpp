// Format strings come from alert layouts in the data file: whatever they ask
// for, the output stays inside its size and the arguments are never overrun.
#include "framework/base/UText.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every pointer reads as both a terminated text and a length-prefixed
    // string inside its block, so only the formatter can overrun anything.
    static const Uint8 text[] = {4, 'a', 'b', 'c', 0};
    Int32 counts[80] = {};
    Uint8 bytes[300] = {};
    const SFormatArg args[] = {SFormatArg(-42), SFormatArg(text), SFormatArg(counts), SFormatArg(bytes),
                               SFormatArg(0xFFFFFFFFu), SFormatArg(nullptr)};
    Uint8 out[64 + 1];
    out[64] = 0xA5;
    Uint32 n = UText::FormatCore(out, 64, data, Uint32(size), SFormatArgList{args, 6});
    if (n > 0)
        FuzzReached();
    if (n > 64 || out[64] != 0xA5)
        __builtin_trap();
    return 0;
}
