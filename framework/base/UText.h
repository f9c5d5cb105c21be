// Text as the program keeps it: runs of Mac Roman bytes with a separate length
// (or a length byte in front). The formatter is a bounded printf that also
// prints length-prefixed strings ("%#s"); case folding touches ASCII only.
#pragma once

#include "framework/base/UTypes.h"

#include <type_traits>

// One argument of the formatter. Arguments are captured with their kind so
// that a format that asks for more, or for something else, than the caller
// gave can never read past them: a missing number is 0, a missing or
// non-pointer text is null and prints nothing.
class SFormatArg {
public:
    enum Kind : Uint8 { kNone, kInteger, kPointer, kOutPointer };

    SFormatArg() = default;
    SFormatArg(std::nullptr_t) : mKind(kPointer) {}

    template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    SFormatArg(T value) : mKind(kInteger), mInteger(Int64(value)) {}

    // Texts, for %s and %#s.
    template <typename T>
    SFormatArg(const T* p) : mKind(kPointer), mPointer(p) {}

    // A writable integer is also where %n stores its count; it is written
    // with its own width, never more.
    template <typename T>
    SFormatArg(T* p) : mKind(kPointer), mPointer(p)
    {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            mKind = kOutPointer;
            mOutSize = sizeof(T);
        }
    }

    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    SFormatArg(T) = delete; // the formatter has no floating point

    Kind GetKind() const { return mKind; }
    Int64 GetInteger() const;
    const void* GetPointer() const { return (mKind == kPointer || mKind == kOutPointer) ? mPointer : nullptr; }
    // Stores value through an out pointer (truncated to its width); false when
    // the argument is not one.
    bool Store(Int64 value) const;

private:
    Kind mKind = kNone;
    Uint8 mOutSize = 0;
    union {
        Int64 mInteger = 0;
        const void* mPointer;
    };
};

// The captured arguments of one call; what FormatArgs takes.
struct SFormatArgList {
    const SFormatArg* args = nullptr;
    Uint32 count = 0;
};

// Character classes, one flag byte per byte value (0x80..0xFF have none).
enum {
    kCharControl = 0x01,
    kCharWhiteControl = 0x02,
    kCharSpace = 0x04,
    kCharPunctuation = 0x08,
    kCharDigit = 0x10,
    kCharHexDigit = 0x20,
    kCharLower = 0x40,
    kCharUpper = 0x80,
};

// SizeToText flags
enum {
    kSizeBelowOneK = 0x01, // 1..1023 bytes read "<1K"
    kSizeTenths = 0x02,    // a tenth for kilobytes below 10
};

namespace UText {

// The formatter. Writes at most size bytes, never a terminating zero, and
// returns the count written. Directives: flags - + blank # 0, width and
// precision (digits or *), size letters h l L, conversions d i u o x X p c s
// n %. "%#s" prints a length-prefixed string; "%p" prints a 32-bit value as 8
// upper-case hex digits. Any other conversion ends the output.
Uint32 FormatArgs(void* buffer, Uint32 size, const char* format, const SFormatArgList& args);
Uint32 FormatCore(void* buffer, Uint32 size, const void* format, Uint32 formatLength, const SFormatArgList& args);

template <typename... A>
Uint32 Format(void* buffer, Uint32 size, const char* format, const A&... args)
{
    const SFormatArg list[sizeof...(A) + 1] = {SFormatArg(args)..., SFormatArg()};
    return FormatArgs(buffer, size, format, SFormatArgList{list, Uint32(sizeof...(A))});
}

// Builds a length-prefixed string: formats into bytes 1.. (at most
// capacity - 1, never more than 255) and stores the length in byte 0.
template <typename... A>
Uint32 FormatPString(Uint8* pstr, Uint32 capacity, const char* format, const A&... args)
{
    if (capacity == 0)
        return 0;
    Uint32 max = capacity - 1 > 255 ? 255 : capacity - 1;
    Uint32 n = Format(pstr + 1, max, format, args...);
    pstr[0] = Uint8(n);
    return n;
}

// Case tables and classes
Uint8 ToLower(Uint8 c);
Uint8 ToUpper(Uint8 c);
Uint8 GetClass(Uint8 c);
bool IsGraphic(Uint8 c);
bool IsPrintable(Uint8 c);
bool IsBlank(Uint8 c);

// Comparing and searching; case-insensitive operations fold ASCII only.
bool EqualText(const void* a, Uint32 aLength, const void* b, Uint32 bLength, Uint32 reserved, bool caseSensitive);
int CompareNoCase(const void* a, Uint32 aLength, const void* b, Uint32 bLength);
int CompareNoCaseN(const void* a, const void* b, Uint32 count);
const void* SearchNoCase(const void* pattern, Uint32 patternLength, const void* text, Uint32 textLength);
void MakeLowerCase(void* text, Uint32 length);
void MakeUpperCase(void* text, Uint32 length);

// Replaces bytes that are not printable (and, unless bit 0 of flags is set,
// not white-space controls) by replacement; returns the class of the last byte.
Uint8 ReplaceNonPrinting(void* text, Uint32 length, Uint32 reserved, Uint8 replacement, Uint32 flags);
Uint32 TrimEndLength(const void* text, Uint32 length);
bool FindWord(const void* text, Uint32 length, Uint32 reserved, Uint32 offset, Uint32& outStart, Uint32& outCount);

// Number, size and duration texts
Uint32 IntegerToText(void* buffer, Uint32 size, Int32 value, bool withSeparators);
// Writes at most 7 bytes: "0K", "<1K", "512", "1.4K", "20K", "1.5M"...
Uint32 SizeToText(Uint32 byteCount, void* buffer, Uint32 reserved, Uint32 flags);
Uint32 SecondsToText(Uint32 seconds, void* buffer, Uint32 size);
Int32 TextToInteger(const void* text, Uint32 length, Uint32 reserved, int base);
Uint32 TextToUnsigned(const void* text, Uint32 length, Uint32 reserved, int base);
Uint32 HexToBytes(const void* text, Uint32 length, void* buffer, Uint32 size);

} // namespace UText
