// Deletes a file or folder of the server (204). The folder's cached listing
// is stale from the moment the request goes.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyDeleteFileTask : public CMyNamedTask {
public:
    // path: the folder that holds the item; size 0 for the root.
    CMyDeleteFileTask(const void* path, Uint32 pathSize, CPstr name, Uint8 isFolder);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
