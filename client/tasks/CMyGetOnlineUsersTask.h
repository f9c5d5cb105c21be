// Asks for the list of online users (300) and hands the reply to the
// online-users view, which shows "Loading..." meanwhile. Without a row text
// it is the silent refresh that keeps an older server's connection alive.
#pragma once

#include "client/tasks/CMyTransactTask.h"

#include <cstddef>

class CMyGetOnlineUsersTask : public CMyTransactTask {
public:
    static constexpr const char* kRowText = "Transferring list of online users...";

    // rowText: length-prefixed, or null for the silent refresh.
    explicit CMyGetOnlineUsersTask(CPstr rowText);
    explicit CMyGetOnlineUsersTask(const char* rowText);
    explicit CMyGetOnlineUsersTask(std::nullptr_t) : CMyGetOnlineUsersTask(static_cast<CPstr>(nullptr)) {}
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

private:
    void SendUserListRequest(bool showLoading);
};
