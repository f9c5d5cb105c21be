// Length-prefixed strings: one length byte (0..255), then that many bytes.
#pragma once

#include "framework/base/UTypes.h"

#include <cstddef>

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
// capacity - 1 bytes); a literal needs no copy: "text"_pstr below.
void FromCString(Pstr destination, const char* text, Uint32 capacity = 256);

// A literal's bytes behind a length byte the compiler counts (and a NUL after
// them); made only by the literal suffix below.
template <std::size_t N>
struct SLiteral {
    Uint8 bytes[N + 1] = {};

    consteval SLiteral(const char (&text)[N])
    {
        static_assert(N - 1 <= 255, "a length-prefixed string holds at most 255 bytes");
        bytes[0] = Uint8(N - 1);
        for (std::size_t i = 0; i + 1 < N; i++)
            bytes[i + 1] = Uint8(text[i]);
    }
};

} // namespace UPString

// "Options"_pstr: a length-prefixed string of static storage, never counted by
// hand (the text's bytes as written, Mac Roman escapes included).
template <UPString::SLiteral S>
consteval CPstr operator""_pstr()
{
    return S.bytes;
}
