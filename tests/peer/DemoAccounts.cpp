#include "tests/peer/DemoAccounts.h"

namespace peer {

namespace {
constexpr std::uint16_t kUserAccess = 354, kLoginField = 105, kPasswordField = 106, kAccessField = 110;
constexpr std::array<std::uint8_t, 8> kAllRights = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
} // namespace

std::vector<Account> DemoAccounts()
{
    return {
        {"Administrator", kDemoAdminLogin, kDemoAdminPassword, kAllRights},
        {"Guest", "guest", "", {0x60, 0x70, 0x0C, 0x20, 0x03, 0x80, 0, 0}},
        {"Carol", "carol", "carol", {0x7F, 0xF0, 0x0E, 0x7F, 0xFF, 0x80, 0, 0}},
        {"Dave", "dave", "", {0x20, 0x40, 0x02, 0, 0, 0, 0, 0}},
    };
}

std::optional<Message> DemoAccessFor(const Transaction& login)
{
    // Each demo account's own rights, "guest" (the demo's login) among them;
    // a login left out (an empty one is not sent) is the guest's, as
    // servers take it.
    const std::string name = login.fields.Has(kLoginField) ? Uncomplement(login.fields.Data(kLoginField)) : "guest";
    const std::string password = Uncomplement(login.fields.Data(kPasswordField));
    for (const Account& a : DemoAccounts()) {
        if (a.login != name || a.password != password)
            continue;
        Message m;
        m.type = kUserAccess;
        m.fields.Add(kAccessField, Bytes(a.access.begin(), a.access.end()));
        return m;
    }
    return std::nullopt;
}

} // namespace peer
