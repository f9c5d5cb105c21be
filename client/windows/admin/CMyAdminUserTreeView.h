// The accounts of the administrator window: a tree with the columns
// "Login" and "Name" whose top row is the root ("All Accounts", or "All
// New Accounts" without a list) and whose other rows are the accounts. It
// keeps the accounts and their bookkeeping (new, changed, deleted), does
// the window's account operations, refuses what the user's own rights do
// not allow, and tells the access panel, through the window, what is
// selected.
#pragma once

#include "client/views/CTabbedTreeView.h"
#include "client/windows/admin/CMyAccountLoginIndex.h"
#include "client/windows/admin/SMyAdminUserInfo.h"
#include "framework/ui/UIcon.h"

#include <vector>

class CMyAdminWin;
class UFieldData;

class CMyAdminUserTreeView : public CTabbedTreeView<SMyAdminUserInfo> {
    typedef CTabbedTreeView<SMyAdminUserInfo> Base;

public:
    CMyAdminUserTreeView(CViewHandler* handler, const SRect& bounds, CMyAdminWin* owner);
    ~CMyAdminUserTreeView() override;

    void SetColumnPercents(Uint8 login, Uint8 name);
    void GetColumnPercents(Uint8& login, Uint8& name);

    // The account list and its bookkeeping.
    bool SetAccountList(UFieldData* reply);
    // The request of 349 (the caller owns it): deletions first, then the
    // changed rows in row order. Nothing counts as saved until ChangesSaved.
    UFieldData* BuildChanges();
    // The server took the last built list: what it held becomes saved.
    void ChangesSaved();
    void Revert();
    bool IsModified() const;
    void RemoveAllAccounts();
    void RememberDeleted(const SMyAdminUserInfo* row);

    bool AddAccount(CPstr name, CPstr login, CPstr password);
    bool ModifySelectedAccount(CPstr name, CPstr login, CPstr password);
    bool DeleteSelectedAccounts();
    bool GetSelectedAccount(Pstr outName, Pstr outLogin, Pstr outPassword, bool* outIsNew);
    Uint32 FindAccount(CPstr login) const;
    static int CompareAccounts(const SMyAdminUserInfo* a, const SMyAdminUserInfo* b);

    // The access panel's side.
    void UpdateAccessPanel(Uint32 row, bool selected);
    bool ChangeAccess(Uint32 bit);
    bool RestoreAccess(Uint32 bit);

    // Forgets the window before it goes, so no notification reaches it.
    void DetachOwner() { mOwner = nullptr; }
    Uint32 DeletedCount() const { return Uint32(mDeleted.size()); }
    // The icon a row shows (its resource id), by its rights and whether it is new.
    static Int32 IconFor(const SMyAdminUserInfo& row, bool isRoot);

    // A change of many rows' selection tells the panel once, after the last row.
    void SelectRange(Uint32 from, Uint32 to, bool selected) override;
    void DeselectAll();

    void NodeSelectionChanged(Uint32 row, SMyAdminUserInfo* item, bool selected) override;
    void NodeDisclosureChanged(Uint32 row, SMyAdminUserInfo* item, Uint8 state) override;
    void DrawNodeColumns(Uint32 row, Uint32 level, SMyAdminUserInfo* item, STreeNode* node, SGraphicsContext& context,
                         const CPtrList& columns, Uint32 mode) override;

private:
    bool IsAccountRow(Uint32 row) const { return row > 1 && GetItem(row); }
    // inOrder: the rows are known to be in order (a list read in order).
    void SortAndSelectRoot(bool inOrder = false);
    void SelectAlone(Uint32 row);
    void RestoreDeleted();
    void ClearDeleted();
    // Rows first..last that are selected, the first included.
    template <typename F>
    void ForSelected(Uint32 first, Uint32 last, F f)
    {
        for (Uint32 row = first; row && row <= last && row <= GetNodeCount(); row++)
            if (row == first || IsNodeSelected(row))
                if (SMyAdminUserInfo* info = GetItem(row))
                    f(row, *info);
    }
    bool ModifyRefused(Uint32 first, Uint32 last);
    // Runs f with the panel's updates held back; then the last one held
    // runs. A selection of several rows leaves Delete Accounts as it was, so
    // what the held updates would have made of the buttons is made first.
    template <typename F>
    void HoldPanel(F f)
    {
        if (mHolding) {
            f();
            return;
        }
        mHolding = true;
        mHeld = false;
        mHeldButtons = kButtonsKept;
        try {
            f();
        } catch (...) {
            mHolding = false;
            throw;
        }
        mHolding = false;
        if (mHeld) {
            mHeld = false;
            ReleasePanel();
        }
    }
    void HoldUpdate(Uint32 row, bool selected);
    void ReleasePanel();
    // The row of a new account, indexed; 0 when the tree took no row.
    Uint32 InsertAccount(SMyAdminUserInfo* info);
    // An account other than except whose login is login, nil for none.
    const SMyAdminUserInfo* LoginHolder(CPstr login, const SMyAdminUserInfo* except) const;

    CMyAdminWin* mOwner;
    std::vector<SMyAccountRecord> mDeleted;
    CMyAccountLoginIndex mLogins;
    Uint32 mSentDeletions = 0;
    SIconRef mIcons[9] = {};
    enum EHeldButtons { kButtonsKept, kButtonsEnabled, kButtonsDisabled };
    bool mHolding = false, mHeld = false, mHeldSelected = false;
    Uint32 mHeldRow = 0;
    EHeldButtons mHeldButtons = kButtonsKept;
};
