/*
 * Answers the account requests 348 to 353 from a table in memory. Install routes them all to
 * Handle, which takes the mutex, gives out a queued refusal if one fits, and otherwise passes the
 * fields to the method for that type. Those methods and FindLocked rely on the lock Handle holds,
 * while Accounts and Find lock for themselves and hand out copies. Tests can thus inspect the
 * table while the server answers.
 */
#include "tests/peer/AccountTable.h"

#include <algorithm>

namespace peer {

// Complementing twice restores the text, so flipping each byte is enough: 0x9E becomes 0x61, the
// letter "a". The cast to 8 bits drops the high bits that ~ sets on the promoted int.
std::string Uncomplement(const Bytes& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes)
        out.push_back(char(std::uint8_t(~b)));
    return out;
}

namespace {

std::array<std::uint8_t, 8> AccessOf(const FieldList& f)
{
    // Shorter data leaves the remaining rights at zero, and bytes after the eighth are ignored.
    std::array<std::uint8_t, 8> a{};
    Bytes d = f.Data(110);
    std::copy_n(d.begin(), std::min<std::size_t>(d.size(), 8), a.begin());
    return a;
}

// 106 as sent: the single byte 0 keeps the old password.
std::string PasswordOf(const FieldList& f, const std::string& old)
{
    // No field 106 means no password, so a change that omits it clears the old one.
    if (!f.Has(106))
        return "";
    Bytes d = f.Data(106);
    // Has to be tested before decoding, which would turn the byte 0 into a one-character password
    // 0xFF.
    if (d == Bytes{0})
        return old;
    return Uncomplement(d);
}

} // namespace

AccountTable::AccountTable(std::vector<Account> accounts) : accounts_(std::move(accounts)) {}

void AccountTable::Install(MirolanServer& server)
{
    // The handlers hold this, so the table must stay alive and in place for as long as the server
    // may call them.
    for (std::uint16_t type = 348; type <= 353; type++)
        server.OnRequest(type, [this](const Transaction& t) { return Handle(t); });
}

void AccountTable::RefuseNext(std::uint16_t type, std::uint32_t code, std::string text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Refusals queue up: two for the same type answer the next two such requests, in the order
    // they were added.
    refusals_.emplace_back(type, Reply::Error(code, text));
}

std::vector<Account> AccountTable::Accounts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return accounts_;
}

std::optional<Account> AccountTable::Find(const std::string& login) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Account& a : accounts_)
        if (a.login == login)
            return a;
    return std::nullopt;
}

// The caller must already hold mutex_, which is not recursive. The pointer is good only until
// accounts_ grows or shrinks.
Account* AccountTable::FindLocked(const std::string& login)
{
    for (Account& a : accounts_)
        if (a.login == login)
            return &a;
    return nullptr;
}

FieldList AccountTable::Encode(const Account& a)
{
    FieldList f;
    f.AddText(102, a.name);
    f.Add(105, Complement(a.login));
    // An account without a password is sent without field 106, so a reader can tell the two apart.
    if (!a.password.empty())
        f.Add(106, Complement(a.password));
    f.Add(110, Bytes(a.access.begin(), a.access.end()));
    return f;
}

Reply AccountTable::Handle(const Transaction& t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked before the fields, so a queued refusal answers even a malformed request. The reply
    // is copied out before the erase destroys it.
    for (auto it = refusals_.begin(); it != refusals_.end(); ++it)
        if (it->first == t.Type()) {
            Reply r = it->second;
            refusals_.erase(it);
            return r;
        }
    if (!t.fieldsValid)
        return Reply::Error(1, "Bad request.");
    switch (t.Type()) {
    case 348: return List();
    case 349: return Change(t.fields);
    case 350: return New(t.fields);
    case 351: return Delete(t.fields);
    case 352: return Get(t.fields);
    default: return Set(t.fields);
    }
}

Reply AccountTable::List()
{
    FieldList reply;
    for (const Account& a : accounts_)
        reply.AddList(300, Encode(a));
    return Reply::Ok(reply);
}

Reply AccountTable::Change(const FieldList& changes)
{
    // Each field 101 holds a nested list for one account. Inside it, 101 is the former login and
    // 105 the new one: 101 alone deletes, both together change, and 105 alone adds. Entries are
    // applied in turn, so those before a bad one remain in effect.
    for (const FieldList::Field* field : changes.FindAll(101)) {
        auto inner = FieldList::Decode(field->data);
        if (!inner)
            return Reply::Error(1, "Bad account.");
        const bool renames = inner->Has(101);
        std::string former = Uncomplement(renames ? inner->Data(101) : inner->Data(105));
        if (renames && !inner->Has(105)) { // deleted
            accounts_.erase(std::remove_if(accounts_.begin(), accounts_.end(),
                                           [&](const Account& a) { return a.login == former; }),
                            accounts_.end());
            continue;
        }
        Account* existing = renames ? FindLocked(former) : nullptr;
        // Built in full before it is stored, as PasswordOf may need the password still in the
        // existing entry.
        Account changed{inner->Text(102), Uncomplement(inner->Data(105)),
                        PasswordOf(*inner, existing ? existing->password : ""), AccessOf(*inner)};
        if (existing)
            *existing = changed;
        else
            accounts_.push_back(changed);
    }
    return Reply::Ok();
}

Reply AccountTable::New(const FieldList& f)
{
    std::string login = Uncomplement(f.Data(105));
    if (login.empty() || FindLocked(login))
        return Reply::Error(1, "That login is taken.");
    accounts_.push_back({f.Text(102), login, PasswordOf(f, ""), AccessOf(f)});
    return Reply::Ok();
}

Reply AccountTable::Delete(const FieldList& f)
{
    std::string login = Uncomplement(f.Data(105));
    auto before = accounts_.size();
    accounts_.erase(std::remove_if(accounts_.begin(), accounts_.end(), [&](const Account& a) { return a.login == login; }),
                    accounts_.end());
    // An unchanged size means that no login matched.
    return before == accounts_.size() ? Reply::Error(1, "No such account.") : Reply::Ok();
}

Reply AccountTable::Get(const FieldList& f)
{
    Account* a = FindLocked(f.Text(105)); // sent as typed
    return a ? Reply::Ok(Encode(*a)) : Reply::Error(1, "No such account.");
}

Reply AccountTable::Set(const FieldList& f)
{
    // The entry's own login is written back, so this request can alter name, password and rights
    // but not the login.
    Account* a = FindLocked(Uncomplement(f.Data(105)));
    if (!a)
        return Reply::Error(1, "No such account.");
    *a = {f.Text(102), a->login, PasswordOf(f, a->password), AccessOf(f)};
    return Reply::Ok();
}

} // namespace peer
