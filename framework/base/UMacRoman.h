// The standard Mac Roman <-> Unicode mapping and UTF-8. Text stays Mac Roman
// inside the program; it becomes Unicode only where it meets the host (drawing,
// titles, the clipboard, file names, stderr).
//
// Unicode with no Mac Roman byte becomes '?' (kMacRomanReplacement); malformed
// UTF-8 decodes to U+FFFD, one per bad byte, which then also becomes '?'.
#pragma once

#include "framework/base/UTypes.h"

#include <string>
#include <string_view>

constexpr Uint8 kMacRomanReplacement = '?';

namespace UMacRoman {

// The code point of one Mac Roman byte (0x00..0x7F are ASCII).
char32_t ToUnicode(Uint8 byte);
// The Mac Roman byte of a code point; false when there is none.
bool FromUnicode(char32_t codePoint, Uint8& outByte);

// UTF-8 of one code point appended to out (surrogates and values above
// U+10FFFF are written as U+FFFD).
void EncodeUTF8(char32_t codePoint, std::string& out);
// Decodes the code point at text[ioOffset] and moves ioOffset past it. An
// overlong, surrogate, out-of-range or cut sequence gives U+FFFD and moves one
// byte. ioOffset must be below text.size().
char32_t DecodeUTF8(std::string_view text, size_t& ioOffset);

// Whole texts.
std::string ToUTF8(const void* macRoman, Uint32 length);
std::string ToUTF8(CPstr pstr);
// Mac Roman bytes of UTF-8 text; unmapped characters become '?'.
std::string FromUTF8(std::string_view utf8);
// The same into a buffer, at most size bytes, never cutting a character in
// two (each character is one byte); returns the count written.
Uint32 FromUTF8(std::string_view utf8, void* buffer, Uint32 size);

} // namespace UMacRoman
