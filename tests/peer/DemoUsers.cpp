#include "tests/peer/DemoUsers.h"

#include "tests/peer/LoginScript.h"

namespace peer {

namespace {
// The numbers the demo speaks; the peer keeps its own.
constexpr std::uint16_t kChatSend = 105, kChatMessage = 106, kInviteToChat = 113, kChatUserJoined = 117,
                        kChatSubject = 119, kSetChatSubject = 120, kAgreed = 121, kGetUserList = 300,
                        kUserAccess = 354;
constexpr std::uint16_t kData = 101, kUserName = 102, kUserId = 103, kIconId = 104, kAccess = 110,
                        kUserFlags = 112, kChatId = 114, kSubject = 115;
// The client's own entry and the people it meets.
const UserEntry kSelf{1, 414, 0, "guest"};
const UserEntry kAda{3, 128, 0, "Ada"};
const UserEntry kMadam{4, 130, 1, "Madam Idle"};
const UserEntry kRoot{5, 200, 2, "Sysop"};

std::string InfoText(const UserEntry& u)
{
    return "Name:    " + u.name + "\rAccount:    " + u.name + "\rAddress:    127.0.0.1\r\r" +
           "Downloads:    none\rUploads:    none\rIdle:    " + (u.flags & 1 ? "15 minutes" : "0 minutes");
}


Message Line(std::uint32_t chatID, const std::string& text)
{
    Message m;
    m.type = kChatMessage;
    if (chatID)
        m.fields.AddInteger(kChatId, chatID);
    m.fields.AddText(kData, text);
    return m;
}
} // namespace

DemoUsers::DemoUsers(UserEntry host)
    : host_(std::move(host)),
      rooms_(kSelf, {host_, kAda, kMadam, kRoot}),
      info_({{kSelf.id, {kSelf.name, InfoText(kSelf)}},
             {host_.id, {host_.name, InfoText(host_)}},
             {kAda.id, {kAda.name, InfoText(kAda)}},
             {kMadam.id, {kMadam.name, InfoText(kMadam)}},
             {kRoot.id, {kRoot.name, InfoText(kRoot)}}})
{
}

std::vector<UserEntry> DemoUsers::Online() const
{
    return {kSelf, host_, kAda, kMadam, kRoot};
}

void DemoUsers::InstallRights(MirolanServer& server)
{
    server.OnRequest(kAgreed, [](const Transaction&) {
        Message access;
        access.type = kUserAccess;
        access.fields.Add(kAccess, Bytes(8, 0xFF));
        return Reply::Ok().Then(access);
    });
}

void DemoUsers::Install(MirolanServer& server)
{
    rooms_.Install(server);
    info_.Install(server);
    const std::vector<UserEntry> online = Online();
    server.OnRequest(kGetUserList, [online](const Transaction&) { return Reply::Ok(UserListFields(online)); });
    // Lines come back to the sender, so one client sees its own; a private
    // line stays in its chat.
    server.OnRequest(kChatSend, [&server](const Transaction& t) {
        const std::uint32_t chatID = t.fields.Integer(kChatId).value_or(0);
        server.Send(Line(chatID, "\r guest:  " + t.fields.Text(kData)), long(t.connection));
        return Reply::Ignore();
    });
    // An invited user joins at once and says hello.
    server.OnRequest(kInviteToChat, [&server, online](const Transaction& t) {
        const std::uint32_t chatID = t.fields.Integer(kChatId).value_or(0);
        const auto id = std::uint16_t(t.fields.Integer(kUserId).value_or(0));
        const UserEntry* u = nullptr;
        for (const UserEntry& e : online)
            if (e.id == id)
                u = &e;
        if (u && chatID) {
            Message joined;
            joined.type = kChatUserJoined;
            joined.fields.AddInteger(kChatId, chatID)
                .AddInteger(kUserId, u->id)
                .AddInteger(kIconId, std::uint16_t(u->icon))
                .AddInteger(kUserFlags, u->flags)
                .AddText(kUserName, u->name);
            server.Send(joined, long(t.connection));
            server.Send(Line(chatID, "\r " + u->name + ":  Hello!"), long(t.connection));
        }
        return Reply::Ignore();
    });
    server.OnRequest(kSetChatSubject, [&server](const Transaction& t) {
        Message subject;
        subject.type = kChatSubject;
        subject.fields.AddInteger(kChatId, t.fields.Integer(kChatId).value_or(0)).AddText(kSubject, t.fields.Text(kSubject));
        server.Send(subject, long(t.connection));
        return Reply::Ignore();
    });
    server.OnRequest(114, Reply::Ignore()); // a refused invitation
    server.OnRequest(116, Reply::Ignore()); // leaving a chat
}

} // namespace peer
