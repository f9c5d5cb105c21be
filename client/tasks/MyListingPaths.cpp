/*
 * Treats paths as plain bytes with a size, and builds bounded texts from the name of the last
 * level.
 */
#include "client/tasks/MyListingPaths.h"

#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UPathData.h"

Uint8* MyListingPaths::Copy(const void* path, Uint32 size)
{
    if (!path || size == 0)
        return nullptr;
    return static_cast<Uint8*>(UMemory::NewCopy(path, size));
}

bool MyListingPaths::Same(const void* a, Uint32 aSize, const void* b, Uint32 bSize)
{
    if (aSize != bSize)
        return false;
    // Two empty paths are the same even when only one of the pointers is null.
    if (aSize == 0)
        return true;
    return a && b && UMemory::Equal(a, b, aSize);
}

void MyListingPaths::GetLastName(const void* path, Uint32 size, Uint8 (&name)[256])
{
    name[0] = 0;
    if (!path || size == 0)
        return;
    name[0] = Uint8(UPathData::GetLastName(path, size, name + 1, 255));
}

void MyListingPaths::FormatWithName(char* buffer, Uint32 size, const char* format, const Uint8* name)
{
    // One byte is held back for the terminating zero, so size must be at least 1; a count beyond
    // the buffer puts the zero in its last byte.
    Uint32 n = UText::Format(buffer, size - 1, format, name);
    buffer[n < size ? n : size - 1] = 0;
}
