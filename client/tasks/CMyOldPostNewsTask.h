// Posts a text to the older flat message board (103).
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyOldPostNewsTask : public CMyTransactTask {
public:
    CMyOldPostNewsTask(const void* text, Uint32 size);
    void Process() override;
};
