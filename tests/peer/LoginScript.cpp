/*
 * Plays the server's part of a login by installing handlers for three request types, which answer
 * from a script. The login handler either refuses or builds the reply and adds the agreement and
 * the access rights in the order the client is to see them. The handlers keep no state between
 * requests, so the agreed reply and the user list are given whether or not a login came first. The
 * Send functions push notices outside any request.
 */
#include "tests/peer/LoginScript.h"

namespace peer {

namespace {
// The numbers this script speaks; the peer keeps its own.
constexpr std::uint16_t kLogin = 107, kShowAgreement = 109, kAgreed = 121, kGetUserList = 300,
                        kUserChanged = 301, kUserLeft = 302, kUserAccess = 354;
// Field ids are a separate number space from the types above: 300 is both the list request and the
// field that holds one user.
constexpr std::uint16_t kErrorText = 100, kData = 101, kUserName = 102, kUserId = 103, kIconId = 104,
                        kAccess = 110, kUserFlags = 112, kNoAgreement = 154, kVersion = 160,
                        kServerName = 162, kUserNameWithInfo = 300;
// A server version to compare with, not a field id.
constexpr std::uint16_t kAgreementVersion = 150;
constexpr std::uint16_t kBannerData = 151, kBannerKind = 152, kBannerLink = 153;

// Without a text the reply has no field 100 at all, rather than an empty one.
Reply Refusal(std::uint32_t code, const std::string& text)
{
    return text.empty() ? Reply::Error(code) : Reply::Error(code, text);
}

Message AccessMessage(const std::array<std::uint8_t, 8>& bits)
{
    Message m;
    m.type = kUserAccess;
    m.fields.Add(kAccess, Bytes(bits.begin(), bits.end()));
    return m;
}
} // namespace

// The name's length goes into 16 bits, so a name must not exceed 65535 bytes. A negative icon
// keeps its bit pattern: -3 is written as FF FD.
Bytes EncodeUserEntry(const UserEntry& user)
{
    Bytes b;
    PutU16(b, user.id);
    PutU16(b, std::uint16_t(user.icon));
    PutU16(b, user.flags);
    PutU16(b, std::uint16_t(user.name.size()));
    PutText(b, user.name);
    return b;
}

std::optional<UserEntry> DecodeUserEntry(const Bytes& bytes)
{
    // The fixed part is 8 bytes, and the length at offset 6 may be read only once they are there.
    if (bytes.size() < 8)
        return std::nullopt;
    const std::uint8_t* p = bytes.data();
    std::size_t length = GetU16(p + 6);
    // Cut-off entries and extra bytes both fail: a length of 5 needs exactly 13 bytes.
    if (bytes.size() != 8 + length)
        return std::nullopt;
    return UserEntry{GetU16(p), std::int16_t(GetU16(p + 2)), GetU16(p + 4), ToText(p + 8, length)};
}

FieldList UserListFields(const std::vector<UserEntry>& users)
{
    FieldList list;
    for (const UserEntry& u : users)
        list.Add(kUserNameWithInfo, EncodeUserEntry(u));
    return list;
}

void InstallLoginScript(MirolanServer& server, const LoginScript& script)
{
    // The script is captured by copy, so changing it after the install has no effect. The server
    // is captured by reference.
    server.OnRequest(kLogin, [&server, script](const Transaction& t) {
        // A refusal returns before anything else is built, so no version, agreement or access
        // rights go out with it.
        if (script.loginError != 0)
            return Refusal(script.loginError, script.loginErrorText);

        FieldList fields;
        if (script.serverVersion)
            fields.AddInteger(kVersion, *script.serverVersion);
        if (script.serverName)
            fields.AddText(kServerName, *script.serverName);
        Reply reply = Reply::Ok(fields);

        // A script without a version counts as 0 and so gets no agreement, even with sendAgreement
        // set.
        std::uint32_t version = script.serverVersion.value_or(0);
        if (version >= kAgreementVersion && script.sendAgreement) {
            Message agreement;
            agreement.type = kShowAgreement;
            if (script.agreement)
                agreement.fields.AddText(kData, *script.agreement);
            // Independent of the text above; a script may send both fields.
            if (script.noAgreement)
                agreement.fields.AddInteger(kNoAgreement, 1);
            if (script.bannerData) {
                // The kind goes along with the banner even when it is 0, while an empty link is
                // left out.
                agreement.fields.AddText(kBannerData, *script.bannerData).AddU32(kBannerKind, script.bannerKind);
                if (!script.bannerLink.empty())
                    agreement.fields.AddText(kBannerLink, script.bannerLink);
            }
            // Sending from inside the handler puts the agreement ahead of the reply, which is not
            // returned yet. It names the asking connection, as that need not be the newest.
            if (script.agreementBeforeReply)
                server.Send(agreement, long(t.connection));
            else
                reply.Then(agreement);
        }
        // Added after the agreement, so the client sees the access rights last.
        if (script.access)
            reply.Then(AccessMessage(*script.access));
        return reply;
    });
    server.OnRequest(kAgreed, [script](const Transaction&) {
        if (script.agreedError != 0)
            return Refusal(script.agreedError, script.agreedErrorText);
        return Reply::Ok();
    });
    server.OnRequest(kGetUserList, [script](const Transaction&) { return Reply::Ok(UserListFields(script.users)); });
}

void SendUserChanged(MirolanServer& server, const UserEntry& user)
{
    server.SendUnasked(kUserChanged, FieldList()
                                         .AddInteger(kUserId, user.id)
                                         .AddU16(kIconId, std::uint16_t(user.icon))
                                         .AddInteger(kUserFlags, user.flags)
                                         .AddText(kUserName, user.name));
}

void SendUserLeft(MirolanServer& server, std::uint16_t userID)
{
    server.SendUnasked(kUserLeft, FieldList().AddInteger(kUserId, userID));
}

void SendAccess(MirolanServer& server, const std::array<std::uint8_t, 8>& bits)
{
    server.Send(AccessMessage(bits));
}

} // namespace peer
