/*
 * Copies, joins, compares and builds strings whose first byte is their length, cutting text at the
 * given limit or at 255 bytes. The methods share no state, and the caller provides the destination
 * buffers. Only Append's source and FromCString's text may be null; other pointers go through
 * FailNil.
 */
#include "framework/base/UPString.h"

#include "framework/base/UError.h"

#include <cstring>

void UPString::Copy(Pstr destination, CPstr source)
{
    FailNil(destination);
    FailNil(source);
    std::memmove(destination, source, Uint32(source[0]) + 1);
}

void UPString::CopyMax(Pstr destination, CPstr source, Uint32 maximum)
{
    FailNil(destination);
    FailNil(source);
    Uint32 n = source[0];
    if (n > maximum)
        n = maximum;
    std::memmove(destination + 1, source + 1, n);
    destination[0] = Uint8(n);
}

void UPString::Append(Pstr destination, CPstr source)
{
    if (!source)
        return;
    FailNil(destination);
    Uint32 have = destination[0];
    Uint32 n = source[0];
    // With 250 bytes present and 10 to add, n becomes 5.
    if (have + n > 255)
        n = 255 - have;
    std::memmove(destination + 1 + have, source + 1, n);
    destination[0] = Uint8(have + n);
}

int UPString::Compare(CPstr a, CPstr b)
{
    FailNil(a);
    FailNil(b);
    // Index 0 compares the length bytes, so past it b is as long as a and a[0] bounds both.
    for (Uint32 i = 0; i <= a[0]; i++) {
        if (a[i] != b[i])
            return int(a[i]) - int(b[i]);
    }
    return 0;
}

void UPString::FromCString(Pstr destination, const char* text, Uint32 capacity)
{
    FailNil(destination);
    if (capacity == 0)
        return;
    Uint32 max = capacity - 1 > 255 ? 255 : capacity - 1;
    Uint32 n = text ? Uint32(strnlen(text, max)) : 0;
    std::memcpy(destination + 1, text ? text : "", n);
    destination[0] = Uint8(n);
}
