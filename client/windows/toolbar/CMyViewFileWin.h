// A preview window; the application deletes it once it is closing and may close.
#pragma once

#include "framework/ui/CWindow.h"

struct SMyFontInfo;

class CMyViewFileWin : public CWindow {
public:
    // False while the movie data handler still holds its temporary file.
    virtual bool CanClose() = 0;
    virtual bool IsClosing() = 0;
    // Starts closing: asks the player to let go of the movie data.
    virtual void BeginClose() = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
    // Whether the window shows that file: the same folder path byte for byte
    // (both empty count as equal) and the local name without regard to case.
    virtual bool ShowsFile(const void* path, Uint32 pathSize, CPstr localName) { return false; }
};
