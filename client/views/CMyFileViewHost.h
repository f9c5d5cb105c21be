// What the file list and the file tree ask of the file window that owns
// them: its toolbar follows the selection, it lists a folder (from the
// listing cache or by a request whose reply comes back to SetListing), and
// it knows whether the user may look into drop boxes.
#pragma once

#include "framework/base/UTypes.h"

class CMyFileViewHost {
public:
    virtual ~CMyFileViewHost() = default;
    virtual void UpdateButtons() = 0;
    // A server path block.
    virtual void ShowListing(const Uint8* path, Uint32 length) = 0;
    // A drop box the user may not view keeps the item count it came with.
    virtual bool MayViewDropBoxes() const { return true; }
};
