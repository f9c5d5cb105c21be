// The application's hold on the helpers of its data files: the listing
// cache, the product-header list and the chat log. They join the build with
// the data files; until then the application works without them.
#include "client/app/CMyApplication.h"

#if __has_include("client/app/CMyCacheList.h") && __has_include("client/app/CMyChatLog.h") \
    && __has_include("client/app/CHttpIDList.h")
#include "client/app/CHttpIDList.h"
#include "client/app/CMyCacheList.h"
#include "client/app/CMyChatLog.h"
#define MY_HAVE_DATA_HELPERS 1
#endif

void CMyApplication::CreateDataHelpers()
{
#ifdef MY_HAVE_DATA_HELPERS
    cacheList = new CMyCacheList();
    httpIDList = new CHttpIDList();
    chatLog = new CMyChatLog();
#endif
}

void CMyApplication::DisposeDataHelpers()
{
#ifdef MY_HAVE_DATA_HELPERS
    delete chatLog;
    delete httpIDList;
    delete cacheList;
#endif
    chatLog = nullptr;
    httpIDList = nullptr;
    cacheList = nullptr;
}

void CMyApplication::AddChatLogEntry(CPstr kind, CPstr sender, const void* text, Uint32 length)
{
#ifdef MY_HAVE_DATA_HELPERS
    if (chatLog)
        chatLog->AddEntry(kind, sender, text, length);
#endif
}

void CMyApplication::ClearCacheList()
{
#ifdef MY_HAVE_DATA_HELPERS
    if (cacheList)
        cacheList->Clear();
#endif
}
