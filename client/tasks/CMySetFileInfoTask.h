// Renames an item and/or sets its comment (207). An empty new name or
// comment leaves that property as it is.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMySetFileInfoTask : public CMyNamedTask {
public:
    CMySetFileInfoTask(const void* path, Uint32 pathSize, CPstr name, CPstr newName, CPstr comment);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
