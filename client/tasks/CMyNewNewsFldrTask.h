// Creates a news bundle (381) inside a bundle.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyNewNewsFldrTask : public CMyTransactTask {
public:
    // path: the bundle that will hold the new one; name length-prefixed.
    CMyNewNewsFldrTask(const void* path, Uint32 pathSize, CPstr name);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 name[256] = {};
};
