// A placeholder row that stands for something the server sends on its own,
// such as the agreement after a login. It does no work and is finished from
// outside (the agreement handler finishes every one).
#pragma once

#include "client/tasks/CMyTask.h"

class CMyDummyTask : public CMyTask {
public:
    // Shows the row at 1 of 2 until it is finished.
    CMyDummyTask(const char* rowText, bool waitsForAgreement);
    // The Kill command drops the connection for such a placeholder.
    bool IsWaitingForAgreement() const { return agreementWait != 0; }

    Uint8 agreementWait = 0;
};
