#include "framework/net/UHttpText.h"

#include <cstring>

bool UHttpText::EqualNoCase(const void* a, Uint32 aLength, const void* b, Uint32 bLength)
{
    if (aLength != bLength)
        return false;
    const Uint8* x = static_cast<const Uint8*>(a);
    const Uint8* y = static_cast<const Uint8*>(b);
    for (Uint32 i = 0; i < aLength; ++i)
        if (Lower(x[i]) != Lower(y[i]))
            return false;
    return true;
}

bool UHttpText::BeginsNoCase(const void* text, Uint32 length, const char* prefix)
{
    Uint32 n = Uint32(std::strlen(prefix));
    return length >= n && EqualNoCase(text, n, prefix, n);
}

Int32 UHttpText::FindNoCase(const void* text, Uint32 length, const char* pattern)
{
    Uint32 n = Uint32(std::strlen(pattern));
    if (n == 0 || n > length)
        return -1;
    const Uint8* p = static_cast<const Uint8*>(text);
    for (Uint32 i = 0; i + n <= length; ++i)
        if (EqualNoCase(p + i, n, pattern, n))
            return Int32(i);
    return -1;
}

Int32 UHttpText::FindByte(const void* text, Uint32 length, Uint8 c)
{
    const void* hit = length ? std::memchr(text, c, length) : nullptr;
    return hit ? Int32(static_cast<const Uint8*>(hit) - static_cast<const Uint8*>(text)) : -1;
}

void UHttpText::SetPstr(Uint8* pstr, Uint32 capacity, const void* text, Uint32 length)
{
    if (capacity == 0)
        return;
    Uint32 max = capacity - 1 > 255 ? 255 : capacity - 1;
    if (length > max)
        length = max;
    if (length)
        std::memmove(pstr + 1, text, length);
    pstr[0] = Uint8(length);
}
