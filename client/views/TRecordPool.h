// Room for records of one type carved from blocks of many, for views that
// hold thousands of them: a few allocations instead of one per record. A
// freed record's room is reused first; the blocks go back once no record is
// left, and a pool with records left at its end keeps its blocks (so a
// leaked record still shows as a leak). The room is raw: the caller
// constructs into it and destroys before freeing. UI thread only.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

#include <cstddef>

template <class T>
class TRecordPool {
public:
    TRecordPool() = default;
    ~TRecordPool()
    {
        if (mLive == 0)
            ReleaseBlocks();
    }
    TRecordPool(const TRecordPool&) = delete;
    TRecordPool& operator=(const TRecordPool&) = delete;

    // Throws before anything changes when a block cannot be had.
    void* Allocate()
    {
        if (mFree) {
            SFree* f = mFree;
            mFree = f->next;
            mLive++;
            return f;
        }
        if (mLeft == 0)
            AddBlock(mLive < kFirstBlock ? kFirstBlock : mLive < kLargestBlock ? mLive : kLargestBlock);
        void* room = mNext;
        mNext += kSlot;
        mLeft--;
        mLive++;
        return room;
    }
    void Free(void* room)
    {
        if (!room)
            return;
        if (--mLive == 0) {
            ReleaseBlocks();
            return;
        }
        SFree* f = static_cast<SFree*>(room);
        f->next = mFree;
        mFree = f;
    }

private:
    struct SFree {
        SFree* next;
    };
    struct SBlock {
        SBlock* next;
    };
    static constexpr std::size_t kAlign = alignof(T) > alignof(SFree) ? alignof(T) : alignof(SFree);
    static constexpr std::size_t kSlot = ((sizeof(T) > sizeof(SFree) ? sizeof(T) : sizeof(SFree)) + kAlign - 1) & ~(kAlign - 1);
    static constexpr std::size_t kHeader = (sizeof(SBlock) + kAlign - 1) & ~(kAlign - 1);
    static_assert(kAlign <= alignof(std::max_align_t), "a block is aligned as the allocator aligns");
    // Blocks grow with the pool up to 48 KB, below the size the host
    // allocator maps apart (and unmaps and faults in again at each use).
    static constexpr Uint32 kFirstBlock = 16;
    static constexpr Uint32 kLargestBlock = 48 * 1024 / kSlot > kFirstBlock ? Uint32(48 * 1024 / kSlot) : kFirstBlock;

    void AddBlock(Uint32 records)
    {
        auto* block = static_cast<SBlock*>(UMemory::New(Uint32(kHeader + records * kSlot)));
        block->next = mBlocks;
        mBlocks = block;
        mNext = reinterpret_cast<Uint8*>(block) + kHeader;
        mLeft = records;
    }
    void ReleaseBlocks()
    {
        while (mBlocks) {
            SBlock* next = mBlocks->next;
            UMemory::Dispose(mBlocks);
            mBlocks = next;
        }
        mFree = nullptr;
        mNext = nullptr;
        mLeft = 0;
    }

    SBlock* mBlocks = nullptr;
    SFree* mFree = nullptr;
    Uint8* mNext = nullptr;
    Uint32 mLeft = 0, mLive = 0;
};
