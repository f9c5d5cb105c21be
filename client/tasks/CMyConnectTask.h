// The first step of every connection: connects the session, performs the
// handshake and starts the login task. Deleted unfinished, it disposes the
// half-open session.
#pragma once

#include "client/tasks/CMyTask.h"

class CMyConnectTask : public CMyTask {
public:
    CMyConnectTask();
    ~CMyConnectTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
