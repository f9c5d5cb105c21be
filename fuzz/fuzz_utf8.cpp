// UTF-8 from the host (file names, the clipboard) becomes Mac Roman one byte
// per character, and converting back and forth again changes nothing.
#include "framework/base/UMacRoman.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string roman = UMacRoman::FromUTF8(in);
    if (!roman.empty())
        FuzzReached();
    if (roman.size() > size)
        __builtin_trap();
    std::string utf8 = UMacRoman::ToUTF8(roman.data(), Uint32(roman.size()));
    if (UMacRoman::FromUTF8(utf8) != roman)
        __builtin_trap();
    char buffer[16];
    if (UMacRoman::FromUTF8(in, buffer, sizeof buffer) > sizeof buffer)
        __builtin_trap();
    return 0;
}
