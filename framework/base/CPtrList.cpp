/*
 * Keeps pointers in one block with no gaps, where position p lives in slot p - 1 and 0 means "not
 * found". Insertion and removal shift the tail, and all changes of block size go through Resize,
 * except that Clear frees the block itself. The count never exceeds the capacity, which the
 * unsigned subtractions in Shrink and Preallocate depend on.
 */
#include "framework/base/CPtrList.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

CPtrList::~CPtrList()
{
    UMemory::Dispose(mItems);
}

bool CPtrList::GetNext(Uint32& ioIndex, void*& outItem) const
{
    // The index is the position last returned. Removing that item inside a loop moves its
    // successor into the same position, so the next call skips it unless the caller steps the
    // index back by one.
    ++ioIndex;
    if (ioIndex > mCount)
        return false;
    outItem = mItems[ioIndex - 1];
    return true;
}

// Does not look at the count, so callers must not ask for less than it. The members change only
// after the allocation has returned, which keeps the list intact when it throws.
void CPtrList::Resize(Uint32 newCapacity)
{
    if (newCapacity == 0) {
        UMemory::Dispose(mItems);
        mItems = nullptr;
        mCapacity = 0;
        return;
    }
    if (newCapacity > 0xFFFFFFFFu / sizeof(void*))
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    Uint32 bytes = Uint32(newCapacity * sizeof(void*));
    void* block = mItems ? UMemory::Reallocate(mItems, bytes) : UMemory::New(bytes);
    mItems = static_cast<void**>(block);
    mCapacity = newCapacity;
}

// Lists that lost many items give the spare slots back.
void CPtrList::Shrink()
{
    // With capacity 40, a count of 8 leaves 32 spare and nothing happens; at 7 the block shrinks
    // to (7 + 3) & ~3 = 8 slots. A count of 0 frees the block.
    if (mCapacity - mCount <= 32)
        return;
    try {
        Resize((mCount + 3) & ~Uint32(3));
    } catch (...) {
        // keeping the larger block is harmless
    }
}

Uint32 CPtrList::AddItem(void* item)
{
    return InsertItem(mCount + 1, item);
}

Uint32 CPtrList::InsertItem(Uint32 index, void* item)
{
    FailNil(item);
    if (!mItems) {
        Resize(8);
        mItems[0] = item;
        mCount = 1;
        return 1;
    }
    // Rounds up to a multiple of 8 at least 8 slots larger: 8 becomes 16, and 12, possible after a
    // shrink, becomes 24.
    if (mCount == mCapacity)
        Resize((mCapacity + 15) & ~Uint32(7));
    // Index 0 inserts at the front and one past the end appends. The shift runs from the back so
    // nothing is overwritten: inserting X at 2 in A B C moves C, then B, giving A X B C.
    Uint32 pos = index == 0 ? 1 : (index > mCount ? mCount + 1 : index);
    for (Uint32 i = mCount; i >= pos; --i)
        mItems[i] = mItems[i - 1];
    mItems[pos - 1] = item;
    ++mCount;
    return pos;
}

Uint32 CPtrList::RemoveItem(void* item)
{
    if (!item)
        return 0;
    Uint32 index = GetItemIndex(item);
    if (index)
        RemoveItemAt(index);
    return index;
}

void* CPtrList::RemoveItemAt(Uint32 index)
{
    if (!mItems || index == 0 || index > mCount)
        return nullptr;
    void* item = mItems[index - 1];
    for (Uint32 i = index; i < mCount; ++i)
        mItems[i - 1] = mItems[i];
    --mCount;
    Shrink();
    return item;
}

void CPtrList::Clear()
{
    UMemory::Dispose(mItems);
    mItems = nullptr;
    mCount = 0;
    mCapacity = 0;
}

Uint32 CPtrList::GetItemIndex(const void* item) const
{
    for (Uint32 i = 0; i < mCount; ++i) {
        if (mItems[i] == item)
            return i + 1;
    }
    return 0;
}

void CPtrList::Sort(TCompareProc compare, Uint32 userValue)
{
    FailNil(compare);
    // Needed for correctness too: with one item the count below would drop from 1 to 0 and miss
    // its end test.
    if (mCount < 2)
        return;
    // Heapsort on 1-based positions.
    void** items = mItems;
    // Works on the block directly, so compare must not add or remove items.
    auto a = [items](Uint32 pos) -> void*& { return items[pos - 1]; };
    Uint32 n = mCount;
    Uint32 l = n / 2 + 1;
    for (;;) {
        Uint32 j;
        // While l is above 1 the heap is being built from the last parent down; afterwards the
        // largest item is swapped behind the shrinking heap, giving ascending order.
        if (l > 1) {
            --l;
            j = l;
        } else {
            void* t = a(1);
            a(1) = a(n);
            a(n) = t;
            if (--n == 1)
                return;
            j = 1;
        }
        // Sifts the item at j down, swapping with the larger child until neither child is larger.
        while (2 * j <= n) {
            Uint32 c = 2 * j;
            if (c < n && compare(a(c), a(c + 1), userValue) < 0)
                ++c;
            if (compare(a(j), a(c), userValue) >= 0)
                break;
            void* t = a(j);
            a(j) = a(c);
            a(c) = t;
            j = c;
        }
    }
}

void CPtrList::Truncate(Uint32 newCount)
{
    if (newCount < mCount) {
        mCount = newCount;
        Shrink();
    }
}

void CPtrList::Preallocate(Uint32 extra)
{
    if (extra > mCapacity - mCount) {
        // Computed in 64 bits so a huge request cannot wrap. With 5 items in 8 slots, 10 extra
        // gives (5 + 10 + 7) & ~7 = 16.
        Uint64 want = (Uint64(mCount) + extra + 7) & ~Uint64(7);
        if (want > 0xFFFFFFFFu)
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        Resize(Uint32(want));
    }
}
