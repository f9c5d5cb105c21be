/*
 * Stores rows in slots by arrival and converts between row numbers and slots with a tree of
 * used-slot counts. Slots, next links and tree grow together, and each id's chain leads to its
 * first slot. Removal only empties a slot and lowers the counts; Pack later rebuilds everything
 * without the gaps.
 */
#include "client/views/CMyUserRows.h"

#include <algorithm>

namespace {

// The lowest set bit: 12 gives 4. Tree entry i counts that many slots, ending at slot i - 1.
Uint32 LowBit(Uint32 i) { return i & (0u - i); }

} // namespace

Uint32 CMyUserRows::Prefix(Uint32 n) const
{
    Uint32 sum = 0;
    for (Uint32 i = n; i > 0; i -= LowBit(i))
        sum += mTree[i];
    return sum;
}

// A delta of -1 becomes the largest Uint32, and the wrapping sum takes one off.
void CMyUserRows::Add(Uint32 s, Int32 delta)
{
    for (Uint32 i = s + 1; i < mTree.size(); i += LowBit(i))
        mTree[i] += Uint32(delta);
}

// Walks down the tree, skipping blocks that hold fewer used slots than are still wanted. With
// slots used, empty, used, item 2 skips the first two slots, which hold one row, and ends at slot
// 2.
Uint32 CMyUserRows::SlotOf(Uint32 item) const
{
    const Uint32 size = Uint32(mTree.size());
    Uint32 step = 1;
    while (step * 2 < size)
        step *= 2;
    Uint32 pos = 0;
    for (; step > 0; step /= 2)
        if (pos + step < size && mTree[pos + step] < item) {
            pos += step;
            item -= mTree[pos];
        }
    return pos; // tree index pos + 1
}

SMyUserListItem* CMyUserRows::GetRow(Uint32 item) const
{
    if (item < 1 || item > mCount)
        return nullptr;
    return mSlots[SlotOf(item)];
}

Uint32 CMyUserRows::Find(Uint16 userID) const
{
    return Contains(userID) ? Prefix(mIds[userID].first + 1) : 0;
}

void CMyUserRows::Append(SMyUserListItem* row)
{
    const Uint32 s = Uint32(mSlots.size());
    const Uint32 i = s + 1;
    // the new tree entry counts the slots i - LowBit(i) .. i - 1, this one
    // too: all of them while none is empty
    const Uint32 entry = mCount == s ? LowBit(i) : 1 + Prefix(i - 1) - Prefix(i - LowBit(i));
    const Uint16 id = row->userID;
    mSlots.push_back(row);
    try {
        mNext.push_back(kNone);
        mTree.push_back(entry);
        // Doubles up to 65536 entries, but always reaches the id: size 100 and id 100 give 200.
        if (id >= mIds.size())
            mIds.resize(std::max<size_t>(id + 1, std::min<size_t>(mIds.size() * 2, 0x10000)), Chain{kNone, kNone});
    } catch (...) {
        // The sizes show which of the later pushes took place.
        mSlots.pop_back();
        if (mNext.size() > s)
            mNext.pop_back();
        if (mTree.size() > i)
            mTree.pop_back();
        throw;
    }
    Chain& chain = mIds[id];
    if (chain.first == kNone)
        chain = {s, s};
    else
        chain.last = mNext[chain.last] = s;
    ++mCount;
}

SMyUserListItem* CMyUserRows::Replace(Uint16 userID, SMyUserListItem* row, Uint32& outItem)
{
    outItem = 0;
    if (!Contains(userID))
        return nullptr;
    const Uint32 s = mIds[userID].first;
    SMyUserListItem* old = mSlots[s];
    // The chain is not touched, so the new row must carry the same userID.
    mSlots[s] = row;
    outItem = Prefix(s + 1);
    return old;
}

SMyUserListItem* CMyUserRows::Remove(Uint16 userID, Uint32& outItem)
{
    outItem = 0;
    if (!Contains(userID))
        return nullptr;
    Chain& chain = mIds[userID];
    const Uint32 s = chain.first;
    SMyUserListItem* row = mSlots[s];
    // Read before the slot is taken off the counts, which would make it one too low.
    outItem = Prefix(s + 1);
    mSlots[s] = nullptr;
    Add(s, -1);
    --mCount;
    chain.first = mNext[s];
    if (chain.first == kNone)
        chain.last = kNone;
    const Uint32 empty = Uint32(mSlots.size()) - mCount;
    // With 100 slots, the 51st removal triggers packing: 51 empty against 49 used.
    if (empty > mCount && empty > 32) {
        try {
            Pack();
        } catch (...) {
            // unpacked slots cost only room
        }
    }
    return row;
}

void CMyUserRows::Pack()
{
    std::vector<SMyUserListItem*> slots;
    slots.reserve(mCount);
    for (SMyUserListItem* row : mSlots)
        if (row)
            slots.push_back(row);
    std::vector<Uint32> next(slots.size(), kNone);
    std::vector<Uint32> tree(slots.size() + 1);
    for (Uint32 i = 1; i < tree.size(); ++i)
        tree[i] = LowBit(i);
    // nothing fails from here on
    for (Chain& chain : mIds)
        chain = {kNone, kNone};
    // Going in slot order keeps arrival order, so row numbers do not change.
    for (Uint32 s = 0; s < slots.size(); ++s) {
        Chain& chain = mIds[slots[s]->userID];
        if (chain.first == kNone)
            chain = {s, s};
        else
            chain.last = next[chain.last] = s;
    }
    mSlots.swap(slots);
    mNext.swap(next);
    mTree.swap(tree);
}
