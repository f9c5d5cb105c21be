// The Tasks window: the running tasks in a list, with Kill Task and Begin
// Task for the selected one. Made hidden at start-up, closing hides it.
#pragma once

#include "client/views/CMyTaskListHost.h"
#include "framework/ui/CWindow.h"

class CBoxView;
class CIconButtonView;
class CMyTask;
class CMyTaskListView;
class CScrollerView;

class CMyTasksWin : public CWindow, public CMyTaskListHost {
public:
    explicit CMyTasksWin(CWindow* parent);
    ~CMyTasksWin() override;

    virtual CMyTaskListView* GetTaskList() { return mList; }
    virtual CMyTask* GetSelectedTask();
    // Kill Task and Begin Task for the selected task.
    void UpdateButtons() override;

    CIconButtonView* GetKillButton() const { return mKill; }
    CIconButtonView* GetBeginButton() const { return mBegin; }
    CScrollerView* GetScroller() const { return mScroller; }

    void HandleZoom() override;

private:
    CIconButtonView* mKill = nullptr;
    CIconButtonView* mBegin = nullptr;
    CMyTaskListView* mList = nullptr;
    CBoxView* mBar = nullptr;
    CScrollerView* mScroller = nullptr;
};
