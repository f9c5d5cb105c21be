// The peer's private chats, for 112 and 115: an invitation opens a new chat
// (ids from 0x100) holding the inviting client and the invited users, and
// answers with the first invited user and the chat id; joining answers the
// chat's subject and one field 300 per member. An unknown chat is refused
// with an error and field 100.
#pragma once

#include "tests/peer/LoginScript.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

class ChatRooms {
public:
    struct Chat {
        std::string subject;
        std::vector<std::uint16_t> members;
    };

    // self: the client's own entry, a member of every chat it opens.
    ChatRooms(UserEntry self, std::vector<UserEntry> users);
    void Install(MirolanServer& server);
    void SetSubject(std::uint32_t chatID, std::string subject);
    std::map<std::uint32_t, Chat> Chats() const;

private:
    Reply Invite(const Transaction& t);
    Reply Join(const Transaction& t);
    const UserEntry* Find(std::uint16_t id) const;

    mutable std::mutex mutex_;
    UserEntry self_;
    std::vector<UserEntry> users_;
    std::map<std::uint32_t, Chat> chats_;
    std::uint32_t nextID_ = 0x100;
};

} // namespace peer
