// One row of the account tree: the access set as the panel last showed it,
// the account as edited and as the server last had it (all zero for an
// account made in the window). While a save is under way the row also
// keeps what went out, apart, so the server's yes commits exactly that. A
// server lists thousands of accounts, so a row keeps the block's fields
// alone (312 bytes), the marks beside the rights they copy, and the rows
// come from one pool: a list read is a few allocations.
#pragma once

#include "client/windows/admin/SMyAccountEntry.h"

#include <cstddef>
#include <memory>

struct SMyAdminUserInfo final {
    Uint8 snapshot[8] = {};
    SMyAccountEntry edited;
    SMyAccountEntry saved;
    std::unique_ptr<SMyAccountEntry> sent; // nil: nothing out

    SMyAdminUserInfo() = default;
    // An account as the server has it: edited and saved alike.
    explicit SMyAdminUserInfo(const SMyAccountEntry& account) : edited(account), saved(account) {}

    bool IsNew() const { return saved.LoginLength() == 0; }
    bool IsChanged() const { return !(edited == saved); }
    // A plain copy: an equal record is left as it was, and comparing first costs as much.
    void Revert() { edited = saved; }

    static void* operator new(std::size_t size);
    static void operator delete(void* row);
};
