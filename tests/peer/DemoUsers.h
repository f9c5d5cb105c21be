// The demo server's people: a few users online (with icons, one idle, one
// an administrator) beside the messages' host, their client information,
// private chats that open, relay their lines and take invitations and
// subjects.
#pragma once

#include "tests/peer/ChatRooms.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/UserRequests.h"

#include <memory>

namespace peer {

class DemoUsers {
public:
    // host: the user the demo's messages come from, listed second.
    explicit DemoUsers(UserEntry host = {2, 414, 0, "Mira"});
    // After InstallDemoScript and the messages: takes over 105 (to relay
    // private lines too) and 300, and adds 303 and 112 to 120.
    void Install(MirolanServer& server);
    // Every right (354) after the agreement (121), for a peer without the
    // demo's messages, which grant them too.
    static void InstallRights(MirolanServer& server);
    std::vector<UserEntry> Online() const;

private:
    UserEntry host_;
    ChatRooms rooms_;
    UserRequests info_;
};

} // namespace peer
