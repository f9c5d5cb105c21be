// Lists the folder a start-up URL named, after login. When the folder cannot
// be listed, its last level is taken to be a file: the parent is listed once
// with that name as the item to fetch.
#pragma once

#include "client/tasks/CMyGetFileListTask.h"

class CMyStartupGetFileListTask : public CMyGetFileListTask {
public:
    // itemName: length-prefixed, may be null or empty.
    CMyStartupGetFileListTask(const void* path, Uint32 pathSize, CPstr itemName);
    void Process() override;

    Uint8 itemName[256] = {};
};
