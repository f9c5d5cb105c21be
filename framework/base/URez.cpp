/*
 * Reads a resource file's map into sorted tables and hands out the items' bytes as shared,
 * reference-counted handles. OpenFromPath and NewFromMemory both go through NewFromProcs, where
 * ReadMap checks the map and fills the tables with AddItem; the bytes stay in the file until
 * GetItem needs them. Look-ups go by type, then by id, both through SortedFind and its one-entry
 * cache. OpenFromPath chains its file itself, while other files join the search through
 * AddToSearchChain. Each successful GetItem needs one ReleaseItem, and the handles must be out of
 * use before Dispose or Close.
 */
#include "framework/base/URez.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Head of the search chain; FindFileWithItem walks it in the order the files were added.
SRezFile* gChain = nullptr;

// Where the framework would report a misuse; deliberately silent.
void DebugMessage(const char*) {}

Uint32 ReadBig32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | Uint32(p[3]);
}

[[noreturn]] void FailBadMap()
{
    Fail(kErrorClassResource, kErrorRezBadMap);
}

void Unlink(SRezFile* file)
{
    // p points at the link itself, so the head needs no special case. A file that is not in the
    // chain is left alone, which lets Dispose and AddToSearchChain call this for any file.
    for (SRezFile** p = &gChain; *p; p = &(*p)->next) {
        if (*p == file) {
            *p = file->next;
            file->next = nullptr;
            return;
        }
    }
}

// The entry of (type, id), or null.
SRezItem* Lookup(SRezFile* file, Uint32 type, Uint32 id)
{
    if (!file)
        return nullptr;
    Uint32 t, i;
    if (!URez::FindType(file, type, t))
        return nullptr;
    SRezItemTable* table = file->types[t].table;
    if (!URez::FindItem(table, id, i))
        return nullptr;
    // Points into the table's vector, so it holds only until AddItem or EmptyItemTable changes
    // that table.
    return &table->items[i];
}

// The lookup both tables share: key 0 is never found; the cached key answers
// at once; otherwise a binary search with unsigned keys. Not found: index is
// the insertion point.
template <typename Vec, typename KeyOf>
bool SortedFind(const Vec& v, Uint32 key, Uint32& cachedKey, Uint32& cachedIndex, KeyOf keyOf, Uint32& outIndex)
{
    if (key == 0) {
        // This 0 is not an insertion point; AddItem refuses type 0 and replaces id 0 before it
        // inserts.
        outIndex = 0;
        return false;
    }
    // The cached slot must still be in range and hold the key, so a stale index costs a search and
    // cannot give a wrong entry.
    if (key == cachedKey && cachedIndex < v.size() && keyOf(v[cachedIndex]) == key) {
        outIndex = cachedIndex;
        return true;
    }
    // With keys 5, 9 and 12, a search for 10 gives index 2 and false; AddItem inserts there to
    // keep the order.
    auto it = std::lower_bound(v.begin(), v.end(), key, [&](const auto& e, Uint32 k) { return keyOf(e) < k; });
    outIndex = Uint32(it - v.begin());
    if (it == v.end() || keyOf(*it) != key)
        return false;
    cachedKey = key;
    cachedIndex = outIndex;
    return true;
}

} // namespace

// Memory access -------------------------------------------------------------

Uint32 URez::MemoryRead(void* object, Uint32 offset, void* buffer, Uint32 count)
{
    const SRezMemory* m = static_cast<const SRezMemory*>(object);
    // Ruling out offsets at or past the end keeps the subtraction below from wrapping. For size
    // 100, offset 90 and count 20, 10 bytes are copied.
    if (!m || offset >= m->size)
        return 0;
    Uint32 n = std::min(count, m->size - offset);
    std::memcpy(buffer, static_cast<const Uint8*>(m->data) + offset, n);
    return n;
}

Uint32 URez::MemoryGetSize(void* object)
{
    const SRezMemory* m = static_cast<const SRezMemory*>(object);
    return m ? m->size : 0;
}

SRezFile* URez::NewFromMemory(SRezMemory* memory)
{
    FailNil(memory);
    return NewFromProcs(MemoryRead, nullptr, MemoryGetSize, nullptr, nullptr, memory, false);
}

// Files and the chain -------------------------------------------------------

namespace {

Uint32 FileRead(void* object, Uint32 offset, void* buffer, Uint32 count)
{
    return UFileSys::Read(static_cast<SFileRef*>(object), offset, buffer, count);
}

Uint32 FileGetSize(void* object)
{
    return object ? UFileSys::GetSize(static_cast<SFileRef*>(object)) : 0;
}

} // namespace

SRezFile* URez::OpenFromPath(CPstr relativeName)
{
    FailNil(relativeName);
    // The folders become path text (CR-separated); the last part is the name.
    Uint8 folders[256];
    Uint8 name[256];
    folders[0] = 0;
    name[0] = 0;
    Uint32 n = relativeName[0];
    const Uint8* p = relativeName + 1;
    Uint32 start = 0;
    // i runs up to n itself, so the end of the text closes the last part like a '/'. Empty parts
    // are skipped: "Data//mlc19.dat" gives folders "Data" and name "mlc19.dat".
    for (Uint32 i = 0; i <= n; i++) {
        if (i < n && p[i] != '/')
            continue;
        Uint32 length = i - start;
        if (length) {
            if ((length == 1 && p[start] == '.') || (length == 2 && p[start] == '.' && p[start + 1] == '.'))
                Fail(kErrorClassFile, kErrorBadFileName);
            // Another part follows, so the name held so far was a folder and moves to folders.
            // Each separator written replaces at least one '/' of the input, so the result fits in
            // 255 bytes.
            if (name[0]) {
                if (folders[0])
                    folders[++folders[0]] = '\r';
                std::memcpy(folders + 1 + folders[0], name + 1, name[0]);
                folders[0] = Uint8(folders[0] + name[0]);
            }
            std::memcpy(name + 1, p + start, length);
            name[0] = Uint8(length);
        }
        start = i + 1;
    }
    if (name[0] == 0)
        Fail(kErrorClassFile, kErrorBadFileName);

    StFileRef ref(UFileSys::New(kFolder_Program, folders, name, kRef_FailIfMissing | kRef_FailIfNotFile, nullptr));
    UFileSys::OpenExisting(ref.Get(), kPerm_Read | kPerm_OthersRead);
    SRezFile* file;
    try {
        // NewFromProcs reads the map at once, so the file must already be open. If that fails, the
        // file is closed before the error goes on.
        file = NewFromProcs(FileRead, nullptr, FileGetSize, nullptr, nullptr, ref.Get(), false);
    } catch (...) {
        UFileSys::Close(ref.Get());
        throw;
    }
    // From here the SRezFile answers for the file reference, and this flag makes Close close and
    // dispose it.
    file->ownsFileRef = true;
    ref.Release();
    AddToSearchChain(file);
    return file;
}

void URez::Close(SRezFile* file)
{
    if (!file)
        return;
    // Taken before Dispose, which deletes the SRezFile that holds the pointer.
    SFileRef* ref = file->ownsFileRef ? static_cast<SFileRef*>(file->object) : nullptr;
    Dispose(file);
    if (ref) {
        UFileSys::Close(ref);
        UFileSys::Dispose(ref);
    }
}

SRezFile* URez::NewFromProcs(TRezReadProc read, TRezWriteProc write, TRezGetSizeProc getSize,
                             TRezSetSizeProc setSize, TRezControlProc control, void* object, bool create)
{
    std::unique_ptr<SRezFile> file(new SRezFile);
    file->read = read;
    file->write = write;
    file->getSize = getSize;
    file->setSize = setSize;
    file->control = control;
    file->object = object;
    if (!create) {
        try {
            ReadMap(file.get());
        } catch (...) {
            // A plain delete would leak the item tables, which SRezFile holds by raw pointer;
            // Dispose frees those a half-read map has left.
            Dispose(file.release());
            throw;
        }
    }
    return file.release();
}

void URez::AddToSearchChain(SRezFile* file)
{
    FailNil(file);
    // Unlinking first turns a second add into a move to the end; otherwise the file could end up
    // linked to itself.
    Unlink(file);
    SRezFile** p = &gChain;
    while (*p)
        p = &(*p)->next;
    *p = file;
    file->next = nullptr;
}

SRezFile* URez::GetSearchChain()
{
    return gChain;
}

void URez::Dispose(SRezFile* file)
{
    if (!file)
        return;
    Unlink(file);
    for (SRezTypeEntry& t : file->types) {
        // Loaded handles are disposed whatever their refCount, so pointers still held by users
        // become invalid here.
        EmptyItemTable(t.table);
        delete t.table;
    }
    delete file;
}

SRezFile* URez::FindFileWithItem(Uint32 type, Uint32 id)
{
    for (SRezFile* f = gChain; f; f = f->next) {
        if (Lookup(f, type, id))
            return f;
    }
    return nullptr;
}

// Items -----------------------------------------------------------------------

SHandle URez::GetItem(SRezFile* file, Uint32 type, Uint32 id, bool allowMissing)
{
    if (!file) {
        if (allowMissing)
            return nullptr;
        Fail(kErrorClassGeneral, kErrorNilArgument);
    }
    SRezItem* item = Lookup(file, type, id);
    if (!item) {
        if (allowMissing)
            return nullptr;
        Fail(kErrorClassResource, kErrorRezItemNotFound);
    }
    // A purged handle no longer has the item's bytes, so it is dropped and the block below loads
    // them again.
    if (item->data && UMemory::IsPurged(item->data)) {
        UMemory::DisposeHandle(item->data);
        item->data = nullptr;
    }
    if (!item->data) {
        item->refCount = 0;
        // An item with size or offset 0 has no bytes to read and gets an empty handle; GetItemSize
        // reports 0 for it by the same rule.
        if (item->size && item->offset) {
            if (!file->read)
                Fail(kErrorClassResource, kErrorRezNoReadProc);
            // item->data stays null until the read has succeeded in full, so after a failure the
            // next GetItem tries again.
            StHandle h(UMemory::NewHandle(Int32(item->size)));
            Uint32 got;
            {
                StHandleLocker lock(h.Get());
                got = file->read(file->object, item->offset, lock.Data(), item->size);
            }
            // A file cut short (or changed under us) must not hand out
            // bytes that were never read.
            if (got != item->size)
                FailBadMap();
            item->data = h.Release();
        } else {
            item->data = UMemory::NewHandle(0);
        }
    }
    item->refCount++;
    return item->data;
}

void URez::ReleaseItem(SRezFile* file, Uint32 type, Uint32 id)
{
    SRezItem* item = Lookup(file, type, id);
    if (!item)
        return;
    // Without this check, a surplus release would wrap the count from 0 to 0xFFFFFFFF.
    if (item->refCount == 0) {
        DebugMessage("URez - ReleaseItem() called too many times");
        return;
    }
    // The handle stays in the table after the last release, so a later GetItem can use it without
    // reading if it was not purged.
    if (--item->refCount == 0 && item->data && !(item->flags & kRezKeepLoaded))
        UMemory::SetPurgeable(item->data);
}

SHandle URez::LoadItem(SRezItemRef& ref, Uint32 type, Uint32 id)
{
    SRezFile* file = FindFileWithItem(type, id);
    // The new item is taken before the old one is released. Loading the same item again thus moves
    // its count from 1 to 2 and back, never through 0. If GetItem throws, ref is unchanged; if the
    // item is missing, ref ends up empty.
    SHandle h = GetItem(file, type, id, true);
    ReleaseRef(ref);
    if (h) {
        ref.file = file;
        ref.data = h;
        ref.type = type;
        ref.id = id;
    }
    return h;
}

void URez::ReleaseRef(SRezItemRef& ref)
{
    if (ref.file)
        ReleaseItem(ref.file, ref.type, ref.id);
    ref = SRezItemRef();
}

bool URez::GetItemSize(SRezFile* file, Uint32 type, Uint32 id, Uint32& outSize)
{
    SRezItem* item = Lookup(file, type, id);
    if (!item)
        return false;
    outSize = (item->size && item->offset) ? item->size : 0;
    return true;
}

bool URez::FindType(SRezFile* file, Uint32 type, Uint32& outIndex)
{
    FailNil(file);
    return SortedFind(file->types, type, file->cachedType, file->cachedTypeIndex,
                      [](const SRezTypeEntry& e) { return e.type; }, outIndex);
}

bool URez::FindItem(SRezItemTable* table, Uint32 id, Uint32& outIndex)
{
    FailNil(table);
    return SortedFind(table->items, id, table->cachedId, table->cachedIndex,
                      [](const SRezItem& e) { return e.id; }, outIndex);
}

Uint32 URez::AddItem(SRezFile* file, Uint32 type, const SRezItem& item, bool replaceAllowed)
{
    FailNil(file);
    if (type == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    Uint32 t;
    if (!FindType(file, type, t)) {
        // The unique_ptr frees the new table if the insertion throws; after it, the type entry
        // owns the table.
        std::unique_ptr<SRezItemTable> table(new SRezItemTable);
        file->types.insert(file->types.begin() + t, SRezTypeEntry{type, table.get()});
        table.release();
        file->cachedType = type;
        file->cachedTypeIndex = t;
    }
    SRezItemTable* table = file->types[t].table;

    Uint32 id = item.id;
    Uint32 index;
    if (id == 0) {
        // There are 0xFFFFFFFF ids other than 0, so below that count the search for a free one
        // must end.
        if (table->items.size() >= 0xFFFFFFFFu)
            Fail(kErrorClassResource, kErrorRezItemExists);
        id = file->lastId;
        do {
            // Ids continue from the last one given out in this file, across its types, and wrap
            // from 0xFFFFFFFF to 1 because 0 means no id.
            id = id == 0xFFFFFFFFu ? 1 : id + 1;
        } while (FindItem(table, id, index));
        file->lastId = id;
    }

    SRezItem entry = item;
    entry.id = id;
    // Also sets index to the insertion point when the id is new.
    if (FindItem(table, id, index)) {
        SRezItem& present = table->items[index];
        if (!replaceAllowed)
            Fail(kErrorClassResource, kErrorRezItemExists);
        // A user still holds the handle that the replacement would dispose.
        if (present.refCount) {
            DebugMessage("URez - cannot change because resource is loaded");
            Fail(kErrorClassResource, kErrorRezItemLoaded);
        }
        UMemory::DisposeHandle(present.data);
        // The table takes over entry.data along with the other fields; EmptyItemTable disposes it
        // later.
        present = entry;
    } else {
        table->items.insert(table->items.begin() + index, entry);
        table->cachedId = id;
        table->cachedIndex = index;
    }
    file->changed = true;
    return id;
}

Uint32 URez::EmptyItemTable(SRezItemTable* table)
{
    FailNil(table);
    Uint32 count = Uint32(table->items.size());
    for (SRezItem& item : table->items)
        UMemory::DisposeHandle(item.data);
    table->items.clear();
    table->cachedId = 0;
    table->cachedIndex = 0;
    return count;
}

// The map -------------------------------------------------------------------

void URez::ReadMap(SRezFile* file)
{
    FailNil(file);
    // Without a read or size procedure, or with size 0, the file counts as new and empty rather
    // than bad.
    Uint32 fileSize = (file->read && file->getSize) ? file->getSize(file->object) : 0;
    if (fileSize == 0) {
        file->changed = true;
        return;
    }
    // The smallest valid file is 40 bytes: the header plus the map's offset and type count.
    if (fileSize < kRezHeaderSize + 8)
        FailBadMap();

    Uint8 header[kRezHeaderSize];
    if (file->read(file->object, 0, header, kRezHeaderSize) != kRezHeaderSize)
        FailBadMap();
    if (ReadBig32(header) != kRezFileMagic)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    if (((Uint32(header[4]) << 8) | header[5]) != kRezFileVersion)
        Fail(kErrorClassGeneral, kErrorBadVersion);
    Uint32 mapSize = ReadBig32(header + 24);
    Uint32 dataSize = ReadBig32(header + 28);
    // Summed in 64 bits: a dataSize of 0xFFFFFFF0 plus 32 would wrap to 16 in 32 bits and pass the
    // size check.
    Uint64 dataEnd = Uint64(kRezHeaderSize) + dataSize;
    if (mapSize < 8 || Uint64(fileSize) < dataEnd + mapSize)
        FailBadMap();

    // mapSize is now known to fit in the file, which bounds the block.
    std::vector<Uint8> map(mapSize);
    if (file->read(file->object, Uint32(dataEnd), map.data(), mapSize) != mapSize)
        FailBadMap();

    Uint32 typeCount = ReadBig32(map.data() + 4);
    // The map must repeat its own offset, and each type needs at least its 8-byte block head,
    // which bounds typeCount before the loop.
    if (ReadBig32(map.data()) != dataEnd || Uint64(mapSize - 8) < Uint64(typeCount) * 8)
        FailBadMap();

    Uint32 pos = 8;
    for (Uint32 t = 0; t < typeCount; t++) {
        if (mapSize - pos < 8)
            FailBadMap();
        Uint32 type = ReadBig32(map.data() + pos);
        Uint32 itemCount = ReadBig32(map.data() + pos + 4);
        pos += 8;
        // pos never passes mapSize, so the subtraction cannot wrap. The 64-bit product keeps a
        // huge itemCount from slipping through, and the entry reads below need no further check.
        if (type == 0 || Uint64(mapSize - pos) < Uint64(itemCount) * 16)
            FailBadMap();
        for (Uint32 i = 0; i < itemCount; i++, pos += 16) {
            const Uint8* e = map.data() + pos;
            SRezItem item;
            item.id = ReadBig32(e);
            // The two top bits are run-time state, so kRezKeepLoaded cannot come from a file.
            item.flags = ReadBig32(e + 4) & ~kRezRuntimeFlags;
            item.size = ReadBig32(e + 8);
            item.offset = ReadBig32(e + 12);
            // An item may end exactly at dataEnd: with dataSize 100 that is 132, so offset 120
            // with size 12 passes and size 13 fails.
            if (item.id == 0 || item.offset >= dataEnd || Uint64(item.offset) + item.size > dataEnd)
                FailBadMap();
            // Replacing is allowed, so of two entries with the same type and id the later one
            // wins.
            AddItem(file, type, item, true);
        }
    }
    // AddItem has set the flag for each entry; a map just read has no changes.
    file->changed = false;
}
