// An error text item from outside: the first four bytes are the code looked
// up, the rest is the 'EMSG' item.
#include "framework/base/UErrorText.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    Uint32 code = (Uint32(data[0]) << 24) | (Uint32(data[1]) << 16) | (Uint32(data[2]) << 8) | data[3];
    Uint8 text[300];
    Uint32 n = UError::LookupText(data + 4, Uint32(size - 4), code, text, 255);
    if (n > 0)
        FuzzReached();
    if (n > 255)
        __builtin_trap();
    return 0;
}
