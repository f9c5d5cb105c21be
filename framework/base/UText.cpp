/*
 * Turns values into text and text into values over byte runs given as pointer and length, so the
 * output carries no terminating zero. The formatting calls meet in FormatCore, which walks the
 * format once, pulls captured arguments in order and sends each byte through a COutput that stops
 * at the buffer's size; SecondsToText takes this path too. Case folding, byte classes, searching,
 * trimming and hex parsing read one constant table built from ASCII ranges. Parsing numbers goes
 * through NumberText, which makes the terminated copy that the C conversion functions need. No
 * state is kept between calls.
 */
#include "framework/base/UText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Flag byte of each value: control, white-space control, space, punctuation,
// digit, hex digit, lower, upper. 0x80..0xFF stay 0.
struct SCharTables {
    // The three arrays have an entry for each value a Uint8 can hold, so a lookup by byte needs no
    // range check.
    Uint8 classes[256];
    Uint8 lower[256];
    Uint8 upper[256];

    // Being constexpr, this fills the tables for kTables during compilation, so they are ready
    // before any other static initialiser could use them. Bytes from 0x80 up map to themselves in
    // both case tables.
    constexpr SCharTables() : classes(), lower(), upper()
    {
        for (int c = 0; c < 256; c++) {
            Uint8 f = 0;
            if ((c <= 0x08) || (c >= 0x0E && c <= 0x1F) || c == 0x7F)
                f |= kCharControl;
            if (c >= 0x09 && c <= 0x0D)
                f |= kCharWhiteControl;
            if (c == 0x20)
                f |= kCharSpace;
            if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E))
                f |= kCharPunctuation;
            // Decimal digits carry both flags, so HexToBytes can test the hex flag alone.
            if (c >= '0' && c <= '9')
                f |= kCharDigit | kCharHexDigit;
            if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
                f |= kCharHexDigit;
            if (c >= 'a' && c <= 'z')
                f |= kCharLower;
            if (c >= 'A' && c <= 'Z')
                f |= kCharUpper;
            classes[c] = f;
            lower[c] = Uint8((c >= 'A' && c <= 'Z') ? c + 32 : c);
            upper[c] = Uint8((c >= 'a' && c <= 'z') ? c - 32 : c);
        }
    }
};

constexpr SCharTables kTables;

const Uint8* Bytes(const void* p)
{
    return static_cast<const Uint8*>(p);
}

// Output bounded by size; every put reports whether there was room.
class COutput {
public:
    // A null buffer gets size 0, so it counts as full from the start and is never written.
    COutput(void* buffer, Uint32 size) : mData(static_cast<Uint8*>(buffer)), mSize(buffer ? size : 0) {}

    bool Full() const { return mCount >= mSize; }
    Uint32 Count() const { return mCount; }
    bool Put(Uint8 c)
    {
        if (Full())
            return false;
        mData[mCount++] = c;
        return true;
    }
    // Stops at the first byte that does not fit, so a huge field width costs no more than the room
    // left.
    bool Repeat(Uint8 c, Uint32 n)
    {
        while (n--) {
            if (!Put(c))
                return false;
        }
        return true;
    }
    bool Write(const Uint8* p, Uint32 n)
    {
        // mCount never passes mSize, so this subtraction cannot wrap. A run that is too long is
        // cut, not refused: with 3 bytes of room, 5 bytes store their first 3 and the result is
        // false.
        Uint32 room = mSize - mCount;
        Uint32 take = n < room ? n : room;
        std::memcpy(mData + mCount, p, take);
        mCount += take;
        return take == n;
    }

private:
    Uint8* mData;
    Uint32 mSize;
    Uint32 mCount = 0;
};

// Widths and precisions from a format are capped: the output is bounded by
// size anyway, this only keeps the arithmetic in range.
constexpr Uint32 kMaxField = 0x100000;

Uint32 CapField(Uint64 v)
{
    return v > kMaxField ? kMaxField : Uint32(v);
}

} // namespace

// Pointers yield their address, which is what %p prints. A missing argument yields 0.
Int64 SFormatArg::GetInteger() const
{
    switch (mKind) {
    case kInteger:
        return mInteger;
    case kPointer:
    case kOutPointer:
        return Int64(reinterpret_cast<std::uintptr_t>(mPointer));
    default:
        return 0;
    }
}

bool SFormatArg::Store(Int64 value) const
{
    if (mKind != kOutPointer || !mPointer)
        return false;
    void* p = const_cast<void*>(mPointer);
    // The value is cut to the width recorded when the argument was captured, so storing 300
    // through a one-byte pointer leaves 44 and touches no neighbouring byte.
    switch (mOutSize) {
    case 1: { Uint8 v = Uint8(value); std::memcpy(p, &v, 1); break; }
    case 2: { Uint16 v = Uint16(value); std::memcpy(p, &v, 2); break; }
    case 4: { Uint32 v = Uint32(value); std::memcpy(p, &v, 4); break; }
    case 8: { Uint64 v = Uint64(value); std::memcpy(p, &v, 8); break; }
    default: return false;
    }
    return true;
}

// The formatter -------------------------------------------------------------

Uint32 UText::FormatArgs(void* buffer, Uint32 size, const char* format, const SFormatArgList& args)
{
    if (!format)
        return 0;
    return FormatCore(buffer, size, format, Uint32(std::strlen(format)), args);
}

// Handles one directive per turn of the loop: flags, width, precision, size letters, conversion.
// Each step checks for the end of the format itself, since the format is bounded by its length and
// need not be terminated. Once the output is full the loop ends, so later directives are not run
// and their arguments stay unread, a later %n included.
Uint32 UText::FormatCore(void* buffer, Uint32 size, const void* formatBytes, Uint32 formatLength, const SFormatArgList& args)
{
    COutput out(buffer, size);
    if (!formatBytes || size == 0)
        return 0;
    const Uint8* f = Bytes(formatBytes);
    const Uint8* end = f + formatLength;
    Uint32 nextArg = 0;
    // Hands out arguments strictly in order, so a '*' width is taken before a '*' precision, and
    // both before the value. When the list runs out it keeps returning an empty argument, which
    // reads as 0 or null.
    auto next = [&]() -> const SFormatArg& {
        static const SFormatArg none{};
        return nextArg < args.count ? args.args[nextArg++] : none;
    };

    while (f < end && !out.Full()) {
        if (*f != '%') {
            out.Put(*f++);
            continue;
        }
        f++;

        bool left = false, plus = false, blank = false, alt = false, zero = false;
        // Flags may come in any order and may repeat. A leading '0' is taken here as a flag, so
        // "%05d" leaves just the 5 for the width.
        for (; f < end; f++) {
            if (*f == '-') left = true;
            else if (*f == '+') plus = true;
            else if (*f == ' ') blank = true;
            else if (*f == '#') alt = true;
            else if (*f == '0') zero = true;
            else break;
        }

        Uint32 width = 0;
        if (f < end && *f == '*') {
            f++;
            Int32 w = Int32(next().GetInteger());
            // A negative '*' width means left alignment in its absolute value: -6 acts like "%-6".
            // Widening to 64 bits before negating keeps the lowest Int32 from overflowing.
            if (w < 0) {
                left = true;
                width = CapField(Uint64(-Int64(w)));
            } else {
                width = CapField(Uint64(w));
            }
        } else {
            Uint64 w = 0;
            // Capping after each digit keeps w at or below kMaxField, so the next multiplication
            // by 10 stays in range however many digits follow.
            for (; f < end && *f >= '0' && *f <= '9'; f++)
                w = CapField(w * 10 + (*f - '0'));
            width = Uint32(w);
        }

        bool hasPrecision = false;
        Uint32 precision = 0;
        if (f < end && *f == '.') {
            f++;
            hasPrecision = true;
            if (f < end && *f == '*') {
                f++;
                Int32 p = Int32(next().GetInteger());
                // A negative '*' precision counts as none given, whereas a bare '.' means
                // precision 0.
                if (p < 0)
                    hasPrecision = false;
                else
                    precision = CapField(Uint64(p));
            } else {
                Uint64 p = 0;
                for (; f < end && *f >= '0' && *f <= '9'; f++)
                    p = CapField(p * 10 + (*f - '0'));
                precision = Uint32(p);
            }
        }

        bool shortSize = false;
        // Only 'h' has an effect. 'l' and 'L' are accepted and skipped, because integers are cut
        // to 32 bits in any case.
        for (; f < end && (*f == 'h' || *f == 'l' || *f == 'L'); f++) {
            if (*f == 'h')
                shortSize = true;
        }
        // Left alignment cancels zero fill. This has to come after the width, since a negative '*'
        // width also sets left.
        if (left)
            zero = false;

        // A format that ends inside a directive prints nothing for it, though its '*' arguments
        // have been taken.
        if (f >= end)
            return out.Count();
        Uint8 conversion = *f++;

        // Pads the field of a given length on the side the flags ask for.
        auto padBefore = [&](Uint32 length) { if (!left && width > length) out.Repeat(' ', width - length); };
        auto padAfter = [&](Uint32 length) { if (left && width > length) out.Repeat(' ', width - length); };

        switch (conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'p': {
            Int64 raw = next().GetInteger();
            bool negative = false;
            Uint32 magnitude;
            char sign = 0;
            if (conversion == 'd' || conversion == 'i') {
                // With 'h' the value is cut to 16 bits and sign-extended, so 65535 prints as -1
                // under "%hd" and as 65535 under "%hu".
                Int32 v = shortSize ? Int32(Int16(raw)) : Int32(raw);
                negative = v < 0;
                // Negating in unsigned arithmetic is defined for the lowest Int32 too, giving
                // 2147483648.
                magnitude = negative ? Uint32(0) - Uint32(v) : Uint32(v);
                sign = negative ? '-' : plus ? '+' : blank ? ' ' : 0;
            } else {
                magnitude = (shortSize && conversion != 'p') ? Uint32(Uint16(raw)) : Uint32(raw);
            }

            Uint32 base = 10;
            const char* digitSet = "0123456789abcdef";
            if (conversion == 'o') base = 8;
            if (conversion == 'x') base = 16;
            if (conversion == 'X' || conversion == 'p') {
                base = 16;
                digitSet = "0123456789ABCDEF";
            }
            char digits[16];
            Uint32 count = 0;
            // Digits are stored lowest first and printed backwards below. Zero yields no digits at
            // all; its "0" comes from the precision of 1 set further down, so an explicit
            // precision of 0 prints none. The longest case, 32 bits in octal, takes 11 of the 16
            // places.
            for (Uint32 m = magnitude; m; m /= base)
                digits[count++] = digitSet[m % base];

            const char* prefix = "";
            // Fixed at 8 digits whatever precision the format gave, and zero fill is dropped, so a
            // wider field is padded with spaces.
            if (conversion == 'p') {
                hasPrecision = true;
                precision = 8;
                zero = false;
            } else if (alt && conversion == 'x') {
                prefix = "0x";
            } else if (alt && conversion == 'X') {
                prefix = "0X";
            }
            Uint32 prefixLength = Uint32(std::strlen(prefix));

            // Zero fill is done as a precision that takes up the width left after sign and prefix:
            // "%05d" of -42 has 5 - 1 = 4, so two zeros join the two digits and the text is
            // "-0042". An explicit precision switches this off.
            if (!hasPrecision) {
                precision = 1;
                if (zero && width) {
                    Int64 p = Int64(width) - (sign ? 1 : 0) - prefixLength;
                    precision = p > 1 ? Uint32(p) : 1;
                }
            }
            Uint32 zeros = precision > count ? precision - count : 0;
            // '#' with octal promises a leading 0 and adds one only if no zero is coming already:
            // 8 prints as "010", while "%#.4o" of 8 stays "0010". It must run before length is
            // summed, or the padding would be off by one.
            if (conversion == 'o' && alt && zeros == 0 && (count == 0 || digits[count - 1] != '0'))
                zeros = 1;

            Uint32 length = (sign ? 1 : 0) + prefixLength + zeros + count;
            padBefore(length);
            if (sign)
                out.Put(Uint8(sign));
            out.Write(reinterpret_cast<const Uint8*>(prefix), prefixLength);
            out.Repeat('0', zeros);
            while (count)
                out.Put(Uint8(digits[--count]));
            padAfter(length);
            break;
        }
        case 'c': {
            Uint8 c = Uint8(next().GetInteger());
            padBefore(1);
            out.Put(c);
            padAfter(1);
            break;
        }
        case 's': {
            // Writable byte pointers are captured as out pointers, yet GetPointer returns them as
            // well, so a Uint8 buffer prints like a constant text. A null text prints nothing, not
            // even the padding of its width.
            const Uint8* p = Bytes(next().GetPointer());
            if (!p)
                break;
            Uint32 length;
            if (alt) {
                // The first byte is the length and is not printed itself. A precision can shorten
                // the text but not lengthen it.
                length = p[0];
                p++;
                if (hasPrecision && precision < length)
                    length = precision;
            } else if (hasPrecision) {
                // Looks for the zero within the first precision bytes only, so a text without a
                // terminator can be printed when its length is passed as "%.*s".
                const void* z = std::memchr(p, 0, precision);
                length = z ? Uint32(Bytes(z) - p) : precision;
            } else {
                length = Uint32(std::strlen(reinterpret_cast<const char*>(p)));
            }
            padBefore(length);
            out.Write(p, length);
            padAfter(length);
            break;
        }
        case 'n': {
            // The count is of bytes stored so far, padding included. An argument that is not a
            // writable integer pointer is used up without effect.
            Int64 count = out.Count();
            next().Store(shortSize ? Int64(Int16(count)) : Int64(Int32(count)));
            break;
        }
        case '%':
            out.Put('%');
            break;
        default:
            // Unsupported conversions (floating point among them) end the text.
            return out.Count();
        }
    }
    return out.Count();
}

// Classes and case ------------------------------------------------------------

Uint8 UText::ToLower(Uint8 c) { return kTables.lower[c]; }
Uint8 UText::ToUpper(Uint8 c) { return kTables.upper[c]; }
Uint8 UText::GetClass(Uint8 c) { return kTables.classes[c]; }

bool UText::IsGraphic(Uint8 c)
{
    return (kTables.classes[c] & (kCharPunctuation | kCharDigit | kCharLower | kCharUpper)) != 0;
}

bool UText::IsPrintable(Uint8 c)
{
    return (kTables.classes[c] & (kCharSpace | kCharPunctuation | kCharDigit | kCharLower | kCharUpper)) != 0;
}

// Blank means 0x20 and the controls 0x09 to 0x0D. TrimEndLength and FindWord both rest on this.
bool UText::IsBlank(Uint8 c)
{
    return (kTables.classes[c] & (kCharWhiteControl | kCharSpace)) != 0;
}

bool UText::EqualText(const void* a, Uint32 aLength, const void* b, Uint32 bLength, Uint32, bool caseSensitive)
{
    if (aLength != bLength)
        return false;
    // Settled before the pointers are used, so two empty texts may be null.
    if (aLength == 0)
        return true;
    if (caseSensitive)
        return std::memcmp(a, b, aLength) == 0;
    return CompareNoCaseN(a, b, aLength) == 0;
}

// Length decides before content, so "b" sorts before "aa". The result is a consistent order but
// not an alphabetical one.
int UText::CompareNoCase(const void* a, Uint32 aLength, const void* b, Uint32 bLength)
{
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    return CompareNoCaseN(a, b, aLength);
}

// Both texts must hold at least count bytes; with count 0 neither pointer is read. Folding is to
// lower case, which places letters after '_': 'Z' compares as 0x7A against 0x5F.
int UText::CompareNoCaseN(const void* a, const void* b, Uint32 count)
{
    const Uint8* p = Bytes(a);
    const Uint8* q = Bytes(b);
    for (Uint32 i = 0; i < count; i++) {
        Uint8 x = kTables.lower[p[i]];
        Uint8 y = kTables.lower[q[i]];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

const void* UText::SearchNoCase(const void* pattern, Uint32 patternLength, const void* text, Uint32 textLength)
{
    // An empty pattern matches nowhere. Rejecting it here also lets the next lines read the
    // pattern's first byte.
    if (patternLength == 0 || !pattern || !text || patternLength > textLength)
        return nullptr;
    const Uint8* t = Bytes(text);
    Uint8 first = kTables.lower[Bytes(pattern)[0]];
    // The first folded byte is checked alone so that most positions cost no call. The result
    // points into the caller's text, at the leftmost match.
    for (Uint32 i = 0; i + patternLength <= textLength; i++) {
        if (kTables.lower[t[i]] == first && CompareNoCaseN(t + i, pattern, patternLength) == 0)
            return t + i;
    }
    return nullptr;
}

void UText::MakeLowerCase(void* text, Uint32 length)
{
    Uint8* p = static_cast<Uint8*>(text);
    for (Uint32 i = 0; i < length; i++)
        p[i] = kTables.lower[p[i]];
}

void UText::MakeUpperCase(void* text, Uint32 length)
{
    Uint8* p = static_cast<Uint8*>(text);
    for (Uint32 i = 0; i < length; i++)
        p[i] = kTables.upper[p[i]];
}

// Other text ----------------------------------------------------------------

Uint8 UText::ReplaceNonPrinting(void* text, Uint32 length, Uint32, Uint8 replacement, Uint32 flags)
{
    Uint8* p = static_cast<Uint8*>(text);
    Uint8 lastClass = 0;
    for (Uint32 i = 0; i < length; i++) {
        Uint8 c = p[i];
        // Taken from the byte before it is replaced, so the result describes the original last
        // byte; it is 0 for an empty text. Bytes from 0x80 up have no class and are therefore
        // replaced whatever the flags.
        lastClass = kTables.classes[c];
        bool keep = IsPrintable(c) || (!(flags & 1) && (lastClass & kCharWhiteControl));
        if (!keep)
            p[i] = replacement;
    }
    return lastClass;
}

// Only computes the shorter length and leaves the text alone. A text of nothing but blanks gives
// 0.
Uint32 UText::TrimEndLength(const void* text, Uint32 length)
{
    const Uint8* p = Bytes(text);
    while (length && IsBlank(p[length - 1]))
        length--;
    return length;
}

bool UText::FindWord(const void* text, Uint32 length, Uint32, Uint32 offset, Uint32& outStart, Uint32& outCount)
{
    if (length == 0) {
        outStart = 0;
        outCount = 0;
        return false;
    }
    if (offset >= length) {
        outStart = length;
        outCount = 0;
        return false;
    }
    const Uint8* p = Bytes(text);
    // The run around offset is made of whatever kind of byte stands there, so a run of blanks is
    // found just like a word, also with true. In "ab  cd", offset 3 gives start 2 and count 2.
    bool blank = IsBlank(p[offset]);
    Uint32 start = offset;
    while (start > 0 && IsBlank(p[start - 1]) == blank)
        start--;
    Uint32 stop = offset;
    while (stop < length && IsBlank(p[stop]) == blank)
        stop++;
    outStart = start;
    outCount = stop - start;
    return true;
}

Uint32 UText::IntegerToText(void* buffer, Uint32 size, Int32 value, bool withSeparators)
{
    if (size == 0 || !buffer)
        return 0;
    char text[16];
    Uint32 n = 0;
    Uint32 magnitude = value < 0 ? Uint32(0) - Uint32(value) : Uint32(value);
    Uint32 digits = 0;
    // Builds the text from its last character to its first, so a comma goes in before every third
    // further digit. Running at least once gives "0" for zero. The longest result,
    // "-2,147,483,648", has 14 characters and fits.
    do {
        if (withSeparators && digits && digits % 3 == 0)
            text[n++] = ',';
        text[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
        digits++;
    } while (magnitude);
    if (value < 0)
        text[n++] = '-';
    Uint8* out = static_cast<Uint8*>(buffer);
    // Reading text from its end restores the order, so a short buffer keeps the leading
    // characters: 1234 in 3 bytes becomes "123".
    Uint32 written = n < size ? n : size;
    for (Uint32 i = 0; i < written; i++)
        out[i] = Uint8(text[n - 1 - i]);
    return written;
}

Uint32 UText::SizeToText(Uint32 byteCount, void* buffer, Uint32, Uint32 flags)
{
    char text[16];
    int n;
    if (byteCount == 0) {
        n = std::snprintf(text, sizeof text, "0K");
    } else if (byteCount < 1024) {
        n = (flags & kSizeBelowOneK) ? std::snprintf(text, sizeof text, "<1K") : std::snprintf(text, sizeof text, "%u", unsigned(byteCount));
    } else if (byteCount < 1048576) {
        Uint32 k = byteCount / 1024;
        Uint32 r = byteCount % 1024;
        // A division by about 103 done as multiply and shift. It rounds down and tops out at 9, so
        // the tenth never carries into k: 1536 bytes has r = 512, t = 4 and reads "1.4K". A tenth
        // of 0 is left off, so 1024 reads "1K".
        Uint32 t = Uint32((Uint64(r) + 1) * 2668717543u >> 38);
        if ((flags & kSizeTenths) && k < 10 && t)
            n = std::snprintf(text, sizeof text, "%u.%uK", unsigned(k), unsigned(t));
        else
            n = std::snprintf(text, sizeof text, "%uK", unsigned(k));
    } else {
        Uint32 m = byteCount / 1048576;
        Uint32 r = byteCount % 1048576;
        // The same method with a divisor of about 104858. Megabytes show their tenth regardless of
        // flags, again unless it is 0.
        Uint32 t = Uint32((Uint64(r) + 1) * 1310715u >> 37);
        if (t)
            n = std::snprintf(text, sizeof text, "%u.%uM", unsigned(m), unsigned(t));
        else
            n = std::snprintf(text, sizeof text, "%uM", unsigned(m));
    }
    // A null buffer just asks for the length. The zero that snprintf appends is not copied.
    if (buffer)
        std::memcpy(buffer, text, Uint32(n));
    return Uint32(n);
}

Uint32 UText::SecondsToText(Uint32 seconds, void* buffer, Uint32 size)
{
    // The largest unit that is not zero leads and is printed without padding; those after it get
    // two digits through the precision. 90061 seconds gives "1:01:01:01" and 59 gives "0:59".
    Uint32 d = seconds / 86400;
    Uint32 h = (seconds / 3600) % 24;
    Uint32 m = (seconds / 60) % 60;
    Uint32 s = seconds % 60;
    if (d)
        return Format(buffer, size, "%lu:%.2lu:%.2lu:%.2lu", d, h, m, s);
    if (h)
        return Format(buffer, size, "%lu:%.2lu:%.2lu", h, m, s);
    return Format(buffer, size, "%lu:%.2lu", m, s);
}

namespace {

// The digits after leading blanks and zeros, at most 63 bytes, terminated.
bool NumberText(const void* text, Uint32 length, char (&out)[64])
{
    if (!text || length == 0)
        return false;
    const Uint8* p = Bytes(text);
    Uint32 i = 0;
    // Dropping zeros here keeps them from using up the 63 bytes. A text of only blanks and zeros
    // returns false, which the callers turn into 0.
    while (i < length && (p[i] == ' ' || p[i] == '0'))
        i++;
    if (i == length)
        return false;
    Uint32 n = length - i < 63 ? length - i : 63;
    std::memcpy(out, p + i, n);
    out[n] = 0;
    return true;
}

bool ValidBase(int base)
{
    // The C conversions define their result only for these bases, so others are turned away before
    // the call.
    return base == 0 || (base >= 2 && base <= 36);
}

} // namespace

// The values saturate at 32 bits as the C library's conversions do where long
// is 32 bits wide.
Int32 UText::TextToInteger(const void* text, Uint32 length, Uint32, int base)
{
    char digits[64];
    if (!ValidBase(base) || !NumberText(text, length, digits))
        return 0;
    // Parsing in at least 64 bits lets values beyond Int32 be seen and clamped below. Parsing ends
    // at the first byte that is no digit in the base, so "12ab" in base 10 gives 12.
    long long v = std::strtoll(digits, nullptr, base);
    if (v > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (v < -0x80000000LL)
        return Int32(-0x7FFFFFFF - 1);
    return Int32(v);
}

Uint32 UText::TextToUnsigned(const void* text, Uint32 length, Uint32, int base)
{
    char digits[64];
    if (!ValidBase(base) || !NumberText(text, length, digits))
        return 0;
    const char* p = digits;
    // Blanks and sign are handled here because strtoull would apply a minus in its own wider type,
    // and "-1" would then look too large. Split off, it gives 1, then 0xFFFFFFFF after the 32-bit
    // negation.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    // strtoull would accept a sign of its own, so "--5" is stopped here and gives 0.
    if (*p == '-' || *p == '+')
        return 0;
    unsigned long long v = std::strtoull(p, nullptr, base);
    if (v > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return negative ? Uint32(0) - Uint32(v) : Uint32(v);
}

Uint32 UText::HexToBytes(const void* text, Uint32 length, void* buffer, Uint32 size)
{
    const Uint8* p = Bytes(text);
    Uint8* out = static_cast<Uint8*>(buffer);
    // Valid only for hex digits; both calls come after a check of the hex flag.
    auto value = [](Uint8 c) -> Uint8 {
        if (c >= '0' && c <= '9') return Uint8(c - '0');
        if (c >= 'A' && c <= 'F') return Uint8(c - 'A' + 10);
        return Uint8(c - 'a' + 10);
    };
    Uint32 n = 0;
    Uint32 i = 0;
    while (i < length && n < size) {
        // Bytes that are not hex digits are skipped, so separators between pairs are allowed.
        if (!(kTables.classes[p[i]] & kCharHexDigit)) {
            i++;
            continue;
        }
        Uint8 high = value(p[i++]);
        if (i < length && (kTables.classes[p[i]] & kCharHexDigit)) {
            out[n++] = Uint8((high << 4) | value(p[i++]));
        } else {
            // A digit with no partner becomes a byte by itself, and the byte that ended it is
            // skipped: "7 1F" gives 07 1F, and "4A6" gives 4A 06.
            out[n++] = high;
            if (i < length)
                i++;
        }
    }
    return n;
}
