// What the file list and the file tree ask of the file window that owns
// them: its toolbar follows the selection, and it lists a folder (from the
// listing cache or by a request whose reply comes back to SetListing).
#pragma once

#include "framework/base/UTypes.h"

class CMyFileViewHost {
public:
    virtual ~CMyFileViewHost() = default;
    virtual void UpdateButtons() = 0;
    // A server path block.
    virtual void ShowListing(const Uint8* path, Uint32 length) = 0;
};
