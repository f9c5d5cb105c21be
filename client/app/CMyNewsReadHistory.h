// The news read history: for every news category, known by the 16-byte key
// the server lists it with, the ids of the articles the user has read, kept
// from one run to the next in "News History" in "Data".
//
// The file; numbers big-endian except the ids of a run, which are little-endian:
//   header, 512 bytes: "nzmr", u32 version 2, u32 block size (32), u32 first
//     block of the bitmap, u32 its length in blocks, u32 search start (the
//     bitmap byte, from 1, where a search for free blocks begins), u32 first
//     block of the index, u32 index capacity, u32 entries in use, u32 next
//     use stamp, zeros
//   block b (from 1) at 512 + (b - 1) x block size
//   index: the entries in use, 28 bytes each, in ascending key order: 16 key,
//     u32 first block of the category's run (0: none), u32 last-use stamp,
//     u32 stored value (the listing value when all was read, else 0)
//   bitmap: one bit per block, block 1 the high bit of byte 0; 1 is in use
//   run: u32 count n, then n ids ascending, in ceil(4 (n + 1) / block size) blocks
//
// A change never touches the file itself: it is made on a copy in memory
// (CMyNewsReadHistoryImage), written beside the file in one piece, synced and
// renamed over it, so the file on disk is always a whole one, the old or the
// new. Inside the copy new runs are written and the index names them before
// any old block is freed. A damaged file found at opening
// goes to the trash and a new one takes its place; a damaged run reads as an
// empty list, and its blocks, whose count cannot be trusted, are never freed.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

class CMyNewsReadHistoryImage;
class CNZReadList;

class CMyNewsReadHistory {
public:
    static constexpr Uint32 kKeySize = 16;

    // Opens or creates the file and loads its index. Takes the reference over
    // once it returns; when it throws, the reference is still the caller's.
    explicit CMyNewsReadHistory(SFileRef* file);
    virtual ~CMyNewsReadHistory(); // flushes; errors are dropped here
    CMyNewsReadHistory(const CMyNewsReadHistory&) = delete;
    CMyNewsReadHistory& operator=(const CMyNewsReadHistory&) = delete;

    // The category's read list, kept by the history and valid until the next
    // flush; null for the key of 16 zero bytes.
    CNZReadList* GetReadList(const Uint8* key);
    // Whether the category holds unread articles; remembers the listing value.
    bool HasNewArticles(const Uint8* key, Uint32 listingValue);
    // Writes the changed read lists, stored values and the index; unloads every
    // list. An entry whose run cannot be written keeps its place on disk and
    // its list stays loaded for the next flush; the others are written, then
    // the first such error is thrown.
    void Flush();

    Uint32 GetEntryCount() const { return mEntries.GetCount(); }

private:
    struct SEntry;
    struct SLayout {
        Uint32 bitmapFirst;
        Uint32 bitmapLength;
        Uint32 searchStart;
    };
    // The bitmap of the copy being written, read once at its first use and
    // changed in memory; the bytes changed since they were last written go
    // to the copy before the bitmap moves and before the copy is committed,
    // and its place and length to the header then, so the copy ends as it
    // would with every change written at once.
    struct SBitmap {
        SLayout layout;
        std::vector<Uint8> bytes;
        bool loaded = false, moved = false;
        Uint64 dirtyFrom = 0, dirtyTo = 0;
        // What the last search learnt: from the bit fitStart up to fitFrom no
        // free run is fitCount blocks long, until a bit is cleared.
        Uint64 fitStart = ~Uint64(0), fitFrom = 0;
        Uint32 fitCount = 0;
    };

    void Load();
    void CreateNew();
    bool Find(const Uint8* key, Uint32& outIndex) const;
    SEntry* EntryAt(Uint32 index) const;
    CNZReadList* LoadRun(Uint32 firstBlock);
    bool TrustedRunBlocks(const CMyNewsReadHistoryImage& file, Uint32 firstBlock, Uint32& outBlocks) const;
    Uint32 WriteRun(CMyNewsReadHistoryImage& file, SBitmap& bitmap, const CNZReadList& list, Uint32 firstBlock,
                    std::vector<Uint32>& firstBlocks, bool& claimed, std::vector<std::pair<Uint32, Uint32>>& frees);
    void FreeQuietly(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock, Uint32 count);
    void EvictLeastRecent(Uint32 count);
    // growth: the bytes the copy is expected to grow by, room made for at once
    void CopyFileInto(CMyNewsReadHistoryImage& copy, Uint64 growth = 0);
    void WriteIndex(CMyNewsReadHistoryImage& file, const CPtrList& entries, const Uint32* firstBlocks, const Uint32* stored);

    // Block operations, on the copy being written.
    Uint64 BlockPosition(Uint32 block) const;
    Uint32 RunBlocks(Uint32 count) const;
    Uint32 ReadRunCount(const CMyNewsReadHistoryImage& file, Uint32 firstBlock) const;
    void FreeRun(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock);
    void FreeBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock, Uint32 count);
    Uint32 AllocateBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 count);
    void ClaimUsedBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, const std::vector<Uint32>& firstBlocks);
    void GrowBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap);
    void ReadBitmap(const CMyNewsReadHistoryImage& file, SBitmap& bitmap) const;
    static void Cleared(SBitmap& bitmap, Uint64 bit);
    void WriteBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap) const;
    // The bytes still to be written, then the place and length when it moved.
    void FinishBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap) const;

    SFileRef* mFile;
    Uint32 mBlockSize = 0;
    SLayout mLayout = {};
    Uint32 mIndexFirst = 0;
    Uint32 mNextStamp = 0;
    Uint32 mIndexCapacity = 0;
    CPtrList mEntries;  // SEntry, in key order
    // The listing values of listed categories that have no entry yet, so
    // that one opened and read in full stores the value it was listed with.
    std::map<std::array<Uint8, kKeySize>, Uint32> mUnlistedValues;
    CPtrList mOrphans;  // lists of categories the full index had no room for, freed at the next flush
};
