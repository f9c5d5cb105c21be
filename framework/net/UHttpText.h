// Small ASCII helpers shared by the HTTP client and the cookie list: header
// names and attributes compare with ASCII case folded, nothing else.
#pragma once

#include "framework/base/UTypes.h"

namespace UHttpText {

inline Uint8 Lower(Uint8 c) { return (c >= 'A' && c <= 'Z') ? Uint8(c + 32) : c; }
bool EqualNoCase(const void* a, Uint32 aLength, const void* b, Uint32 bLength);
// text begins with the zero-terminated prefix, case ignored
bool BeginsNoCase(const void* text, Uint32 length, const char* prefix);
// first occurrence of the zero-terminated pattern, case ignored; -1 when none
Int32 FindNoCase(const void* text, Uint32 length, const char* pattern);
// first occurrence of byte c; -1 when none
Int32 FindByte(const void* text, Uint32 length, Uint8 c);
// Stores up to capacity - 1 (at most 255) bytes as a length-prefixed string.
void SetPstr(Uint8* pstr, Uint32 capacity, const void* text, Uint32 length);

} // namespace UHttpText
