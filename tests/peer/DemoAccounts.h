// The demo server's accounts: an administrator login that may read, create,
// change and delete accounts (every right), and a few accounts for it to
// look at. The guest login carries no account rights.
//
//   login "admin", password "admin": the administrator
#pragma once

#include "tests/peer/AccountTable.h"

namespace peer {

constexpr const char* kDemoAdminLogin = "admin";
constexpr const char* kDemoAdminPassword = "admin";

std::vector<Account> DemoAccounts();
// The rights (354) a demo login gets after its reply: every right for the
// administrator with the right password, none (no message) for the rest.
std::optional<Message> DemoAccessFor(const Transaction& login);

} // namespace peer
