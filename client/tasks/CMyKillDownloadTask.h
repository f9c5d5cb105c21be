// Asks the server (transaction 214) to drop a download that waits in its
// queue. No row in the Tasks window.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyKillDownloadTask : public CMyTransactTask {
public:
    explicit CMyKillDownloadTask(Uint32 refNum);
    void Process() override;
};
