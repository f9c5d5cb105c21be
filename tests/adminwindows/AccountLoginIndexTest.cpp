// The account tree's login index over thousands of rows: what it finds
// after adds, renames and removals (the table grown and rebuilt over freed
// slots) is exactly what a plain map of the folded logins holds.
#include "client/windows/admin/CMyAccountLoginIndex.h"
#include "client/windows/admin/SMyAdminUserInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Folded(std::string s)
{
    s.resize(std::min<size_t>(s.size(), 32));
    for (char& c : s)
        c = char(std::tolower(Uint8(c)));
    return s;
}

const Uint8* U(const std::string& s)
{
    return reinterpret_cast<const Uint8*>(s.data());
}

struct Index {
    CMyAccountLoginIndex index;
    std::vector<std::unique_ptr<SMyAdminUserInfo>> rows;
    std::multimap<std::string, const SMyAdminUserInfo*> plain;

    SMyAdminUserInfo* Add(const std::string& login)
    {
        rows.push_back(std::make_unique<SMyAdminUserInfo>());
        SMyAdminUserInfo* row = rows.back().get();
        row->edited.SetLogin(login.data(), Uint32(login.size()));
        index.Add(row);
        plain.emplace(Folded(login), row);
        return row;
    }
    void Forget(const SMyAdminUserInfo* row, const std::string& login)
    {
        auto [lo, hi] = plain.equal_range(Folded(login));
        for (auto it = lo; it != hi; ++it)
            if (it->second == row) {
                plain.erase(it);
                return;
            }
    }
    void Remove(SMyAdminUserInfo* row, const std::string& login)
    {
        index.Remove(row);
        Forget(row, login);
    }
    void Rename(SMyAdminUserInfo* row, const std::string& from, const std::string& to)
    {
        index.Move(row, U(to), Uint32(to.size()));
        row->edited.SetLogin(to.data(), Uint32(to.size()));
        Forget(row, from);
        plain.emplace(Folded(to), row);
    }
    std::vector<const SMyAdminUserInfo*> Found(const std::string& login) const
    {
        std::vector<const SMyAdminUserInfo*> out;
        index.ForEach(U(login), Uint32(login.size()), [&](const SMyAdminUserInfo* r) {
            out.push_back(r);
            return true;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<const SMyAdminUserInfo*> Expected(const std::string& login) const
    {
        std::vector<const SMyAdminUserInfo*> out;
        auto [lo, hi] = plain.equal_range(Folded(login));
        for (auto it = lo; it != hi; ++it)
            out.push_back(it->second);
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::string Login(int i)
{
    return "user" + std::to_string(i);
}

} // namespace

TEST(AccountLoginIndex, FindsWhatAPlainMapHoldsThroughAddsRenamesAndRemovals)
{
    Index x;
    x.index.Reserve(1000);
    std::vector<SMyAdminUserInfo*> rows;
    for (int i = 0; i < 3000; i++)
        rows.push_back(x.Add(Login(i)));
    // Every other row goes, every third of the rest is renamed, some into
    // another's login in other letters, then new rows fill the freed slots.
    for (int i = 0; i < 3000; i += 2)
        x.Remove(rows[i], Login(i));
    for (int i = 1; i < 3000; i += 6)
        x.Rename(rows[i], Login(i), i % 4 == 1 ? "renamed" + std::to_string(i) : "USER" + std::to_string(i + 2));
    for (int i = 0; i < 4000; i += 2)
        x.Add(i % 3 ? Login(i) : "User" + std::to_string(i));
    x.Add(std::string(40, 'L'));
    x.Rename(rows[3], Login(3), Login(3)); // the same login: nothing moves

    std::vector<std::string> probes = {std::string(32, 'l'), std::string(33, 'l'), "nobody", "", "renamed1"};
    for (int i = 0; i < 4200; i++)
        probes.push_back(i % 2 ? Login(i) : "uSeR" + std::to_string(i));
    for (const std::string& p : probes) {
        SCOPED_TRACE(p);
        ASSERT_EQ(x.Expected(p), x.Found(p));
    }
    // Stopping early gives one of them.
    int seen = 0;
    x.index.ForEach(U(Login(5)), Uint32(Login(5).size()), [&](const SMyAdminUserInfo*) { return ++seen, false; });
    EXPECT_EQ(1, seen);

    x.index.Clear();
    EXPECT_TRUE(x.Found(Login(1)).empty());
    x.index.Remove(rows[1]); // nothing there: nothing happens
}
