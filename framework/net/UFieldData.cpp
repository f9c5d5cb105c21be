#include "framework/net/UFieldData.h"

#include "framework/base/UError.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

Uint16 ReadBE16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

// Handles hold wire bytes; UMemory's word readers use the host's order.
// The readers here call nothing that resizes a list's handle: no lock.
Uint16 ReadHandleBE16(SHandle h, Uint32 offset)
{
    return ReadBE16(UMemory::Peek(h) + offset);
}

void WriteBE16(Uint8* p, Uint16 v)
{
    p[0] = Uint8(v >> 8);
    p[1] = Uint8(v);
}

} // namespace

UFieldData* UFieldData::New(SHandle handle, Uint32 start)
{
    void* block = UMemory::NewClear(sizeof(UFieldData));
    auto* list = new (block) UFieldData;
    list->mHandle = handle;
    list->mStart = start;
    return list;
}

void UFieldData::Dispose(UFieldData* list)
{
    if (!list)
        return;
    DropIndex(list);
    UMemory::DisposeHandle(list->mHandle);
    list->~UFieldData();
    UMemory::Dispose(list);
}

void UFieldData::Clear(UFieldData* list)
{
    FailNil(list);
    DropIndex(list);
    UMemory::DisposeHandle(list->mHandle);
    list->mHandle = nullptr;
}

SHandle UFieldData::GetHandle(UFieldData* list)
{
    FailNil(list);
    if (!list->mHandle)
        list->mHandle = UMemory::NewHandleClear(Int32(list->mStart + 2));
    return list->mHandle;
}

SHandle UFieldData::DetachHandle(UFieldData* list)
{
    FailNil(list);
    if (!list->mHandle)
        return UMemory::NewHandleClear(Int32(list->mStart + 2));
    DropIndex(list);
    SHandle h = list->mHandle;
    list->mHandle = nullptr;
    return h;
}

void UFieldData::SetHandle(UFieldData* list, SHandle handle, Uint32 start)
{
    FailNil(list);
    FailNil(handle);
    DropIndex(list);
    if (list->mHandle != handle)
        UMemory::DisposeHandle(list->mHandle);
    list->mHandle = handle;
    list->mStart = start;
}

SHandle UFieldData::ExchangeHandle(UFieldData* list, SHandle handle, Uint32 start)
{
    FailNil(list);
    FailNil(handle);
    DropIndex(list);
    SHandle old = list->mHandle == handle ? nullptr : list->mHandle;
    list->mHandle = handle;
    list->mStart = start;
    return old;
}

// Indexes the fields ForEachField visits, no more than count; returns their
// number. offsets gets one more entry: where the next field would be. Only
// the ids are written: positions matter once the ids are sorted. The walk is
// ForEachField's own, written out: through a callback that keeps its counters
// by reference, every store into the index reloaded them.
Uint32 UFieldData::IndexFields(const Uint8* bytes, Uint32 length, Uint32 count, Uint32* offsets,
                               SFieldIndexEntry* ids)
{
    Uint32 offset = 2, i = 0;
    while (i < count && length - offset >= 4) {
        // id and size in one big-endian word
        const Uint8* field = bytes + offset;
        const Uint32 head = Uint32(field[0]) << 24 | Uint32(field[1]) << 16 | Uint32(field[2]) << 8 | field[3];
        const Uint32 size = head & 0xFFFF;
        if (size > length - offset - 4)
            break;
        offsets[i] = offset;
        ids[i].id = Uint16(head >> 16);
        offset += 4 + size;
        i++;
    }
    offsets[i] = offset;
    return i;
}

// Most lists hold a handful of fields; their index lives in the record.
inline void UFieldData::IndexShortList(UFieldData* list, const Uint8* bytes, Uint32 length, Uint32 count)
{
    list->mIndexedCount = IndexFields(bytes, length, count, list->mInlineOffsets, list->mInlineIds);
    list->mOffsets = list->mInlineOffsets;
    list->mIds = count > 0 ? list->mInlineIds : nullptr;
}

void UFieldData::SetBytes(UFieldData* list, const void* bytes, Uint32 size)
{
    FailNil(list);
    // A long list's index goes; a short one's is written over below.
    if (list->mOffsets != list->mInlineOffsets)
        DropIndex(list);
    list->mSorted = false;
    list->mCachedEntry = 0;
    list->mCachedId = 0;
    list->mStart = 0;
    // Requests read one after another into one list are mostly of one
    // size: its handle is resized only when the size changes (a purged one
    // has none, and resizing ends the purge).
    if (list->mHandle) {
        if (size == 0 || UMemory::GetHandleSize(list->mHandle) != size)
            UMemory::SetHandleSize(list->mHandle, Int32(size));
    } else
        list->mHandle = UMemory::NewHandle(Int32(size));
    Uint8* p = UMemory::Peek(list->mHandle);
    if (size)
        std::memcpy(p, bytes, size);
    // A list read in is looked up at once: a short one is indexed while its
    // bytes are at hand.
    const Uint32 count = DeclaredCount(p, size);
    if (count <= kInlineFields) {
        IndexShortList(list, p, size, count);
    } else {
        list->mOffsets = nullptr;
        list->mIds = nullptr;
        list->mIndexedCount = 0;
    }
}

void UFieldData::AddField(UFieldData* list, Uint16 id, const void* data, Uint32 size)
{
    FailNil(list);
    if (id == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    if (size == 0)
        return;
    AppendField(list, id, data, size);
}

void UFieldData::AddEmptyField(UFieldData* list, Uint16 id)
{
    FailNil(list);
    if (id == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    AppendField(list, id, nullptr, 0);
}

void UFieldData::AppendField(UFieldData* list, Uint16 id, const void* data, Uint32 size)
{
    if (size > kMaxFieldSize)
        Fail(kErrorClassGeneral, kErrorFieldTooLarge);

    const Uint32 start = list->mStart;
    if (!list->mHandle) {
        SHandle h = UMemory::NewHandle(Int32(start + 6 + size));
        Uint8* p = UMemory::Lock(h);
        std::memset(p, 0, start);
        WriteBE16(p + start, 1);
        WriteField(p + start + 2, id, data, size);
        UMemory::Unlock(h);
        list->mHandle = h;
        DropIndex(list);
        return;
    }

    SHandle h = list->mHandle;
    Uint32 end = UMemory::GetHandleSize(h);
    Uint16 count = 0;
    if (end < start + 2) {
        // Too short to hold even the count: start an empty list there.
        UMemory::SetHandleSize(h, Int32(start + 2));
        Uint8* p = UMemory::Lock(h);
        std::memset(p + end, 0, start + 2 - end);
        UMemory::Unlock(h);
        end = start + 2;
    } else {
        count = ReadHandleBE16(h, start);
    }
    // The count is 16 bits on the wire; wrapping it would hide every field.
    if (count >= kMaxFieldCount)
        Fail(kErrorClassGeneral, kErrorOutOfRange);

    UMemory::SetHandleSize(h, Int32(end + 4 + size));
    Uint8* p = UMemory::Lock(h);
    WriteBE16(p + start, Uint16(count + 1));
    WriteField(p + end, id, data, size);
    UMemory::Unlock(h);
    DropIndex(list);
}

void UFieldData::AddInteger(UFieldData* list, Uint16 id, Uint32 value)
{
    Uint8 bytes[4];
    if (value < 0x10000) {
        WriteBE16(bytes, Uint16(value));
        AddField(list, id, bytes, 2);
    } else {
        bytes[0] = Uint8(value >> 24);
        bytes[1] = Uint8(value >> 16);
        bytes[2] = Uint8(value >> 8);
        bytes[3] = Uint8(value);
        AddField(list, id, bytes, 4);
    }
}

void UFieldData::AddPString(UFieldData* list, Uint16 id, CPstr text)
{
    if (!text || text[0] == 0)
        return;
    AddField(list, id, text + 1, text[0]);
}

void UFieldData::AddCString(UFieldData* list, Uint16 id, const char* text)
{
    if (!text || !*text)
        return;
    AddField(list, id, text, Uint32(std::strlen(text)));
}

void UFieldData::DropIndex(UFieldData* list)
{
    // Without offsets there is no index: everything below is reset already.
    if (!list->mOffsets)
        return;
    // A long list's offsets and ids are both blocks of their own; a short
    // list's live in the record.
    if (list->mOffsets != list->mInlineOffsets) {
        UMemory::Dispose(list->mOffsets);
        UMemory::Dispose(list->mIds);
    }
    list->mOffsets = nullptr;
    list->mIds = nullptr;
    list->mIndexedCount = 0;
    list->mSorted = false;
    list->mCachedEntry = 0;
    list->mCachedId = 0;
}

// Out of line: inlined, its calls made every short list's indexing save
// and restore six registers.
[[gnu::noinline]] void UFieldData::IndexLongList(UFieldData* list, const Uint8* bytes, Uint32 length, Uint32 count)
{
    auto* offsets = static_cast<Uint32*>(UMemory::NewClear((count + 1) * sizeof(Uint32)));
    SFieldIndexEntry* ids;
    try {
        ids = static_cast<SFieldIndexEntry*>(UMemory::NewClear(count * sizeof(SFieldIndexEntry)));
    } catch (...) {
        UMemory::Dispose(offsets);
        throw;
    }
    list->mIndexedCount = IndexFields(bytes, length, count, offsets, ids);
    list->mOffsets = offsets;
    list->mIds = ids;
}

void UFieldData::BuildIndex(UFieldData* list)
{
    // Only lists without an index come here.
    SHandle h = list->mHandle;
    if (!h)
        return;
    const Uint32 size = UMemory::GetHandleSize(h);
    const Uint32 start = list->mStart;
    const Uint32 length = start < size ? size - start : 0;
    // Read while nothing resizes it. No lock held across the long list's
    // allocation: its release on a throw cost every short list's indexing.
    const Uint8* bytes = UMemory::Peek(h) + start;
    const Uint32 count = DeclaredCount(bytes, length);
    if (count > kInlineFields) {
        IndexLongList(list, bytes, length, count);
        return;
    }
    IndexShortList(list, bytes, length, count);
}

// Heapsort over positions 1 .. n. Which of several equal ids a lookup finds
// follows from this exact procedure, so keep it as it is.
void UFieldData::SortIndex(SFieldIndexEntry* entries, Uint32 n)
{
    if (n < 2)
        return;
    if (n == 2) {
        // What the heap below does with two: the pair swapped unless in order.
        if (!(entries[0].id < entries[1].id))
            std::swap(entries[0], entries[1]);
        return;
    }
    SFieldIndexEntry* e = entries - 1; // 1-based
    Uint32 l = n / 2 + 1;
    Uint32 r = n;
    for (;;) {
        Uint32 i;
        if (l > 1) {
            l--;
            i = l;
        } else {
            std::swap(e[1], e[r]);
            r--;
            if (r == 1)
                return;
            i = 1;
        }
        while (2 * i <= r) {
            Uint32 j = 2 * i;
            if (j < r && e[j].id < e[j + 1].id)
                j++;
            if (e[i].id >= e[j].id)
                break;
            std::swap(e[i], e[j]);
            i = j;
        }
    }
}

bool UFieldData::FindIndex(UFieldData* list, Uint16 id, Uint32& outEntry)
{
    if (id == 0)
        return false;
    if (id == list->mCachedId) {
        outEntry = list->mCachedEntry;
        return true;
    }
    const Uint32 n = list->mIndexedCount;
    const SFieldIndexEntry* ids = list->mIds;
    if (!ids || n == 0)
        return false;

    Uint32 found;
    if (id == ids[0].id) {
        found = 0;
    } else if (id < ids[0].id) {
        return false;
    } else {
        Uint32 lo = 1, hi = n - 1;
        for (;;) {
            if (lo > hi || hi >= n)
                return false;
            Uint32 mid = (lo + hi) / 2;
            if (id == ids[mid].id) {
                found = mid;
                break;
            }
            if (id < ids[mid].id) {
                if (mid == 0)
                    return false;
                hi = mid - 1;
            } else {
                lo = mid + 1;
            }
        }
    }
    list->mCachedId = id;
    list->mCachedEntry = found;
    outEntry = found;
    return true;
}

bool UFieldData::FindField(UFieldData* list, Uint16 id, Uint32& outOffset)
{
    if (!list || id == 0)
        return false;
    if (!list->mOffsets)
        BuildIndex(list);
    if (!list->mIds)
        return false;
    if (!list->mSorted) {
        // A short list is searched in arrival order: an id there once is
        // the field the sorted index would find; a repeated one needs it.
        if (list->mIndexedCount <= kInlineFields) {
            Uint32 found = 0, matches = 0;
            for (Uint32 i = 0; i < list->mIndexedCount; i++)
                if (list->mIds[i].id == id) {
                    found = i;
                    matches++;
                }
            if (matches == 0)
                return false;
            if (matches == 1) {
                outOffset = list->mStart + list->mOffsets[found];
                return true;
            }
        }
        for (Uint32 i = 0; i < list->mIndexedCount; i++)
            list->mIds[i].position = Uint16(i);
        SortIndex(list->mIds, list->mIndexedCount);
        list->mSorted = true;
    }
    Uint32 entry;
    if (!FindIndex(list, id, entry))
        return false;
    outOffset = list->mStart + list->mOffsets[list->mIds[entry].position];
    return true;
}

// fieldOffset is the field's header offset inside the handle.
Uint32 UFieldData::CopyData(UFieldData* list, Uint32 fieldOffset, Uint32 from, void* buffer, Uint32 n)
{
    const Uint8* field = UMemory::Peek(list->mHandle) + fieldOffset;
    const Uint32 size = ReadBE16(field + 2);
    if (from >= size || !buffer)
        return 0;
    const Uint32 count = std::min(n, size - from);
    std::memcpy(buffer, field + 4 + from, count);
    return count;
}

Uint16 UFieldData::GetFieldSize(UFieldData* list, Uint16 id)
{
    Uint32 offset;
    if (!FindField(list, id, offset))
        return 0;
    return ReadHandleBE16(list->mHandle, offset + 2);
}

Uint32 UFieldData::ReadFieldAt(UFieldData* list, Uint16 id, Uint32 from, void* buffer, Uint32 n)
{
    Uint32 offset;
    if (!FindField(list, id, offset))
        return 0;
    return CopyData(list, offset, from, buffer, n);
}

Uint32 UFieldData::GetField(UFieldData* list, Uint16 id, void* buffer, Uint32 n)
{
    return ReadFieldAt(list, id, 0, buffer, n);
}

Uint32 UFieldData::GetInteger(UFieldData* list, Uint16 id)
{
    Uint32 offset;
    if (!FindField(list, id, offset))
        return 0;
    // Read in place: bytes copied one by one and read back as a word would
    // stall the load behind the stores.
    const Uint8* field = UMemory::Peek(list->mHandle) + offset;
    const Uint8* b = field + 4;
    switch (std::min<Uint32>(ReadBE16(field + 2), 4)) {
    case 1:
        return b[0];
    case 2:
        return ReadBE16(b);
    case 4:
        return (Uint32(b[0]) << 24) | (Uint32(b[1]) << 16) | (Uint32(b[2]) << 8) | b[3];
    default:
        return 0;
    }
}

Uint32 UFieldData::GetPString(UFieldData* list, Uint16 id, Pstr buffer, Uint32 capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    capacity = std::min<Uint32>(capacity, 256);
    const Uint32 count = GetField(list, id, buffer + 1, capacity - 1);
    buffer[0] = Uint8(count);
    return count;
}

Uint32 UFieldData::GetCString(UFieldData* list, Uint16 id, char* buffer, Uint32 capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    const Uint32 count = GetField(list, id, buffer, capacity - 1);
    buffer[count] = 0;
    return count;
}

bool UFieldData::EnsureOffsets(UFieldData* list)
{
    if (!list || !list->mHandle)
        return false;
    if (!list->mOffsets)
        BuildIndex(list);
    return list->mOffsets != nullptr;
}

Uint16 UFieldData::GetFieldCount(UFieldData* list)
{
    if (!EnsureOffsets(list))
        return 0;
    return Uint16(list->mIndexedCount);
}

Uint16 UFieldData::GetFieldIDByIndex(UFieldData* list, Uint32 position)
{
    if (!EnsureOffsets(list) || position == 0 || position > list->mIndexedCount)
        return 0;
    return ReadHandleBE16(list->mHandle, list->mStart + list->mOffsets[position - 1]);
}

Uint16 UFieldData::GetFieldSizeByIndex(UFieldData* list, Uint32 position)
{
    if (!EnsureOffsets(list) || position == 0 || position > list->mIndexedCount)
        return 0;
    return ReadHandleBE16(list->mHandle, list->mStart + list->mOffsets[position - 1] + 2);
}

Uint32 UFieldData::ReadFieldByIndexAt(UFieldData* list, Uint32 position, Uint32 from, void* buffer, Uint32 n)
{
    if (!EnsureOffsets(list) || position == 0 || position > list->mIndexedCount)
        return 0;
    return CopyData(list, list->mStart + list->mOffsets[position - 1], from, buffer, n);
}

Uint32 UFieldData::ReadFieldByIndex(UFieldData* list, Uint32 position, void* buffer, Uint32 n)
{
    return ReadFieldByIndexAt(list, position, 0, buffer, n);
}
