// The demo server's people: a few users online (with icons, one idle, one
// an administrator), their client information, private chats that open,
// relay their lines and take invitations and subjects, and every right
// given after the agreement so the user windows' buttons work.
#pragma once

#include "tests/peer/ChatRooms.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/UserRequests.h"

#include <memory>

namespace peer {

class DemoUsers {
public:
    DemoUsers();
    // After InstallDemoScript: takes over 121 (to send the rights), 105
    // (to relay private lines too) and adds 300, 303, 112 to 120.
    void Install(MirolanServer& server);
    static std::vector<UserEntry> Online();

private:
    ChatRooms rooms_;
    UserRequests info_;
};

} // namespace peer
