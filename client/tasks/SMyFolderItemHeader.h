// The per-item exchange of folder transfers. The sending side announces each
// item with a header {u16 length L, u16 type (1 folder, 0 file), path list};
// the receiving side answers with an action word.
#pragma once

#include "framework/base/UTypes.h"

enum : Uint16 {
    kFolderActionSendFile = 1,
    kFolderActionResumeFile = 2,
    kFolderActionNextFile = 3,
};

enum : Uint16 {
    kFolderItemFile = 0,
    kFolderItemFolder = 1,
};

struct SMyFolderItemHeader {
    static constexpr Uint32 kMaxPathSize = 2048;

    // An item path from the other side: at least one level, exactly filling
    // size bytes, each name non-empty, not "." or "..", without '/' or NUL.
    static bool IsValidItemPath(const void* pathList, Uint32 size);
    static bool IsFolderAction(Uint16 word) { return word >= kFolderActionSendFile && word <= kFolderActionNextFile; }
    // The header's bytes after the length word: the type and the path.
    // Fails 1/8 for a type other than 0 or 1, 1/11 for a path over 2048
    // bytes or a header shorter than its type, 4/119 for a bad path.
    static Uint16 CheckItem(const Uint8* afterLength, Uint32 length);
};
