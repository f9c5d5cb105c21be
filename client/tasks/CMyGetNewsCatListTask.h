// Lists one news bundle (370) and hands the listing to the application, which
// gives it to every window showing that bundle and to the listing cache. A
// refused bundle quietly lists its parent instead.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetNewsCatListTask : public CMyTransactTask {
public:
    // path: a protocol path list (copied), null or size 0 for the root.
    CMyGetNewsCatListTask(const void* path, Uint32 pathSize, bool parentOnError);
    ~CMyGetNewsCatListTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    bool IsForPath(const void* otherPath, Uint32 otherSize) const;
    bool IsRoot() const { return pathSize == 0; }

    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint8 folderName[256] = {};
    bool parentOnError = false;
};
