/*
 * Checks a folder item's header: CheckItem tests the length, the type and then the path, through
 * IsValidItemPath, and returns the type; a test that does not hold ends in Fail.
 */
#include "client/tasks/SMyFolderItemHeader.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"

bool SMyFolderItemHeader::IsValidItemPath(const void* pathList, Uint32 size)
{
    const Uint8* p = static_cast<const Uint8*>(pathList);
    if (!p || size < 2)
        return false;
    Uint32 count = Uint32((p[0] << 8) | p[1]);
    if (count == 0)
        return false;
    Uint32 at = 2;
    for (Uint32 i = 0; i < count; i++) {
        // at never passes size, so the subtraction cannot wrap. A level opens with 3 bytes, the
        // third being the length of its name.
        if (size - at < 3)
            return false;
        Uint32 n = p[at + 2];
        at += 3;
        if (n == 0 || size - at < n)
            return false;
        const Uint8* name = p + at;
        if (name[0] == '.' && (n == 1 || (n == 2 && name[1] == '.')))
            return false;
        for (Uint32 j = 0; j < n; j++)
            if (name[j] == '/' || name[j] == 0)
                return false;
        at += n;
    }
    // Bytes left after the last level make the list invalid: one level named "ab" needs a size of
    // exactly 2 + 3 + 2 = 7.
    return at == size;
}

Uint16 SMyFolderItemHeader::CheckItem(const Uint8* afterLength, Uint32 length)
{
    if (length < 2)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    // The test above keeps length - 2 from wrapping round to a huge number.
    if (length - 2 > kMaxPathSize)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    Uint16 type = Uint16((afterLength[0] << 8) | afterLength[1]);
    if (type != kFolderItemFile && type != kFolderItemFolder)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    if (!IsValidItemPath(afterLength + 2, length - 2))
        Fail(kErrorClassFile, kErrorBadFileName);
    return type;
}
