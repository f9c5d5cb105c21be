// Tells a server of version 150 or later that the user accepted its
// agreement (121, with the user's name, icon and options), then marks the
// user as logged in and asks for the user list. For older servers it
// finishes at once without sending anything.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyAgreedTask : public CMyTransactTask {
public:
    CMyAgreedTask();
    // Deleted unfinished: the toolbar goes back to disconnected.
    ~CMyAgreedTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
