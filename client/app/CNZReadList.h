// The read articles of one news category: their ids, ascending, each once,
// and a mark per id that an article list being read sets for the ids it
// still lists, so that the ids of deleted articles can be dropped.
#pragma once

#include "framework/base/UTypes.h"

class CNZReadList {
public:
    // A run holds at most this many ids; more are refused (1/11).
    static constexpr Uint32 kMaxIDs = 262144;

    CNZReadList() = default;
    // Takes over ids, a UMemory block of capacity bytes holding count ids.
    CNZReadList(Uint32* ids, Uint32 count, Uint32 capacity);
    virtual ~CNZReadList();
    CNZReadList(const CNZReadList&) = delete;
    CNZReadList& operator=(const CNZReadList&) = delete;

    void SetRead(Uint32 id, bool read);
    // Whether the id is read; a found id gets its listed mark.
    bool IsRead(Uint32 id);
    // Keeps only the ids with a listed mark and clears all marks.
    void DropUnlisted();

    Uint32 GetCount() const { return mCount; }
    const Uint32* GetIDs() const { return mIDs; }
    bool IsDirty() const { return (mDirty & 1) != 0; }

    // The number of articles of the category's last article list (0 until one is read).
    Uint32 listedCount = 0;

private:
    bool Find(Uint32 id, Uint32& outIndex) const;

    Uint32* mIDs = nullptr;
    Uint32 mCount = 0;
    Uint32 mCapacity = 0;    // bytes of mIDs
    Uint8* mListed = nullptr; // one mark per id slot
    Uint8 mDirty = 0;
};
