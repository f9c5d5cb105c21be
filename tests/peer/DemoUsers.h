// The demo server's people: a few users online (with icons, one idle, one
// an administrator) beside the messages' host, their client information,
// private chats that open, relay their lines and take invitations and
// subjects.
#pragma once

#include "tests/peer/ChatRooms.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/UserRequests.h"

#include <map>
#include <memory>
#include <mutex>

namespace peer {

// The client's own entry on each connection: the name and icon its login,
// its agreement and its later changes (304) gave.
class DemoSelves {
public:
    explicit DemoSelves(UserEntry base) : base_(std::move(base)) {}
    // Takes the name (102) and icon (104) the request carries.
    UserEntry Take(const Transaction& t);
    UserEntry Of(std::size_t connection) const;

private:
    mutable std::mutex mutex_;
    UserEntry base_;
    std::map<std::size_t, UserEntry> byConnection_;
};

class DemoUsers {
public:
    // host: the user the demo's messages come from, listed second.
    explicit DemoUsers(UserEntry host = {2, 414, 0, "Mira"});
    // After InstallDemoScript and the messages: takes over 105 (to relay
    // private lines too, under the sender's current name) and 300, adds 303,
    // 304 (answered with the 301 that every connection hears) and 112 to
    // 120, and notes the name and icon of 107 and 121 before their handlers.
    void Install(MirolanServer& server);
    // Every right (354) after the agreement (121), for a peer without the
    // demo's messages, which grant them too.
    static void InstallRights(MirolanServer& server);
    std::vector<UserEntry> Online() const;
    // The same as the client on that connection sees it, itself first.
    std::vector<UserEntry> OnlineFor(std::size_t connection) const;

private:
    UserEntry host_;
    std::shared_ptr<DemoSelves> selves_;
    ChatRooms rooms_;
    UserRequests info_;
};

} // namespace peer
