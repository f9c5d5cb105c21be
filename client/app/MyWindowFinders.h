// Finding open windows in the list of all windows: those of a class, the
// one that shows a server folder or news path (so that a listing reaches the
// windows that show it), and whether a dialog of a class is open (so that it
// is never opened twice).
#pragma once

#include "framework/ui/CWindow.h"

class CMyItemsWin;

// The first window that is a T (a subclass counts), from w on in the list.
template <class T>
T* FirstWindowFrom(CWindow* w)
{
    for (; w; w = w->GetNextWindow())
        if (auto* t = dynamic_cast<T*>(w))
            return t;
    return nullptr;
}

template <class T>
T* FirstWindowOf()
{
    return FirstWindowFrom<T>(CWindow::GetFirstWindow());
}

// Calls fn with every window that is a T; fn may delete the window it gets.
template <class T, class F>
void ForEachWindow(F fn)
{
    for (T* w = FirstWindowOf<T>(); w;) {
        T* next = FirstWindowFrom<T>(w->GetNextWindow());
        fn(w);
        w = next;
    }
}

// Whether any open window is a T.
template <class T>
bool IsWindowOpen()
{
    return FirstWindowOf<T>() != nullptr;
}

// The first items window of the kind (kItems...) showing those path bytes,
// or null. checksum 0: the sum of the bytes is computed here. File windows
// are looked for in the application's fileWinList, in creation order.
CMyItemsWin* FindItemsWinByPath(Uint16 kind, const void* path, Uint32 length, Uint32 checksum);
CMyItemsWin* FindFileWinByPath(const void* path, Uint32 length, Uint32 checksum);
CMyItemsWin* FindNewsCategoryWinByPath(const void* path, Uint32 length, Uint32 checksum);
CMyItemsWin* FindArticleWinByPath(const void* path, Uint32 length, Uint32 checksum);
// The first items window of the kind, or null.
CMyItemsWin* FirstItemsWin(Uint16 kind);
// The first of the kind showing a root, else the first of the kind.
CMyItemsWin* FirstRootOrFirstItemsWin(Uint16 kind);
