// Creates an account (350).
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMyNewUserTask : public CMyNamedTask {
public:
    CMyNewUserTask(CPstr name, CPstr login, CPstr password, const Uint8* access);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
