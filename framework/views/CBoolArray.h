// A growable array of flags at 1-based positions, packed eight to a byte in
// one handle; the selection of list views and the news read history. Flags
// are moved a word at a time, and only up to the last one that may be set.
#pragma once

#include "framework/base/UMemory.h"

class CBoolArray {
public:
    CBoolArray() = default;
    ~CBoolArray();
    CBoolArray(const CBoolArray&) = delete;
    CBoolArray& operator=(const CBoolArray&) = delete;

    // Inserts n flags set to value before index (past the end: appended;
    // below 1: at 1) and returns the position of the first one.
    Uint32 InsertItems(Uint32 index, Uint32 n, bool value);
    Uint32 InsertItem(Uint32 index, bool value) { return InsertItems(index, 1, value); }
    void RemoveItems(Uint32 index, Uint32 n);
    void RemoveItem(Uint32 index) { RemoveItems(index, 1); }
    void Clear();

    bool GetItem(Uint32 index) const;
    void SetItem(Uint32 index, bool value);
    Uint32 GetFirstSet() const;
    Uint32 GetLastSet() const;
    Uint32 GetCount() const { return mCount; }
    // Bytes of the block as last set (0 without one).
    Uint32 GetByteSize() const { return mSize; }

    // Both move one flag only; more fail with 1/4.
    void MoveItems(Uint32 to, Uint32 from, Uint32 n);
    void SwapItems(Uint32 a, Uint32 b, Uint32 n);

private:
    static Uint32 BytesFor(Uint32 count) { return count / 8 + 1; }
    static void FillBits(Uint8* bits, Uint32 from, Uint32 to, int value);

    SHandle mHandle = nullptr;
    Uint32 mSize = 0;
    Uint32 mCount = 0;
    // Every bit of the block from this one on is clear (a selection is
    // mostly short), so an insert or removal moves only the flags below it.
    Uint32 mHigh = 0;
};
