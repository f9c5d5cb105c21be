// Creates a news category (382) inside a bundle.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyNewNewsCatTask : public CMyTransactTask {
public:
    CMyNewNewsCatTask(const void* path, Uint32 pathSize, CPstr name);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 name[256] = {};
};
