// Asks the server to open a new private chat with some users (112). The
// reply names the new chat: its window opens with the reply's user in it.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyInviteNewChatTask : public CMyTransactTask {
public:
    static constexpr const char* kRowText = "Opening private chat...";

    CMyInviteNewChatTask(const Uint32* userIDs, Uint32 count);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
};
