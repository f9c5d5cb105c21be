/*
 * Keeps the hierarchy purely through each entry's level and direct child count: parents, runs and
 * siblings are found by scanning neighbours for a change of level, not through links. Insert,
 * Remove, RemoveChildren and SortChildren shift entries within the one block, so a position held
 * by a caller may name another entry afterwards. Cut closes the gap of a removal and Shrink then
 * gives spare memory back. Insert remembers where the last filled parent's run ends, and the other
 * methods that change entries reset that memory.
 */
#include "client/views/CHierArray.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <algorithm>

CHierArray::~CHierArray()
{
    UMemory::Dispose(mEntries);
}

Uint32 CHierArray::Insert(Uint32 parent, void* pointer)
{
    if (parent > mCount || !pointer)
        return 0;
    Uint16 level = 1;
    Uint32 at = mCount + 1;
    if (parent) {
        // a deeper level would not fit the level field
        if (At(parent).level == 0xFFFF)
            return 0;
        level = At(parent).level + 1;
        // Filling one folder appends to the same run again and again; its
        // end is kept so a folder of many items is not walked per item.
        at = parent == mFillParent ? mFillEnd : GetRunEnd(parent);
    }
    if (mCount >= mCapacity) {
        // the block and the capacity change together or not at all
        const Uint32 capacity = RoundedCapacity(mCount);
        // Tested before the multiplication below, so the size in bytes still fits 32 bits.
        if (capacity > 0xFFFFFFFFu / sizeof(SEntry))
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        mEntries = static_cast<SEntry*>(UMemory::Reallocate(mEntries, capacity * Uint32(sizeof(SEntry))));
        mCapacity = capacity;
    }
    // The counts change after the allocation, so a failed Reallocate leaves the array as it was.
    // The parent lies before the insertion point and is not moved by the shift below.
    if (parent)
        At(parent).childCount++;
    else
        mTopCount++;
    // With 5 entries and at = 3, entries 3 to 5 (5 - 3 + 1 = 3 of them) move up to 4 to 6. An
    // append at mCount + 1 moves nothing.
    if (at <= mCount)
        UMemory::BlockMove(&At(at + 1), &At(at), (mCount - at + 1) * Uint32(sizeof(SEntry)));
    mCount++;
    At(at) = SEntry{level, 0, pointer};
    mFillParent = parent;
    // The new entry has no descendants, so its parent's run ends right after it.
    mFillEnd = at + 1;
    return at;
}

void* CHierArray::Remove(Uint32 position, bool withChildren)
{
    // A removal shifts positions, so the remembered run end can no longer be relied on.
    mFillParent = 0;
    if (position < 1 || position > mCount)
        return nullptr;
    // A copy, because Cut overwrites the slot.
    SEntry removed = At(position);
    if (withChildren || removed.childCount == 0) {
        // The parent is looked up while the entry is still in place; after Cut the position holds
        // something else.
        if (Uint32 parent = GetParentIndex(position))
            At(parent).childCount--;
        else
            mTopCount--;
        Cut(position, GetRunEnd(position) - position);
    } else {
        // The first child's own descendants rise a level with it; the other
        // children keep theirs and become its children.
        const Uint32 first = position + 1;
        const Uint32 firstEnd = GetRunEnd(first);
        for (Uint32 p = first; p < firstEnd; p++)
            At(p).level--;
        // Example: X has the children A (with one child) and B. Removing X alone lifts A to X's
        // level, B stays one level below, and A's count becomes 1 + 2 - 1 = 2. X's parent loses X
        // but gains A, so neither its count nor mTopCount changes.
        At(first).childCount += removed.childCount - 1;
        Cut(position, 1);
    }
    Shrink();
    return removed.pointer;
}

bool CHierArray::RemoveChildren(Uint32 position)
{
    mFillParent = 0;
    if (position < 1 || position > mCount)
        return false;
    const Uint32 end = GetRunEnd(position);
    At(position).childCount = 0;
    // An entry without descendants has its run end at position + 1; nothing is cut then, but the
    // result is still true.
    if (end > position + 1) {
        Cut(position + 1, end - position - 1);
        Shrink();
    }
    return true;
}

void CHierArray::Reserve(Uint32 extra)
{
    // Added in 64 bits, so a huge extra cannot wrap round and look small.
    const Uint64 needed = Uint64(mCount) + extra;
    if (needed <= mCapacity)
        return;
    if (needed > 0xFFFFFFFFu / sizeof(SEntry) - 16)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    // needed is at least 1 here, so the subtraction cannot wrap. For needed = 10 the block gets (9
    // + 15) & ~7 = 24 entries.
    const Uint32 capacity = RoundedCapacity(Uint32(needed) - 1);
    mEntries = static_cast<SEntry*>(UMemory::Reallocate(mEntries, capacity * Uint32(sizeof(SEntry))));
    mCapacity = capacity;
}

void CHierArray::Clear()
{
    mFillParent = 0;
    UMemory::Dispose(mEntries);
    mEntries = nullptr;
    mCount = mTopCount = mCapacity = 0;
}

void* CHierArray::GetItem(Uint32 position) const
{
    return position >= 1 && position <= mCount ? At(position).pointer : nullptr;
}

void* CHierArray::GetParentItem(Uint32 position, Uint32* parentPosition) const
{
    const Uint32 parent = GetParentIndex(position);
    if (!parent)
        return nullptr;
    if (parentPosition)
        *parentPosition = parent;
    return At(parent).pointer;
}

Uint32 CHierArray::GetParentIndex(Uint32 position) const
{
    if (position < 1 || position > mCount)
        return 0;
    const Uint16 level = At(position).level;
    if (level <= 1)
        return 0;
    // In depth-first order the nearest earlier entry of a lesser level is the parent. With levels
    // 1, 2, 3, 2, position 4 passes 3 and 2 and stops at 1.
    Uint32 p = position - 1;
    while (p > 1 && At(p).level > level - 1)
        p--;
    return p;
}

Uint16 CHierArray::GetLevel(Uint32 position) const
{
    return position >= 1 && position <= mCount ? At(position).level : 0;
}

Uint32 CHierArray::GetChildCount(Uint32 position) const
{
    if (position == 0)
        return mTopCount;
    return position <= mCount ? At(position).childCount : 0;
}

Uint32 CHierArray::GetRunEnd(Uint32 position) const
{
    if (position < 1 || position > mCount)
        return 0;
    const Uint16 level = At(position).level;
    // With levels 1, 2, 3, 2, 1 the run of position 2 ends at 4 and the run of position 1 at 5.
    // For the last run the result is mCount + 1, which is not an entry.
    Uint32 p = position + 1;
    while (p <= mCount && At(p).level > level)
        p++;
    return p;
}

bool CHierArray::GetNext(void** out, Uint32* pos, bool siblingsOnly) const
{
    if (!pos || *pos >= mCount)
        return false;
    Uint32 next = *pos + 1;
    if (siblingsOnly && *pos != 0) {
        // The entry after the run is either the next sibling or, at a lesser level, one outside
        // this parent. In the second case *pos and *out stay untouched.
        next = GetRunEnd(*pos);
        if (next > mCount || At(next).level != At(*pos).level)
            return false;
    }
    *pos = next;
    if (out)
        *out = At(next).pointer;
    return true;
}

bool CHierArray::GetPrev(void** out, Uint32* pos, bool siblingsOnly) const
{
    if (!pos || *pos <= 1 || *pos > mCount + 1)
        return false;
    Uint32 prev = *pos - 1;
    if (siblingsOnly && *pos != mCount + 1) {
        const Uint16 level = At(*pos).level;
        // Skips the descendants of the previous sibling. If the scan ends on a lesser level it has
        // met the parent, so there is no earlier sibling.
        while (prev > 1 && At(prev).level > level)
            prev--;
        if (At(prev).level != level)
            return false;
    }
    *pos = prev;
    if (out)
        *out = At(prev).pointer;
    return true;
}

void CHierArray::SortChildren(Uint32 parent, CompareProc compare, void* context)
{
    // An empty array leaves here as well, so below there is at least one child and first is a real
    // position.
    if (mTopCount == 0 || parent > mCount || !compare || (parent && At(parent).childCount == 0))
        return;
    mFillParent = 0;
    const Uint32 first = parent + 1;
    const Uint32 end = parent ? GetRunEnd(parent) : mCount + 1;
    const Uint32 children = parent ? At(parent).childCount : mTopCount;
    const Uint32 total = end - first;

    // Lists mostly come in order already: a stable sort of children in
    // order moves nothing, so one compare per neighbour decides it.
    {
        Uint32 p = first, next = GetRunEnd(p);
        while (next < end && compare(At(p).pointer, At(next).pointer, context) <= 0) {
            p = next;
            next = GetRunEnd(p);
        }
        if (next >= end)
            return;
    }

    // Every allocation comes before the first entry moves, so a failure
    // leaves the array as it was.
    struct SRun {
        Uint32 start;
        Uint32 length;
    };
    SRun* runs = static_cast<SRun*>(UMemory::New(children * Uint32(sizeof(SRun))));
    SEntry* scratch = nullptr;
    try {
        scratch = static_cast<SEntry*>(UMemory::New(total * Uint32(sizeof(SEntry))));
    } catch (...) {
        UMemory::Dispose(runs);
        throw;
    }
    for (Uint32 p = first, i = 0; p < end; i++) {
        const Uint32 next = GetRunEnd(p);
        runs[i] = SRun{p, next - p};
        p = next;
    }
    // b goes before a only when compare(a, b) > 0 for a ahead of b, as a
    // stable exchange sort decides it.
    std::stable_sort(runs, runs + children, [this, compare, context](const SRun& a, const SRun& b) {
        return compare(At(b.start).pointer, At(a.start).pointer, context) > 0;
    });
    SEntry* to = scratch;
    for (Uint32 i = 0; i < children; i++) {
        // Whole runs are copied, so levels and child counts stay right without being recomputed.
        // If runs 2-3 and 4 change places, scratch receives entry 4, then 2 and 3.
        UMemory::BlockCopy(to, &At(runs[i].start), runs[i].length * Uint32(sizeof(SEntry)));
        to += runs[i].length;
    }
    UMemory::BlockCopy(&At(first), scratch, total * Uint32(sizeof(SEntry)));
    UMemory::Dispose(scratch);
    UMemory::Dispose(runs);
}

void CHierArray::Cut(Uint32 position, Uint32 n)
{
    // The entries behind the gap: with 10 entries, position 3 and n = 2, that is 10 - 2 - 2 = 6,
    // entries 5 to 10.
    const Uint32 after = mCount - (position - 1) - n;
    if (after)
        UMemory::BlockMove(&At(position), &At(position + n), after * Uint32(sizeof(SEntry)));
    mCount -= n;
}

void CHierArray::Shrink()
{
    if (mCount == 0) {
        Clear();
        return;
    }
    // The slack keeps alternating insertions and removals from reallocating each time. Capacity 48
    // stays at 16 entries; at 15 it drops to (15 + 15) & ~7 = 24. Room from Reserve can be given
    // back here too.
    if (mCapacity - mCount <= 32)
        return;
    // Shrinking in place seldom fails; when it does the larger block stays.
    const Uint32 capacity = RoundedCapacity(mCount);
    try {
        mEntries = static_cast<SEntry*>(UMemory::Reallocate(mEntries, capacity * Uint32(sizeof(SEntry))));
        mCapacity = capacity;
    } catch (const SError&) {
    }
}
