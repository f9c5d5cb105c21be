// A forest of untyped pointers held as one flat array in depth-first order,
// so a whole subtree is always one contiguous run. Positions are 1-based;
// position 0 is the invisible root (as a parent: the top level). The array
// never owns what its entries point to.
#pragma once

#include "framework/base/UTypes.h"

class CHierArray {
public:
    // > 0 puts a after b
    typedef int (*CompareProc)(void* a, void* b, void* context);

    CHierArray() = default;
    ~CHierArray();
    CHierArray(const CHierArray&) = delete;
    CHierArray& operator=(const CHierArray&) = delete;

    // Appends the pointer as the last child of parent; 0 and no change for an
    // invalid parent or a nil pointer.
    Uint32 Insert(Uint32 parent, void* pointer);
    // Without its children, the first child takes the entry's place and the
    // other children become the first child's.
    void* Remove(Uint32 position, bool withChildren);
    bool RemoveChildren(Uint32 position);
    void Clear();
    // Room for extra more entries in one block, for a caller that knows how
    // many are coming: the block otherwise grows eight entries at a time.
    void Reserve(Uint32 extra);

    void* GetItem(Uint32 position) const;
    void* GetParentItem(Uint32 position, Uint32* parentPosition) const;
    Uint32 GetParentIndex(Uint32 position) const;
    Uint16 GetLevel(Uint32 position) const;
    Uint32 GetCount() const { return mCount; }
    Uint32 GetTopCount() const { return mTopCount; }
    Uint32 GetChildCount(Uint32 position) const;
    // The position just after the entry's run (its last descendant + 1);
    // 0 for an invalid position.
    Uint32 GetRunEnd(Uint32 position) const;
    Uint32 GetCapacity() const { return mCapacity; }

    // Start GetNext with *pos 0 and GetPrev with *pos count + 1.
    bool GetNext(void** out, Uint32* pos, bool siblingsOnly) const;
    bool GetPrev(void** out, Uint32* pos, bool siblingsOnly) const;

    // Sorts the direct children of parent (0: the top level), stably, each
    // with its whole run; only that one level is sorted.
    void SortChildren(Uint32 parent, CompareProc compare, void* context);

    // The block size for count entries after growing (also used by the tree
    // view's row index): the smallest multiple of 8 not below count + 8.
    static Uint32 RoundedCapacity(Uint32 count) { return (count + 8 + 7) & ~Uint32(7); }

private:
    struct SEntry {
        Uint16 level;
        Uint32 childCount;
        void* pointer;
    };

    SEntry& At(Uint32 position) const { return mEntries[position - 1]; }
    void Cut(Uint32 position, Uint32 n);
    void Shrink();

    SEntry* mEntries = nullptr;
    Uint32 mCount = 0;
    Uint32 mTopCount = 0;
    Uint32 mCapacity = 0;
    // The parent of the last insertion and the end of its run; 0 for none.
    Uint32 mFillParent = 0;
    Uint32 mFillEnd = 0;
};
