// Creates a folder on the server (205). The cached listing of the folder
// that holds it is stale from the moment the request goes.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyNewFolderTask : public CMyNamedTask {
public:
    // path: the folder that is to hold the new one; size 0 for the root.
    CMyNewFolderTask(const void* path, Uint32 pathSize, CPstr name);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
