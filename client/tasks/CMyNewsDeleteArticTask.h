// Deletes an article (411), with or without its replies.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyNewsDeleteArticTask : public CMyTransactTask {
public:
    CMyNewsDeleteArticTask(const void* path, Uint32 pathSize, Uint32 articleID, CPstr title, Uint8 deleteReplies);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 title[256] = {};
};
