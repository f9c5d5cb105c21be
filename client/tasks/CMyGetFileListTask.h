// Lists one folder of the server's files (200) and hands the listing to the
// application, which gives it to every window showing that folder and to the
// listing cache. A refused folder quietly lists its parent instead.
#pragma once

#include "client/tasks/CMyGetListingTask.h"

class CMyGetFileListTask : public CMyGetListingTask {
public:
    // path: a protocol path list (copied), null or size 0 for the root.
    CMyGetFileListTask(const void* path, Uint32 pathSize, bool parentOnError);

protected:
    void ListParent(const void* parent, Uint32 parentSize) override;
    void StoreListing() override;
};
