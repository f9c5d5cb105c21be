// Asks for one account by its login, sent as typed (352), and opens the
// account editor with it.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyOpenUserTask : public CMyNamedTask {
public:
    explicit CMyOpenUserTask(CPstr login);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
