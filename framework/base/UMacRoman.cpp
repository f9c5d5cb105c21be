/*
 * Translates text between Mac Roman and UTF-8, one code point at a time. Going out, each byte is
 * looked up in the high table and encoded; coming in, each decoded code point is searched in a
 * reverse table that is built from the same data at compile time, so the two directions cannot
 * disagree. Decoding moves the offset forward even on malformed input, which is what lets the
 * conversion loops end.
 */
#include "framework/base/UMacRoman.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80..0xFF, from the standard Apple table (with the euro sign at 0xDB
// and the Apple logo in the private use area at 0xF0).
constexpr char16_t kHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

// The byte is stored beside its code point because sorting breaks the link between position and
// byte value.
struct SReverseEntry {
    char16_t codePoint;
    Uint8 byte;
};

// The high half sorted by code point, for the way back.
constexpr std::array<SReverseEntry, 128> MakeReverse()
{
    std::array<SReverseEntry, 128> r{};
    for (int i = 0; i < 128; i++)
        r[i] = {kHigh[i], Uint8(0x80 + i)};
    // insertion sort: constexpr and only 128 entries
    for (int i = 1; i < 128; i++) {
        // The entry is lifted out while larger ones shift up. U+00E0 (byte 0x88), for example,
        // comes after U+00E1 (byte 0x87) in the table and moves in front of it here.
        SReverseEntry e = r[i];
        int j = i - 1;
        while (j >= 0 && r[j].codePoint > e.codePoint) {
            r[j + 1] = r[j];
            j--;
        }
        r[j + 1] = e;
    }
    return r;
}

constexpr std::array<SReverseEntry, 128> kReverse = MakeReverse();

constexpr char32_t kReplacementCharacter = 0xFFFD;

} // namespace

char32_t UMacRoman::ToUnicode(Uint8 byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kHigh[byte - 0x80]);
}

bool UMacRoman::FromUnicode(char32_t codePoint, Uint8& outByte)
{
    if (codePoint < 0x80) {
        outByte = Uint8(codePoint);
        return true;
    }
    if (codePoint > 0xFFFF)
        return false;
    // The search gives the first entry not below codePoint, which may be a larger one, so equality
    // is tested next. U+20AC yields byte 0xDB, while U+20AD lands on U+2122 and is refused.
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), codePoint,
        [](const SReverseEntry& e, char32_t c) { return char32_t(e.codePoint) < c; });
    if (it == kReverse.end() || char32_t(it->codePoint) != codePoint)
        return false;
    outByte = it->byte;
    return true;
}

void UMacRoman::EncodeUTF8(char32_t c, std::string& out)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacementCharacter;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char32_t UMacRoman::DecodeUTF8(std::string_view text, size_t& ioOffset)
{
    size_t i = ioOffset;
    if (i >= text.size()) {
        ioOffset = text.size();
        return kReplacementCharacter;
    }
    Uint8 b0 = Uint8(text[i]);
    // The offset moves past the lead byte before anything is checked, so each failure below
    // consumes exactly one byte; only a complete sequence moves it further.
    ioOffset = i + 1;
    if (b0 < 0x80)
        return b0;
    int extra;
    char32_t c;
    char32_t minimum;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms, and 0xF5 and up
    // because they would pass U+10FFFF. Longer overlong forms are caught by minimum: E0 80 80
    // decodes to 0, below 0x800.
    if (b0 >= 0xC2 && b0 <= 0xDF) { extra = 1; c = b0 & 0x1F; minimum = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { extra = 2; c = b0 & 0x0F; minimum = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { extra = 3; c = b0 & 0x07; minimum = 0x10000; }
    else return kReplacementCharacter;
    // i is below text.size() here, so the subtraction cannot wrap.
    if (text.size() - (i + 1) < size_t(extra))
        return kReplacementCharacter;
    for (int k = 1; k <= extra; k++) {
        Uint8 b = Uint8(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return kReplacementCharacter;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacementCharacter;
    ioOffset = i + 1 + size_t(extra);
    return c;
}

std::string UMacRoman::ToUTF8(const void* macRoman, Uint32 length)
{
    std::string out;
    if (!macRoman)
        return out;
    const Uint8* p = static_cast<const Uint8*>(macRoman);
    // This is a lower bound, as a high byte takes two or three bytes in UTF-8.
    out.reserve(length);
    for (Uint32 i = 0; i < length; i++)
        EncodeUTF8(ToUnicode(p[i]), out);
    return out;
}

std::string UMacRoman::ToUTF8(CPstr pstr)
{
    // The first byte of a Pascal string is its length, so at most 255 bytes follow and a zero
    // among them is kept.
    return pstr ? ToUTF8(pstr + 1, pstr[0]) : std::string();
}

std::string UMacRoman::FromUTF8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        Uint8 b;
        if (!FromUnicode(DecodeUTF8(utf8, i), b))
            b = kMacRomanReplacement;
        out += char(b);
    }
    return out;
}

Uint32 UMacRoman::FromUTF8(std::string_view utf8, void* buffer, Uint32 size)
{
    if (!buffer)
        return 0;
    Uint8* out = static_cast<Uint8*>(buffer);
    Uint32 n = 0;
    size_t i = 0;
    // No terminator is added, and a return equal to size does not tell whether text was left over.
    while (i < utf8.size() && n < size) {
        Uint8 b;
        if (!FromUnicode(DecodeUTF8(utf8, i), b))
            b = kMacRomanReplacement;
        out[n++] = b;
    }
    return n;
}
