/*
 * Plays the server's side of private chats. Install connects request 112 to Invite, which records
 * a new chat, and 115 to Join, which looks it up by the id that Invite returned. SetSubject can
 * name a chat in between, and Chats gives tests a copy of the state. The chats and the id counter
 * are guarded by the mutex.
 */
#include "tests/peer/ChatRooms.h"

namespace peer {

ChatRooms::ChatRooms(UserEntry self, std::vector<UserEntry> users) : self_(std::move(self)), users_(std::move(users)) {}

void ChatRooms::Install(MirolanServer& server)
{
    server.OnRequest(112, [this](const Transaction& t) { return Invite(t); });
    server.OnRequest(115, [this](const Transaction& t) { return Join(t); });
}

void ChatRooms::SetSubject(std::uint32_t chatID, std::string subject)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown id gets an entry here, with no members, so a subject can be set before any
    // invitation.
    chats_[chatID].subject = std::move(subject);
}

std::map<std::uint32_t, ChatRooms::Chat> ChatRooms::Chats() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return chats_;
}

const UserEntry* ChatRooms::Find(std::uint16_t id) const
{
    if (id == self_.id)
        return &self_;
    for (const UserEntry& u : users_)
        if (u.id == id)
            return &u;
    return nullptr;
}

Reply ChatRooms::Invite(const Transaction& t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Chat chat;
    // The client goes in first, which puts the first invited user at index 1.
    chat.members.push_back(self_.id);
    for (const FieldList::Field* f : t.fields.FindAll(103)) {
        // Repacks each field 103 into a list of its own so that Integer can decode it.
        FieldList one;
        one.Add(103, f->data);
        auto id = one.Integer(103);
        if (!id || !Find(std::uint16_t(*id)))
            return Reply::Error(1, "No such user.");
        chat.members.push_back(std::uint16_t(*id));
    }
    if (chat.members.size() < 2)
        return Reply::Error(1, "Nobody to invite.");
    const UserEntry& first = *Find(chat.members[1]);
    // Taken only after the checks, so a refused invitation uses up no id: the first chat is 0x100,
    // the next 0x101.
    const std::uint32_t id = nextID_++;
    chats_[id] = chat;
    return Reply::Ok(FieldList()
                         .AddInteger(103, first.id)
                         .AddInteger(104, std::uint16_t(first.icon))
                         .AddInteger(112, first.flags)
                         .AddText(102, first.name)
                         .AddInteger(114, id));
}

Reply ChatRooms::Join(const Transaction& t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A request without field 114 looks for id 0, which the counter does not start from.
    auto chat = chats_.find(t.fields.Integer(114).value_or(0));
    if (chat == chats_.end())
        return Reply::Error(1, "No such chat.");
    FieldList reply;
    reply.AddText(115, chat->second.subject);
    for (std::uint16_t member : chat->second.members)
        if (const UserEntry* u = Find(member))
            reply.Add(300, EncodeUserEntry(*u));
    return Reply::Ok(reply);
}

} // namespace peer
