#include "client/app/CMyNewsReadHistory.h"

#include "client/app/CMyAtomicFile.h"
#include "client/app/CMyNewsReadHistoryImage.h"
#include "client/app/CNZReadList.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMaxUnlistedValues = 65535;

constexpr Uint32 kMagic = FourCC("nzmr");
constexpr Uint32 kVersion = 2;
constexpr Uint32 kHeaderSize = 512;
constexpr Uint32 kHeaderRead = 40;
constexpr Uint32 kEntrySize = 28;
constexpr Uint32 kEvictCount = 15;
constexpr Uint32 kMaxEvict = 32;
constexpr Uint32 kMaxFreeBytes = 1024;
// The most blocks one run is written with, so that one freeing of
// kMaxFreeBytes holds it wherever it starts in a byte: 65,479 ids and the count.
constexpr Uint32 kMaxRunBlocks = 8185;
constexpr Uint32 kCopyPiece = 65536;
// positions are 32-bit, so a bitmap never needs to describe more blocks than
// a file of 4 GiB holds
constexpr Uint64 kMaxBitmapBytes = 16u << 20;
constexpr Uint32 kMaxIndexCapacity = 1u << 20;

// A new file: the index in blocks 1 to 438 (500 entries), the bitmap of 64
// bytes at block 439, its first 55 bytes full (blocks 1 to 440 in use).
constexpr Uint32 kNewBlockSize = 32;
constexpr Uint32 kNewBitmapFirst = 439;
constexpr Uint32 kNewBitmapLength = 2;
constexpr Uint32 kNewSearchStart = 56;
constexpr Uint32 kNewIndexCapacity = 500;
constexpr Uint32 kNewBitmapFull = 55;

constexpr Uint32 kFileMode = 0600;

Uint32 Get32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

void Put32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

Uint32 GetLE32(const Uint8* p)
{
    return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16) | (Uint32(p[3]) << 24);
}

void PutLE32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v);
    p[1] = Uint8(v >> 8);
    p[2] = Uint8(v >> 16);
    p[3] = Uint8(v >> 24);
}

[[noreturn]] void FailCorrupt()
{
    Fail(kErrorClassGeneral, kErrorCorruptData);
}

void ReadExact(SFileRef* file, Uint64 position, void* buffer, Uint32 count)
{
    if (position + count > 0xFFFFFFFFull || UFileSys::Read(file, Uint32(position), buffer, count) != count)
        FailCorrupt();
}

bool BitSet(const Uint8* bytes, Uint64 bit)
{
    return (bytes[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

void SetBit(Uint8* bytes, Uint64 bit, bool on)
{
    if (on)
        bytes[bit / 8] = Uint8(bytes[bit / 8] | (0x80 >> (bit % 8)));
    else
        bytes[bit / 8] = Uint8(bytes[bit / 8] & ~(0x80 >> (bit % 8)));
}

// The file open for one operation, closed on every path.
class StOpenFile {
public:
    StOpenFile(SFileRef* file, Uint8 permission) : mFile(file) { UFileSys::OpenExisting(file, permission); }
    ~StOpenFile() { UFileSys::Close(mFile); }
    StOpenFile(const StOpenFile&) = delete;
    StOpenFile& operator=(const StOpenFile&) = delete;

private:
    SFileRef* mFile;
};

bool IsZeroKey(const Uint8* key)
{
    for (Uint32 i = 0; i < CMyNewsReadHistory::kKeySize; i++)
        if (key[i])
            return false;
    return true;
}

} // namespace

struct CMyNewsReadHistory::SEntry {
    Uint8 key[kKeySize] = {};
    Uint32 firstBlock = 0;
    Uint32 stamp = 0;
    Uint32 storedValue = 0;
    Uint32 lastListingValue = 0;
    CNZReadList* list = nullptr;
};

// Opening ---------------------------------------------------------------------

CMyNewsReadHistory::CMyNewsReadHistory(SFileRef* file) : mFile(file)
{
    FailNil(file);
    try {
        bool isFolder = false;
        if (UFileSys::Exists(file, &isFolder)) {
            // not a damaged history but something else of that name: left alone
            if (isFolder)
                Fail(kErrorClassFile, kErrorNotAFile);
            StOpenFile open(file, kPerm_Read | kPerm_OthersRead);
            try {
                Load();
                return;
            } catch (const SError&) {
                // damaged, foreign or older: kept in the trash, replaced below
            }
        }
        if (UFileSys::Exists(file, nullptr))
            UFileSys::MoveToTrashQuiet(file);
        CreateNew();
        StOpenFile open(file, kPerm_Read | kPerm_OthersRead);
        Load();
    } catch (...) {
        SEntry* e;
        for (Uint32 i = 0; mEntries.GetNext(i, e);)
            delete e;
        throw;
    }
}

void CMyNewsReadHistory::Load()
{
    SEntry* old;
    for (Uint32 i = 0; mEntries.GetNext(i, old);)
        delete old;
    mEntries.Clear();

    Uint8 h[kHeaderRead];
    if (UFileSys::Read(mFile, 0, h, kHeaderRead) != kHeaderRead)
        FailCorrupt();
    if (Get32(h) != kMagic)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    if (Get32(h + 4) != kVersion)
        Fail(kErrorClassGeneral, kErrorBadVersion);
    mBlockSize = Get32(h + 8);
    mLayout.bitmapFirst = Get32(h + 12);
    mLayout.bitmapLength = Get32(h + 16);
    mLayout.searchStart = Get32(h + 20);
    mIndexFirst = Get32(h + 24);
    mIndexCapacity = Get32(h + 28);
    Uint32 count = Get32(h + 32);
    mNextStamp = Get32(h + 36);
    // values no file of ours holds would make the block arithmetic go wrong
    if (mBlockSize != kNewBlockSize || mLayout.bitmapFirst == 0 || mLayout.bitmapLength == 0
        || Uint64(mLayout.bitmapLength) * mBlockSize > kMaxBitmapBytes || mIndexFirst == 0 || mIndexCapacity == 0
        || mIndexCapacity > kMaxIndexCapacity || count > mIndexCapacity)
        FailCorrupt();
    // the index's room and the bitmap lie inside the file, apart from each other
    Uint64 size = UFileSys::GetSize(mFile);
    Uint64 indexStart = BlockPosition(mIndexFirst);
    Uint64 indexEnd = indexStart + Uint64(mIndexCapacity) * kEntrySize;
    Uint64 bitmapStart = BlockPosition(mLayout.bitmapFirst);
    Uint64 bitmapEnd = bitmapStart + Uint64(mLayout.bitmapLength) * mBlockSize;
    if (indexEnd > size || bitmapEnd > size || (indexStart < bitmapEnd && bitmapStart < indexEnd))
        FailCorrupt();
    // the bitmap describes the index's room: else a growing bitmap, which goes
    // to the first block the old one does not describe, or a run would be
    // given blocks of the room, and the file written could not be opened
    Uint64 roomBlocks = (Uint64(mIndexCapacity) * kEntrySize + mBlockSize - 1) / mBlockSize;
    if (Uint64(mIndexFirst) - 1 + roomBlocks > Uint64(mLayout.bitmapLength) * mBlockSize * 8)
        FailCorrupt();
    if (count == 0)
        return;
    std::vector<Uint8> index(Uint64(count) * kEntrySize);
    ReadExact(mFile, BlockPosition(mIndexFirst), index.data(), Uint32(index.size()));
    for (Uint32 i = 0; i < count; i++) {
        const Uint8* p = index.data() + i * kEntrySize;
        // the look-ups search the keys in order: a file out of order is damaged
        if (i > 0 && std::memcmp(p - kEntrySize, p, kKeySize) >= 0)
            FailCorrupt();
        auto e = std::make_unique<SEntry>();
        std::memcpy(e->key, p, kKeySize);
        e->firstBlock = Get32(p + 16);
        e->stamp = Get32(p + 20);
        e->storedValue = Get32(p + 24);
        e->lastListingValue = e->storedValue;
        mEntries.AddItem(e.get());
        e.release();
    }
}

void CMyNewsReadHistory::CreateNew()
{
    // never in place of a file that is there
    if (UFileSys::Exists(mFile, nullptr))
        Fail(kErrorClassFile, kErrorFileExists);
    Uint8 header[kHeaderSize] = {};
    Put32(header, kMagic);
    Put32(header + 4, kVersion);
    Put32(header + 8, kNewBlockSize);
    Put32(header + 12, kNewBitmapFirst);
    Put32(header + 16, kNewBitmapLength);
    Put32(header + 20, kNewSearchStart);
    Put32(header + 24, 1);
    Put32(header + 28, kNewIndexCapacity);
    Put32(header + 32, 0);
    Put32(header + 36, 1);
    Uint8 bitmap[kNewBitmapLength * kNewBlockSize] = {};
    std::memset(bitmap, 0xFF, kNewBitmapFull);
    CMyAtomicFile copy(mFile, kFileMode);
    copy.Write(0, header, sizeof header);
    copy.Write(kHeaderSize + (kNewBitmapFirst - 1) * kNewBlockSize, bitmap, sizeof bitmap);
    copy.Commit();
}

CMyNewsReadHistory::~CMyNewsReadHistory()
{
    try {
        Flush();
    } catch (...) {
        // the file keeps what the last flush wrote
    }
    SEntry* e;
    for (Uint32 i = 0; mEntries.GetNext(i, e);) {
        delete e->list;
        delete e;
    }
    CNZReadList* list;
    for (Uint32 i = 0; mOrphans.GetNext(i, list);)
        delete list;
    UFileSys::Dispose(mFile);
}

// Look-ups --------------------------------------------------------------------

CMyNewsReadHistory::SEntry* CMyNewsReadHistory::EntryAt(Uint32 index) const
{
    return static_cast<SEntry*>(mEntries.GetItem(index + 1));
}

bool CMyNewsReadHistory::Find(const Uint8* key, Uint32& outIndex) const
{
    Uint32 lo = 0, hi = mEntries.GetCount();
    while (lo < hi) {
        Uint32 mid = lo + (hi - lo) / 2;
        if (std::memcmp(EntryAt(mid)->key, key, kKeySize) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    outIndex = lo;
    return lo < mEntries.GetCount() && std::memcmp(EntryAt(lo)->key, key, kKeySize) == 0;
}

CNZReadList* CMyNewsReadHistory::GetReadList(const Uint8* key)
{
    FailNil(key);
    if (IsZeroKey(key))
        return nullptr;
    Uint32 at;
    if (Find(key, at)) {
        SEntry* e = EntryAt(at);
        if (!e->list) {
            StOpenFile open(mFile, kPerm_Read | kPerm_OthersRead);
            try {
                e->list = LoadRun(e->firstBlock);
            } catch (const SError& err) {
                if (err.errClass != kErrorClassGeneral || err.code != kErrorCorruptData)
                    throw;
                // the marks are lost, not the category: the entry forgets its
                // run, whose blocks stay taken, and the flush writes it anew
                e->list = new CNZReadList();
                e->firstBlock = 0;
            }
            e->stamp = mNextStamp++;
        }
        return e->list;
    }
    if (mEntries.GetCount() >= mIndexCapacity) {
        EvictLeastRecent(kEvictCount);
        Find(key, at);
        if (mEntries.GetCount() >= mIndexCapacity) {
            // every entry holds a list in use: this one is not remembered
            auto list = std::make_unique<CNZReadList>();
            mOrphans.AddItem(list.get());
            return list.release();
        }
    }
    auto e = std::make_unique<SEntry>();
    std::memcpy(e->key, key, kKeySize);
    std::array<Uint8, kKeySize> k;
    std::memcpy(k.data(), key, kKeySize);
    if (auto listed = mUnlistedValues.find(k); listed != mUnlistedValues.end()) {
        e->lastListingValue = listed->second;
        mUnlistedValues.erase(listed);
    }
    auto list = std::make_unique<CNZReadList>();
    e->list = list.get();
    mEntries.InsertItem(at + 1, e.get());
    e->stamp = mNextStamp++;
    list.release();
    return e.release()->list;
}

CNZReadList* CMyNewsReadHistory::LoadRun(Uint32 firstBlock)
{
    if (firstBlock == 0)
        return new CNZReadList();
    Uint8 c[4];
    ReadExact(mFile, BlockPosition(firstBlock), c, 4);
    Uint32 count = Get32(c);
    if (count > CNZReadList::kMaxIDs)
        FailCorrupt();
    if (count == 0)
        return new CNZReadList();
    Uint32* ids = static_cast<Uint32*>(UMemory::New(count * 4));
    try {
        ReadExact(mFile, BlockPosition(firstBlock) + 4, ids, count * 4);
        const Uint8* bytes = reinterpret_cast<const Uint8*>(ids);
        for (Uint32 i = 0; i < count; i++) {
            Uint32 id = GetLE32(bytes + 4 * i);
            // searched by halving: a run out of order is damaged
            if (i > 0 && id <= ids[i - 1])
                FailCorrupt();
            ids[i] = id;
        }
    } catch (...) {
        UMemory::Dispose(ids);
        throw;
    }
    return new CNZReadList(ids, count, count * 4);
}

bool CMyNewsReadHistory::HasNewArticles(const Uint8* key, Uint32 listingValue)
{
    FailNil(key);
    if (IsZeroKey(key))
        return false;
    Uint32 at;
    if (!Find(key, at)) {
        // bounded: a listing names at most 65,535 categories
        if (mUnlistedValues.size() >= kMaxUnlistedValues)
            mUnlistedValues.clear();
        std::array<Uint8, kKeySize> k;
        std::memcpy(k.data(), key, kKeySize);
        mUnlistedValues[k] = listingValue;
        return true;
    }
    SEntry* e = EntryAt(at);
    e->lastListingValue = listingValue;
    if (e->list)
        return e->list->GetCount() != e->list->listedCount;
    return e->storedValue < listingValue;
}

// Writing ---------------------------------------------------------------------

void CMyNewsReadHistory::CopyFileInto(CMyNewsReadHistoryImage& copy, Uint64 growth)
{
    StOpenFile open(mFile, kPerm_Read | kPerm_OthersRead);
    Uint32 size = UFileSys::GetSize(mFile);
    copy.Reserve(size + growth);
    std::vector<Uint8> piece(kCopyPiece);
    for (Uint32 done = 0; done < size;) {
        Uint32 want = std::min<Uint32>(kCopyPiece, size - done);
        Uint32 got = UFileSys::Read(mFile, done, piece.data(), want);
        if (got == 0)
            FailCorrupt(); // it shrank under us
        copy.Write(done, piece.data(), got);
        done += got;
    }
}

void CMyNewsReadHistory::WriteIndex(CMyNewsReadHistoryImage& file, const CPtrList& entries, const Uint32* firstBlocks,
                                    const Uint32* stored)
{
    Uint32 count = entries.GetCount();
    if (count > 0) {
        std::vector<Uint8> image(Uint64(count) * kEntrySize);
        for (Uint32 i = 0; i < count; i++) {
            const SEntry* e = static_cast<const SEntry*>(entries.GetItem(i + 1));
            Uint8* p = image.data() + i * kEntrySize;
            std::memcpy(p, e->key, kKeySize);
            Put32(p + 16, firstBlocks ? firstBlocks[i] : e->firstBlock);
            Put32(p + 20, e->stamp);
            Put32(p + 24, stored ? stored[i] : e->storedValue);
        }
        file.Write(BlockPosition(mIndexFirst), image.data(), Uint32(image.size()));
    }
    Uint8 n[4];
    Put32(n, count);
    file.Write(32, n, 4);
}

void CMyNewsReadHistory::Flush()
{
    // Stamps, runs and stored values change only with a loaded list: without
    // one the file already holds everything.
    Uint32 count = mEntries.GetCount();
    bool loaded = false;
    for (Uint32 i = 0; i < count && !loaded; i++)
        loaded = EntryAt(i)->list != nullptr;
    std::optional<SError> failure;
    if (loaded) {
        // new runs go past the end, and the bitmap after them each time it
        // grows: room for the dirty runs twice over, so the copy of the file
        // is not moved again and again as it grows
        Uint64 growth = 0;
        for (Uint32 i = 0; i < count; i++) {
            const CNZReadList* list = EntryAt(i)->list;
            if (list && list->IsDirty())
                growth += Uint64(RunBlocks(list->GetCount())) * mBlockSize;
        }
        CMyNewsReadHistoryImage file;
        CopyFileInto(file, 2 * growth);
        SBitmap bitmap;
        bitmap.layout = mLayout;
        std::vector<Uint32> firstBlocks(count), stored(count);
        std::vector<bool> failed(count, false);
        // old blocks, freed only once the index no longer names them
        std::vector<std::pair<Uint32, Uint32>> frees;
        for (Uint32 i = 0; i < count; i++)
            firstBlocks[i] = EntryAt(i)->firstBlock;
        bool claimed = false;
        for (Uint32 i = 0; i < count; i++) {
            const SEntry* e = EntryAt(i);
            stored[i] = e->storedValue;
            const CNZReadList* list = e->list;
            if (!list || !list->IsDirty())
                continue;
            size_t freesBefore = frees.size();
            try {
                firstBlocks[i] = WriteRun(file, bitmap, *list, e->firstBlock, firstBlocks, claimed, frees);
            } catch (const SError& err) {
                // this entry keeps what the file says of it
                failed[i] = true;
                firstBlocks[i] = e->firstBlock;
                frees.resize(freesBefore);
                if (!failure)
                    failure = err;
            }
        }
        for (Uint32 i = 0; i < count; i++) {
            const SEntry* e = EntryAt(i);
            if (e->list && !failed[i])
                stored[i] = e->list->GetCount() < e->list->listedCount ? 0 : e->lastListingValue;
        }
        WriteIndex(file, mEntries, firstBlocks.data(), stored.data());
        Uint8 stamp[4];
        Put32(stamp, mNextStamp);
        file.Write(36, stamp, 4);
        for (const auto& [first, blocks] : frees)
            FreeQuietly(file, bitmap, first, blocks);
        FinishBitmap(file, bitmap);
        file.Commit(mFile, kFileMode);

        // the file holds it all now: the memory follows
        mLayout = bitmap.layout;
        for (Uint32 i = 0; i < count; i++) {
            SEntry* e = EntryAt(i);
            if (failed[i])
                continue; // still loaded, still dirty: the next flush tries again
            e->firstBlock = firstBlocks[i];
            e->storedValue = stored[i];
            delete e->list;
            e->list = nullptr;
        }
    }
    CNZReadList* list;
    for (Uint32 i = 0; mOrphans.GetNext(i, list);)
        delete list;
    mOrphans.Clear();
    if (failure)
        throw *failure;
}

// Writes the list's run and answers its first block. New blocks are taken
// while every old run is still marked in use; what the old run no longer
// needs goes to frees.
Uint32 CMyNewsReadHistory::WriteRun(CMyNewsReadHistoryImage& file, SBitmap& bitmap, const CNZReadList& list, Uint32 firstBlock,
                                    std::vector<Uint32>& firstBlocks, bool& claimed,
                                    std::vector<std::pair<Uint32, Uint32>>& frees)
{
    // a run never outgrows what one freeing can release: the lowest ids go
    Uint32 n = std::min(list.GetCount(), kMaxRunBlocks * mBlockSize / 4 - 1);
    const Uint32* ids = list.GetIDs() + (list.GetCount() - n);
    Uint32 need = RunBlocks(n);
    Uint32 have = 0;
    bool known = firstBlock != 0 && TrustedRunBlocks(file, firstBlock, have);
    Uint32 first = firstBlock;
    if (!known || need > have) {
        if (!claimed)
            ClaimUsedBlocks(file, bitmap, firstBlocks);
        claimed = true;
        first = AllocateBlocks(file, bitmap, need);
        if (known)
            frees.emplace_back(firstBlock, have);
    } else if (need < have) {
        frees.emplace_back(firstBlock + need, have - need);
    }
    // the count and the ids straight into their place
    Uint8* bytes = file.Span(BlockPosition(first), 4 + n * 4);
    Put32(bytes, n);
    for (Uint32 k = 0; k < n; k++)
        PutLE32(bytes + 4 + 4 * k, ids[k]);
    return first;
}

// The blocks of the run at firstBlock, when its count can be read and is one
// a run may hold; a damaged count frees nothing.
bool CMyNewsReadHistory::TrustedRunBlocks(const CMyNewsReadHistoryImage& file, Uint32 firstBlock, Uint32& outBlocks) const
{
    try {
        Uint32 n = ReadRunCount(file, firstBlock);
        if (n > CNZReadList::kMaxIDs)
            return false;
        outBlocks = RunBlocks(n);
        return true;
    } catch (const SError&) {
        return false;
    }
}

// Frees in pieces small enough for one bitmap write each; a piece that
// cannot be freed stays taken, which costs room, never data.
void CMyNewsReadHistory::FreeQuietly(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock, Uint32 count)
{
    while (count > 0) {
        Uint32 piece = std::min(count, kMaxRunBlocks);
        try {
            FreeBlocks(file, bitmap, firstBlock, piece);
        } catch (const SError&) {
            return;
        }
        firstBlock += piece;
        count -= piece;
    }
}

void CMyNewsReadHistory::EvictLeastRecent(Uint32 count)
{
    // entries whose list is loaded hold this session's marks: never evicted
    std::vector<Uint32> order;
    Uint32 total = mEntries.GetCount();
    for (Uint32 i = 0; i < total; i++)
        if (!EntryAt(i)->list)
            order.push_back(i);
    count = std::min({std::max<Uint32>(count, 1), kMaxEvict, Uint32(order.size())});
    if (count == 0)
        return;
    // the oldest stamps; among equals the entry later in key order first
    std::sort(order.begin(), order.end(), [this](Uint32 a, Uint32 b) {
        Uint32 sa = EntryAt(a)->stamp, sb = EntryAt(b)->stamp;
        return sa != sb ? sa < sb : a > b;
    });
    std::vector<bool> chosen(total, false);
    for (Uint32 i = 0; i < count; i++)
        chosen[order[i]] = true;

    CMyNewsReadHistoryImage file;
    CopyFileInto(file);
    SBitmap bitmap;
    bitmap.layout = mLayout;
    CPtrList kept;
    for (Uint32 i = 0; i < total; i++)
        if (!chosen[i])
            kept.AddItem(EntryAt(i));
    WriteIndex(file, kept, nullptr, nullptr);
    for (Uint32 i = 0; i < total; i++)
        if (chosen[i])
            FreeRun(file, bitmap, EntryAt(i)->firstBlock);
    FinishBitmap(file, bitmap);
    file.Commit(mFile, kFileMode);

    mLayout = bitmap.layout;
    for (Uint32 i = total; i-- > 0;)
        if (chosen[i])
            delete static_cast<SEntry*>(mEntries.RemoveItemAt(i + 1));
}

// Blocks ----------------------------------------------------------------------

Uint64 CMyNewsReadHistory::BlockPosition(Uint32 block) const
{
    if (block == 0)
        FailCorrupt();
    return kHeaderSize + Uint64(block - 1) * mBlockSize;
}

Uint32 CMyNewsReadHistory::RunBlocks(Uint32 count) const
{
    return Uint32((4 * (Uint64(count) + 1) + mBlockSize - 1) / mBlockSize);
}

Uint32 CMyNewsReadHistory::ReadRunCount(const CMyNewsReadHistoryImage& file, Uint32 firstBlock) const
{
    Uint8 c[4];
    file.Read(BlockPosition(firstBlock), c, 4);
    return Get32(c);
}

void CMyNewsReadHistory::FreeRun(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock)
{
    Uint32 blocks = 0;
    if (firstBlock != 0 && TrustedRunBlocks(file, firstBlock, blocks))
        FreeQuietly(file, bitmap, firstBlock, blocks);
}

void CMyNewsReadHistory::ReadBitmap(const CMyNewsReadHistoryImage& file, SBitmap& bitmap) const
{
    if (bitmap.loaded)
        return;
    std::vector<Uint8> bytes(Uint64(bitmap.layout.bitmapLength) * mBlockSize);
    file.Read(BlockPosition(bitmap.layout.bitmapFirst), bytes.data(), Uint32(bytes.size()));
    bitmap.bytes.swap(bytes);
    bitmap.loaded = true;
    bitmap.dirtyFrom = bitmap.dirtyTo = 0;
    bitmap.fitStart = ~Uint64(0);
}

void CMyNewsReadHistory::WriteBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap) const
{
    if (bitmap.dirtyFrom < bitmap.dirtyTo) {
        file.Write(BlockPosition(bitmap.layout.bitmapFirst) + bitmap.dirtyFrom,
                 bitmap.bytes.data() + bitmap.dirtyFrom, Uint32(bitmap.dirtyTo - bitmap.dirtyFrom));
        bitmap.dirtyFrom = bitmap.dirtyTo = 0;
    }
}

void CMyNewsReadHistory::FinishBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap) const
{
    WriteBitmap(file, bitmap);
    if (!bitmap.moved)
        return;
    Uint8 fields[12];
    Put32(fields, bitmap.layout.bitmapFirst);
    Put32(fields + 4, bitmap.layout.bitmapLength);
    Put32(fields + 8, bitmap.layout.searchStart);
    file.Write(12, fields, sizeof fields);
    bitmap.moved = false;
}

namespace {

// Bytes first to end changed: the range still to be written takes them in.
void MarkDirty(Uint64& from, Uint64& to, Uint64 first, Uint64 end)
{
    if (from >= to) {
        from = first;
        to = end;
        return;
    }
    from = std::min(from, first);
    to = std::max(to, end);
}

// The first byte from `byte` on that is not full.
Uint64 SkipFull(const std::vector<Uint8>& bytes, Uint64 byte)
{
    const Uint64 size = bytes.size();
    while (byte < size && byte % 8 != 0 && bytes[byte] == 0xFF)
        byte++;
    Uint64 word;
    while (byte + 8 <= size && (std::memcpy(&word, bytes.data() + byte, 8), word == ~Uint64(0)))
        byte += 8;
    while (byte < size && bytes[byte] == 0xFF)
        byte++;
    return byte;
}

// First fit: the lowest bit from `bit` on that starts count free bits, all
// of them below total.
std::optional<Uint64> FindFree(const std::vector<Uint8>& bytes, Uint64 bit, Uint64 total, Uint32 count)
{
    while (bit + count <= total) {
        if (bit % 8 == 0)
            bit = SkipFull(bytes, bit / 8) * 8;
        if (bit + count > total)
            break;
        if (BitSet(bytes.data(), bit)) {
            bit++;
            continue;
        }
        Uint64 end = bit + 1;
        while (end < bit + count && !BitSet(bytes.data(), end)) {
            if (end % 8 == 0 && end + 8 <= bit + count && bytes[end / 8] == 0)
                end += 8;
            else
                end++;
        }
        if (end == bit + count)
            return bit;
        bit = end + 1; // no run can start before the block in use
    }
    return std::nullopt;
}

} // namespace

// Bits cleared from `bit` on may make a run that starts at the free bits
// just before them: what the last search passed over ends there.
void CMyNewsReadHistory::Cleared(SBitmap& bitmap, Uint64 bit)
{
    while (bit > 0 && bit <= Uint64(bitmap.bytes.size()) * 8 && !BitSet(bitmap.bytes.data(), bit - 1))
        bit--;
    bitmap.fitFrom = std::min(bitmap.fitFrom, bit);
}

void CMyNewsReadHistory::FreeBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 firstBlock, Uint32 count)
{
    if (count == 0)
        return;
    if (firstBlock == 0)
        FailCorrupt();
    Uint64 firstBit = Uint64(firstBlock) - 1, lastBit = firstBit + count - 1;
    Uint64 start = firstBit / 8, end = lastBit / 8;
    if (end - start + 1 > kMaxFreeBytes)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    if (end >= Uint64(bitmap.layout.bitmapLength) * mBlockSize)
        FailCorrupt(); // blocks the bitmap does not describe
    ReadBitmap(file, bitmap);
    for (Uint64 bit = firstBit; bit <= lastBit; bit++)
        SetBit(bitmap.bytes.data(), bit, false);
    MarkDirty(bitmap.dirtyFrom, bitmap.dirtyTo, start, end + 1);
    Cleared(bitmap, firstBit);
}

// The search begins at the search start's group of four bytes and takes the
// first run of free blocks long enough; with none the bitmap grows by a
// block and the search begins again.
Uint32 CMyNewsReadHistory::AllocateBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, Uint32 count)
{
    if (bitmap.layout.searchStart == 0)
        GrowBitmap(file, bitmap);
    for (;;) {
        ReadBitmap(file, bitmap);
        std::vector<Uint8>& bytes = bitmap.bytes;
        const Uint64 start = ((bitmap.layout.searchStart - 1) & ~Uint64(3)) * 8;
        // what an earlier search passed over holds no run this long either
        const bool known = start == bitmap.fitStart && count >= bitmap.fitCount;
        const Uint64 from = known ? std::max(start, bitmap.fitFrom) : start;
        if (std::optional<Uint64> bit = FindFree(bytes, from, Uint64(bytes.size()) * 8, count)) {
            for (Uint64 k = *bit; k < *bit + count; k++)
                SetBit(bytes.data(), k, true);
            MarkDirty(bitmap.dirtyFrom, bitmap.dirtyTo, *bit / 8, (*bit + count - 1) / 8 + 1);
            bitmap.fitStart = start;
            bitmap.fitFrom = *bit + count;
            bitmap.fitCount = count;
            Uint64 block = *bit + 1;
            if (block > 0xFFFFFFFFull)
                Fail(kErrorClassGeneral, kErrorOutOfRange);
            return Uint32(block);
        }
        GrowBitmap(file, bitmap);
    }
}

// A bitmap that calls blocks free which the index, a run or the bitmap
// itself uses would hand them to a new run and write over what they hold:
// they are marked in use before anything is allocated. A run whose count
// cannot be trusted keeps at least its first block.
void CMyNewsReadHistory::ClaimUsedBlocks(CMyNewsReadHistoryImage& file, SBitmap& bitmap, const std::vector<Uint32>& firstBlocks)
{
    ReadBitmap(file, bitmap);
    std::vector<Uint8>& bytes = bitmap.bytes;
    const Uint64 bits = Uint64(bytes.size()) * 8;
    bool changed = false;
    auto claim = [&](Uint64 first, Uint64 count) {
        for (Uint64 bit = first - 1; bit < first - 1 + count && bit < bits; bit++) {
            if (!BitSet(bytes.data(), bit)) {
                SetBit(bytes.data(), bit, true);
                changed = true;
            }
        }
    };
    const SLayout& layout = bitmap.layout;
    claim(layout.bitmapFirst, layout.bitmapLength);
    claim(mIndexFirst, (Uint64(mIndexCapacity) * kEntrySize + mBlockSize - 1) / mBlockSize);
    for (Uint32 first : firstBlocks) {
        if (first == 0)
            continue;
        Uint64 blocks = 1;
        try {
            Uint32 n = ReadRunCount(file, first);
            if (n <= CNZReadList::kMaxIDs)
                blocks = RunBlocks(n);
        } catch (const SError&) {
            // beyond the end: nothing there to keep but its place
        }
        claim(first, blocks);
    }
    if (changed)
        MarkDirty(bitmap.dirtyFrom, bitmap.dirtyTo, 0, bytes.size());
}

// The bitmap moves past every block it describes, one block longer; its old
// blocks are free in the new one, whose own blocks are in use.
void CMyNewsReadHistory::GrowBitmap(CMyNewsReadHistoryImage& file, SBitmap& bitmap)
{
    SLayout& layout = bitmap.layout;
    Uint64 oldBytes = Uint64(layout.bitmapLength) * mBlockSize;
    Uint64 newBytes = oldBytes + mBlockSize;
    Uint64 newFirst = oldBytes * 8 + 1;
    if (newBytes > kMaxBitmapBytes || newFirst > 0xFFFFFFFFull)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    ReadBitmap(file, bitmap);
    // its old place keeps what it says now, as a free block's stale bytes
    WriteBitmap(file, bitmap);
    // grown in place, the new block zero: a flush may grow it hundreds of times
    std::vector<Uint8>& grown = bitmap.bytes;
    grown.resize(newBytes, 0);
    Uint64 bits = newBytes * 8;
    for (Uint64 b = layout.bitmapFirst; b < Uint64(layout.bitmapFirst) + layout.bitmapLength; b++)
        if (b - 1 < bits)
            SetBit(grown.data(), b - 1, false);
    // the new bitmap's own blocks, as far as it describes them
    for (Uint64 b = newFirst; b <= newFirst + layout.bitmapLength; b++)
        if (b - 1 < bits)
            SetBit(grown.data(), b - 1, true);
    // written whole at its new place when it moves again or the flush ends
    MarkDirty(bitmap.dirtyFrom, bitmap.dirtyTo, 0, newBytes);
    Cleared(bitmap, Uint64(layout.bitmapFirst) - 1);

    Uint64 oldLast = Uint64(layout.bitmapFirst) + layout.bitmapLength - 1;
    Uint32 lastByte = Uint32(std::min<Uint64>((oldLast - 1) / 8 + 1, 0xFFFFFFFFull));
    layout.bitmapFirst = Uint32(newFirst);
    layout.bitmapLength++;
    if (layout.searchStart == 0 || layout.searchStart > lastByte)
        layout.searchStart = lastByte;
    bitmap.moved = true;
}
