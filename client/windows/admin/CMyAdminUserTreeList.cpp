// The account tree's list: the accounts read from the server, the changes
// sent back, revert, and the accounts deleted in the window.
#include "client/windows/admin/CMyAdminUserTreeView.h"

#include "client/windows/admin/MyAccountList.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"

#include <cstring>
#include <memory>
#include <vector>

void CMyAdminUserTreeView::RemoveAllAccounts()
{
    ClearDeleted();
    mLogins.Clear();
    std::vector<SMyAdminUserInfo*> items;
    for (Uint32 row = 1; row <= GetNodeCount(); row++)
        items.push_back(GetItem(row));
    // The rows go before their records, so no notification meets a freed one.
    RemoveAllItems();
    for (SMyAdminUserInfo* info : items)
        delete info;
}

void CMyAdminUserTreeView::ClearDeleted()
{
    mDeleted.clear();
    mSentDeletions = 0;
}

void CMyAdminUserTreeView::RememberDeleted(const SMyAdminUserInfo* row)
{
    if (row && !row->IsNew())
        mDeleted.push_back(row->saved.Block());
}

bool CMyAdminUserTreeView::SetAccountList(UFieldData* reply)
{
    RemoveAllAccounts();
    auto root = std::make_unique<SMyAdminUserInfo>();
    if (reply)
        root->edited.SetLogin("All Accounts", 12);
    else
        root->edited.SetLogin("All New Accounts", 16);
    if (InsertItem(0, root.get(), true) != 1) {
        RemoveAllAccounts();
        return false;
    }
    root.release();
    bool inOrder = true;
    if (reply) {
        // The reply is read where it lies: counted, then each field in turn.
        const Uint32 n = UFieldData::ForEachField(reply, [](Uint16, const Uint8*, Uint32) {});
        if (n == 0)
            return false;
        mLogins.Reserve(n);
        ReserveNodes(n);
        const SMyAdminUserInfo* last = nullptr;
        // Indexed by login after the read, in one pass of its own whose
        // look-ups into the table overlap, not one among each account's
        // reading; the hashes are taken while the rows are at hand.
        struct SRead {
            Uint32 hash;
            SMyAdminUserInfo* row;
        };
        std::vector<SRead> read;
        read.reserve(n);
        StFieldData scratch;
        UFieldData::ForEachField(reply, [&](Uint16, const Uint8* data, Uint32 size) {
            if (size == 0)
                return;
            try {
                SMyAccountEntry account;
                MyAccountList::ReadAccount(scratch, data, size, account);
                auto info = std::make_unique<SMyAdminUserInfo>(account);
                if (!InsertItem(1, info.get(), false))
                    return;
                SMyAdminUserInfo* row = info.release(); // the tree's now
                read.push_back({CMyAccountLoginIndex::HashOf(row), row}); // room reserved: cannot throw
                // Its neighbour is at hand now, not in a walk of every row after.
                if (inOrder && last && CompareAccounts(last, row) > 0)
                    inOrder = false;
                last = row;
            } catch (...) {
                // This account is dropped; the others still come.
            }
        });
        for (const SRead& r : read)
            mLogins.Add(r.row, r.hash);
    }
    SortAndSelectRoot(inOrder);
    return true;
}

UFieldData* CMyAdminUserTreeView::BuildChanges()
{
    UFieldData* changes = UFieldData::New();
    try {
        for (const SMyAccountRecord& saved : mDeleted)
            MyAccountList::AddDeletion(changes, saved);
        mSentDeletions = Uint32(mDeleted.size());
        for (Uint32 row = 2; row <= GetNodeCount(); row++) {
            SMyAdminUserInfo* info = GetItem(row);
            if (!info)
                continue;
            if (!info->IsChanged()) {
                info->sent.reset();
                continue;
            }
            MyAccountList::AddChange(changes, *info);
            if (info->sent)
                *info->sent = info->edited;
            else
                info->sent = std::make_unique<SMyAccountEntry>(info->edited);
        }
    } catch (...) {
        UFieldData::Dispose(changes);
        throw;
    }
    return changes;
}

void CMyAdminUserTreeView::ChangesSaved()
{
    // What went out is saved; an edit made while the request ran stays changed.
    mDeleted.erase(mDeleted.begin(), mDeleted.begin() + std::min<size_t>(mSentDeletions, mDeleted.size()));
    mSentDeletions = 0;
    for (Uint32 row = 2; row <= GetNodeCount(); row++)
        if (SMyAdminUserInfo* info = GetItem(row); info && info->sent) {
            info->saved = *info->sent;
            info->sent.reset();
        }
    SortAndSelectRoot();
}

void CMyAdminUserTreeView::Revert()
{
    for (Uint32 row = 2; row <= GetNodeCount();) {
        SMyAdminUserInfo* info = GetItem(row);
        if (info && info->IsNew()) {
            mLogins.Remove(info);
            RemoveItem(row, true);
            delete info;
            continue; // the next row moved up into this place
        }
        if (info) {
            if (info->IsChanged())
                mLogins.Move(info, info->saved.Login(), info->saved.LoginLength());
            info->Revert();
            info->sent.reset();
        }
        row++;
    }
    RestoreDeleted();
    SortAndSelectRoot();
}

void CMyAdminUserTreeView::RestoreDeleted()
{
    for (const SMyAccountRecord& saved : mDeleted) {
        auto info = std::make_unique<SMyAdminUserInfo>(SMyAccountEntry(saved));
        if (InsertAccount(info.get()))
            info.release();
    }
    ClearDeleted();
}

bool CMyAdminUserTreeView::IsModified() const
{
    if (!mDeleted.empty())
        return true;
    for (Uint32 row = 2; row <= GetNodeCount(); row++)
        if (const SMyAdminUserInfo* info = GetItem(row); info && info->IsChanged())
            return true;
    return false;
}
