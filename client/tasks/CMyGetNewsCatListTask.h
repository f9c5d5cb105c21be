// Lists one news bundle (370) and hands the listing to the application, which
// gives it to every window showing that bundle and to the listing cache. A
// refused bundle quietly lists its parent instead.
#pragma once

#include "client/tasks/CMyGetListingTask.h"

class CMyGetNewsCatListTask : public CMyGetListingTask {
public:
    // path: a protocol path list (copied), null or size 0 for the root.
    CMyGetNewsCatListTask(const void* path, Uint32 pathSize, bool parentOnError);

protected:
    void ListParent(const void* parent, Uint32 parentSize) override;
    void StoreListing() override;
};
