// The keep-alive (500) of servers from version 185: no row, no status text,
// and the reply is neither checked nor read.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyKeepConnectionAliveTask : public CMyTransactTask {
public:
    CMyKeepConnectionAliveTask();
    void Process() override;
};
