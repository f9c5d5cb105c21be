// The rows of a user list in arrival order, found by user id without a walk
// of the rows. A row taken out leaves its slot empty; a count tree over the
// slots gives a row's number and the row of a number in a few steps, and the
// slots are packed again once as many are empty as are used, so no event costs
// time in proportion to the users listed. Rows of one id (a server may repeat
// one) are chained in arrival order: the id finds the first.
#pragma once

#include "client/views/SMyUserListItem.h"
#include "framework/base/UTypes.h"

#include <vector>

class CMyUserRows {
public:
    Uint32 GetCount() const { return mCount; }
    // Rows are numbered from 1; null past the end.
    SMyUserListItem* GetRow(Uint32 item) const;
    bool Contains(Uint16 userID) const { return userID < mIds.size() && mIds[userID].first != kNone; }
    // The number of the first row with the id; 0 for none.
    Uint32 Find(Uint16 userID) const;
    // Appends the row (the caller's until then); a failure leaves the rows as they were.
    void Append(SMyUserListItem* row);
    // Puts the row in place of the id's first row and hands back the one it
    // replaced (null, and the row stays the caller's, when the id has none).
    SMyUserListItem* Replace(Uint16 userID, SMyUserListItem* row, Uint32& outItem);
    // Takes out the id's first row and hands it over; null for none.
    SMyUserListItem* Remove(Uint16 userID, Uint32& outItem);
    // Hands every row over, in order, and leaves the list empty.
    template <class F>
    void Clear(F&& dispose)
    {
        for (SMyUserListItem* row : mSlots)
            if (row)
                dispose(row);
        mSlots.clear();
        mNext.clear();
        mTree.assign(1, 0);
        mIds.clear();
        mIds.shrink_to_fit();
        mCount = 0;
    }
    // The number of the first row for which f(row) is true; 0 for none.
    template <class F>
    Uint32 FindIf(F&& f) const
    {
        Uint32 item = 0;
        for (SMyUserListItem* row : mSlots)
            if (row && f(*row))
                return item + 1;
            else if (row)
                ++item;
        return 0;
    }

private:
    static constexpr Uint32 kNone = 0xFFFFFFFFu;
    struct Chain {
        Uint32 first, last; // slots
    };
    // The used slots among the first n.
    Uint32 Prefix(Uint32 n) const;
    void Add(Uint32 s, Int32 delta);
    // The slot of row number item (1..mCount).
    Uint32 SlotOf(Uint32 item) const;
    void Pack();

    std::vector<SMyUserListItem*> mSlots; // null: taken out
    std::vector<Uint32> mNext;            // the next slot of the same id, kNone at the end
    std::vector<Uint32> mTree{0};         // Fenwick tree of used slots, 1-based
    // By id, as far as the highest id listed (ids are 16 bits): no hashing,
    // no node to reach.
    std::vector<Chain> mIds;
    Uint32 mCount = 0;
};
