// A host's mime.types table of any bytes: every extension it lists is one
// word in lower case, mapped to a type of one word.
#include "fuzz/FuzzReached.h"
#include "platform/desktop.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    auto table = platform::desktop::ReadMimeTable(in);
    if (!table.empty())
        FuzzReached();
    for (const auto& [extension, type] : table) {
        if (extension.empty() || type.empty())
            __builtin_trap();
        for (char c : extension)
            if ((c >= 'A' && c <= 'Z') || c == ' ' || c == '\t' || c == '\n' || c == '#')
                __builtin_trap();
        for (char c : type)
            if (c == ' ' || c == '\t' || c == '\n' || c == '#')
                __builtin_trap();
    }
    return 0;
}
