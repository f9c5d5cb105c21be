#include "client/tasks/MyTaskKinds.h"

#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyDownloadTask.h"
#include "client/tasks/CMyKillDownloadTask.h"
#include "framework/base/CPtrList.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#include "client/tasks/CMyLoginTask.h"
#include "client/tasks/CMySendPrivMsgTask.h"

#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetTrackServListTask.h"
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

bool OfferQueuePosition(const CPtrList& tasks, Uint32 refNum, Uint32 position)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); i++) {
        auto* download = dynamic_cast<CMyDownloadTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        if (download && download->stage != CMyDownloadTask::kStageQueued &&
            download->UpdateQueuePosition(refNum, position))
            return true;
    }
    return false;
}

bool IsTransfer(CMyTask* task)
{
    return dynamic_cast<CMyDownloadTask*>(task) != nullptr;
}

bool IsServerTask(CMyTask* task)
{
    if (IsTransfer(task))
        return true;
    // The requests that change or send something on the server.
    return dynamic_cast<CMyNewNewsFldrTask*>(task) || dynamic_cast<CMyNewNewsCatTask*>(task)
           || dynamic_cast<CMyDeleteNewsFldrItemTask*>(task) || dynamic_cast<CMyPostNewsTextArticle*>(task)
           || dynamic_cast<CMyNewsDeleteArticTask*>(task) || dynamic_cast<CMyOldPostNewsTask*>(task)
           || dynamic_cast<CMySendPrivMsgTask*>(task) || dynamic_cast<CMyBroadcastTask*>(task);
}

// Whether a listing of that tracker is still being fetched.
bool IsTrackerListing(const CPtrList& tasks, Uint16 trackerID)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetTrackServListTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        if (task && !task->IsFinished() && task->GetTrackerID() == trackerID)
            return true;
    }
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
