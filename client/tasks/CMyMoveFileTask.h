// Moves an item into another folder of the server (208); both folders'
// listings are stale from the moment the request goes.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyMoveFileTask : public CMyNamedTask {
public:
    CMyMoveFileTask(CPstr name, const void* path, Uint32 pathSize, const void* destPath, Uint32 destPathSize);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
