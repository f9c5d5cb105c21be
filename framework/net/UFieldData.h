// A transaction's field list, held in a handle in its wire form:
//
//   u16 count, then count times { u16 id, u16 size, size bytes of data }
//
// all big-endian, no padding. An id may repeat (one field per listed item);
// fields keep the order they were added in. Lookups go through an index
// built on first use after a change: the fields' offsets and ids in
// arrival order, searched in that order for a short list; a long list, or
// an id that repeats, has its ids sorted by a heapsort when first searched
// and found by binary search with a one-entry cache. Which of several
// equal ids a lookup finds is always the one the sorted ids give. Received
// bytes are never trusted: the index holds only the whole fields that fit
// in the handle.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

#include <cstring>

class UFieldData {
public:
    static constexpr Uint32 kMaxFieldSize = 65535;
    static constexpr Uint32 kMaxFieldCount = 65535;

    // Lifetime and handle. Every user passes (nullptr, 0) to New.
    static UFieldData* New(SHandle handle = nullptr, Uint32 start = 0);
    static void Dispose(UFieldData* list);
    static void Clear(UFieldData* list);
    // Lends the list's handle; an empty list first gets its two count bytes.
    static SHandle GetHandle(UFieldData* list);
    // Gives the handle away (an empty list gives a new empty one).
    static SHandle DetachHandle(UFieldData* list);
    // Adopts a handle the caller gives up, the list beginning at start.
    static void SetHandle(UFieldData* list, SHandle handle, Uint32 start);
    // As SetHandle, but gives the handle it held back to the caller (nil
    // when none) instead of freeing it, so that it can serve again.
    static SHandle ExchangeHandle(UFieldData* list, SHandle handle, Uint32 start);
    // Copies a list's wire form into the list from its start at 0, into
    // the handle it holds when it has one: a stream of lists read one after
    // another into one list allocates nothing.
    static void SetBytes(UFieldData* list, const void* bytes, Uint32 size);

    // Building. Nil list or id 0: 1/2; more than 65535 bytes: 1/10; a list
    // that already holds 65535 fields: 1/11. A failed add changes nothing.
    // An empty size adds nothing; AddEmptyField adds a field with no data
    // (the way to clear a value such as a chat's subject).
    static void AddField(UFieldData* list, Uint16 id, const void* data, Uint32 size);
    static void AddEmptyField(UFieldData* list, Uint16 id);
    static void AddInteger(UFieldData* list, Uint16 id, Uint32 value);
    static void AddPString(UFieldData* list, Uint16 id, CPstr text);
    static void AddCString(UFieldData* list, Uint16 id, const char* text);
    // One field's wire form written at to, for a list built in place (its
    // count is the builder's); returns the bytes written, 4 + size. The
    // caller has checked the room and size <= kMaxFieldSize.
    static Uint32 WriteField(Uint8* to, Uint16 id, const void* data, Uint32 size)
    {
        to[0] = Uint8(id >> 8);
        to[1] = Uint8(id);
        to[2] = Uint8(size >> 8);
        to[3] = Uint8(size);
        if (data && size)
            std::memcpy(to + 4, data, size);
        return 4 + size;
    }

    // Reading by id: 0 when the list is nil, the id is 0 or absent.
    static bool FindField(UFieldData* list, Uint16 id, Uint32& outOffset);
    static Uint16 GetFieldSize(UFieldData* list, Uint16 id);
    static Uint32 ReadFieldAt(UFieldData* list, Uint16 id, Uint32 from, void* buffer, Uint32 n);
    static Uint32 GetField(UFieldData* list, Uint16 id, void* buffer, Uint32 n);
    static Uint32 GetInteger(UFieldData* list, Uint16 id);
    static Uint32 GetPString(UFieldData* list, Uint16 id, Pstr buffer, Uint32 capacity);
    static Uint32 GetCString(UFieldData* list, Uint16 id, char* buffer, Uint32 capacity);

    // Reading by position, 1 .. GetFieldCount in field order.
    static Uint16 GetFieldCount(UFieldData* list);
    static Uint16 GetFieldIDByIndex(UFieldData* list, Uint32 position);
    static Uint16 GetFieldSizeByIndex(UFieldData* list, Uint32 position);
    static Uint32 ReadFieldByIndexAt(UFieldData* list, Uint32 position, Uint32 from, void* buffer, Uint32 n);
    static Uint32 ReadFieldByIndex(UFieldData* list, Uint32 position, void* buffer, Uint32 n);

    // Reading in place, without an index: f(id, data, size) for each whole
    // field in field order, up to the first that does not fit (the fields
    // GetFieldCount counts); returns their number. A list's handle stays
    // locked meanwhile; bytes are a list's wire form held elsewhere.
    template <typename F>
    static Uint32 ForEachField(UFieldData* list, F&& f);
    template <typename F>
    static Uint32 ForEachField(const Uint8* bytes, Uint32 length, F&& f);

private:
    static void AppendField(UFieldData* list, Uint16 id, const void* data, Uint32 size);
    struct SFieldIndexEntry {
        Uint16 id;
        Uint16 position;
    };

    UFieldData() = default;
    static void DropIndex(UFieldData* list);
    static void BuildIndex(UFieldData* list);
    static void IndexLongList(UFieldData* list, const Uint8* bytes, Uint32 length, Uint32 count);
    // A list of at most kInlineFields fields, without an index.
    static void IndexShortList(UFieldData* list, const Uint8* bytes, Uint32 length, Uint32 count);
    // The count a list's wire form gives (0 when it is too short for one).
    static Uint32 DeclaredCount(const Uint8* bytes, Uint32 length);
    // The index has room for count fields (offsets for one more).
    static Uint32 IndexFields(const Uint8* bytes, Uint32 length, Uint32 count, Uint32* offsets, SFieldIndexEntry* ids);
    static void SortIndex(SFieldIndexEntry* entries, Uint32 n);
    static bool FindIndex(UFieldData* list, Uint16 id, Uint32& outEntry);
    static bool EnsureOffsets(UFieldData* list);
    static Uint32 CopyData(UFieldData* list, Uint32 fieldOffset, Uint32 from, void* buffer, Uint32 n);

    static constexpr Uint32 kInlineFields = 8;

    SHandle mHandle = nullptr;
    Uint32 mStart = 0;
    Uint32* mOffsets = nullptr;
    SFieldIndexEntry* mIds = nullptr;
    Uint32 mIndexedCount = 0;
    bool mSorted = false; // mIds in id order (else in arrival order)
    Uint32 mCachedEntry = 0;
    Uint16 mCachedId = 0;
    Uint32 mInlineOffsets[kInlineFields + 1];
    SFieldIndexEntry mInlineIds[kInlineFields];
};

inline Uint32 UFieldData::DeclaredCount(const Uint8* bytes, Uint32 length)
{
    return length > 2 ? Uint32(bytes[0] << 8 | bytes[1]) : 0;
}

template <typename F>
Uint32 UFieldData::ForEachField(const Uint8* bytes, Uint32 length, F&& f)
{
    // offset never passes length: each step checks the whole field fits.
    const Uint32 count = DeclaredCount(bytes, length);
    Uint32 offset = 2, i = 0;
    while (i < count && length - offset >= 4) {
        const Uint8* field = bytes + offset;
        const Uint32 size = Uint32(field[2] << 8 | field[3]);
        if (size > length - offset - 4)
            break;
        f(Uint16(field[0] << 8 | field[1]), field + 4, size);
        offset += 4 + size;
        i++;
    }
    return i;
}

template <typename F>
Uint32 UFieldData::ForEachField(UFieldData* list, F&& f)
{
    if (!list || !list->mHandle)
        return 0;
    StHandleLocker lock(list->mHandle);
    const Uint32 size = UMemory::GetHandleSize(list->mHandle), start = list->mStart;
    if (start >= size)
        return 0;
    return ForEachField(lock.Data() + start, size - start, f);
}

// Disposes a field list made for one block of code.
class StFieldData {
public:
    StFieldData() : mList(UFieldData::New()) {}
    ~StFieldData() { UFieldData::Dispose(mList); }
    StFieldData(const StFieldData&) = delete;
    StFieldData& operator=(const StFieldData&) = delete;
    UFieldData* Get() const { return mList; }
    operator UFieldData*() const { return mList; }

private:
    UFieldData* mList;
};
