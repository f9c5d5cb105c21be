// One row of the account tree: the account as edited, as the server last
// had it (all zero for an account made in the window) and the access set
// as the panel last showed it. While a save is under way the row also
// keeps what went out, so the server's yes commits exactly that. A server
// lists thousands of accounts, so a row keeps the block's fields alone.
#pragma once

#include "client/windows/admin/SMyAccountEntry.h"

struct SMyAdminUserInfo {
    SMyAccountEntry edited;
    SMyAccountEntry saved;
    Uint8 snapshot[8] = {};
    SMyAccountEntry sent;
    bool hasSent = false;

    bool IsNew() const { return saved.LoginLength() == 0; }
    bool IsChanged() const { return !(edited == saved); }
    // Plain copies: an equal record is left as it was, and comparing first costs as much.
    void Commit() { saved = edited; }
    void Revert() { edited = saved; }
};
