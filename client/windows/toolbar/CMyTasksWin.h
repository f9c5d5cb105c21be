// The Tasks window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyTask;
class CMyTaskListView;

class CMyTasksWin : public CWindow {
public:
    virtual CMyTaskListView* GetTaskList() = 0;
    virtual CMyTask* GetSelectedTask() = 0;
    // Kill Task and Begin Task for the selected task.
    virtual void UpdateButtons() = 0;
};
