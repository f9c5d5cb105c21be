// Deletes a news bundle or category (380) and closes the window showing it.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyDeleteNewsFldrItemTask : public CMyTransactTask {
public:
    // kind as the bundle listing gave it: 1 or 2 a bundle, 10 or 3 a category.
    CMyDeleteNewsFldrItemTask(CPstr name, Uint16 kind, const void* path, Uint32 pathSize);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 name[256] = {};
};
