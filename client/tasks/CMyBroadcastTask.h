// A broadcast to every user of the server (355).
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyBroadcastTask : public CMyTransactTask {
public:
    // A size of 0 sends no text field.
    CMyBroadcastTask(const void* text, Uint32 size);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
