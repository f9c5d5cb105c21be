/*
 * Passes a folder listing's expiry to the application's cache list, if there is one.
 */
#include "client/tasks/MyFileCache.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "framework/net/UPathData.h"

void MyFileCache::ExpireFileList(const void* path, Uint32 size)
{
    if (!gApp || !gApp->cacheList)
        return;
    // Null, empty and zero-count paths all become null and 0, a single form for the root.
    if (!path || size == 0 || UPathData::GetCount(path, size) == 0)
        path = nullptr, size = 0;
    gApp->cacheList->ExpireFileList(path, size);
}
