// Properties other programs write (frame extents, work area, window state,
// XSETTINGS) through their checked readers. Byte 0 picks the reader; for the
// format-32 readers byte 1 is the format and byte 2 the item count the
// property claims, the rest its items as the display library hands them.
#include "fuzz/FuzzReached.h"
#include "platform/display_properties.h"

#include <cstddef>
#include <cstdint>

using namespace platform::display;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t which = data[0] % 4;
    if (which == 3) {
        if (ReadXSettings(data + 1, size - 1))
            FuzzReached();
        return 0;
    }
    if (size < 3)
        return 0;
    PropertyData p;
    p.format = data[1];
    p.items = data[2];
    p.bytes = data + 3;
    p.size = size - 3;
    p.itemBytes = 8;
    bool read = false;
    if (which == 0)
        read = ReadFrameExtents(p).has_value();
    else if (which == 1)
        read = ReadWorkArea(p).has_value();
    else
        read = !ReadAtomList(p).empty();
    if (read)
        FuzzReached();
    return 0;
}
