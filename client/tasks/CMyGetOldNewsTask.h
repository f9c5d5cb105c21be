// Fetches the text of the older flat message board (101) into the message
// board window.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetOldNewsTask : public CMyTransactTask {
public:
    static constexpr Uint32 kReplyTimeout = 400000;

    CMyGetOldNewsTask();
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
