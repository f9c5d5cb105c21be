#include "client/app/commands/MyRandomText.h"

#include "framework/base/UError.h"
#include "platform/system.h"

namespace MyRandomText {

void Make(Uint8* buffer, Uint32 length)
{
    constexpr Uint32 kCount = sizeof(kAlphabet) - 1;
    // The largest multiple of 62 in a byte: higher bytes are drawn again.
    constexpr Uint32 kLimit = 256 / kCount * kCount;
    Uint8 pool[64];
    Uint32 used = sizeof(pool);
    for (Uint32 i = 0; i < length;) {
        if (used == sizeof(pool)) {
            if (!platform::system::RandomBytes(pool, sizeof(pool)))
                Fail(1, 1);
            used = 0;
        }
        const Uint8 b = pool[used++];
        if (b < kLimit)
            buffer[i++] = Uint8(kAlphabet[b % kCount]);
    }
}

} // namespace MyRandomText
