// The base of downloads and uploads: the stages they share and the client's
// own transfer queue, in which a queued task waits (stage 0) until no earlier
// transfer runs.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyTransferTask : public CMyTransactTask {
public:
    enum : Uint16 {
        kStageQueued = 0,
        kStageSendRequest = 1,
        kStageWaitReply = 2,
        kStageConnecting = 3,
    };

    bool IsActiveTransfer() override { return !IsFinished(); }
    // Begin Task: a task queued in the client starts now.
    void StartNow();

    bool queued = false;

protected:
    explicit CMyTransferTask(bool queued);

    // Seconds on the loop's clock, which the timers run on too: what a
    // transfer's rate and elapsed time are measured in.
    static Uint32 Now();

    // Stage 0: true once no earlier transfer runs (the task is then in stage 1).
    bool LeaveClientQueue();
};
