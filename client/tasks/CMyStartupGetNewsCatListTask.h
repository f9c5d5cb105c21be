// Lists the news bundle a start-up URL named, after login. When the bundle
// cannot be listed, its last level is taken to be an item of its parent,
// which is listed once with that name as the item to open.
#pragma once

#include "client/tasks/CMyGetNewsCatListTask.h"

class CMyStartupGetNewsCatListTask : public CMyGetNewsCatListTask {
public:
    // itemName: length-prefixed, may be null or empty.
    CMyStartupGetNewsCatListTask(const void* path, Uint32 pathSize, CPstr itemName);
    void Process() override;

    Uint8 itemName[256] = {};
};
