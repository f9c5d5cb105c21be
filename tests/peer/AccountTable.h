// The peer's accounts, for the account requests 348 to 353. It decodes the
// complemented logins and passwords itself, keeps the table as the requests
// change it, and refuses a request on cue with an error code and field 100.
//
//   peer::AccountTable accounts({{"Admin", "admin", "secret", {0xFF}}});
//   accounts.Install(server);
//   accounts.RefuseNext(351, 5, "Cannot delete yourself.");
#pragma once

#include "tests/peer/MirolanServer.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

struct Account {
    std::string name;
    std::string login;
    std::string password; // empty: none
    std::array<std::uint8_t, 8> access{};
    bool operator==(const Account&) const = default;
};

class AccountTable {
public:
    explicit AccountTable(std::vector<Account> accounts = {});

    // Handlers for 348 to 353 on the server.
    void Install(MirolanServer& server);
    // The next request of type gets this error code and text instead.
    void RefuseNext(std::uint16_t type, std::uint32_t code, std::string text);

    std::vector<Account> Accounts() const;
    std::optional<Account> Find(const std::string& login) const;
    // One account as the list and the account reply carry it.
    static FieldList Encode(const Account& account);

private:
    Reply Handle(const Transaction& t);
    Reply List();
    Reply Change(const FieldList& changes);
    Reply New(const FieldList& f);
    Reply Delete(const FieldList& f);
    Reply Get(const FieldList& f);
    Reply Set(const FieldList& f);
    Account* FindLocked(const std::string& login);

    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    std::vector<std::pair<std::uint16_t, Reply>> refusals_;
};

// A complemented field back to its text.
std::string Uncomplement(const Bytes& bytes);

} // namespace peer
