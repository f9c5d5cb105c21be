// Changes an account (353). A password of the single byte 0 means it was
// not retyped and goes as it is.
#pragma once

#include "client/tasks/CMyNamedTask.h"

class CMySetUserTask : public CMyNamedTask {
public:
    CMySetUserTask(CPstr name, CPstr login, CPstr password, const Uint8* access);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
