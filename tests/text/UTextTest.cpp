/*
 * Tests the text helpers: formatting, case folding, character classes, number and hex conversion,
 * and length-prefixed strings. The functions take explicit lengths or buffer sizes and return how
 * much they wrote, so the helpers below build a std::string from that count and do not look for a
 * terminator. Many cases sit right at a limit, such as a full buffer, the largest integer or a
 * 255-byte string, because cutting off there is part of the contract.
 */
#include "framework/base/UPString.h"
#include "framework/base/UText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Formats into a local buffer and keeps just the bytes counted by the return value. The result is
// cut at 256 bytes, so longer output is tested with buffers of its own.
template <typename... A>
std::string F(const char* format, const A&... args)
{
    char buffer[256];
    Uint32 n = UText::Format(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n);
}

std::string P(CPstr s)
{
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

TEST(UTextFormat, NumberDirectives)
{
    struct Case { std::string got, want; };
    // Some rows need a word. The h size narrows to 16 bits, so 65535 prints as -1. A negative star
    // width means left alignment, and a negative star precision counts as none. The width of
    // "%#06x" includes the 0x. "%c" keeps the low byte, so 0x16B prints 0x6B, a 'k'.
    const Case cases[] = {
        {F("%5d", -42), "  -42"},
        {F("%-5d|", -42), "-42  |"},
        {F("%05d", -42), "-0042"},
        {F("%+d", 7), "+7"},
        {F("% d", 7), " 7"},
        {F("%d", 0), "0"},
        {F("%i", -2147483647 - 1), "-2147483648"},
        {F("%u", 4294967295u), "4294967295"},
        {F("%#x", 255), "0xff"},
        {F("%#X", 255), "0XFF"},
        {F("%x", 0xDEADBEEFu), "deadbeef"},
        {F("%.4X", 255), "00FF"},
        {F("%p", 255), "000000FF"},
        {F("%o", 8), "10"},
        {F("%#o", 8), "010"},
        {F("%#o", 0), "0"},
        {F("%hd", 65535), "-1"},
        {F("%hu", 65536), "0"},
        {F("%ld %lu", 5, 6u), "5 6"},
        {F("%*d", 4, 3), "   3"},
        {F("%*d|", -4, 3), "3   |"},
        {F("%.*d", -1, 3), "3"},
        {F("%#06x", 10), "0x000a"},
        {F("%.2lu", 5u), "05"},
        {F("%c%c", 'o', 0x16B), "ok"},
        {F("100%%"), "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(UTextFormat, TextDirectives)
{
    // The X lies beyond the length byte's count, so it would show up in the result if the length
    // were ignored.
    const Uint8 five[] = {5, 'h', 'e', 'l', 'l', 'o', 'X'};
    EXPECT_EQ(F("[%#s]", five), "[hello]");
    EXPECT_EQ(F("[%.3#s]", five), "["); // flags come before the precision
    EXPECT_EQ(F("[%#.3s]", five), "[hel]");
    EXPECT_EQ(F("[%s]", "abc"), "[abc]");
    EXPECT_EQ(F("[%.2s]", "abc"), "[ab]");
    EXPECT_EQ(F("[%5s][%-4s]", "ab", "c"), "[   ab][c   ]");
    // A null pointer prints as empty text for both kinds of string.
    const char* none = nullptr;
    EXPECT_EQ(F("[%s][%#s]", none, nullptr), "[][]");
    // A precision bounds the read: the text need not be terminated.
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(F("%.3s", unterminated), "xyz");
    // Curly quotes stay Mac Roman bytes.
    constexpr CPstr name = "dir"_pstr;
    EXPECT_EQ(F("Listing folder \xD2%#s\xD3", name), "Listing folder \xD2" "dir\xD3");
}

TEST(UTextFormat, CountAndUnsupportedDirectives)
{
    Int32 n32 = -1;
    Int16 n16 = -1;
    // Nothing is printed between the two count directives, so both store 3. The plain one writes
    // 32 bits and the h form 16, and the pointers must match those sizes.
    EXPECT_EQ(F("abc%n%hnde", &n32, &n16), "abcde");
    EXPECT_EQ(n32, 3);
    EXPECT_EQ(n16, 3);
    // An unknown or unfinished directive ends the output at that point; the text after it is
    // dropped too.
    EXPECT_EQ(F("ab%fcd", 1), "ab");
    EXPECT_EQ(F("ab%"), "ab");
    EXPECT_EQ(F("ab%5"), "ab");
    // Arguments missing from the call read as 0 and null.
    EXPECT_EQ(F("%d|%s|%#s|%x"), "0|||0");
}

TEST(UTextFormat, NeverWritesPastTheSize)
{
    char buffer[16];
    // The stars reveal writes beyond the size. They also show that no terminator is added: after
    // three bytes, buffer[3] is still a star.
    std::memset(buffer, '*', sizeof buffer);
    EXPECT_EQ(UText::Format(buffer, 3, "abcdef"), 3u);
    EXPECT_EQ(std::string(buffer, 4), "abc*");

    std::memset(buffer, '*', sizeof buffer);
    // The width asks for nine spaces and a 7. Only the first five bytes fit, so the digit itself
    // is lost.
    EXPECT_EQ(UText::Format(buffer, 5, "%10d", 7), 5u);
    EXPECT_EQ(std::string(buffer, 6), "     *");

    std::memset(buffer, '*', sizeof buffer);
    EXPECT_EQ(UText::Format(buffer, 4, "%d", -123456), 4u);
    EXPECT_EQ(std::string(buffer, 5), "-123*");

    // With size 0 nothing is written, so the minus sign of the previous call is still there.
    EXPECT_EQ(UText::Format(buffer, 0, "abc"), 0u);
    EXPECT_EQ(buffer[0], '-');

    // A huge width from a format is bounded by the output.
    char big[300];
    EXPECT_EQ(UText::Format(big, sizeof big, "%999999999999d", 1), sizeof big);

    Uint8 pstr[256];
    std::string longText(300, 'a');
    // One byte of the size goes to the length prefix, which leaves 255 characters of 256 and,
    // below, 7 of 8.
    EXPECT_EQ(UText::FormatPString(pstr, sizeof pstr, "%s", longText.c_str()), 255u);
    EXPECT_EQ(pstr[0], 255);
    Uint8 small[8];
    UText::FormatPString(small, sizeof small, "%s", "123456789");
    EXPECT_EQ(P(small), "1234567");
}

TEST(UTextCase, FoldsAsciiOnly)
{
    EXPECT_TRUE(UText::EqualText("Hello", 5, "hELLO", 5, 0, false));
    EXPECT_FALSE(UText::EqualText("Hello", 5, "hELLO", 5, 0, true));
    EXPECT_FALSE(UText::EqualText("Hello", 5, "Hell", 4, 0, false));
    // Accented Mac Roman letters (0x80 'Ä', 0x8A 'ä') are not folded.
    EXPECT_FALSE(UText::EqualText("\x80", 1, "\x8A", 1, 0, false));
    // The results are exactly -1, 0 or 1. When one text is the start of the other, the longer one
    // is greater.
    EXPECT_EQ(UText::CompareNoCase("abc", 3, "ABD", 3), -1);
    EXPECT_EQ(UText::CompareNoCase("abcd", 4, "ABC", 3), 1);
    EXPECT_EQ(UText::CompareNoCase("ABC", 3, "abc", 3), 0);
    // Unsigned comparison: 0xE9 sorts after 'z'.
    EXPECT_EQ(UText::CompareNoCaseN("\xE9", "z", 1), 1);
    const char* text = "The Quick brown";
    EXPECT_EQ(UText::SearchNoCase("QUICK", 5, text, 15), text + 4);
    // Searching for empty text finds nothing, unlike strstr, which would return the start.
    EXPECT_EQ(UText::SearchNoCase("", 0, text, 15), nullptr);
    EXPECT_EQ(UText::SearchNoCase("nX", 2, text, 15), nullptr);
    char upper[] = "mixed Case \x8A!";
    UText::MakeUpperCase(upper, Uint32(std::strlen(upper)));
    EXPECT_STREQ(upper, "MIXED CASE \x8A!");
    UText::MakeLowerCase(upper, Uint32(std::strlen(upper)));
    EXPECT_STREQ(upper, "mixed case \x8A!");
}

TEST(UTextClasses, ClassesAndReplacement)
{
    EXPECT_TRUE(UText::IsBlank(' '));
    EXPECT_TRUE(UText::IsBlank('\t'));
    EXPECT_FALSE(UText::IsBlank('a'));
    EXPECT_TRUE(UText::IsPrintable(' '));
    EXPECT_FALSE(UText::IsGraphic(' '));
    EXPECT_TRUE(UText::IsGraphic('~'));
    EXPECT_FALSE(UText::IsPrintable(0x7F));
    EXPECT_FALSE(UText::IsPrintable(0xD2));
    EXPECT_EQ(UText::GetClass('F'), kCharUpper | kCharHexDigit);

    char text[] = "a\tb\x01\xE9\r";
    // A last argument of 0 keeps tab and carriage return and replaces only the other non-printing
    // bytes, here 0x01 and 0xE9. With 1 those two are replaced as well.
    UText::ReplaceNonPrinting(text, 6, 0, '?', 0);
    EXPECT_EQ(std::string(text, 6), "a\tb??\r");
    char text2[] = "a\tb\r";
    UText::ReplaceNonPrinting(text2, 4, 0, '_', 1);
    EXPECT_EQ(std::string(text2, 4), "a_b_");

    // The text itself is not changed; the result is the length to keep. Carriage returns count as
    // blanks here.
    EXPECT_EQ(UText::TrimEndLength("ab \t\r ", 6), 2u);
    EXPECT_EQ(UText::TrimEndLength("   ", 3), 0u);

    // The 9s show that start is written even when no word is found: an offset of 5 in a text of 2
    // comes back as 2.
    Uint32 start = 9, count = 9;
    EXPECT_FALSE(UText::FindWord("", 0, 0, 0, start, count));
    EXPECT_EQ(start, 0u);
    EXPECT_FALSE(UText::FindWord("ab", 2, 0, 5, start, count));
    EXPECT_EQ(start, 2u);
    EXPECT_TRUE(UText::FindWord("one two  three", 14, 0, 5, start, count));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(count, 3u);
    // Offset 7 is on a blank, so the run of blanks is returned as a word of its own, from 7 with
    // length 2.
    EXPECT_TRUE(UText::FindWord("one two  three", 14, 0, 7, start, count));
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(count, 2u);
}

// The size handed on may be smaller than the buffer, to test cutting, but never larger than its 32
// bytes.
std::string IntText(Int32 v, bool sep, Uint32 size = 32)
{
    char b[32];
    return std::string(b, UText::IntegerToText(b, size, v, sep));
}

// SizeToText is given no buffer size, so the caller relies on the result being short. The longest
// text below, "4095.9M", has 7 characters.
std::string SizeText(Uint32 bytes, Uint32 flags)
{
    char b[16];
    Uint32 n = UText::SizeToText(bytes, b, 0, flags);
    EXPECT_LE(n, 7u);
    return std::string(b, n);
}

std::string Seconds(Uint32 s)
{
    char b[32];
    return std::string(b, UText::SecondsToText(s, b, sizeof b));
}

TEST(UTextNumbers, IntegerSizeAndDurationTexts)
{
    EXPECT_EQ(IntText(1234567, true), "1,234,567");
    EXPECT_EQ(IntText(-1000, true), "-1,000");
    EXPECT_EQ(IntText(999, true), "999");
    EXPECT_EQ(IntText(0, true), "0");
    EXPECT_EQ(IntText(-2147483647 - 1, false), "-2147483648");
    EXPECT_EQ(IntText(1234567, true, 4), "1,23");
    char b[4] = {'*'};
    EXPECT_EQ(UText::IntegerToText(b, 0, 5, false), 0u);
    EXPECT_EQ(b[0], '*');

    struct Case { Uint32 bytes, flags; const char* want; };
    // Flag 1 gives "<1K" below 1024, and flag 2 adds tenths to K values; M values have them
    // without a flag. A tenth of 0 is left out. The rows match dividing the remainder by a tenth
    // of the unit rounded up, 103 or 104858: 512 / 103 gives 4, so 1536 is "1.4K", and 524290 /
    // 104858 gives 5, so 1572866 is "1.5M".
    const Case sizes[] = {
        {0, 0, "0K"}, {500, 0, "500"}, {500, 1, "<1K"}, {1023, 0, "1023"},
        {1536, 2, "1.4K"}, {1536, 0, "1K"}, {20480, 2, "20K"}, {1024 + 102, 2, "1K"}, {1024 + 103, 2, "1.1K"},
        {1572864, 0, "1.4M"}, {1572865, 0, "1.4M"}, {1572866, 0, "1.5M"}, {1048576, 0, "1M"},
        {0xFFFFFFFFu, 3, "4095.9M"},
    };
    for (const Case& c : sizes)
        EXPECT_EQ(SizeText(c.bytes, c.flags), c.want) << c.bytes;

    // Minutes are shown even when zero, while hours and days appear only when reached. The leading
    // unit is not padded.
    EXPECT_EQ(Seconds(59), "0:59");
    EXPECT_EQ(Seconds(3600), "1:00:00");
    EXPECT_EQ(Seconds(86400 + 3600 + 60 + 1), "1:01:01:01");
    char small[3];
    EXPECT_EQ(UText::SecondsToText(3600, small, sizeof small), 3u);
}

TEST(UTextNumbers, TextToNumbersAndHex)
{
    // Leading blanks are skipped, leading zeros do not mean octal, and reading stops at the first
    // character that is no digit.
    EXPECT_EQ(UText::TextToInteger("  0042xyz", 9, 0, 10), 42);
    EXPECT_EQ(UText::TextToInteger("-17", 3, 0, 10), -17);
    EXPECT_EQ(UText::TextToInteger("000", 3, 0, 10), 0);
    EXPECT_EQ(UText::TextToInteger(nullptr, 3, 0, 10), 0);
    // Values too large stop at the largest the type can hold; they do not wrap.
    EXPECT_EQ(UText::TextToInteger("99999999999", 11, 0, 10), 2147483647);
    EXPECT_EQ(UText::TextToInteger("ff", 2, 0, 16), 255);
    EXPECT_EQ(UText::TextToUnsigned("4294967295", 10, 0, 10), 4294967295u);
    EXPECT_EQ(UText::TextToUnsigned("99999999999", 11, 0, 10), 4294967295u);
    EXPECT_EQ(UText::TextToUnsigned("-1", 2, 0, 10), 4294967295u);
    std::string longDigits(100, '1');
    EXPECT_EQ(UText::TextToUnsigned(longDigits.data(), 100, 0, 10), 4294967295u);

    Uint8 out[8];
    EXPECT_EQ(UText::HexToBytes("1f", 2, out, 8), 1u);
    EXPECT_EQ(out[0], 0x1F);
    EXPECT_EQ(UText::HexToBytes("1F", 2, out, 8), 1u);
    EXPECT_EQ(out[0], 0x1F);
    EXPECT_EQ(UText::HexToBytes("A", 1, out, 8), 1u);
    EXPECT_EQ(out[0], 0x0A);
    // A separator ends a byte even after one digit, so "b" and "e" give 0x0B and 0x0E, while "de",
    // "ad" and "ef" make full pairs.
    EXPECT_EQ(UText::HexToBytes("de ad-b e!ef", 12, out, 8), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "\xDE\xAD\x0B\x0E\xEF");
    EXPECT_EQ(UText::HexToBytes("00112233", 8, out, 2), 2u);
}

TEST(UPString, LiteralsCarryTheLengthOfTheirBytes)
{
    struct Case { CPstr literal; std::string text; } cases[] = {
        {""_pstr, ""},
        {"a"_pstr, "a"},
        {"Add to Custom Colors"_pstr, "Add to Custom Colors"}, // 20, once counted as 21
        {"Caf\x8E"_pstr, "Caf\x8E"},                         // a Mac Roman byte is one byte
        {"a\0b"_pstr, std::string("a\0b", 3)},               // an inner NUL is text
        {"Network " "Error"_pstr, "Network Error"},           // pieces join first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.literal[0], c.text.size());
        EXPECT_EQ(P(c.literal), c.text);
        EXPECT_EQ(c.literal[1 + c.text.size()], 0) << "a NUL after the text, as a C literal has";
    }
    // This compares the pointers and not the text: equal literals share one address.
    EXPECT_EQ("same"_pstr, "same"_pstr) << "one object per literal";
    static_assert("Options"_pstr[0] == 7, "counted while compiling");
}

TEST(UPString, CopyAppendCompare)
{
    Uint8 a[256], b[256];
    UPString::FromCString(a, "hello");
    UPString::Copy(b, a);
    EXPECT_EQ(P(b), "hello");
    UPString::CopyMax(b, a, 3);
    EXPECT_EQ(P(b), "hel");
    EXPECT_EQ(UPString::Compare(a, a), 0);
    EXPECT_LT(UPString::Compare(b, a), 0); // lengths differ first
    UPString::Append(b, a);
    EXPECT_EQ(P(b), "helhello");
    UPString::Append(b, nullptr);
    EXPECT_EQ(P(b), "helhello");

    std::string s100(100, 'x'), s200(200, 'y');
    UPString::FromCString(a, s100.c_str());
    UPString::FromCString(b, s200.c_str());
    // Only 255 - 100 = 155 bytes of b still fit; the rest is dropped, since the length byte can
    // count no further.
    UPString::Append(a, b);
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(P(a), s100 + std::string(155, 'y'));
}

} // namespace
