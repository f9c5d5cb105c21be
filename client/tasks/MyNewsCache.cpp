/*
 * Passes the expiry of news category and article listings to the application's cache list, if
 * there is one, with null for a path of size 0.
 */
#include "client/tasks/MyNewsCache.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"

void MyNewsCache::ExpireNewsCatList(const void* path, Uint32 size)
{
    if (gApp && gApp->cacheList)
        gApp->cacheList->ExpireNewsCatList(size ? path : nullptr, size);
}

void MyNewsCache::ExpireArticleList(const void* path, Uint32 size)
{
    if (gApp && gApp->cacheList)
        gApp->cacheList->ExpireArticleList(size ? path : nullptr, size);
}
