// Length-prefixed strings: one length byte (0..255), then that many bytes.
#pragma once

#include "framework/base/UTypes.h"

namespace UPString {

// Copies the length byte and the text; destination holds 256 bytes.
void Copy(Pstr destination, CPstr source);
// Copies at most maximum text bytes (and never more than 255).
void CopyMax(Pstr destination, CPstr source, Uint32 maximum);
// Appends source's text, cut so that the total stays at most 255; a null
// source does nothing.
void Append(Pstr destination, CPstr source);
// a's byte minus b's at the first difference over a's length byte and text,
// else 0; strings of different lengths differ by their lengths.
int Compare(CPstr a, CPstr b);

// Makes a length-prefixed string of a zero-terminated text (cut at 255 or at
// capacity - 1 bytes); for literals in code.
void FromCString(Pstr destination, const char* text, Uint32 capacity = 256);

} // namespace UPString
