// Finding open windows: the one that shows a server folder or news path (so
// that a listing reaches the windows that show it), and whether a dialog of a
// class is open (so that it is never opened twice).
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/ui/CWindow.h"

class CMyItemsWin;

// The first window of the list (CMyItemsWin*) showing those path bytes, or
// null. checksum 0: the sum of the bytes is computed here.
CMyItemsWin* FindItemsWinByPath(const CPtrList& list, const void* path, Uint32 length, Uint32 checksum);
inline CMyItemsWin* FindFileWinByPath(const CPtrList& list, const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(list, path, length, checksum);
}
inline CMyItemsWin* FindNewsCategoryWinByPath(const CPtrList& list, const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(list, path, length, checksum);
}
inline CMyItemsWin* FindArticleWinByPath(const CPtrList& list, const void* path, Uint32 length, Uint32 checksum)
{
    return FindItemsWinByPath(list, path, length, checksum);
}

// Whether any open window is a T (a subclass counts).
template <class T>
bool IsWindowOpen()
{
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (dynamic_cast<T*>(w))
            return true;
    return false;
}
