// One row of the account tree: the account as edited, as the server last
// had it (all zero for an account made in the window) and the access set
// as the panel last showed it. While a save is under way the row also
// keeps what went out, so the server's yes commits exactly that.
#pragma once

#include "client/windows/admin/SMyAccountRecord.h"

struct SMyAdminUserInfo {
    SMyAccountRecord edited;
    SMyAccountRecord saved;
    Uint8 snapshot[8] = {};
    SMyAccountRecord sent;
    bool hasSent = false;

    bool IsNew() const { return saved.LoginLength() == 0; }
    bool IsChanged() const { return !(edited == saved); }
    void Commit()
    {
        if (IsChanged())
            saved = edited;
    }
    void Revert()
    {
        if (IsChanged())
            edited = saved;
    }
};
