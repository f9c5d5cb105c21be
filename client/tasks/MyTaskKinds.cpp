/*
 * Sorts tasks by their run-time class with dynamic_cast, so a null task matches nothing and a
 * subclass counts as its base. The wider questions build on the narrower ones: IsConnectionStep
 * includes IsLoginStep, and IsServerTask includes IsTransfer. The functions that take a
 * CMyTaskArray walk it in order and, apart from OfferQueuePosition, pass over finished tasks.
 * Nothing is remembered between calls; FinishAgreementPlaceholders and OfferQueuePosition are the
 * two that act on the tasks they find.
 */
#include "client/tasks/MyTaskKinds.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyDeleteUserTask.h"
#include "client/tasks/CMyDisconnectUserTask.h"
#include "client/tasks/CMyDownloadTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/tasks/CMyLoginTask.h"
#include "client/tasks/CMyMakeFileAliasTask.h"
#include "client/tasks/CMyMoveFileTask.h"
#include "client/tasks/CMyNewFolderTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/tasks/CMyNewUserTask.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/tasks/CMyOldPostNewsTask.h"
#include "client/tasks/CMyOpenUserListTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "client/tasks/CMySendPrivMsgTask.h"
#include "client/tasks/CMySetFileInfoTask.h"
#include "client/tasks/CMySetUserListTask.h"
#include "client/tasks/CMySetUserTask.h"
#include "client/tasks/CMyTransferTask.h"
#include "client/tasks/CMyTaskArray.h"

namespace MyTaskKinds {

// A connect task is not a login step; IsConnectionStep adds it.
bool IsLoginStep(CMyTask* task)
{
    return dynamic_cast<CMyLoginTask*>(task) || dynamic_cast<CMyAgreedTask*>(task);
}

bool IsConnectionStep(CMyTask* task)
{
    if (dynamic_cast<CMyConnectTask*>(task) || IsLoginStep(task))
        return true;
    // The class alone does not decide here: a CMyDummyTask that is not waiting for the agreement
    // gives false.
    if (CMyDummyTask* dummy = dynamic_cast<CMyDummyTask*>(task))
        return dummy->IsWaitingForAgreement();
    return false;
}

bool IsUnfinishedLogin(CMyTask* task)
{
    // The cast comes first, so IsFinished is not called on a null task.
    return dynamic_cast<CMyLoginTask*>(task) && !task->IsFinished();
}

void FinishAgreementPlaceholders(const CMyTaskArray& tasks)
{
    // Positions in the array count from 1, so the last one is GetCount itself.
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        CMyTask* task = static_cast<CMyTask*>(tasks.GetItem(i));
        // A finished placeholder is passed over, so Finish is not called on it again.
        if (dynamic_cast<CMyDummyTask*>(task) && !task->IsFinished())
            task->Finish();
    }
}

bool OfferQueuePosition(const CMyTaskArray& tasks, Uint32 refNum, Uint32 position)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); i++) {
        // The static_cast checks nothing at run time, so the array's items must be CMyTask
        // pointers. The dynamic_cast then gives null for the other kinds of task.
        auto* download = dynamic_cast<CMyDownloadTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        // A download at kStageQueued is ruled out before UpdateQueuePosition is asked. The first
        // download that accepts ends the walk, so those after it are not offered the position.
        if (download && download->stage != CMyDownloadTask::kStageQueued &&
            download->UpdateQueuePosition(refNum, position))
            return true;
    }
    return false;
}

// Downloads, views and uploads of files and folders.
bool IsTransfer(CMyTask* task)
{
    return dynamic_cast<CMyTransferTask*>(task) != nullptr;
}

// The transfers, the 20 requests that change or send something on the
// server, and the 2 that read an account or the account list for editing
// (CMyOpenUserListTask, CMyOpenUserTask); the other listings and
// information and the connection's own steps are left out.
bool IsServerTask(CMyTask* task)
{
    // A task whose class is neither in this chain nor derived from one in it gives false, so a new
    // request that changes something on the server needs its own line here. The order of the casts
    // does not affect the answer.
    return IsTransfer(task)
           // files
           || dynamic_cast<CMyDeleteFileTask*>(task) || dynamic_cast<CMyNewFolderTask*>(task)
           || dynamic_cast<CMySetFileInfoTask*>(task) || dynamic_cast<CMyMoveFileTask*>(task)
           || dynamic_cast<CMyMakeFileAliasTask*>(task)
           // news and the message board
           || dynamic_cast<CMyDeleteNewsFldrItemTask*>(task) || dynamic_cast<CMyNewNewsFldrTask*>(task)
           || dynamic_cast<CMyNewNewsCatTask*>(task) || dynamic_cast<CMyPostNewsTextArticle*>(task)
           || dynamic_cast<CMyNewsDeleteArticTask*>(task) || dynamic_cast<CMyOldPostNewsTask*>(task)
           // messages
           || dynamic_cast<CMySendPrivMsgTask*>(task) || dynamic_cast<CMyBroadcastTask*>(task)
           // accounts
           || dynamic_cast<CMyOpenUserListTask*>(task) || dynamic_cast<CMySetUserListTask*>(task)
           || dynamic_cast<CMyNewUserTask*>(task) || dynamic_cast<CMyDeleteUserTask*>(task)
           || dynamic_cast<CMySetUserTask*>(task) || dynamic_cast<CMyOpenUserTask*>(task)
           // users and chats
           || dynamic_cast<CMyDisconnectUserTask*>(task) || dynamic_cast<CMyInviteNewChatTask*>(task)
           || dynamic_cast<CMyJoinChatTask*>(task);
}

// Whether a listing of that tracker is still being fetched.
bool IsTrackerListing(const CMyTaskArray& tasks, Uint16 trackerID)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetTrackServListTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        // Without the IsFinished test, a finished listing still in the array would count as one
        // being fetched. A listing of another tracker does not end the walk.
        if (task && !task->IsFinished() && task->GetTrackerID() == trackerID)
            return true;
    }
    return false;
}

bool IsFileListPending(const CMyTaskArray& tasks, const void* path, Uint32 length)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetFileListTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        // The task itself compares the path; one that is for another folder leaves the search
        // going.
        if (task && !task->IsFinished() && task->IsForPath(path, length))
            return true;
    }
    return false;
}

bool IsArticleRequestPending(const CMyTaskArray& tasks, const void* path, Uint32 length, Uint32 articleID)
{
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        auto* task = dynamic_cast<CMyGetNewsArticleDataTask*>(static_cast<CMyTask*>(tasks.GetItem(i)));
        // The path goes along with articleID, and the task decides whether both are its own.
        if (task && !task->IsFinished() && task->IsForArticle(path, length, articleID))
            return true;
    }
    return false;
}

} // namespace MyTaskKinds
