// Lists the articles of a news category (371) and hands the list to the
// application for the article list windows and the cache.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetNewsArtListTask : public CMyTransactTask {
public:
    CMyGetNewsArtListTask(const void* path, Uint32 pathSize);
    ~CMyGetNewsArtListTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint8 folderName[256] = {};
};
