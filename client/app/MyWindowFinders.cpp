#include "client/app/MyWindowFinders.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

namespace {

// A root is null bytes, length 0, or just a zero level count.
bool IsRootPath(const void* path, Uint32 length)
{
    return !path || length == 0 || (length == 2 && static_cast<const Uint8*>(path)[0] == 0
                                     && static_cast<const Uint8*>(path)[1] == 0);
}

} // namespace

CMyItemsWin* FindItemsWinByPath(const CPtrList& list, const void* path, Uint32 length, Uint32 checksum)
{
    bool root = IsRootPath(path, length);
    if (checksum == 0 && !root)
        checksum = UMemory::AddBytes(path, length, 0);
    for (Uint32 i = 1; i <= list.GetCount(); ++i) {
        CMyItemsWin* win = static_cast<CMyItemsWin*>(list.GetItem(i));
        if (!win)
            continue;
        Uint32 winLength = win->GetPathLength();
        const Uint8* winPath = win->GetPathBytes();
        if (root) {
            if (IsRootPath(winPath, winLength))
                return win;
            continue;
        }
        if (win->GetPathChecksum() == checksum && winLength == length && winPath
            && UMemory::Equal(winPath, path, length))
            return win;
    }
    return nullptr;
}
