// The program's allocator and its toolbox for raw bytes: pointer blocks,
// relocatable handles that carry their own size, byte and bit utilities.
#pragma once

#include "framework/base/UTypes.h"

// A relocatable block: its logical size and its data. Reached between
// UMemory::Lock and UMemory::Unlock, or through UMemory::Peek by code that
// resizes and purges nothing meanwhile; resizing may move the data.
struct SHandleRec;
typedef SHandleRec* SHandle;

// Head of a singly linked list whose nodes begin with their next pointer.
struct SListNode {
    SListNode* next;
};

struct SListHead {
    SListNode* first = nullptr;

    void PushFront(SListNode* node);
    void Append(SListNode* node);
    SListNode* PopFront();
    bool Remove(SListNode* node);
};

namespace UMemory {

// Pointer blocks
void* New(Uint32 size);
void* NewCopy(const void* data, Uint32 size);
void* NewClear(Uint32 size);
void Dispose(void* block);
void* Reallocate(void* block, Uint32 size);

// Handles
SHandle NewHandle(Int32 size);
SHandle NewHandleCopy(const void* data, Int32 size);
SHandle NewHandleClear(Int32 size);
SHandle DuplicateHandle(SHandle h);
void DisposeHandle(SHandle h);
Uint32 GetHandleSize(SHandle h);
// A handle never grows past its limit (0x7FFFFFFF bytes, the most, unless
// set lower): growing further fails with the memory error and leaves it as
// it was. The room a growing handle keeps ahead stays within it too.
void SetHandleLimit(SHandle h, Uint32 limit);
void SetHandleSize(SHandle h, Int32 size);
void SetHandleData(SHandle h, const void* data, Int32 size);
Uint8* Lock(SHandle h);
void Unlock(SHandle h);
// The data without a lock, for a read or write in place that calls nothing
// able to resize or purge the handle before it is done.
Uint8* Peek(SHandle h);
void SetPurgeable(SHandle h);
bool IsPurged(SHandle h);
void ReallocateHandle(SHandle h, Int32 size);
void ReallocateHandleClear(SHandle h, Int32 size);
void AppendToHandle(SHandle h, const void* data, Uint32 count);
Uint32 InsertInHandle(SHandle h, Uint32 offset, const void* data, Uint32 count);
Uint32 RemoveFromHandle(SHandle h, Uint32 offset, Uint32 count);
Uint32 ReplaceInHandle(SHandle h, Uint32 offset, Uint32 oldCount, const void* data, Uint32 newCount);
Uint32 ReadFromHandle(SHandle h, Uint32 offset, void* buffer, Uint32 count);
Uint32 ReadLongAt(SHandle h, Uint32 offset);
void WriteLongAt(SHandle h, Uint32 offset, Uint32 value);
Uint16 ReadWordAt(SHandle h, Uint32 offset);
// Turns the handle into a plain block holding only its data (for handing
// data to the host); the result is freed with UMemory::Dispose.
void* StripHandleHeader(SHandle h, Uint32* outSize);
Uint32 SearchAndReplaceInHandle(SHandle h, Uint32 offset, const void* pattern, Uint32 patternCount,
                                const void* replacement, Uint32 replacementCount);
// Discards a purgeable handle's data, as the system may when memory runs short.
void Purge(SHandle h);

// Bytes
void Fill(void* buffer, Uint32 count, Uint8 byte);
void Clear(void* buffer, Uint32 count);
Uint32 Copy(void* destination, const void* source, Uint32 count);
void BlockCopy(void* destination, const void* source, Uint32 count);
void BlockMove(void* destination, const void* source, Uint32 count);
bool Equal(const void* a, const void* b, Uint32 count);
int Compare(const void* a, const void* b, Uint32 count);
int CompareSized(const void* a, Uint32 aCount, const void* b, Uint32 bCount);
const void* Search(const void* pattern, Uint32 patternCount, const void* data, Uint32 dataCount);
const void* SearchByte(Uint8 byte, const void* data, Uint32 count);
const void* SearchByteBackwards(Uint8 byte, const void* data, Uint32 count);
const Uint32* SearchLong(Uint32 value, const Uint32* array, Uint32 count);
bool IsByteInSet(Uint8 byte, const Uint8* set);
bool NextToken(const void* data, Uint32 dataCount, const Uint8* delimiters, Uint32& ioStart, Uint32& ioLength);
Uint32 AddBytes(const void* data, Uint32 count, Uint32 sum);
Uint32 CRC32(const void* data, Uint32 count, Uint32 crc);

// Bit strings: bit i is bit (i mod 8), from the least significant, of byte i / 8.
int GetBit(const void* bits, Uint32 i);
void SetBit(void* bits, Uint32 i, int value);
void MoveBits(void* bits, Uint32 destinationIndex, Uint32 sourceIndex, Uint32 count);
bool FindFirstBit(const void* bits, Uint32 count, Uint32& outIndex);
bool FindLastBit(const void* bits, Uint32 count, Uint32& outIndex);

} // namespace UMemory

// Keeps a handle locked for one block of code.
class StHandleLocker {
public:
    explicit StHandleLocker(SHandle h) : mHandle(h), mData(UMemory::Lock(h)) {}
    ~StHandleLocker() { UMemory::Unlock(mHandle); }
    StHandleLocker(const StHandleLocker&) = delete;
    StHandleLocker& operator=(const StHandleLocker&) = delete;
    Uint8* Data() const { return mData; }

private:
    SHandle mHandle;
    Uint8* mData;
};

// Owns a handle for one block of code; Release hands it on.
class StHandle {
public:
    explicit StHandle(SHandle h = nullptr) : mHandle(h) {}
    ~StHandle() { UMemory::DisposeHandle(mHandle); }
    StHandle(const StHandle&) = delete;
    StHandle& operator=(const StHandle&) = delete;
    SHandle Get() const { return mHandle; }
    SHandle Release() { SHandle h = mHandle; mHandle = nullptr; return h; }
    void Reset(SHandle h) { UMemory::DisposeHandle(mHandle); mHandle = h; }

private:
    SHandle mHandle;
};
