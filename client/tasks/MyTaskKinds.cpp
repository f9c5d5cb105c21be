#include "client/tasks/MyTaskKinds.h"

#include "client/tasks/CMyConnectTask.h"
#include "framework/base/CPtrList.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#include "client/tasks/CMyLoginTask.h"
#include "client/tasks/CMySendPrivMsgTask.h"

namespace MyTaskKinds {

bool IsLoginStep(CMyTask* task)
{
    return dynamic_cast<CMyLoginTask*>(task) || dynamic_cast<CMyAgreedTask*>(task);
}

bool IsConnectionStep(CMyTask* task)
{
    if (dynamic_cast<CMyConnectTask*>(task) || IsLoginStep(task))
        return true;
    if (CMyDummyTask* dummy = dynamic_cast<CMyDummyTask*>(task))
        return dummy->IsWaitingForAgreement();
    return false;
}

bool IsUnfinishedLogin(CMyTask* task)
{
    return dynamic_cast<CMyLoginTask*>(task) && !task->IsFinished();
}

void FinishAgreementPlaceholders(const CPtrList& tasks)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        CMyTask* task = static_cast<CMyTask*>(tasks.GetItem(i));
        if (dynamic_cast<CMyDummyTask*>(task) && !task->IsFinished())
            task->Finish();
    }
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


bool StartLogin(CPstr login, CPstr password)
{
    new CMyLoginTask(login, password);
    return true;
}

bool StartAgreed()
{
    new CMyAgreedTask();
    return true;
}

bool StartKeepAlive()
{
    new CMyKeepConnectionAliveTask();
    return true;
}

bool StartGetOnlineUsers(const char* rowText)
{
    new CMyGetOnlineUsersTask(rowText);
    return true;
}

bool StartSendPrivMsg(Uint16 userID, const void* text, Uint32 length, Uint16 options)
{
    new CMySendPrivMsgTask(userID, text, length, options);
    return true;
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
