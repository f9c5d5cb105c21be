// The task array, the idle step run on every transport message, and the
// reply check every transaction task passes.
#include "client/app/CMyApplication.h"

#include "client/tasks/MyTaskKinds.h"
#include "client/tasks/CMyTask.h"
#include "client/views/CMyTaskListView.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"

namespace {

CMyTaskListView* TaskList(CMyApplication& app)
{
    return app.tasksWindow ? app.tasksWindow->GetTaskList() : nullptr;
}

} // namespace

void CMyApplication::AddTask(CMyTask* task, CPstr description)
{
    if (!task)
        return;
    PostTasksChanged();
    if (description)
        if (CMyTaskListView* list = TaskList(*this))
            list->AddTask(task, description);
    tasks.AddItem(task);
}

void CMyApplication::RemoveTask(CMyTask* task)
{
    if (!task)
        return;
    // Called from destructors: the task leaves the array whatever its row does.
    tasks.RemoveItem(task);
    try {
        if (CMyTaskListView* list = TaskList(*this))
            list->RemoveTask(task);
    } catch (...) {
    }
    try {
        PostTasksChanged();
    } catch (...) {
    }
}

bool CMyApplication::IsTaskListed(CMyTask* task) const
{
    return task && tasks.Contains(task);
}

void CMyApplication::TaskFinished(CMyTask* task)
{
    if (!task)
        return;
    tasks.SetWaiting(task, true);
    if (CMyTaskListView* list = TaskList(*this))
        list->Finish(task);
    UTimer::Start(reapTimer, kReapPeriod, false);
}

void CMyApplication::SetTaskWaiting(CMyTask* task, bool waiting)
{
    if (!task || tasks.IsWaiting(task) == waiting)
        return;
    tasks.SetWaiting(task, waiting);
    if (!waiting)
        PostTasksChanged();
}

void CMyApplication::DeleteFinishedTasks()
{
    // Out of the array in one walk first: each destructor then finds its
    // task gone, and a reap of thousands costs no more per task than one.
    for (CMyTask* task : tasks.Detach([](CMyTask* t) { return t->IsFinished(); }))
        delete task;
}

void CMyApplication::SetTaskProgress(CMyTask* task, Uint32 done, Uint32 total, CPstr text)
{
    if (CMyTaskListView* list = TaskList(*this))
        list->SetProgress(task, done, total, text);
}

void CMyApplication::PostTasksChanged()
{
    UApplication::PostMessage(kMsgTransportData, nullptr, 0, 0);
}

bool CMyApplication::IsFirstTransfer(CMyTask* task) const
{
    if (!IsTaskListed(const_cast<CMyTask*>(task)))
        return true;
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        CMyTask* t = static_cast<CMyTask*>(tasks.GetItem(i));
        if (t == task)
            return true;
        if (t->IsActiveTransfer())
            return false;
    }
    return true;
}

bool CMyApplication::IsTrackerListing(Uint16 trackerID) const
{
    return MyTaskKinds::IsTrackerListing(tasks, trackerID);
}

bool CMyApplication::IsFileListPending(const void* path, Uint32 length) const
{
    return MyTaskKinds::IsFileListPending(tasks, path, length);
}

bool CMyApplication::IsArticleRequestPending(const void* path, Uint32 length, Uint32 articleID) const
{
    return MyTaskKinds::IsArticleRequestPending(tasks, path, length, articleID);
}

Uint32 CMyApplication::CountTransferTasks() const
{
    Uint32 n = 0;
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i)
        if (MyTaskKinds::IsTransfer(static_cast<CMyTask*>(tasks.GetItem(i))))
            ++n;
    return n;
}

Uint32 CMyApplication::CountServerTasks() const
{
    Uint32 n = 0;
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i)
        if (MyTaskKinds::IsServerTask(static_cast<CMyTask*>(tasks.GetItem(i))))
            ++n;
    return n;
}

void CMyApplication::CheckReply(Uint32 errorCode, UFieldData* fields)
{
    Uint8 text[256];
    bool posted = false;
    if (UFieldData::GetPString(fields, kFieldErrorText, text, sizeof(text)) > 0 && text[0] > 0) {
        UApplication::PostMessage(kMsgServerError, text + 1, text[0], 10);
        posted = true;
    }
    if (errorCode != 0) {
        PostTasksChanged();
        if (posted)
            FailSilent(kErrorClassGeneral, kErrorFailed, __FILE__, __LINE__, 0, 1);
        Fail(kErrorClassGeneral, kErrorFailed);
    }
}

void CMyApplication::Idle()
{
    if (IsConnected() && session && !UTransactSession::IsConnected(session)) {
        ProcessIncomingTransactions();
        ResetSession();
        UApplication::PostMessage(kMsgConnectionLost, nullptr, 0, 0);
        ProcessTasks();
        return;
    }
    ProcessTasks();
    ProcessIncomingTransactions();
}

void CMyApplication::ProcessTasks()
{
    activeTasks = 0;
    queuedTasks = 0;
    Uint32 queued = 0;
    Uint64 cursor = 0;
    while (CMyTask* task = tasks.NextAwake(cursor)) {
        if (task->IsFinished()) {
            tasks.SetWaiting(task, true);
            continue;
        }
        try {
            task->Process();
        } catch (...) {
            // A task that went in its step is not looked at again. The failing
            // login or agreement step takes the connection with it.
            if (IsTaskListed(task)) {
                if (MyTaskKinds::IsLoginStep(task))
                    ResetSession();
                else
                    delete task;
            }
            throw;
        }
        // A task may finish and stay listed; only its stage counts here. One
        // that began to wait is counted with the waiting.
        if (IsTaskListed(task) && (task->IsFinished() || !tasks.IsWaiting(task)) && task->stage == 0)
            ++queued;
    }
    // Waiting tasks had nothing to do; they count as they were.
    queued += tasks.CountWaitingQueued();
    queuedTasks = Uint16(queued);
    Uint32 rows = tasks.GetCount();
    if (CMyTaskListView* list = TaskList(*this))
        rows = list->GetRowCount();
    activeTasks = Uint16(rows > queued ? rows - queued : 0);
    RefreshStatusText();
}
