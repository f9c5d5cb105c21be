#include "client/tasks/MyTaskKinds.h"

#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/tasks/CMyOldPostNewsTask.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "client/tasks/CMyStartupGetNewsCatListTask.h"
#include "framework/base/UPString.h"
#include "framework/net/UPathData.h"
#include "framework/base/CPtrList.h"

#if __has_include("client/tasks/CMyLoginTask.h") && __has_include("client/tasks/CMyAgreedTask.h") \
    && __has_include("client/tasks/CMyDummyTask.h")
#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyLoginTask.h"
#define MY_HAVE_LOGIN_TASKS 1
#endif

#if __has_include("client/tasks/CMyKeepConnectionAliveTask.h")
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#define MY_HAVE_KEEP_ALIVE_TASK 1
#endif
#if __has_include("client/tasks/CMyGetOnlineUsersTask.h")
#include "client/tasks/CMyGetOnlineUsersTask.h"
#define MY_HAVE_USER_LIST_TASK 1
#endif
#if __has_include("client/tasks/CMySendPrivMsgTask.h")
#include "client/tasks/CMySendPrivMsgTask.h"
#define MY_HAVE_PRIV_MSG_TASK 1
#endif

#if __has_include("client/tasks/CMyBroadcastTask.h")
#include "client/tasks/CMyBroadcastTask.h"
#define MY_HAVE_BROADCAST_TASK 1
#endif

namespace MyTaskKinds {

bool IsLoginStep(CMyTask* task)
{
#ifdef MY_HAVE_LOGIN_TASKS
    return dynamic_cast<CMyLoginTask*>(task) || dynamic_cast<CMyAgreedTask*>(task);
#else
    return false;
#endif
}

bool IsConnectionStep(CMyTask* task)
{
    if (dynamic_cast<CMyConnectTask*>(task) || IsLoginStep(task))
        return true;
#ifdef MY_HAVE_LOGIN_TASKS
    if (CMyDummyTask* dummy = dynamic_cast<CMyDummyTask*>(task))
        return dummy->IsWaitingForAgreement();
#endif
    return false;
}

bool IsUnfinishedLogin(CMyTask* task)
{
#ifdef MY_HAVE_LOGIN_TASKS
    return dynamic_cast<CMyLoginTask*>(task) && !task->IsFinished();
#else
    return false;
#endif
}

void FinishAgreementPlaceholders(const CPtrList& tasks)
{
#ifdef MY_HAVE_LOGIN_TASKS
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        CMyTask* task = static_cast<CMyTask*>(tasks.GetItem(i));
        if (dynamic_cast<CMyDummyTask*>(task) && !task->IsFinished())
            task->Finish();
    }
#endif
}

// The transfer, file-operation, news, account and chat tasks come with
// their own requests; until then there is none of them to count or ask.
bool OfferQueuePosition(const CPtrList&, Uint32, Uint32)
{
    return false;
}

bool IsTransfer(CMyTask*)
{
    return false;
}

bool IsServerTask(CMyTask* task)
{
    if (IsTransfer(task))
        return true;
    // The requests that change or send something on the server.
    return dynamic_cast<CMyNewNewsFldrTask*>(task) || dynamic_cast<CMyNewNewsCatTask*>(task)
           || dynamic_cast<CMyDeleteNewsFldrItemTask*>(task) || dynamic_cast<CMyPostNewsTextArticle*>(task)
           || dynamic_cast<CMyNewsDeleteArticTask*>(task) || dynamic_cast<CMyOldPostNewsTask*>(task)
#ifdef MY_HAVE_PRIV_MSG_TASK
           || dynamic_cast<CMySendPrivMsgTask*>(task)
#endif
#ifdef MY_HAVE_BROADCAST_TASK
           || dynamic_cast<CMyBroadcastTask*>(task)
#endif
        ;
}

bool IsTrackerListing(const CPtrList&, Uint8)
{
    return false;
}

bool IsFileListPending(const CPtrList& tasks, const void* path, Uint32 length)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetFileListTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        if (task && !task->IsFinished() && task->IsForPath(path, length))
            return true;
    }
    return false;
}

bool IsArticleRequestPending(const CPtrList& tasks, const void* path, Uint32 length, Uint32 articleID)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetNewsArticleDataTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        if (task && !task->IsFinished() && task->IsForArticle(path, length, articleID))
            return true;
    }
    return false;
}

} // namespace MyTaskKinds

namespace MyTaskKinds {

bool StartLogin(CPstr login, CPstr password)
{
#ifdef MY_HAVE_LOGIN_TASKS
    new CMyLoginTask(login, password);
    return true;
#else
    return false;
#endif
}

bool StartAgreed()
{
#ifdef MY_HAVE_LOGIN_TASKS
    new CMyAgreedTask();
    return true;
#else
    return false;
#endif
}

bool StartKeepAlive()
{
#ifdef MY_HAVE_KEEP_ALIVE_TASK
    new CMyKeepConnectionAliveTask();
    return true;
#else
    return false;
#endif
}

bool StartGetOnlineUsers(const char* rowText)
{
#ifdef MY_HAVE_USER_LIST_TASK
    new CMyGetOnlineUsersTask(rowText);
    return true;
#else
    return false;
#endif
}

bool StartSendPrivMsg(Uint16 userID, const void* text, Uint32 length, Uint16 options)
{
#ifdef MY_HAVE_PRIV_MSG_TASK
    new CMySendPrivMsgTask(userID, text, length, options);
    return true;
#else
    return false;
#endif
}

// Chat invitations, download kills and banners come with their own tasks.
bool StartInviteNewChat(const Uint32*, Uint32)
{
    return false;
}

bool StartKillDownload(Uint32)
{
    return false;
}

bool StartGetBanner(const char* description, const void* url, Uint32 urlLength, Uint32 doneMessage)
{
    Uint8 row[256];
    UPString::FromCString(row, description ? description : "");
    new CMyGetBannerTask(row, url, urlLength, doneMessage);
    return true;
}

bool StartStartupListing(bool news, const void* path, Uint32 pathSize)
{
    if (UPathData::GetCount(path, pathSize) == 0)
        path = nullptr, pathSize = 0; // the root
    if (news)
        new CMyStartupGetNewsCatListTask(path, pathSize, nullptr);
    else
        new CMyStartupGetFileListTask(path, pathSize, nullptr);
    return true;
}

bool StartDownloadBanner(Uint32, CPstr)
{
    return false;
}

} // namespace MyTaskKinds
