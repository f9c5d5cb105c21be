// What the news category views ask of the window that shows them: its
// buttons follow the selection, a tree asks for the listing of a bundle the
// user unfolds, and the explorer hears of category selections.
#pragma once

#include "framework/base/UTypes.h"

class CMyNewsCategoryHost {
public:
    virtual ~CMyNewsCategoryHost() = default;
    virtual void UpdateButtons() = 0;
    // From the listing cache at once, else from the server; the listing
    // comes back through the window's SetListing.
    virtual void RequestListing(const Uint8* path, Uint32 size) = 0;
    // The explorer: the selected category's articles now, or once the arrow
    // keys pause.
    virtual void ShowCategoryArticles() {}
    virtual void DelayShowCategoryArticles() {}
};
