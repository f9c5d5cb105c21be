// Asks for one item's information (206) and opens its information window,
// which takes over the task's copy of the folder path.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyGetFileInfoTask : public CMyNamedTask {
public:
    // path: the folder that holds the item; null or size 0 for the root.
    CMyGetFileInfoTask(const void* path, Uint32 pathSize, CPstr name);
    ~CMyGetFileInfoTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    bool HoldsPath() const { return mPath != nullptr; }

private:
    Uint8* mPath = nullptr;
    Uint32 mPathSize = 0;
};
