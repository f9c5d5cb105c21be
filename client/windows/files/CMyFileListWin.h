// The "Files" window in the list layout: one server folder as a flat list
// under the file toolbar. Double-clicking a folder opens it, a file downloads;
// Backspace and Go Back go up.
#pragma once

#include "client/views/CMyFileListView.h"
#include "client/windows/files/CMyFileViewWin.h"

class CMyFileListWin : public CMyFileViewWin<CMyItemsListWin, CMyFileListView> {
public:
    // Takes over path (null for the root).
    CMyFileListWin(CWindow* parent, void* path, Uint32 length, Uint32 sum);

    CMyFileListView* GetFileList() const { return GetContentView(); }

    bool HandleKeyDown(const SKeyEvent& event) override;
    // Every action goes to the window's own folder.
    const Uint8* GetPath(Uint32& outLength, bool& outMustFree) override;
    void DoRefresh(Uint16 modifiers) override;
};
