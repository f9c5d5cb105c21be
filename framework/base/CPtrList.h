// A growable array of untyped pointers with 1-based positions. It never owns
// what it points to; it only frees its own block. Grows by 8 slots at a time.
#pragma once

#include "framework/base/UTypes.h"

class CPtrList {
public:
    typedef Int32 (*TCompareProc)(void* a, void* b, Uint32 userValue);

    CPtrList() = default;
    ~CPtrList();
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    Uint32 GetCount() const { return mCount; }
    Uint32 GetCapacity() const { return mCapacity; }
    // Out of range gives null.
    void* GetItem(Uint32 index) const { return (index >= 1 && index <= mCount) ? mItems[index - 1] : nullptr; }
    // Iteration: start with index 0; each call moves to the next position.
    bool GetNext(Uint32& ioIndex, void*& outItem) const;
    template <typename T>
    bool GetNext(Uint32& ioIndex, T*& outItem) const
    {
        void* item;
        if (!GetNext(ioIndex, item))
            return false;
        outItem = static_cast<T*>(item);
        return true;
    }

    // A null item fails with 1/2; no memory with 3/101 (the list unchanged).
    Uint32 AddItem(void* item);
    Uint32 InsertItem(Uint32 index, void* item);
    // The first occurrence; its former position, or 0.
    Uint32 RemoveItem(void* item);
    void* RemoveItemAt(Uint32 index);
    void Clear();
    Uint32 GetItemIndex(const void* item) const;
    // In-place heapsort (not stable); a null compare fails with 1/2.
    void Sort(TCompareProc compare, Uint32 userValue);
    void Truncate(Uint32 newCount);
    void Preallocate(Uint32 extra);

private:
    void Resize(Uint32 newCapacity);
    void Shrink();

    void** mItems = nullptr;
    Uint32 mCount = 0;
    Uint32 mCapacity = 0;
};
