// The peer's online users for the user requests: 303 answers a user's name
// (102) and information text (101); 110 disconnects a user, after which
// 303 for it fails. Every 110 is recorded with its option and text.
#pragma once

#include "tests/peer/MirolanServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

class UserRequests {
public:
    struct User {
        std::string name;
        std::string info;
    };
    struct Kick {
        std::uint16_t id = 0;
        std::uint32_t option = 0;
        std::string text;
    };

    explicit UserRequests(std::map<std::uint16_t, User> users) : users_(std::move(users)) {}
    void Install(MirolanServer& server);
    std::vector<Kick> Kicks() const;
    bool IsOnline(std::uint16_t id) const;

private:
    mutable std::mutex mutex_;
    std::map<std::uint16_t, User> users_;
    std::vector<Kick> kicks_;
};

} // namespace peer
