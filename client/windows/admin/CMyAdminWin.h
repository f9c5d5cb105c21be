// The administrator window: every account of the server in a tree, edited
// locally and saved as one request (349). The account windows' subsystem
// installs the maker; without it there is no window.
#pragma once

#include "framework/ui/CWindow.h"
#include "framework/ui/URect.h"

class UFieldData;

class CMyAdminWin : public CWindow {
public:
    // Fills the tree from the reply of 348: every field holds the embedded
    // field list of one account. False when the list cannot be read. Null:
    // only the root "All New Accounts" (a user who may create but not read).
    virtual bool SetAccountList(UFieldData* reply) = 0;
    // The window's bounds as the preferences keep them.
    virtual void SetStoredBounds(const SRect& bounds) = 0;
    // A new account in the tree; false (after its own alert) when refused.
    virtual bool AddAccount(CPstr name, CPstr login, CPstr password) = 0;
    // The one selected account's name, login and held password (32-byte
    // buffers) and whether it is new; false unless exactly one account row
    // is selected.
    virtual bool GetSelectedAccount(Pstr outName, Pstr outLogin, Pstr outPassword, bool* outIsNew) = 0;
    // False (after its own alert) when refused.
    virtual bool ModifySelectedAccount(CPstr name, CPstr login, CPstr password) = 0;
    // Asks and removes the selected rows; false when nothing was removed.
    virtual bool DeleteSelectedAccounts() = 0;
    virtual bool IsModified() = 0;
    // The request of 349 (the caller owns it): deletions first, then the
    // changed accounts. The window still counts its changes as unsaved.
    virtual UFieldData* BuildChanges() = 0;
    // The server took the request: every edited copy becomes the saved one
    // and the deletions are forgotten.
    virtual void ChangesSaved() = 0;
    virtual void Revert() = 0;
    // The layout the preferences keep for the next window.
    virtual void SaveLayout(SRect& outBounds, Uint8& outSplit, Uint8* outColumns2) = 0;

    typedef CMyAdminWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyAdminWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
