// Resource files: typed, numbered items (a four-character type and a 32-bit
// id each) in one file with a map of where their bytes lie. Files are kept in
// one search chain; an item's bytes are loaded into a handle on demand and the
// handle becomes purgeable when its last user releases it.
//
// File layout (big-endian; offsets from the start of the file):
//   0  "WFRZ"   4  u16 version 1   6  18 reserved bytes
//   24 u32 mapSize (>= 8)   28 u32 dataSize   32 data area (dataSize bytes)
//   32 + dataSize: the map {u32 own offset = 32 + dataSize, u32 typeCount,
//     typeCount blocks {u32 type, u32 itemCount,
//       itemCount entries {u32 id, u32 flags, u32 size, u32 offset}}}
// Every item lies inside the data area.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

#include <vector>

// Access to the file's bytes. Only read and get size are ever called:
// resource files are read only; the other three are kept for the record.
typedef Uint32 (*TRezReadProc)(void* object, Uint32 offset, void* buffer, Uint32 count);
typedef Uint32 (*TRezWriteProc)(void* object, Uint32 offset, const void* buffer, Uint32 count);
typedef Uint32 (*TRezGetSizeProc)(void* object);
typedef void (*TRezSetSizeProc)(void* object, Uint32 size);
typedef Int32 (*TRezControlProc)(void* object, Uint32 selector, void* data);

constexpr Uint32 kRezFileMagic = FourCC("WFRZ");
constexpr Uint16 kRezFileVersion = 1;
constexpr Uint32 kRezHeaderSize = 32;
constexpr Uint32 kRezKeepLoaded = 0x80000000u; // item flag: never purgeable
constexpr Uint32 kRezRuntimeFlags = 0xC0000000u;

struct SRezItem {
    Uint32 id = 0;
    Uint32 flags = 0;
    Uint32 size = 0;
    Uint32 offset = 0;
    SHandle data = nullptr;
    Uint32 refCount = 0;
};

// The items of one type, sorted by id, with a one-entry look-up cache.
struct SRezItemTable {
    Uint32 cachedId = 0;
    Uint32 cachedIndex = 0;
    std::vector<SRezItem> items;
};

struct SRezTypeEntry {
    Uint32 type;
    SRezItemTable* table;
};

struct SRezFile {
    SRezFile* next = nullptr;
    Uint32 cachedType = 0;
    Uint32 cachedTypeIndex = 0;
    std::vector<SRezTypeEntry> types; // sorted by type code, unsigned
    Uint32 lastId = 0;
    TRezReadProc read = nullptr;
    TRezWriteProc write = nullptr;
    TRezGetSizeProc getSize = nullptr;
    TRezSetSizeProc setSize = nullptr;
    TRezControlProc control = nullptr;
    void* object = nullptr;
    bool changed = false;
    bool ownsFileRef = false; // object is the SFileRef that OpenFromPath opened
};

// An item held by a user; all zero when it holds nothing.
struct SRezItemRef {
    SRezFile* file = nullptr;
    SHandle data = nullptr;
    Uint32 type = 0;
    Uint32 id = 0;
};

// Bytes in memory as a resource file's access object (tests, built-in data).
struct SRezMemory {
    const void* data;
    Uint32 size;
};

namespace URez {

// Opens a resource file in the program's folder by its relative name ('/'
// separates folders, e.g. "Data//mlc19.dat") for reading and adds it to the
// end of the search chain. Fails with the file system's error when missing.
SRezFile* OpenFromPath(CPstr relativeName);
// Dispose, and for a file from OpenFromPath also closes and frees its file.
void Close(SRezFile* file);

SRezFile* NewFromProcs(TRezReadProc read, TRezWriteProc write, TRezGetSizeProc getSize,
                       TRezSetSizeProc setSize, TRezControlProc control, void* object, bool create);
// A file over bytes in memory; memory must outlive the file.
SRezFile* NewFromMemory(SRezMemory* memory);
Uint32 MemoryRead(void* object, Uint32 offset, void* buffer, Uint32 count);
Uint32 MemoryGetSize(void* object);

void AddToSearchChain(SRezFile* file);
// Unlinks the file, frees its tables and loaded data; null does nothing.
void Dispose(SRezFile* file);
SRezFile* GetSearchChain();

SRezFile* FindFileWithItem(Uint32 type, Uint32 id);
// The item's data, loaded when needed, one more reference counted. Missing:
// null with allowMissing, else 6/101. A file that gives fewer bytes than the
// item's size fails 6/102. The caller must not dispose the handle.
SHandle GetItem(SRezFile* file, Uint32 type, Uint32 id, bool allowMissing);
void ReleaseItem(SRezFile* file, Uint32 type, Uint32 id);
SHandle LoadItem(SRezItemRef& ref, Uint32 type, Uint32 id);
// Releases what the reference holds and zeroes it.
void ReleaseRef(SRezItemRef& ref);

bool FindType(SRezFile* file, Uint32 type, Uint32& outIndex);
bool FindItem(SRezItemTable* table, Uint32 id, Uint32& outIndex);
// item.id 0 asks for a free id; returns the id used.
Uint32 AddItem(SRezFile* file, Uint32 type, const SRezItem& item, bool replaceAllowed);
Uint32 EmptyItemTable(SRezItemTable* table);
void ReadMap(SRezFile* file);

// The item's size without loading it; false when the file has no such item.
bool GetItemSize(SRezFile* file, Uint32 type, Uint32 id, Uint32& outSize);

} // namespace URez

// Holds one item for a block of code.
class StRezItem {
public:
    StRezItem(SRezFile* file, Uint32 type, Uint32 id, bool allowMissing)
        : mFile(file), mType(type), mId(id), mData(URez::GetItem(file, type, id, allowMissing)) {}
    ~StRezItem() { if (mData) URez::ReleaseItem(mFile, mType, mId); }
    StRezItem(const StRezItem&) = delete;
    StRezItem& operator=(const StRezItem&) = delete;
    SHandle Get() const { return mData; }

private:
    SRezFile* mFile;
    Uint32 mType;
    Uint32 mId;
    SHandle mData;
};
