#include "client/tasks/MyTaskKinds.h"

#include "client/tasks/CMyConnectTask.h"
#include "framework/base/CPtrList.h"

#if __has_include("client/tasks/CMyLoginTask.h") && __has_include("client/tasks/CMyAgreedTask.h") \
    && __has_include("client/tasks/CMyDummyTask.h")
#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyLoginTask.h"
#define MY_HAVE_LOGIN_TASKS 1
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
    return IsTransfer(task);
}

bool IsTrackerListing(const CPtrList&, Uint8)
{
    return false;
}

bool IsFileListPending(const CPtrList&, const void*, Uint32)
{
    return false;
}

bool IsArticleRequestPending(const CPtrList&, const void*, Uint32, Uint32)
{
    return false;
}

} // namespace MyTaskKinds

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

bool StartGetBanner(const char*, const void*, Uint32, Uint32)
{
    return false;
}

bool StartDownloadBanner(Uint32, CPstr)
{
    return false;
}

} // namespace MyTaskKinds
