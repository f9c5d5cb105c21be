/*
 * Keeps a sorted id array and a parallel array of mark bytes, both indexed by slot, so each
 * insertion or removal must shift both. SetRead and IsRead locate an id through Find. IsRead also
 * marks what it finds, and DropUnlisted keeps only marked ids, so a caller has to ask IsRead for
 * every listed article before dropping. Changes to the ids set the dirty bit; changes to marks
 * alone do not.
 */
#include "client/app/CNZReadList.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <cstring>

CNZReadList::CNZReadList(Uint32* ids, Uint32 count, Uint32 capacity)
    : mIDs(ids), mCount(count), mCapacity(capacity)
{
    if (mCapacity / 4 > 0) {
        try {
            mListed = static_cast<Uint8*>(UMemory::NewClear(mCapacity / 4));
        } catch (...) {
            // The destructor does not run when a constructor throws, so the block taken over is
            // freed here.
            UMemory::Dispose(mIDs);
            throw;
        }
    }
}

CNZReadList::~CNZReadList()
{
    UMemory::Dispose(mIDs);
    UMemory::Dispose(mListed);
}

// Binary search for the first id not below the wanted one. With ids 3, 7, 9, looking for 8 returns
// false and index 2, which is where SetRead inserts it.
bool CNZReadList::Find(Uint32 id, Uint32& outIndex) const
{
    Uint32 lo = 0, hi = mCount;
    while (lo < hi) {
        Uint32 mid = lo + (hi - lo) / 2;
        if (mIDs[mid] < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    outIndex = lo;
    return lo < mCount && mIDs[lo] == id;
}

void CNZReadList::SetRead(Uint32 id, bool read)
{
    Uint32 at;
    bool present = Find(id, at);
    if (!read) {
        if (!present)
            return;
        std::memmove(mIDs + at, mIDs + at + 1, (mCount - at - 1) * 4);
        std::memmove(mListed + at, mListed + at + 1, mCount - at - 1);
        mCount--;
        mDirty |= 1;
        return;
    }
    if (present)
        return;
    if (mCount >= kMaxIDs)
        Fail(kErrorClassGeneral, kErrorOutOfRange); // the file could not hold the run
    if ((mCount + 1) * 4 > mCapacity) {
        Uint32 slots = mCount + 32;
        // The marks are allocated before the ids are resized, so a failure of either leaves the
        // old arrays and mCapacity in step.
        Uint8* marks = static_cast<Uint8*>(UMemory::NewClear(slots));
        try {
            mIDs = static_cast<Uint32*>(UMemory::Reallocate(mIDs, slots * 4));
        } catch (...) {
            UMemory::Dispose(marks);
            throw;
        }
        if (mListed)
            std::memcpy(marks, mListed, mCount);
        UMemory::Dispose(mListed);
        mListed = marks;
        mCapacity = slots * 4;
    }
    std::memmove(mIDs + at + 1, mIDs + at, (mCount - at) * 4);
    std::memmove(mListed + at + 1, mListed + at, mCount - at);
    mIDs[at] = id;
    // A new id starts out marked, so the next DropUnlisted keeps it.
    mListed[at] = 1;
    mCount++;
    mDirty |= 1;
}

bool CNZReadList::IsRead(Uint32 id)
{
    Uint32 at;
    if (mCount == 0 || !Find(id, at))
        return false;
    mListed[at] = 1;
    return true;
}

void CNZReadList::DropUnlisted()
{
    Uint32 kept = 0;
    for (Uint32 i = 0; i < mCount; i++) {
        if (mListed[i])
            mIDs[kept++] = mIDs[i];
    }
    if (kept != mCount)
        mDirty |= 1;
    mCount = kept;
    if (mListed)
        std::memset(mListed, 0, mCapacity / 4);
}
