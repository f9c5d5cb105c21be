/*
 * Checks resizable blocks behind handles, operations on single bits in byte arrays, a checksum and
 * a tokenizer, and the table that maps system error numbers to the framework's own. The handle
 * tests leave their blocks to a StHandle and mostly read them back through Contents, which locks
 * the block while copying. The tests of MoveBits rely on GetBit, and the larger one on SetBit too,
 * so those two must be right for the results to mean anything.
 */
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Contents(SHandle h)
{
    // The lock lasts until the string is built, so the bytes stay put during the copy. The size is
    // passed along because the data has no terminator.
    StHandleLocker lock(h);
    return std::string(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(h));
}

TEST(UMemory, ZeroSizedBlockFailsButZeroSizedHandleIsFine)
{
    try {
        UMemory::New(0);
        FAIL() << "New(0) must fail";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 2);
    }
    StHandle h(UMemory::NewHandle(0));
    EXPECT_EQ(UMemory::GetHandleSize(h.Get()), 0u);
}

TEST(UMemory, InsertRemoveAndReplaceClampToTheData)
{
    StHandle h(UMemory::NewHandleCopy("0123456789", 10));
    // Offset 99 is cut to the end, 10, so the text is appended. The removal below asks for 50
    // bytes and takes the 2 that are there.
    EXPECT_EQ(UMemory::InsertInHandle(h.Get(), 99, "ab", 2), 10u);
    EXPECT_EQ(Contents(h.Get()), "0123456789ab");
    EXPECT_EQ(UMemory::RemoveFromHandle(h.Get(), 10, 50), 10u);
    EXPECT_EQ(Contents(h.Get()), "0123456789");
    // The first call shrinks the block from 10 bytes to 8; the second grows it back to 10 and has
    // to shift the tail "23456x".
    UMemory::ReplaceInHandle(h.Get(), 7, 3, "x", 1);
    EXPECT_EQ(Contents(h.Get()), "0123456x");
    UMemory::ReplaceInHandle(h.Get(), 1, 1, "ABC", 3);
    EXPECT_EQ(Contents(h.Get()), "0ABC23456x");
}

TEST(UMemory, SearchAndReplaceTurnsCrIntoCrLfIncludingTheLast)
{
    StHandle h(UMemory::NewHandleCopy("a\rb\r", 4));
    // The replacement contains the search text, so the search must go on behind what it inserted,
    // or it would find the same CR again without end.
    EXPECT_EQ(UMemory::SearchAndReplaceInHandle(h.Get(), 0, "\r", 1, "\r\n", 2), 2u);
    EXPECT_EQ(Contents(h.Get()), "a\r\nb\r\n");
    EXPECT_EQ(UMemory::SearchAndReplaceInHandle(h.Get(), 0, "\r\n", 2, "\r", 1), 2u);
    EXPECT_EQ(Contents(h.Get()), "a\rb\r");
}

TEST(UMemory, ReadAtStaysInside)
{
    StHandle h(UMemory::NewHandleCopy("abcdefgh", 8));
    // Four bytes from offset 5 would end one past the data, so the result is 0; from offset 4 they
    // just fit.
    EXPECT_EQ(UMemory::ReadLongAt(h.Get(), 5), 0u);
    EXPECT_NE(UMemory::ReadLongAt(h.Get(), 4), 0u);
    EXPECT_EQ(UMemory::ReadWordAt(h.Get(), 7), 0u);
    char buf[8];
    EXPECT_EQ(UMemory::ReadFromHandle(h.Get(), 6, buf, 8), 2u);
    EXPECT_EQ(UMemory::ReadFromHandle(nullptr, 0, buf, 8), 0u);
}

TEST(UMemory, PeekReachesTheDataWithoutHoldingIt)
{
    StHandle h(UMemory::NewHandleCopy("abcd", 4));
    Uint8* locked = UMemory::Lock(h.Get());
    EXPECT_EQ(UMemory::Peek(h.Get()), locked);
    UMemory::SetPurgeable(h.Get());
    UMemory::Purge(h.Get()); // locked: kept
    EXPECT_EQ(UMemory::GetHandleSize(h.Get()), 4u);
    // Being purgeable does not lose the data by itself: it is still there after Unlock and goes
    // with the next Purge, which leaves a handle of size 0.
    UMemory::Unlock(h.Get());
    EXPECT_EQ(std::memcmp(UMemory::Peek(h.Get()), "abcd", 4), 0);
    UMemory::Purge(h.Get()); // peeked only: nothing holds it
    EXPECT_EQ(UMemory::GetHandleSize(h.Get()), 0u);
    try {
        UMemory::Peek(nullptr);
        FAIL() << "Peek(nil) must fail";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 2);
    }
}

TEST(UMemory, Crc32IsTheMpeg2Variant)
{
    // This is the well-known check value of the variant for these nine digits. With no input the
    // start value comes back unchanged, so nothing is XORed in at the end.
    EXPECT_EQ(UMemory::CRC32("123456789", 9, 0xFFFFFFFFu), 0x0376E6E7u);
    EXPECT_EQ(UMemory::CRC32("", 0, 0x1234u), 0x1234u);
}

TEST(UMemory, MoveBitsKeepsOverlappingRanges)
{
    Uint8 bits[4] = {0xB5, 0x02, 0, 0};
    Uint8 before[4];
    std::memcpy(before, bits, 4);
    // Source bits 0 to 9 and target bits 3 to 12 overlap: copying upwards bit by bit would
    // overwrite bits 3 to 9 before they were read.
    UMemory::MoveBits(bits, 3, 0, 10);
    for (Uint32 i = 0; i < 10; i++)
        EXPECT_EQ(UMemory::GetBit(bits, 3 + i), UMemory::GetBit(before, i)) << i;
    Uint32 idx = 0;
    ASSERT_TRUE(UMemory::FindLastBit(bits, 32, idx));
    EXPECT_FALSE(UMemory::FindLastBit(bits, 0, idx));
}

// Word moves against a bit-by-bit copy: every alignment of both ends, both
// directions, runs shorter and longer than a word; the bytes around stay.
TEST(UMemory, MoveBitsByWordsMatchesABitByBitMove)
{
    std::mt19937 rng(54);
    Uint8 start[48];
    for (Uint8& b : start)
        b = Uint8(rng());
    const Uint32 bitsInside = 40 * 8; // the last 8 bytes only watch for stray writes
    for (Uint32 count : {1u, 7u, 8u, 9u, 63u, 64u, 65u, 127u, 130u, 200u})
        for (Uint32 src = 0; src < 70; ++src)
            for (Uint32 dst = 0; dst < 70; ++dst) {
                if (src + count > bitsInside || dst + count > bitsInside)
                    continue;
                Uint8 bits[48], expected[48];
                std::memcpy(bits, start, 48);
                std::memcpy(expected, start, 48);
                // The run is read from the untouched bytes before the first write, which keeps the
                // expected result right for overlapping ranges.
                std::vector<int> run;
                for (Uint32 i = 0; i < count; ++i)
                    run.push_back(UMemory::GetBit(start, src + i));
                for (Uint32 i = 0; i < count; ++i)
                    UMemory::SetBit(expected, dst + i, run[i]);
                UMemory::MoveBits(bits, dst, src, count);
                ASSERT_EQ(std::memcmp(bits, expected, 48), 0) << "count " << count << " from " << src << " to " << dst;
            }
}

TEST(UMemory, FindBitsAcrossWords)
{
    Uint8 bits[40] = {};
    Uint32 at = 0;
    EXPECT_FALSE(UMemory::FindFirstBit(bits, 320, at));
    // Among the positions are both sides of a word border, 63 and 64, and the very last bit, 319.
    for (Uint32 i : {0u, 7u, 63u, 64u, 129u, 255u, 319u}) {
        std::memset(bits, 0, sizeof bits);
        UMemory::SetBit(bits, i, 1);
        ASSERT_TRUE(UMemory::FindFirstBit(bits, 320, at));
        EXPECT_EQ(at, i);
        ASSERT_TRUE(UMemory::FindLastBit(bits, 320, at));
        EXPECT_EQ(at, i);
        EXPECT_FALSE(UMemory::FindFirstBit(bits, i, at)) << "a bit past the count is not seen";
        EXPECT_FALSE(UMemory::FindLastBit(bits, i, at));
    }
    // Bit 319 is still set from the loop's last pass, so the two searches now have to give
    // different answers.
    UMemory::SetBit(bits, 3, 1);
    ASSERT_TRUE(UMemory::FindFirstBit(bits, 320, at));
    EXPECT_EQ(at, 3u);
    ASSERT_TRUE(UMemory::FindLastBit(bits, 320, at));
    EXPECT_EQ(at, 319u);
}

TEST(UMemory, TokensSkipDelimiters)
{
    const char* text = "  one,two  ";
    const Uint8 delims[] = {' ', ',', 0};
    // Both are input and output: each call searches on behind the last token, so they begin at 0
    // and stay untouched between calls. The tokens start at 2 and 6.
    Uint32 start = 0, len = 0;
    ASSERT_TRUE(UMemory::NextToken(text, 11, delims, start, len));
    EXPECT_EQ(std::string(text + start, len), "one");
    ASSERT_TRUE(UMemory::NextToken(text, 11, delims, start, len));
    EXPECT_EQ(std::string(text + start, len), "two");
    EXPECT_FALSE(UMemory::NextToken(text, 11, delims, start, len));
}

TEST(UError, MapsHostErrorsThroughTheTable)
{
    Int16 c = 0, k = 0;
    UError::MapOSError(ENOENT, c, k);
    EXPECT_EQ(c, 4); EXPECT_EQ(k, 103);
    UError::MapOSError(EACCES, c, k);
    EXPECT_EQ(c, 4); EXPECT_EQ(k, 117);
    UError::MapOSError(ECONNRESET, c, k);
    EXPECT_EQ(c, 8); EXPECT_EQ(k, 100);
    // A number the table does not hold falls back to class 1, code 1.
    UError::MapOSError(9999, c, k);
    EXPECT_EQ(c, 1); EXPECT_EQ(k, 1);
}

} // namespace
