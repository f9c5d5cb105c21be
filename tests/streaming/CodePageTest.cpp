/*
 * Checks the conversion between one-byte code page text and UTF-16 units, in both directions.
 * Single bytes and units go through DecodeText and EncodeChar against fixed expectations, then the
 * reverse tables are compared with the forward ones, and whole strings are converted with gaps in
 * them. The later cases turn to length-counted strings, the ordering of CString and its UTF-8
 * form. No test leaves state behind for another, so their order does not matter.
 */
#include "streaming/library/CodePage.h"
#include "streaming/library/HostText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvix;

namespace {

CString Units(std::u16string u) { return CString(std::move(u)); }

struct DecodeCase {
    std::uint8_t byte;
    std::uint8_t codePage;
    char16_t unit;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, OneByteGivesItsUnit)
{
    const DecodeCase& c = GetParam();
    CString s = DecodeText(&c.byte, 1, c.codePage);
    ASSERT_EQ(s.Length(), 1u);
    EXPECT_EQ(s[0], c.unit);
}

// An expected unit of 0 stands for a byte without a character. Such a byte still yields one unit:
// 0x81 on the Windows page gives a string of length 1 holding NUL, not an empty string.
INSTANTIATE_TEST_SUITE_P(BothCodePages, DecodeTable, ::testing::Values(
    DecodeCase{0x41, kCodePageWindows, u'A'}, DecodeCase{0x41, kCodePageMacRoman, u'A'},
    DecodeCase{0x80, kCodePageWindows, 0x20AC}, DecodeCase{0x80, kCodePageMacRoman, 0x00C4},
    DecodeCase{0xFF, kCodePageWindows, 0x00FF}, DecodeCase{0xFF, kCodePageMacRoman, 0x02C7},
    DecodeCase{0x81, kCodePageWindows, 0}, DecodeCase{0x8D, kCodePageWindows, 0},
    DecodeCase{0x9D, kCodePageWindows, 0}, DecodeCase{0xDB, kCodePageMacRoman, 0x20AC},
    // the library's own Mac entries
    DecodeCase{0xCA, kCodePageMacRoman, 0x0020}, DecodeCase{0xDE, kCodePageMacRoman, 0},
    DecodeCase{0xF0, kCodePageMacRoman, 0x2620}, DecodeCase{0xF6, kCodePageMacRoman, 0x005E},
    // any code page but 1 is Windows
    DecodeCase{0x80, 7, 0x20AC}));

struct EncodeCase {
    char16_t unit;
    std::uint8_t codePage;
    std::uint8_t byte;
};

class EncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, OneUnitGivesItsByte)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(EncodeChar(c.unit, c.codePage, true, 0), c.byte);
}

// Byte 0 is the answer for a unit the page lacks, as with 0x4E2D on both pages. 0x00A0 has no Mac
// byte either, because 0xCA decodes to the plain space 0x0020 there.
INSTANTIATE_TEST_SUITE_P(BothCodePages, EncodeTable, ::testing::Values(
    EncodeCase{0x20AC, kCodePageWindows, 0x80}, EncodeCase{0x20AC, kCodePageMacRoman, 0xDB},
    EncodeCase{0x00E9, kCodePageWindows, 0xE9}, EncodeCase{0x00E9, kCodePageMacRoman, 0x8E},
    EncodeCase{0x0152, kCodePageWindows, 0x8C}, EncodeCase{0x4E2D, kCodePageWindows, 0},
    EncodeCase{0x4E2D, kCodePageMacRoman, 0}, EncodeCase{0x00A0, kCodePageMacRoman, 0},
    EncodeCase{0x2032, kCodePageMacRoman, 0xAB}, EncodeCase{0x02C7, kCodePageMacRoman, 0xFF}));

TEST(CodePage, ReverseTablesAreSortedAndMirrorTheForwardOnes)
{
    for (const auto* pair : {&kUnicodeToWindows, &kUnicodeToMacRoman}) {
        const std::uint16_t* forward = pair == &kUnicodeToWindows ? kWindowsToUnicode : kMacRomanToUnicode;
        // Row 0 holds the units in ascending order; equal neighbours are allowed.
        for (int i = 1; i < 128; i++)
            EXPECT_LE((*pair)[0][i - 1], (*pair)[0][i]);
        for (int i = 0; i < 128; i++) {
            std::uint16_t unit = forward[i];
            // Entry i belongs to byte 0x80 + i. Units below 0x80 are left out: they are holes (0)
            // or ASCII characters such as the Mac page's 0x0020 at 0xCA, which do not lead back to
            // the upper byte.
            if (unit < 0x80)
                continue;
            std::uint8_t b = 0;
            ASSERT_TRUE(FindCodePageByte(unit, pair == &kUnicodeToWindows ? kCodePageWindows : kCodePageMacRoman, b));
            EXPECT_EQ(b, 0x80 + i) << "unit " << unit;
        }
    }
}

TEST(CodePage, TextRoundTripsAndKeepsItsLength)
{
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    for (std::uint8_t page : {kCodePageWindows, kCodePageMacRoman}) {
        CString s = DecodeText(abc, 3, page);
        EXPECT_EQ(s, Units(u"abc"));
        // The caller owns the returned array and frees it with delete[], hence the array form of
        // unique_ptr.
        std::unique_ptr<char[]> back(EncodeText(s, page, true, 0));
        EXPECT_STREQ(back.get(), "abc");
    }
    const std::uint8_t holes[] = {0x81, 'x', 0x8D};
    EXPECT_EQ(DecodeText(holes, 3, kCodePageWindows).Length(), 3u);
    EXPECT_EQ(DecodeText(holes, 0, kCodePageWindows).Length(), 0u);
}

TEST(CodePage, AnUnmappedUnitBecomesByteZeroAndTheRestIsStillFilled)
{
    // The unmapped middle unit becomes a zero inside the text, so a C string comparison would stop
    // after 'A'. The bytes are therefore checked one by one, with the terminator at index 3.
    std::unique_ptr<char[]> out(EncodeText(Units(u"A\u4E2DB"), kCodePageWindows, true, 0));
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], '\0');
    EXPECT_EQ(out[2], 'B');
    EXPECT_EQ(out[3], '\0');
    std::unique_ptr<char[]> empty(EncodeText(CString(), kCodePageWindows, true, 0));
    EXPECT_EQ(empty[0], '\0');
}

TEST(CodePage, CountedTextKeepsAtMost255Units)
{
    struct Case {
        std::size_t length;
        std::uint8_t count;
    };
    // The count is a single byte, so 255 is the largest length it can state; 300 units are cut to
    // 255 and the count agrees with what was kept.
    for (Case c : {Case{0, 0}, Case{255, 255}, Case{300, 255}}) {
        CString s = Units(std::u16string(c.length, u'x'));
        std::unique_ptr<std::uint8_t[]> p(EncodePText(s, kCodePageWindows, true, 0));
        EXPECT_EQ(p[0], c.count) << c.length;
        for (std::size_t i = 1; i <= c.count; i++)
            ASSERT_EQ(p[i], 'x');
    }
}

TEST(CString, OrdersByUnsignedUnitsAndShorterFirst)
{
    EXPECT_TRUE(Units(u"ab") < Units(u"abc"));
    EXPECT_FALSE(Units(u"abc") < Units(u"ab"));
    EXPECT_TRUE(Units(u"A") < Units(u"\u00E9"));
    // Read as signed 16-bit values, 0x8000 would be negative and sort before 0x7FFF.
    EXPECT_TRUE(Units(u"\u7FFF") < Units(u"\u8000"));
    EXPECT_FALSE(Units(u"ab") == Units(u"abc"));
    // The leading 2 is the count, and 0x80 coming back as 0x20AC shows that the Windows page is
    // used.
    const std::uint8_t counted[] = {2, 'h', 0x80};
    EXPECT_EQ(CString::FromPascal(counted), Units(u"h\u20AC"));
}

TEST(HostText, GoesToUtf8AndRefusesNul)
{
    std::string out;
    EXPECT_TRUE(ToHostText(Units(u"caf\u00E9 \u4E2D"), out));
    EXPECT_EQ(out, "caf\xC3\xA9 \xE4\xB8\xAD");
    EXPECT_EQ(FromHostText(out), Units(u"caf\u00E9 \u4E2D"));
    // The explicit length 3 carries the NUL into the string; without it the literal would end
    // after 'a'.
    EXPECT_FALSE(ToHostText(Units(std::u16string(u"a\0b", 3)), out));
    EXPECT_FALSE(ToHostText(Units(u"\xD800x"), out)); // a lone surrogate has no host form
    // The literal is split so that 'a' is not read as another hex digit of the escape. 0xFF cannot
    // occur in UTF-8, so it is replaced while the byte after it survives.
    EXPECT_EQ(FromHostText("\xFF" "a"), Units(u"\uFFFDa"));
}

} // namespace
