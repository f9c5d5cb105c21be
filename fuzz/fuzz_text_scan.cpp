// The text scanners that read what servers and users typed: numbers in any
// base, hex bytes, words around an offset and case-blind searches. Byte 0
// picks the base and the offset, byte 1 the pattern's length; the rest is
// the text. Every result must point inside the text and the buffers.
#include "framework/base/UText.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 65536)
        return 0;
    const int base = data[0] % 38; // 0, 2..36 and two the scanners refuse
    const Uint8* text = data + 2;
    const Uint32 n = Uint32(size - 2);

    UText::TextToInteger(text, n, 0, base);
    UText::TextToUnsigned(text, n, 0, base);
    Uint8 bytes[16];
    if (UText::HexToBytes(text, n, bytes, sizeof bytes) > sizeof bytes)
        __builtin_trap();

    Uint32 start, count;
    Uint32 offset = n ? data[0] % n : 0;
    if (UText::FindWord(text, n, 0, offset, start, count)) {
        FuzzReached();
        if (start > offset || count > n - start || start + count <= offset)
            __builtin_trap();
    }

    Uint32 patternLength = data[1] <= n ? data[1] : n;
    const Uint8* found = static_cast<const Uint8*>(
        UText::SearchNoCase(text, patternLength, text + patternLength, n - patternLength));
    if (found && (found < text + patternLength || found + patternLength > text + n))
        __builtin_trap();
    UText::CompareNoCase(text, patternLength, text + patternLength, n - patternLength);
    return 0;
}
