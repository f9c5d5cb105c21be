// The byte sum a window recognises its banner by, taken eight bytes a step:
// the same 32-bit wrapping sum as byte by byte, at every length, alignment
// and start, and with every byte 0xFF (the lanes' worst case).
#include "framework/base/UMemory.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ByteSum, MatchesTheSumByteByByte)
{
    std::vector<Uint8> bytes(5000);
    std::uint32_t x = 99;
    for (Uint8& b : bytes) {
        x = x * 1103515245 + 12345;
        b = Uint8(x >> 16);
    }
    std::vector<Uint8> full(70000, 0xFF);
    auto plain = [](const Uint8* p, Uint32 n, Uint32 sum) {
        for (Uint32 i = 0; i < n; i++)
            sum += p[i];
        return sum;
    };
    for (Uint32 offset : {0u, 1u, 3u, 7u})
        for (Uint32 n : {0u, 1u, 7u, 8u, 9u, 1023u, 1024u, 1025u, 4000u}) {
            SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(n));
            EXPECT_EQ(plain(bytes.data() + offset, n, 0), UMemory::AddBytes(bytes.data() + offset, n, 0));
            EXPECT_EQ(plain(full.data() + offset, n * 16, 0xFFFFFF00u),
                      UMemory::AddBytes(full.data() + offset, n * 16, 0xFFFFFF00u))
                << "wraps as the plain sum does";
        }
}
