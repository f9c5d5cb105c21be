// Lists one folder of the server's files (200) and hands the listing to the
// application, which gives it to every window showing that folder and to the
// listing cache. A refused folder quietly lists its parent instead.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetFileListTask : public CMyTransactTask {
public:
    // path: a protocol path list (copied), null or size 0 for the root.
    CMyGetFileListTask(const void* path, Uint32 pathSize, bool parentOnError);
    ~CMyGetFileListTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    // Same size and bytes (two roots are equal).
    bool IsForPath(const void* otherPath, Uint32 otherSize) const;
    bool IsRoot() const { return pathSize == 0; }

    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint8 folderName[256] = {};
    bool parentOnError = false;
};
