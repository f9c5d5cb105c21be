#include "client/tasks/MyNewsCache.h"

#include "client/app/CMyApplication.h"

#if __has_include("client/app/CMyCacheList.h")
#include "client/app/CMyCacheList.h"
#define MY_HAVE_CACHE_LIST 1
#endif

void MyNewsCache::ExpireNewsCatList(const void* path, Uint32 size)
{
#ifdef MY_HAVE_CACHE_LIST
    if (gApp && gApp->cacheList)
        gApp->cacheList->ExpireNewsCatList(size ? path : nullptr, size);
#endif
}

void MyNewsCache::ExpireArticleList(const void* path, Uint32 size)
{
#ifdef MY_HAVE_CACHE_LIST
    if (gApp && gApp->cacheList)
        gApp->cacheList->ExpireArticleList(size ? path : nullptr, size);
#endif
}
