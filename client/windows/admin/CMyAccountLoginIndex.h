// The account tree's rows by login, as CompareNoCase folds it (cut to the
// login's room), so the duplicate check walks no rows. One flat table of
// the rows themselves: a server's thousands of accounts are indexed with no
// allocation per row. A row is found under the login its edited record
// holds, so a row is moved to its new login before the record changes.
#pragma once

#include "framework/base/UTypes.h"

#include <vector>

struct SMyAdminUserInfo;

class CMyAccountLoginIndex {
public:
    void Clear();
    void Reserve(Uint32 rows);
    // Throws only before anything has changed.
    void Add(SMyAdminUserInfo* row) { Add(row, HashOf(row)); }
    // The same with the row's HashOf taken before, for a fill that takes
    // it while the row is at hand and adds the rows in a pass of their own.
    void Add(SMyAdminUserInfo* row, Uint32 hash);
    static Uint32 HashOf(const SMyAdminUserInfo* row);
    void Remove(const SMyAdminUserInfo* row);
    void Move(SMyAdminUserInfo* row, const Uint8* login, Uint32 length);
    // Every row whose login is login, in no order; f returns false to stop.
    template <typename F>
    void ForEach(const Uint8* login, Uint32 length, F f) const
    {
        if (mSlots.empty())
            return;
        length = Cut(length);
        const Uint32 hash = Hash(login, length);
        for (Uint32 i = hash & Mask();; i = (i + 1) & Mask()) {
            const SSlot& s = mSlots[i];
            if (!s.row)
                return;
            if (s.row != Tombstone() && s.hash == hash && Holds(s.row, login, length) && !f(s.row))
                return;
        }
    }

private:
    struct SSlot {
        Uint32 hash;
        SMyAdminUserInfo* row;
    };
    static Uint32 Cut(Uint32 length);
    static Uint32 Hash(const Uint8* login, Uint32 length);
    static bool Holds(const SMyAdminUserInfo* row, const Uint8* login, Uint32 length);
    static SMyAdminUserInfo* Tombstone();
    Uint32 Mask() const { return Uint32(mSlots.size() - 1); }
    // Room for one more row, so that Put cannot fail.
    void MakeRoom();
    void Rebuild(Uint32 capacity);
    void Put(Uint32 hash, SMyAdminUserInfo* row);
    void Erase(Uint32 hash, const SMyAdminUserInfo* row);

    std::vector<SSlot> mSlots;
    Uint32 mRows = 0, mTombstones = 0;
};
