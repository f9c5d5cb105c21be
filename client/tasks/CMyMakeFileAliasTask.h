// Makes an alias of an item in another folder of the server (209); the
// destination's listing is stale from the moment the request goes.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyMakeFileAliasTask : public CMyNamedTask {
public:
    CMyMakeFileAliasTask(CPstr name, const void* path, Uint32 pathSize, const void* destPath, Uint32 destPathSize);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
