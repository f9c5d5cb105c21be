/*
 * Keeps a row of flags as single bits in one memory handle, which is locked for the length of an
 * access. Callers use positions from 1 and the code inside uses bit offsets from 0, so most
 * methods subtract 1 first. InsertItems and RemoveItems resize the block and shift bits, with
 * FillBits setting or clearing the ranges they leave. They all rely on mHigh as an upper bound for
 * set bits, so whatever could set a flag beyond it must raise it too.
 */
#include "framework/views/CBoolArray.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"

#include <algorithm>
#include <cstring>

CBoolArray::~CBoolArray()
{
    UMemory::DisposeHandle(mHandle);
}

Uint32 CBoolArray::InsertItems(Uint32 index, Uint32 n, bool value)
{
    const Uint32 oldCount = mCount;
    // With 5 flags, index 9 becomes 6 and index 0 becomes 1; an empty array gives 1 for both.
    if (index > oldCount)
        index = oldCount + 1;
    else if (index < 1)
        index = 1;
    if (n == 0)
        return index;
    // the block's size is kept in an Int32
    if (n > 0x7FFFFFF0u - oldCount)
        Fail(kErrorClassMemory, kErrorOutOfMemory);

    // The block is made or grown before any field changes, so a failure
    // leaves the array as it was; grown bytes come clear.
    const Uint32 bytes = BytesFor(oldCount + n);
    if (!mHandle) {
        mHandle = UMemory::NewHandleClear(Int32(bytes));
    } else if (mSize < bytes) {
        UMemory::ReallocateHandle(mHandle, Int32(bytes));
        StHandleLocker lock(mHandle);
        std::memset(lock.Data() + mSize, 0, bytes - mSize);
    }
    mCount = oldCount + n;
    // After a shrink that failed, this can be less than the block really holds; the next growth
    // then clears from this smaller size.
    mSize = bytes;

    StHandleLocker lock(mHandle);
    Uint8* bits = lock.Data();
    const Uint32 at = index - 1;
    if (at < mHigh) {
        // With mHigh 10, at 3 and n 2, the 7 bits from 3 move to 5 and mHigh becomes 12. The gap
        // still holds old flags, so false has to be written there; beyond mHigh the bits are clear
        // already.
        UMemory::MoveBits(bits, at + n, at, mHigh - at);
        mHigh += n;
        if (!value)
            FillBits(bits, at, at + n, 0);
    }
    if (value) {
        FillBits(bits, at, at + n, 1);
        mHigh = std::max(mHigh, at + n);
    }
    return index;
}

void CBoolArray::FillBits(Uint8* bits, Uint32 from, Uint32 to, int value)
{
    // Needs from <= to, since the differences are unsigned. From 5 to 30 it sets bits 5 to 7
    // singly, then bytes 1 and 2 whole, then bits 24 to 29.
    for (; from < to && from % 8; ++from)
        UMemory::SetBit(bits, from, value);
    if (to - from >= 8) {
        std::memset(bits + from / 8, value ? 0xFF : 0, (to - from) / 8);
        from += (to - from) / 8 * 8;
    }
    for (; from < to; ++from)
        UMemory::SetBit(bits, from, value);
}

void CBoolArray::RemoveItems(Uint32 index, Uint32 n)
{
    if (index < 1)
        index = 1;
    if (index > mCount)
        return;
    // With 10 flags, removing 9 from position 8 is cut to 3.
    if (n > mCount - index + 1)
        n = mCount - index + 1;
    if (n >= mCount) {
        Clear();
        return;
    }
    const Uint32 at = index - 1;
    if (at < mHigh) {
        StHandleLocker lock(mHandle);
        Uint8* bits = lock.Data();
        if (at + n < mHigh) {
            // With mHigh 12, at 3 and n 2, 7 bits move from 5 to 3, and the stale bits 10 and 11
            // are cleared to keep all bits from the new mHigh on clear.
            UMemory::MoveBits(bits, at, at + n, mHigh - (at + n));
            FillBits(bits, mHigh - n, mHigh, 0);
            mHigh -= n;
        } else {
            FillBits(bits, at, mHigh, 0);
            mHigh = at;
        }
    }
    mCount -= n;
    const Uint32 bytes = BytesFor(mCount);
    if (bytes != mSize) {
        // The flags are already in place; a block that cannot shrink stays
        // larger, which loses nothing.
        try {
            UMemory::ReallocateHandle(mHandle, Int32(bytes));
            mSize = bytes;
        } catch (const SError&) {
        }
    }
}

void CBoolArray::Clear()
{
    UMemory::DisposeHandle(mHandle);
    mHandle = nullptr;
    mSize = 0;
    mCount = 0;
    mHigh = 0;
}

bool CBoolArray::GetItem(Uint32 index) const
{
    if (!mHandle || index < 1 || index > mCount)
        return false;
    StHandleLocker lock(mHandle);
    return UMemory::GetBit(lock.Data(), index - 1) != 0;
}

void CBoolArray::SetItem(Uint32 index, bool value)
{
    if (!mHandle || index < 1 || index > mCount)
        return;
    StHandleLocker lock(mHandle);
    UMemory::SetBit(lock.Data(), index - 1, value);
    // Clearing a flag leaves mHigh alone, so it may lie above the last set flag.
    if (value)
        mHigh = std::max(mHigh, index);
}

Uint32 CBoolArray::GetFirstSet() const
{
    if (!mHandle)
        return 0;
    StHandleLocker lock(mHandle);
    Uint32 i = 0;
    return UMemory::FindFirstBit(lock.Data(), mHigh, i) ? i + 1 : 0;
}

Uint32 CBoolArray::GetLastSet() const
{
    if (!mHandle)
        return 0;
    StHandleLocker lock(mHandle);
    Uint32 i = 0;
    return UMemory::FindLastBit(lock.Data(), mHigh, i) ? i + 1 : 0;
}

void CBoolArray::MoveItems(Uint32 to, Uint32 from, Uint32 n)
{
    if (n == 0 || to < 1 || to > mCount || from < 1 || from > mCount || to == from)
        return;
    if (n != 1) {
        UApplication::DebugLog("CBoolArray - MoveItems() can not yet move multiple items");
        Fail(kErrorClassGeneral, kErrorNotImplemented);
    }
    // Raised before the shift, as a set flag may end up as high as the larger position.
    mHigh = std::max(mHigh, std::max(to, from));
    StHandleLocker lock(mHandle);
    Uint8* bits = lock.Data();
    const int flag = UMemory::GetBit(bits, from - 1);
    // Moving 2 to 5 shifts bits 2..4 down to 1..3 and puts the saved flag in bit 4; moving 5 to 2
    // shifts bits 1..3 up and puts it in bit 1.
    if (from < to)
        UMemory::MoveBits(bits, from - 1, from, to - from);
    else
        UMemory::MoveBits(bits, to, to - 1, from - to);
    UMemory::SetBit(bits, to - 1, flag);
}

void CBoolArray::SwapItems(Uint32 a, Uint32 b, Uint32 n)
{
    if (n == 0)
        return;
    // Doing nothing here would leave a list's selection on the wrong rows.
    if (n != 1) {
        UApplication::DebugLog("CBoolArray - SwapItems() can not yet swap multiple items");
        Fail(kErrorClassGeneral, kErrorNotImplemented);
    }
    // Both flags are read before either is written, or the second would copy the first.
    const bool flagA = GetItem(a);
    const bool flagB = GetItem(b);
    SetItem(a, flagB);
    SetItem(b, flagA);
}
