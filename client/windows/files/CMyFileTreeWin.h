// The "Files" window in the tree layout: one server folder as a tree of its
// folders and files; a folder unfolds in place (listed once), actions apply
// to the folder of the selected row.
#pragma once

#include "client/views/CMyFileTreeView.h"
#include "client/windows/files/CMyFileViewWin.h"

class CMyFileTreeWin : public CMyFileViewWin<CMyItemsTreeWin<SMyFileItem>, CMyFileTreeView> {
public:
    // Takes over path (null for the root).
    CMyFileTreeWin(CWindow* parent, void* path, Uint32 length, Uint32 sum);

    CMyFileTreeView* GetFileTree() const { return GetContentView(); }

    // The folder holding the selected row (a new block), else the window's.
    const Uint8* GetPath(Uint32& outLength, bool& outMustFree) override;
    // The selected folder unfolds again; with Alt the whole tree.
    void DoRefresh(Uint16 modifiers) override;
};
