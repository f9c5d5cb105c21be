// A scriptable server side of the login road, for the client's end-to-end
// tests: the login reply (server version, name, or a refusal), the
// agreement (109, or field 154 = 1 for none), the access rights (354), the
// agreed reply (121), the user list (300) and its changes (301, 302).
//
//   peer::LoginScript script;
//   script.serverVersion = 150;
//   script.users = {{1, 414, 0, "guest"}, {2, 128, 2, "admin"}};
//   peer::InstallLoginScript(server, script);
//   ... the client logs in ...
//   peer::SendUserChanged(server, {3, 414, 0, "newcomer"});
#pragma once

#include "tests/peer/MirolanServer.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace peer {

// One online user as field 300 carries it:
//   u16 user id, u16 icon id, u16 flags, u16 name length, name
struct UserEntry {
    std::uint16_t id = 0;
    std::int16_t icon = 0;
    std::uint16_t flags = 0;
    std::string name;
    bool operator==(const UserEntry&) const = default;
};

Bytes EncodeUserEntry(const UserEntry& user);
// nullopt when the bytes are not exactly one entry.
std::optional<UserEntry> DecodeUserEntry(const Bytes& bytes);

struct LoginScript {
    // Field 160 of the login reply; nullopt sends none.
    std::optional<std::uint32_t> serverVersion = 190;
    // Field 162 of the login reply; nullopt sends none.
    std::optional<std::string> serverName;
    // A refused login: this error code, with the text in field 100 when it is not empty.
    std::uint32_t loginError = 0;
    std::string loginErrorText;

    // The agreement that follows the login reply of a server from version
    // 150 (unless sendAgreement is false): the text in field 101 (nullopt:
    // no field), and field 154 = 1 when noAgreement is set.
    bool sendAgreement = true;
    std::optional<std::string> agreement = std::string("Welcome to the test server.");
    bool noAgreement = false;
    // The agreement's banner: its bytes in field 151, its kind (a
    // four-character code) in 152, its link in 153; nullopt sends none.
    std::optional<std::string> bannerData;
    std::uint32_t bannerKind = 0;
    std::string bannerLink;
    // Sends the agreement just before the login reply, in the same burst.
    bool agreementBeforeReply = false;

    // The access rights (354 with field 110) sent after the login reply
    // (after the agreement); nullopt sends none.
    std::optional<std::array<std::uint8_t, 8>> access;

    // The reply to 121; a non-zero code refuses it (with the text in field 100).
    std::uint32_t agreedError = 0;
    std::string agreedErrorText;

    // The reply to 300: one field 300 per user, in this order.
    std::vector<UserEntry> users;
};

// Installs handlers for 107, 121 and 300 on the server.
void InstallLoginScript(MirolanServer& server, const LoginScript& script);

// The fields of a user list reply.
FieldList UserListFields(const std::vector<UserEntry>& users);

// Unasked notices to the newest connection.
void SendUserChanged(MirolanServer& server, const UserEntry& user);  // 301: 103, 104, 112, 102
void SendUserLeft(MirolanServer& server, std::uint16_t userID);       // 302: 103
void SendAccess(MirolanServer& server, const std::array<std::uint8_t, 8>& bits); // 354: 110

} // namespace peer
