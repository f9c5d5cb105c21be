/*
 * Plays the people of the demo: it answers who is online, announces changed names and icons,
 * echoes chat lines and lets invited users join. DemoSelves remembers per connection what the
 * client calls itself; login, agreement and later changes write to it, and the list and the chat
 * echo read from it. Install wraps the handlers already present for 107 and 121, so those have to
 * be registered first. The other people are fixed entries that never change.
 */
#include "tests/peer/DemoUsers.h"

#include "tests/peer/LoginScript.h"

namespace peer {

namespace {
// The numbers the demo speaks; the peer keeps its own.
constexpr std::uint16_t kChatSend = 105, kChatMessage = 106, kLogin = 107, kInviteToChat = 113,
                        kChatUserJoined = 117, kChatSubject = 119, kSetChatSubject = 120, kAgreed = 121,
                        kGetUserList = 300, kUserChanged = 301, kSetUserInfo = 304, kUserAccess = 354;
constexpr std::uint16_t kData = 101, kUserName = 102, kUserId = 103, kIconId = 104, kAccess = 110,
                        kUserFlags = 112, kChatId = 114, kSubject = 115;
// The client's own entry and the people it meets.
const UserEntry kSelf{1, 414, 0, "guest"};
const UserEntry kAda{3, 128, 0, "Ada"};
// Flag bit 1 is what InfoText turns into "15 minutes" idle; the Sysop's flag 2 leaves that bit
// clear and reads "0 minutes".
const UserEntry kMadam{4, 130, 1, "Madam Idle"};
const UserEntry kRoot{5, 200, 2, "Sysop"};

std::string InfoText(const UserEntry& u)
{
    return "Name:    " + u.name + "\rAccount:    " + u.name + "\rAddress:    127.0.0.1\r\r" +
           "Downloads:    none\rUploads:    none\rIdle:    " + (u.flags & 1 ? "15 minutes" : "0 minutes");
}

// Chat 0 stands for the public chat, and its lines go out without a chat id field.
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

// Changes only what the request carries and returns the complete entry, copied under the lock.
// After "Ann" with icon 128, a request with just the name "Annie" gives Annie with icon 128.
UserEntry DemoSelves::Take(const Transaction& t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Starts a connection's entry from the base user the first time; an entry already there is
    // left as it is.
    auto it = byConnection_.try_emplace(t.connection, base_).first;
    if (t.fields.Has(kUserName))
        it->second.name = t.fields.Text(kUserName);
    if (auto icon = t.fields.Integer(kIconId))
        it->second.icon = std::int16_t(*icon);
    return it->second;
}

// Reading adds no entry: a connection that has not named itself yet is shown as the base user.
UserEntry DemoSelves::Of(std::size_t connection) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byConnection_.find(connection);
    return it == byConnection_.end() ? base_ : it->second;
}

namespace {

// What a request of that type does once the name and icon it carries are noted.
void NoteSelfBefore(MirolanServer& server, std::uint16_t type, const std::shared_ptr<DemoSelves>& selves)
{
    // Fetched before the new handler is registered, since afterwards the earlier one could no
    // longer be reached. When there was none, the request is answered with a plain Ok.
    MirolanServer::Handler before = server.HandlerOf(type);
    server.OnRequest(type, [selves, before](const Transaction& t) {
        selves->Take(t);
        return before ? before(t) : Reply::Ok();
    });
}

} // namespace

// rooms_ and info_ read host_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so host_ has to stay declared before them.
DemoUsers::DemoUsers(UserEntry host)
    : host_(std::move(host)),
      selves_(std::make_shared<DemoSelves>(kSelf)),
      rooms_(kSelf, {host_, kAda, kMadam, kRoot}),
      info_({{kSelf.id, {kSelf.name, InfoText(kSelf)}},
             {host_.id, {host_.name, InfoText(host_)}},
             {kAda.id, {kAda.name, InfoText(kAda)}},
             {kMadam.id, {kMadam.name, InfoText(kMadam)}},
             {kRoot.id, {kRoot.name, InfoText(kRoot)}}})
{
}

// Shows the client under its base entry, whatever name it has taken; OnlineFor gives the current
// one.
std::vector<UserEntry> DemoUsers::Online() const
{
    return {kSelf, host_, kAda, kMadam, kRoot};
}

std::vector<UserEntry> DemoUsers::OnlineFor(std::size_t connection) const
{
    return {selves_->Of(connection), host_, kAda, kMadam, kRoot};
}

// Belongs before Install: that wraps the handler found for 121, while this one does not note the
// name and icon itself.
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
    NoteSelfBefore(server, kLogin, selves_);
    NoteSelfBefore(server, kAgreed, selves_);
    // Unlike the handlers below, which share selves_ or hold copies, this one uses the object
    // itself, so DemoUsers must live as long as the server answers requests.
    server.OnRequest(kGetUserList,
                     [this](const Transaction& t) { return Reply::Ok(UserListFields(OnlineFor(t.connection))); });
    // A new name or icon: the row changes for everyone, as a server tells
    // all its users.
    server.OnRequest(kSetUserInfo, [&server, selves = selves_](const Transaction& t) {
        const UserEntry self = selves->Take(t);
        Message changed;
        changed.type = kUserChanged;
        // Built from the stored entry, so a request with only a new name still announces the icon.
        // The cast keeps a negative icon within 16 bits: -1 goes out as 65535.
        changed.fields.AddInteger(kUserId, self.id)
            .AddInteger(kIconId, std::uint16_t(self.icon))
            .AddInteger(kUserFlags, self.flags)
            .AddText(kUserName, self.name);
        for (std::size_t c = 0; c < server.ConnectionCount(); ++c)
            if (server.IsEstablished(c)) {
                // A connection can close between the check and the send. Catching inside the loop
                // lets the remaining connections still hear the change.
                try {
                    server.Send(changed, long(c));
                } catch (const std::runtime_error&) {
                    // gone in the meantime
                }
            }
        return Reply::Ignore();
    });
    // Lines come back to the sender under its current name, so one client
    // sees its own; a private line stays in its chat.
    server.OnRequest(kChatSend, [&server, selves = selves_](const Transaction& t) {
        const std::uint32_t chatID = t.fields.Integer(kChatId).value_or(0);
        server.Send(Line(chatID, "\r " + selves->Of(t.connection).name + ":  " + t.fields.Text(kData)),
                    long(t.connection));
        return Reply::Ignore();
    });
    // An invited user joins at once and says hello.
    server.OnRequest(kInviteToChat, [&server, online](const Transaction& t) {
        const std::uint32_t chatID = t.fields.Integer(kChatId).value_or(0);
        const auto id = std::uint16_t(t.fields.Integer(kUserId).value_or(0));
        const UserEntry* u = nullptr;
        // The pointer refers into the handler's own copy of the list, so it stays valid while the
        // messages are built. If two people shared an id, the later one would be taken.
        for (const UserEntry& e : online)
            if (e.id == id)
                u = &e;
        // An unknown user or a missing chat id sends nothing. Inviting user 3 to chat 7 sends 117
        // for Ada and then her line, in that order, so that she is in the chat before she speaks.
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
    // The subject is not stored; it goes back only to the connection that set it.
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
