// The list of the Tasks window: one row per task with a text and a progress bar.
#pragma once

#include "framework/base/UTypes.h"

class CMyTask;

class CMyTaskListView {
public:
    virtual ~CMyTaskListView() = default;
    // text: a length-prefixed string, or null for an empty row.
    virtual void AddTask(CMyTask* task, CPstr text) = 0;
    virtual void RemoveTask(CMyTask* task) = 0;
    // Redraws the row only when something changed; null text keeps the row's text.
    virtual void SetProgress(CMyTask* task, Uint32 done, Uint32 total, CPstr text) = 0;
    // 100 of 100.
    virtual void Finish(CMyTask* task) = 0;
    virtual Uint32 GetRowCount() const = 0;
};
