// The base of the windows that show one server folder or news path (files
// windows, news category and article list windows).
#pragma once

#include "framework/ui/CWindow.h"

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
};
