/*
 * Turns the build data file into a tracker list and a few start-up fields, and back into bytes.
 * Read loads the file and passes it to Decode, which checks everything before it changes the
 * object; any failure on the way falls back to the built-in trackers. Trackers live in separately
 * allocated 128-byte blocks that the list only points to, so whoever holds the list must dispose
 * of them, and handing them over means clearing the old list without freeing.
 */
#include "client/app/CMyBuildData.h"

#include "client/app/UMyDataFolder.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

#include <vector>

const char* const CMyBuildData::kFileName = "Build Data";

namespace {

struct SBuiltInTracker {
    const char* name;
    const char* address;
};

// The tracker service's listings; the port is the tracker default.
const SBuiltInTracker kBuiltInTrackers[] = {
    {"Featured Servers", "featured.trackers.mirolan.net"},
    {"Technology &Internet", "technology.trackers.mirolan.net"},
    {"Music", "music.trackers.mirolan.net"},
    {"Digital Art", "art.trackers.mirolan.net"},
    {"Games", "games.trackers.mirolan.net"},
};

// Widened before the shift: a byte of 0x80 or more moved up 24 places would not fit a signed int.
Uint32 Get32(const Uint8* p)
{
    return Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
}

void Put32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

// A 64-byte text slot; a length beyond its room means the file is damaged.
void CheckText(const Uint8* slot)
{
    if (slot[0] > CMyBuildData::kMaxText)
        Fail(kErrorClassGeneral, kErrorCorruptData);
}

// Copies the length byte along with the text, hence the + 1. The slot must have passed CheckText,
// which keeps the copy within 64 bytes.
void GetText(const Uint8* slot, Uint8* out)
{
    UMemory::Clear(out, 64);
    UMemory::Copy(out, slot, slot[0] + 1u);
}

// Cuts at 63 bytes and takes null as empty. Bytes after the text are left as they are, so callers
// pass cleared memory.
void PutText(Uint8* slot, CPstr text)
{
    Uint32 n = !text ? 0 : text[0] > CMyBuildData::kMaxText ? CMyBuildData::kMaxText : text[0];
    slot[0] = Uint8(n);
    if (n)
        UMemory::Copy(slot + 1, text + 1, n);
}

// GetNext advances i itself. The list is emptied afterwards so that it keeps no pointers to freed
// blocks.
void DisposeAll(CPtrList& list)
{
    void* item;
    for (Uint32 i = 0; list.GetNext(i, item);)
        UMemory::Dispose(item);
    list.Clear();
}

} // namespace

CMyBuildData::~CMyBuildData()
{
    ClearTrackers();
}

void CMyBuildData::ClearTrackers()
{
    DisposeAll(mTrackers);
}

// The caller owns the block until a list has taken it.
Uint8* CMyBuildData::NewTrackerBlock(CPstr name, CPstr address)
{
    Uint8* block = static_cast<Uint8*>(UMemory::NewClear(kEntrySize));
    PutText(block, name);
    PutText(block + 64, address);
    return block;
}

// Appends to whatever the list already holds; calling it twice gives each tracker twice.
void CMyBuildData::AddBuiltInTrackers()
{
    for (const SBuiltInTracker& t : kBuiltInTrackers) {
        Uint8 name[256], address[256];
        UPString::FromCString(name, t.name);
        UPString::FromCString(address, t.address);
        Uint8* block = NewTrackerBlock(name, address);
        try {
            mTrackers.AddItem(block);
        } catch (...) {
            UMemory::Dispose(block);
            throw;
        }
    }
}

void CMyBuildData::TakeTrackers(CPtrList& out)
{
    // Room is requested before the first block moves, because a failure halfway would leave blocks
    // listed in both places.
    out.Preallocate(mTrackers.GetCount());
    void* item;
    for (Uint32 i = 0; mTrackers.GetNext(i, item);)
        out.AddItem(item);
    // Drops the pointers only; the blocks now belong to out.
    mTrackers.Clear();
}

bool CMyBuildData::GetTracker(Uint32 index, Pstr outName, Pstr outAddress) const
{
    const Uint8* block = static_cast<const Uint8*>(mTrackers.GetItem(index));
    if (!block)
        return false;
    if (outName)
        UMemory::Copy(outName, block, block[0] + 1u);
    if (outAddress)
        UMemory::Copy(outAddress, block + 64, block[64] + 1u);
    return true;
}

void CMyBuildData::Decode(const Uint8* data, Uint32 size)
{
    if (!data || size < kHeaderSize || !UMemory::Equal(data, "mrag", 4) || data[4] != 0 || data[5] != 1)
        Fail(kErrorClassGeneral, kErrorFailed);
    CheckText(data + 24);
    CheckText(data + 88);
    CheckText(data + 152);

    // a count beyond the limit reads no entries; a short entry ends the list
    Uint32 count = size >= kHeaderSize + 4 ? Get32(data + kHeaderSize) : 0;
    Uint32 whole = 0;
    if (count >= 1 && count <= kMaxEntries) {
        // Only whole entries count. A file of 526 bytes that claims 5 trackers has 306 bytes after
        // the count, so 306 / 128 gives 2 and the last 50 bytes are ignored.
        Uint32 available = (size - (kHeaderSize + 4)) / kEntrySize;
        whole = count < available ? count : available;
    }
    const Uint8* entries = data + kHeaderSize + 4;
    // Both texts of each entry are checked before any block is allocated.
    for (Uint32 i = 0; i < whole; i++) {
        CheckText(entries + i * kEntrySize);
        CheckText(entries + i * kEntrySize + 64);
    }

    // The new blocks gather in a list of their own, so a failed allocation can free them without
    // disturbing mTrackers.
    CPtrList fresh;
    try {
        for (Uint32 i = 0; i < whole; i++) {
            Uint8* block = static_cast<Uint8*>(UMemory::NewClear(kEntrySize));
            GetText(entries + i * kEntrySize, block);
            GetText(entries + i * kEntrySize + 64, block + 64);
            try {
                fresh.AddItem(block);
            } catch (...) {
                UMemory::Dispose(block);
                throw;
            }
        }
        // Requested inside the try, while the new blocks can still be freed as a group; the moves
        // after it have no cleanup of their own.
        mTrackers.Preallocate(fresh.GetCount());
    } catch (...) {
        DisposeAll(fresh);
        throw;
    }
    void* item;
    for (Uint32 i = 0; fresh.GetNext(i, item);)
        mTrackers.AddItem(item);
    fresh.Clear();

    mFlag = data[16];
    mAutoConnect = data[17];
    mValue = Get32(data + 20);
    GetText(data + 24, mBuildName);
    GetText(data + 88, mAutoConnectName);
    GetText(data + 152, mAutoConnectAddress);
    mWasRead = true;
}

// A missing, unreadable or damaged file ends up in the same catch. Clearing the auto-connect flag
// and mWasRead there keeps ShouldAutoConnect false.
bool CMyBuildData::Read()
{
    try {
        StFileRef ref(UMyDataFolder::NewMigratedDataFileRef(kFileName));
        UFileSys::OpenExisting(ref.Get(), kPerm_Read | kPerm_OthersRead);
        StFileCloser closer(ref.Get());
        Uint32 size = UFileSys::GetSize(ref.Get());
        // The limit is 216 + 4 + 255 * 128 = 32860 bytes.
        if (size > kMaxFileSize)
            size = kMaxFileSize; // nothing past the last entry is read
        std::vector<Uint8> bytes(size);
        // An empty file skips the read and is turned down by Decode, as its size is below the
        // header's.
        Uint32 got = size ? UFileSys::Read(ref.Get(), 0, bytes.data(), size) : 0;
        Decode(bytes.data(), got);
        return true;
    } catch (...) {
    }
    AddBuiltInTrackers();
    mWasRead = false;
    mAutoConnect = 0;
    return false;
}

// The caller provides out with room for 220 + 128 bytes per tracker, so 476 for two and at most
// 32860; trackers past the 255th are left out. An empty list writes count 0, which Decode accepts
// as a file without trackers.
void CMyBuildData::Encode(Uint8 flag, Uint8 autoConnect, Uint32 value, CPstr buildName, CPstr autoName,
                          CPstr autoAddress, const CPtrList& trackers, Uint8* out, Uint32& outSize)
{
    Uint32 count = trackers.GetCount() > kMaxEntries ? kMaxEntries : trackers.GetCount();
    outSize = kHeaderSize + 4 + count * kEntrySize;
    UMemory::Clear(out, outSize);
    UMemory::Copy(out, "mrag", 4);
    out[5] = 1;
    out[16] = flag;
    out[17] = autoConnect;
    Put32(out + 20, value);
    PutText(out + 24, buildName);
    PutText(out + 88, autoName);
    PutText(out + 152, autoAddress);
    Put32(out + kHeaderSize, count);
    for (Uint32 i = 0; i < count; i++) {
        // List positions start at 1, file entries at 0.
        const Uint8* block = static_cast<const Uint8*>(trackers.GetItem(i + 1));
        PutText(out + kHeaderSize + 4 + i * kEntrySize, block);
        PutText(out + kHeaderSize + 4 + i * kEntrySize + 64, block + 64);
    }
}
