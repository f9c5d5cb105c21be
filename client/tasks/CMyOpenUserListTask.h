// Asks for every account of the server (348) and opens the administrator
// window with them.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyOpenUserListTask : public CMyTransactTask {
public:
    CMyOpenUserListTask();
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
