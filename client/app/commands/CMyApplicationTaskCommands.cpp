// The tasks window's Kill Task and Begin Task, by the selected task's class.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyDownloadTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyUploadTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/windows/tasks/CMyTasksWin.h"

namespace {

CMyTask* SelectedTask(CMyApplication& app)
{
    CMyTask* task = app.tasksWindow ? app.tasksWindow->GetSelectedTask() : nullptr;
    if (!task || !app.IsTaskListed(task) || task->IsFinished())
        return nullptr;
    return task;
}

} // namespace

void CMyApplication::DoKillSelectedTask()
{
    CMyTask* task = SelectedTask(*this);
    if (!task)
        return;
    // The steps that set up the connection: killing one ends it.
    if (MyTaskKinds::IsConnectionStep(task)) {
        Disconnect();
        return;
    }
    // Any other placeholder is only a row.
    if (dynamic_cast<CMyDummyTask*>(task))
        return;
    if (auto* view = dynamic_cast<CMyViewFileTask*>(task); view && !view->CanDeleteNow()) {
        // It closes its view window and is deleted once finished.
        view->Stop();
        return;
    }
    delete task;
}

void CMyApplication::DoStartSelectedTask()
{
    CMyTask* task = SelectedTask(*this);
    if (auto* download = dynamic_cast<CMyDownloadTask*>(task))
        download->StartNow();
    else if (auto* upload = dynamic_cast<CMyUploadTask*>(task))
        upload->StartNow();
}
