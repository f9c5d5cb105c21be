// The tracker password file's reader: whatever it takes formats back to
// the same bytes.
#include "fuzz/FuzzReached.h"
#include "platform/secrets.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copy(data, data + size);
    std::vector<platform::secrets::Record> records;
    if (!platform::secrets::ParseFile(copy.data(), copy.size(), records))
        return 0;
    FuzzReached();
    const std::string again = platform::secrets::FormatFile(records);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0)
        __builtin_trap();
    return 0;
}
