// Joins a private chat whose invitation the user accepted (115). The
// chat's window is open already; the reply brings its subject and users.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyJoinChatTask : public CMyTransactTask {
public:
    static constexpr const char* kRowText = "Joining private chat...";

    explicit CMyJoinChatTask(Uint32 chatID);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
    Uint32 GetChatID() const { return mChatID; }

private:
    Uint32 mChatID;
};
