// Conversions between CString and 8-bit text in Windows-1252 or Mac OS Roman.
// Bytes and units below 0x80 are the same in both and never reach a table.
#pragma once

#include "streaming/library/CString.h"

#include <cstdint>

namespace Orvix {

enum : std::uint8_t { kCodePageMacRoman = 1, kCodePageWindows = 2 }; // any value but 1 is Windows

extern const std::uint16_t kWindowsToUnicode[128];
extern const std::uint16_t kMacRomanToUnicode[128];
// [0] units in ascending order, [1] the byte paired with each.
extern const std::uint16_t kUnicodeToWindows[2][128];
extern const std::uint16_t kUnicodeToMacRoman[2][128];

// One unit per byte; a byte without a character becomes the unit 0.
CString DecodeText(const std::uint8_t* bytes, std::uint32_t count, std::uint8_t codePage);
// length + 1 bytes, NUL-terminated; released with delete[].
char* EncodeText(const CString& text, std::uint8_t codePage, bool replace, std::uint8_t replacement);
// A count byte (at most 255) and the first units; released with delete[].
std::uint8_t* EncodePText(const CString& text, std::uint8_t codePage, bool replace, std::uint8_t replacement);
// A unit without a byte gives the replacement, or 0 without replace.
std::uint8_t EncodeChar(std::uint16_t unit, std::uint8_t codePage, bool replace, std::uint8_t replacement);
// The byte for a unit above 0x7F; false when the code page has none.
bool FindCodePageByte(std::uint16_t unit, std::uint8_t codePage, std::uint8_t& outByte);

} // namespace Orvix
