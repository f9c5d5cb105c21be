// One row of the servers tree: the Bookmarks root, a tracker, a bookmark or
// a server a tracker listed. The four texts are length-prefixed blocks of
// their own; a bookmark also keeps its file's real name.
#pragma once

#include "framework/ui/UIcon.h"
#include "framework/base/UTypes.h"

struct SMyServerInfo {
    SIconRef icon = nullptr;
    Uint32 addressOrCount = 0; // listed server: the 4 bytes as sent; tracker and root: child rows
    Uint16 port = 0;
    Uint16 users = 0;
    Uint16 trackerID = 0;
    Uint8 status[50] = {};
    Uint8* name = nullptr;
    Uint8* description = nullptr;
    Uint8* lowerName = nullptr;
    Uint8* lowerDescription = nullptr;
    Uint8* fileName = nullptr; // bookmarks only
};

namespace MyServerRows {

// A zero-filled row with its icon and the four texts; lowered copies turn
// A to Z into a to z when lower is set, else they copy as they stand.
SMyServerInfo* New(Int32 iconID, CPstr name, CPstr description, bool lower);
void Dispose(SMyServerInfo* row);
// Replaces one of the row's text blocks with a copy of text.
void SetText(Uint8*& block, CPstr text, bool lower);
void SetStatus(SMyServerInfo* row, CPstr text);
void SetStatusText(SMyServerInfo* row, const char* text);

} // namespace MyServerRows
