// Date stamps arrive from servers (file listings, news, user info): any 8
// bytes must convert, compare and print without a fault or a hang.
#include "framework/base/UDateTime.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return 0;
    SDateStamp a = UDateTime::StampFromBytes(data);
    SDateStamp b = UDateTime::StampFromBytes(data + 8);
    SDateTime dt = UDateTime::StampToDateTime(a);
    if (UDateTime::IsValid(dt))
        FuzzReached();
    UDateTime::DateTimeToStamp(dt);
    UDateTime::StampDifference(a, b);
    Int32 delta = Int32(Uint32(b.seconds));
    UDateTime::StampAddSeconds(a, delta);
    UDateTime::StampSubtractSeconds(b, delta);
    char text[64];
    UDateTime::StampToText(a, text, sizeof(text), size > 16 ? data[16] : 0x3F);
    return 0;
}
