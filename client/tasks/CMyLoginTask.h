// The login (107) after the handshake: the login and password go out with
// every byte complemented. The reply gives the server's version and decides
// the road: from version 150 the server sends its agreement and a
// placeholder task waits for it; older servers get the user's information
// (304) and the user list is asked for at once.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyLoginTask : public CMyTransactTask {
public:
    // login, password: length-prefixed; null or empty sends no field.
    CMyLoginTask(CPstr login, CPstr password);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
