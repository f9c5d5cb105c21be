// The base of the windows that show one server folder or news path (files
// windows, news category and article list windows).
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CNZReadList;

// What an items window shows.
enum : Uint16 {
    kItemsFiles = 1,
    kItemsNewsCategories = 2,
    kItemsArticles = 3,
};

class CMyItemsWin : public CWindow {
public:
    using CWindow::CWindow;
    // kItems...
    virtual Uint16 GetItemsKind() const = 0;
    // Length of the shown path's bytes; 0 (or 2 with no levels) is the root.
    virtual Uint32 GetPathLength() const = 0;
    // The shown path's bytes (null for the root) and their byte sum.
    virtual const Uint8* GetPathBytes() const = 0;
    virtual Uint32 GetPathChecksum() const = 0;
    virtual void UpdateButtons() = 0;
    // Stores the window's rectangle and percentages in the application's layout fields.
    virtual void SaveLayout() = 0;
    // Empties the window and fills it from the listing cache, or asks the
    // server for the listing when the cache holds none of its path.
    virtual void LoadContents() {}
    // Shows another path from now on (the window owns path; null for the
    // root); the caller loads the contents afterwards.
    virtual void SetPath(Uint8* path, Uint32 size, Uint32 sum) { UMemory::Dispose(path); }

    // A new files window (kItemsFiles) or news category window
    // (kItemsNewsCategories) in the layout (kLayoutList, kLayoutTree, else
    // the explorer), or an article list (kItemsArticles, with its category's
    // read list, which the news history keeps; may be null), hidden, with
    // parent; it takes over path (a UMemory block; null for the root). The
    // files windows come from the maker their subsystem installs; without
    // one there is none.
    using TMaker = CMyItemsWin* (*)(Uint16 kind, Uint8 layout, CWindow* parent, Uint8* path, Uint32 size, Uint32 sum,
                                    CNZReadList* readList);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyItemsWin* New(Uint16 kind, Uint8 layout, CWindow* parent, Uint8* path, Uint32 size, Uint32 sum,
                            CNZReadList* readList = nullptr);

private:
    inline static TMaker sMaker = nullptr;
};
