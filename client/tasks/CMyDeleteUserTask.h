// Deletes an account by its login (351).
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyDeleteUserTask : public CMyNamedTask {
public:
    explicit CMyDeleteUserTask(CPstr login);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
