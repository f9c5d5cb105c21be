// One entry of a walked folder: a file, the walker of a subfolder, or an
// empty item for an entry that was dropped (gone, a link out of the walked
// folder, a loop, a second way to an item already placed, not a plain file).
#pragma once

#include "framework/base/UTypes.h"

class CMyFolderWalker;
struct SFileRef;

struct SMyWalkItem {
    // Takes ownership of file or walker (at most one of them; none: empty).
    SMyWalkItem(SFileRef* file, CMyFolderWalker* walker, Uint64 size);
    ~SMyWalkItem();
    SMyWalkItem(const SMyWalkItem&) = delete;
    SMyWalkItem& operator=(const SMyWalkItem&) = delete;

    // As CMyFolderWalker::NextItem: a file once, a folder's items in turn.
    SFileRef* Next(Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount, Uint8& outIsFolder);
    bool IsEmpty() const { return !file && !walker; }

    SFileRef* file = nullptr;
    CMyFolderWalker* walker = nullptr;
    Uint64 size = 0;        // a file's size when the tree was built
    bool given = false;     // the file was handed out
};
