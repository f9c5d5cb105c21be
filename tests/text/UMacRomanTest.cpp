/*
 * Checks the conversion between Mac Roman bytes, Unicode code points and UTF-8 in both directions.
 * Single bytes go through ToUnicode and FromUnicode, whole strings through ToUTF8 and FromUTF8,
 * and a table of known pairs pins the mapping itself, which a round trip alone could not prove.
 */
#include "framework/base/UMacRoman.h"
#include "framework/base/UPString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UMacRoman, AllBytesRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; b++) {
        Uint8 back = 0;
        ASSERT_TRUE(UMacRoman::FromUnicode(UMacRoman::ToUnicode(Uint8(b)), back)) << b;
        EXPECT_EQ(back, b);
        all += char(b);
    }
    // The length is passed explicitly because the string begins with a zero byte.
    std::string utf8 = UMacRoman::ToUTF8(all.data(), Uint32(all.size()));
    EXPECT_EQ(UMacRoman::FromUTF8(utf8), all);
}

TEST(UMacRoman, StandardTableEntries)
{
    struct Case { Uint8 byte; char32_t codePoint; };
    const Case cases[] = {
        {0x41, U'A'}, {0x0D, 0x0D}, {0x80, 0x00C4}, {0x8E, 0x00E9}, {0xA5, 0x2022}, {0xAA, 0x2122},
        {0xBD, 0x03A9}, {0xC9, 0x2026}, {0xCA, 0x00A0}, {0xD2, 0x201C}, {0xD3, 0x201D},
        {0xD4, 0x2018}, {0xD5, 0x2019}, {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xFF, 0x02C7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UMacRoman::ToUnicode(c.byte), c.codePoint) << int(c.byte);
}

TEST(UMacRoman, UnicodeStrings)
{
    EXPECT_EQ(UMacRoman::ToUTF8("\xD2" "Caf\x8E\xD3", 6), "\u201C" "Caf\u00E9\u201D");
    // The literal is split before the 5 because a hex escape would otherwise take that digit as
    // its own.
    EXPECT_EQ(UMacRoman::FromUTF8("na\u00EFve \u2014 \u20AC5"), "na\x95ve \xD1 \xDB" "5");
    // No Mac Roman byte: CJK, emoji, the currency sign replaced by the euro.
    EXPECT_EQ(UMacRoman::FromUTF8("a\u4E2Db\U0001F600c\u00A4"), "a?b?c?");
    // Malformed UTF-8: a stray continuation, a cut sequence, an overlong '/',
    // an encoded surrogate.
    EXPECT_EQ(UMacRoman::FromUTF8("x\x80y"), "x?y");
    // Each byte of a malformed sequence becomes its own question mark, so the two bytes left here
    // give two.
    EXPECT_EQ(UMacRoman::FromUTF8("x\xE2\x80"), "x??");
    EXPECT_EQ(UMacRoman::FromUTF8("\xC0\xAF"), "??");
    EXPECT_EQ(UMacRoman::FromUTF8("\xED\xA0\x80"), "???");

    constexpr CPstr pstr = "\xA9!"_pstr;
    EXPECT_EQ(UMacRoman::ToUTF8(pstr), "\u00A9!");

    char buffer[4];
    // Five characters need five bytes, so the limit of 3 stops the output and the count returned
    // is what was written.
    EXPECT_EQ(UMacRoman::FromUTF8("\u00E9\u00E8\u00EA\u00EB\u00EF", buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "\x8E\x8F\x90");

    std::string out;
    UMacRoman::EncodeUTF8(0x10FFFF, out);
    // A surrogate is no valid code point, so U+FFFD (EF BF BD) is appended after the four bytes of
    // U+10FFFF.
    UMacRoman::EncodeUTF8(0xD800, out);
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF\xEF\xBF\xBD");
}

} // namespace
