// What the task list asks of the Tasks window that owns it: its buttons
// follow the selection and the rows that go.
#pragma once

class CMyTaskListHost {
public:
    virtual ~CMyTaskListHost() = default;
    virtual void UpdateButtons() = 0;
};
