/*
 * Provides raw memory blocks, resizable handles, byte and bit operations and a singly linked list.
 * A handle's size changes pass through one resize step, apart from a shortcut for sizes that fit
 * the present block and the emptying done by a purge; that step keeps size within capacity and
 * clears the purged mark. Editing operations save the old size, resize, and only then take the
 * data pointer again, because the block may have moved. Allocation failures are reported through
 * the error module, and the code after such a call relies on it not returning.
 */
#include "framework/base/UMemory.h"

#include "framework/base/UError.h"
#include "platform/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

// A handle is a stable record that points at its data; the data moves when it
// is resized, the record never does.
struct SHandleRec {
    // Valid only until the next resize that moves the block; code that keeps a position across a
    // resize must keep an offset.
    Uint8* data;
    Uint32 size;
    // Bytes in the block, at least size. The slack lets small changes pass without reallocation.
    Uint32 capacity;
    Uint32 limit; // the most size may grow to
    // Holds off Purge and nothing else: a resize does not look at it, so data may move while the
    // count is above zero.
    Uint32 lockCount;
    bool purgeable;
    // Set when Purge drops the contents, and cleared by the next successful resize.
    bool purged;
};

namespace {

void FailMemory()
{
    Fail(kErrorClassMemory, kErrorOutOfMemory);
}

SHandleRec* Rec(SHandle h)
{
    // Callers dereference the result without a further check, so a nil handle has to be stopped
    // here.
    FailNil(h);
    return h;
}

// The largest Int32, since sizes are passed as Int32 and a larger one would turn negative.
constexpr Uint32 kHandleLimit = 0x7FFFFFFFu;

// Grows or shrinks the data block; on failure the handle stays as it was.
// Growth keeps room ahead, never past the limit; a block that cannot shrink
// stays as large.
void Resize(SHandleRec* r, Int32 size)
{
    // A limit may have been lowered below the present size. Shrinking is still allowed then: with
    // size 100 and limit 50, a resize to 80 passes and one to 120 fails.
    if (size < 0 || (Uint32(size) > r->limit && Uint32(size) > r->size))
        FailMemory();
    Uint32 want = Uint32(size);
    // The block shrinks only when less than a quarter is used, so a size that swings a little does
    // not reallocate each time. With capacity 100, 25 keeps the block and 24 reallocates it.
    if (want > r->capacity || want < r->capacity / 4) {
        Uint32 capacity = want;
        // Growing by half keeps repeated appends cheap: capacity 100 asked for 101 becomes 150, or
        // the limit if that is lower. A first growth from capacity 0 and requests from 0x40000000
        // up get the exact size.
        if (want > r->capacity && want < 0x40000000u && r->capacity)
            capacity = std::min(std::max(want, r->capacity + r->capacity / 2), r->limit);
        void* p = platform::memory::Resize(r->data, capacity);
        if (p) {
            r->data = static_cast<Uint8*>(p);
            r->capacity = capacity;
        } else if (want > r->capacity) {
            FailMemory();
        }
    }
    r->size = want;
    r->purged = false;
}

// Whether count more bytes fit the handle's limit.
void CheckGrowth(const SHandleRec* r, Uint32 count)
{
    // The sum is made in 64 bits because two Uint32 values could wrap and pass. Once it passes,
    // old size plus count also fits the Int32 that Resize takes.
    if (Uint64(r->size) + count > r->limit)
        FailMemory();
}

} // namespace

// Pointer blocks -----------------------------------------------------------

void* UMemory::New(Uint32 size)
{
    if (size == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    void* p = platform::memory::Allocate(size);
    if (!p)
        FailMemory();
    return p;
}

void* UMemory::NewCopy(const void* data, Uint32 size)
{
    // A size of 0 fails in New. With null data the block is returned with its contents unset.
    void* p = New(size);
    if (data)
        std::memcpy(p, data, size);
    return p;
}

void* UMemory::NewClear(Uint32 size)
{
    if (size == 0)
        return New(size);
    void* p = platform::memory::AllocateClear(size);
    if (!p)
        FailMemory();
    return p;
}

void UMemory::Dispose(void* block)
{
    platform::memory::Free(block);
}

void* UMemory::Reallocate(void* block, Uint32 size)
{
    // Null acts as a new allocation and size 0 as a disposal, so the result is null exactly when
    // size is 0.
    if (!block)
        return size ? New(size) : nullptr;
    if (size == 0) {
        Dispose(block);
        return nullptr;
    }
    void* p = platform::memory::Resize(block, size);
    if (!p)
        FailMemory();
    return p;
}

// Handles -------------------------------------------------------------------

SHandle UMemory::NewHandle(Int32 size)
{
    if (size < 0)
        FailMemory();
    auto* r = static_cast<SHandleRec*>(platform::memory::Allocate(sizeof(SHandleRec)));
    if (!r)
        FailMemory();
    *r = SHandleRec{nullptr, 0, 0, kHandleLimit, 0, false, false};
    r->data = static_cast<Uint8*>(platform::memory::Allocate(Uint32(size)));
    // The record is freed before failing, as the caller never receives it and could not dispose of
    // it. A null block counts as failure even for size 0.
    if (!r->data) {
        platform::memory::Free(r);
        FailMemory();
    }
    r->size = r->capacity = Uint32(size);
    return r;
}

SHandle UMemory::NewHandleCopy(const void* data, Int32 size)
{
    SHandle h = NewHandle(size);
    if (data && size)
        std::memcpy(h->data, data, Uint32(size));
    return h;
}

SHandle UMemory::NewHandleClear(Int32 size)
{
    SHandle h = NewHandle(size);
    if (size)
        std::memset(h->data, 0, Uint32(size));
    return h;
}

SHandle UMemory::DuplicateHandle(SHandle h)
{
    SHandleRec* r = Rec(h);
    // Only the contents carry over: the copy starts unlocked, not purgeable and with the default
    // limit, and its capacity is just the size.
    return NewHandleCopy(r->data, Int32(r->size));
}

void UMemory::DisposeHandle(SHandle h)
{
    if (!h)
        return;
    platform::memory::Free(h->data);
    platform::memory::Free(h);
}

Uint32 UMemory::GetHandleSize(SHandle h)
{
    return Rec(h)->size;
}

void UMemory::SetHandleLimit(SHandle h, Uint32 limit)
{
    // Lowering the limit below the current size cuts nothing off; it only stops later growth.
    Rec(h)->limit = std::min(limit, kHandleLimit);
}

void UMemory::SetHandleSize(SHandle h, Int32 size)
{
    SHandleRec* r = Rec(h);
    // Most resizes stay within the block and its limit: the size alone
    // changes (a negative size is past both).
    const Uint32 want = Uint32(size);
    // The quarter rule must match the one in Resize, or blocks due to shrink would stay large. A
    // size over a lowered limit goes on to Resize, which still accepts it if it is no growth.
    if (want <= r->capacity && want >= r->capacity / 4 && want <= r->limit) {
        r->size = want;
        r->purged = false;
        return;
    }
    Resize(r, size);
}

void UMemory::SetHandleData(SHandle h, const void* data, Int32 size)
{
    SHandleRec* r = Rec(h);
    Resize(r, size);
    // data is read after the resize, so it must remain valid if the handle's block moves.
    if (data && size)
        std::memmove(r->data, data, Uint32(size));
}

Uint8* UMemory::Lock(SHandle h)
{
    SHandleRec* r = Rec(h);
    r->lockCount++;
    return r->data;
}

Uint8* UMemory::Peek(SHandle h)
{
    // Gives the same pointer as Lock but leaves the count alone, so it does not hold off Purge.
    return Rec(h)->data;
}

void UMemory::Unlock(SHandle h)
{
    // Surplus calls are ignored; the count stops at zero instead of wrapping to a huge value that
    // would block Purge.
    if (h && h->lockCount)
        h->lockCount--;
}

void UMemory::SetPurgeable(SHandle h)
{
    Rec(h)->purgeable = true;
}

bool UMemory::IsPurged(SHandle h)
{
    SHandleRec* r = Rec(h);
    // Asking also withdraws the permission to purge, so contents found present stay until
    // SetPurgeable is called again.
    r->purgeable = false;
    return r->purged;
}

void UMemory::Purge(SHandle h)
{
    SHandleRec* r = Rec(h);
    if (!r->purgeable || r->lockCount)
        return;
    // The block and its capacity stay, so a later resize can reuse them; only the contents count
    // as lost.
    r->size = 0;
    r->purged = true;
}

void UMemory::ReallocateHandle(SHandle h, Int32 size)
{
    SHandleRec* r = Rec(h);
    r->purgeable = false;
    Resize(r, size);
}

void UMemory::ReallocateHandleClear(SHandle h, Int32 size)
{
    ReallocateHandle(h, size);
    if (size)
        std::memset(h->data, 0, Uint32(size));
}

void UMemory::AppendToHandle(SHandle h, const void* data, Uint32 count)
{
    SHandleRec* r = Rec(h);
    if (count == 0)
        return;
    // Taken before Resize changes r->size, because the new bytes begin at the old end. With null
    // data they are left unset.
    Uint32 old = r->size;
    CheckGrowth(r, count);
    Resize(r, Int32(old + count));
    if (data)
        std::memmove(r->data + old, data, count);
}

Uint32 UMemory::InsertInHandle(SHandle h, Uint32 offset, const void* data, Uint32 count)
{
    SHandleRec* r = Rec(h);
    if (count == 0)
        return offset;
    Uint32 old = r->size;
    // An offset past the end becomes an append, and the offset really used is returned.
    if (offset > old)
        offset = old;
    CheckGrowth(r, count);
    Resize(r, Int32(old + count));
    // The tail moves up to open the gap, and the ranges may overlap. With size 10, offset 4 and
    // count 3, six bytes go from 4 to 7.
    std::memmove(r->data + offset + count, r->data + offset, old - offset);
    if (data)
        std::memmove(r->data + offset, data, count);
    return offset;
}

Uint32 UMemory::RemoveFromHandle(SHandle h, Uint32 offset, Uint32 count)
{
    SHandleRec* r = Rec(h);
    if (count == 0)
        return offset;
    if (offset >= r->size)
        return r->size;
    // Compared by subtraction because offset + count could wrap. With size 10, offset 8 and count
    // 5, two bytes are removed.
    if (count > r->size - offset)
        count = r->size - offset;
    // The tail must move down before the resize, which may cut off the end of the block.
    std::memmove(r->data + offset, r->data + offset + count, r->size - offset - count);
    Resize(r, Int32(r->size - count));
    return offset;
}

Uint32 UMemory::ReplaceInHandle(SHandle h, Uint32 offset, Uint32 oldCount, const void* data, Uint32 newCount)
{
    SHandleRec* r = Rec(h);
    if (offset > r->size)
        offset = r->size;
    if (oldCount > r->size - offset)
        oldCount = r->size - offset;
    // Bytes behind the replaced range, counted before r->size changes.
    Uint32 tail = r->size - offset - oldCount;
    // Growing needs the room before the tail can move up; shrinking must move the tail down before
    // the room is given back. With size 10, offset 2 and 3 bytes replaced by 5, the size becomes
    // 12 and five tail bytes go from 5 to 7.
    if (newCount > oldCount) {
        CheckGrowth(r, newCount - oldCount);
        Resize(r, Int32(r->size + (newCount - oldCount)));
        std::memmove(r->data + offset + newCount, r->data + offset + oldCount, tail);
    } else if (newCount < oldCount) {
        std::memmove(r->data + offset + newCount, r->data + offset + oldCount, tail);
        Resize(r, Int32(r->size - (oldCount - newCount)));
    }
    if (data && newCount)
        std::memmove(r->data + offset, data, newCount);
    return offset;
}

Uint32 UMemory::ReadFromHandle(SHandle h, Uint32 offset, void* buffer, Uint32 count)
{
    // A nil handle reads as empty here instead of failing. The count returned is short when the
    // data ends early.
    if (!h || offset >= h->size)
        return 0;
    Uint32 n = std::min(count, h->size - offset);
    std::memcpy(buffer, h->data + offset, n);
    return n;
}

Uint32 UMemory::ReadLongAt(SHandle h, Uint32 offset)
{
    // The size test comes first because h->size - 4 would wrap for a shorter handle. Out of range
    // gives 0, which looks the same as a stored 0.
    if (!h || h->size < 4 || offset > h->size - 4)
        return 0;
    Uint32 v;
    // memcpy allows any offset, aligned or not; the value is in the host's byte order.
    std::memcpy(&v, h->data + offset, 4);
    return v;
}

void UMemory::WriteLongAt(SHandle h, Uint32 offset, Uint32 value)
{
    // A write that does not fit whole is dropped; the handle does not grow for it.
    if (!h || h->size < 4 || offset > h->size - 4)
        return;
    std::memcpy(h->data + offset, &value, 4);
}

Uint16 UMemory::ReadWordAt(SHandle h, Uint32 offset)
{
    if (!h || h->size < 2 || offset > h->size - 2)
        return 0;
    Uint16 v;
    std::memcpy(&v, h->data + offset, 2);
    return v;
}

void* UMemory::StripHandleHeader(SHandle h, Uint32* outSize)
{
    SHandleRec* r = Rec(h);
    void* data = r->data;
    if (outSize)
        *outSize = r->size;
    // The caller gets a block in either case and owns it from here on, to be freed with Dispose.
    // The handle itself is gone after this call.
    if (!data)
        data = New(1);
    platform::memory::Free(r);
    return data;
}

Uint32 UMemory::SearchAndReplaceInHandle(SHandle h, Uint32 offset, const void* pattern, Uint32 patternCount,
                                         const void* replacement, Uint32 replacementCount)
{
    SHandleRec* r = Rec(h);
    if (offset >= r->size || patternCount == 0)
        return 0;
    const Uint8* pat = static_cast<const Uint8*>(pattern);
    Uint32 count = 0;
    // One byte for one byte needs no moves or resizes, so a single pass in place is enough.
    if (patternCount == 1 && replacementCount == 1) {
        Uint8 from = pat[0], to = *static_cast<const Uint8*>(replacement);
        for (Uint32 i = offset; i < r->size; i++) {
            if (r->data[i] == from) {
                r->data[i] = to;
                count++;
            }
        }
        return count;
    }
    Uint32 pos = offset;
    while (pos < r->size) {
        const void* found = Search(pattern, patternCount, r->data + pos, r->size - pos);
        if (!found)
            break;
        // Kept as an offset because the replacement may move the block; the next round reads
        // r->data afresh.
        Uint32 at = Uint32(static_cast<const Uint8*>(found) - r->data);
        if (patternCount == replacementCount)
            std::memcpy(r->data + at, replacement, replacementCount);
        else
            ReplaceInHandle(h, at, patternCount, replacement, replacementCount);
        count++;
        // Continuing behind the replacement keeps it from being searched itself, so "a" to "aa"
        // ends. "aaaa" with "aa" to "a" becomes "aa" after two replacements.
        pos = at + replacementCount;
    }
    return count;
}

// Bytes ---------------------------------------------------------------------

void UMemory::Fill(void* buffer, Uint32 count, Uint8 byte)
{
    std::memset(buffer, byte, count);
}

void UMemory::Clear(void* buffer, Uint32 count)
{
    std::memset(buffer, 0, count);
}

Uint32 UMemory::Copy(void* destination, const void* source, Uint32 count)
{
    // The ranges may overlap. Testing count first keeps pointers that may be null for an empty
    // copy away from memmove.
    if (count)
        std::memmove(destination, source, count);
    return count;
}

void UMemory::BlockCopy(void* destination, const void* source, Uint32 count)
{
    // Unlike Copy and BlockMove, the ranges must not overlap.
    if (count)
        std::memcpy(destination, source, count);
}

void UMemory::BlockMove(void* destination, const void* source, Uint32 count)
{
    if (count)
        std::memmove(destination, source, count);
}

bool UMemory::Equal(const void* a, const void* b, Uint32 count)
{
    return count == 0 || std::memcmp(a, b, count) == 0;
}

int UMemory::Compare(const void* a, const void* b, Uint32 count)
{
    int c = count ? std::memcmp(a, b, count) : 0;
    // memcmp promises only a sign, so the result is brought to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int UMemory::CompareSized(const void* a, Uint32 aCount, const void* b, Uint32 bCount)
{
    // Length decides before content, so this is not dictionary order: "zz" sorts before "aaa".
    if (aCount != bCount)
        return aCount < bCount ? -1 : 1;
    return Compare(a, b, aCount);
}

const void* UMemory::Search(const void* pattern, Uint32 patternCount, const void* data, Uint32 dataCount)
{
    // An empty pattern is never found, whereas memmem would match it at the start.
    if (patternCount == 0 || patternCount > dataCount)
        return nullptr;
    if (patternCount == 1)
        return SearchByte(*static_cast<const Uint8*>(pattern), data, dataCount);
    return memmem(data, dataCount, pattern, patternCount);
}

const void* UMemory::SearchByte(Uint8 byte, const void* data, Uint32 count)
{
    return count ? std::memchr(data, byte, count) : nullptr;
}

const void* UMemory::SearchByteBackwards(Uint8 byte, const void* data, Uint32 count)
{
    return count ? memrchr(data, byte, count) : nullptr;
}

const Uint32* UMemory::SearchLong(Uint32 value, const Uint32* array, Uint32 count)
{
    if (!array)
        return nullptr;
    for (Uint32 i = 0; i < count; i++) {
        if (array[i] == value)
            return array + i;
    }
    return nullptr;
}

bool UMemory::IsByteInSet(Uint8 byte, const Uint8* set)
{
    // The set ends at its first zero byte, so zero itself can never be a member.
    for (; *set; set++) {
        if (*set == byte)
            return true;
    }
    return false;
}

bool UMemory::NextToken(const void* data, Uint32 dataCount, const Uint8* delimiters, Uint32& ioStart, Uint32& ioLength)
{
    const Uint8* p = static_cast<const Uint8*>(data);
    // The search resumes where the last token ended, so both values start at 0 and are passed back
    // unchanged. In "a, b" with comma and space as delimiters the calls give (0,1), (3,1) and then
    // (4,0) with false. Runs of delimiters yield no empty tokens.
    Uint32 i = ioStart + ioLength;
    while (i < dataCount && IsByteInSet(p[i], delimiters))
        i++;
    ioStart = i;
    while (i < dataCount && !IsByteInSet(p[i], delimiters))
        i++;
    ioLength = i - ioStart;
    return ioLength > 0;
}

Uint32 UMemory::AddBytes(const void* data, Uint32 count, Uint32 sum)
{
    const Uint8* p = static_cast<const Uint8*>(data);
    // Eight bytes a step into four 16-bit lanes, folded before a lane can
    // overflow (128 steps add at most 128 * 2 * 255): a preview sums every
    // byte it receives.
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    while (count >= 8) {
        const Uint32 steps = count / 8 < 128 ? count / 8 : 128;
        std::uint64_t lanes = 0;
        for (Uint32 i = 0; i < steps; i++, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            // Bytes at even and odd places go to separate halves, so a lane gains at most 510 a
            // step: 128 steps reach 65280, which fits 16 bits, and 129 could not be guaranteed to.
            // The order of bytes in w does not matter to the sum.
            lanes += (w & kLow) + ((w >> 8) & kLow);
        }
        count -= steps * 8;
        sum += Uint32((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
    }
    for (Uint32 i = 0; i < count; i++)
        sum += p[i];
    return sum;
}

Uint32 UMemory::CRC32(const void* data, Uint32 count, Uint32 crc)
{
    static const auto table = [] {
        struct T { Uint32 v[256]; } t{};
        for (Uint32 i = 0; i < 256; i++) {
            Uint32 c = i << 24;
            for (int k = 0; k < 8; k++)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
            t.v[i] = c;
        }
        return t;
    }();
    const Uint8* p = static_cast<const Uint8*>(data);
    // Runs from the top bit down with no inversion before or after, so the result for one block
    // can be passed as crc for the next and equals a single run over both.
    for (Uint32 i = 0; i < count; i++)
        crc = (crc << 8) ^ table.v[(crc >> 24) ^ p[i]];
    return crc;
}

// Bits ----------------------------------------------------------------------

int UMemory::GetBit(const void* bits, Uint32 i)
{
    // Bit 0 is the lowest bit of the first byte; bit 10 is mask 0x04 in the second.
    return (static_cast<const Uint8*>(bits)[i / 8] >> (i % 8)) & 1;
}

void UMemory::SetBit(void* bits, Uint32 i, int value)
{
    Uint8& b = static_cast<Uint8*>(bits)[i / 8];
    if (value)
        b = Uint8(b | (1u << (i % 8)));
    else
        b = Uint8(b & ~(1u << (i % 8)));
}

namespace {

// Bits are kept eight to a byte, bit i in byte i / 8 at (i % 8): read as
// little-endian words, bit i of the run is bit i of the word.
Uint64 Load8(const Uint8* p)
{
    return Uint64(p[0]) | Uint64(p[1]) << 8 | Uint64(p[2]) << 16 | Uint64(p[3]) << 24 | Uint64(p[4]) << 32 |
           Uint64(p[5]) << 40 | Uint64(p[6]) << 48 | Uint64(p[7]) << 56;
}

void Store8(Uint8* p, Uint64 v)
{
    for (int k = 0; k < 8; k++)
        p[k] = Uint8(v >> (8 * k));
}

// n of 64 is handled apart because shifting a 64-bit value by 64 is undefined.
Uint64 Mask(Uint32 n) { return n >= 64 ? ~Uint64(0) : (Uint64(1) << n) - 1; }

// The n (1..64) bits from bit pos, touching only the bytes that hold them.
Uint64 ReadBits(const Uint8* b, Uint32 pos, Uint32 n)
{
    const Uint8* p = b + pos / 8;
    const Uint32 shift = pos % 8;
    const Uint32 bytes = (shift + n + 7) / 8;
    Uint64 v;
    if (bytes >= 8) {
        v = Load8(p) >> shift;
        // 64 bits from bit 5 span nine bytes, the last giving the top 5 bits. Nine bytes occur
        // only with a shift of at least 1, so 64 - shift stays below 64.
        if (bytes == 9)
            v |= Uint64(p[8]) << (64 - shift);
    } else {
        v = 0;
        for (Uint32 k = 0; k < bytes; k++)
            v |= Uint64(p[k]) << (8 * k);
        v >>= shift;
    }
    return v & Mask(n);
}

void WriteBits(Uint8* b, Uint32 pos, Uint32 n, Uint64 v)
{
    Uint8* p = b + pos / 8;
    const Uint32 shift = pos % 8;
    const Uint32 bytes = (shift + n + 7) / 8;
    v &= Mask(n);
    if (bytes >= 8) {
        // For 64 bits at bit 5, low is 59 and the other 5 bits go into the ninth byte.
        // Neighbouring bits are read and written back unchanged.
        const Uint32 low = n < 64 - shift ? n : 64 - shift; // bits in the first eight bytes
        const Uint64 m = Mask(low) << shift;
        Store8(p, (Load8(p) & ~m) | ((v << shift) & m));
        if (bytes == 9) {
            const Uint64 high = Mask(n - low);
            p[8] = Uint8((p[8] & ~high) | ((v >> low) & high));
        }
    } else {
        Uint64 w = 0;
        for (Uint32 k = 0; k < bytes; k++)
            w |= Uint64(p[k]) << (8 * k);
        const Uint64 m = Mask(n) << shift;
        w = (w & ~m) | (v << shift);
        for (Uint32 k = 0; k < bytes; k++)
            p[k] = Uint8(w >> (8 * k));
    }
}

// Any 64 bits from bit pos.
Uint64 ReadWord(const Uint8* b, Uint32 pos)
{
    const Uint8* p = b + pos / 8;
    const Uint32 shift = pos % 8;
    const Uint64 v = Load8(p);
    // The ninth byte is read only when the bits reach into it, so an aligned read at the end of a
    // buffer stays inside.
    return shift ? v >> shift | Uint64(p[8]) << (64 - shift) : v;
}

} // namespace

// A word at a time, in the direction that reads each bit before it is
// overwritten; whole destination bytes are stored, only the ends are merged.
void UMemory::MoveBits(void* bits, Uint32 destinationIndex, Uint32 sourceIndex, Uint32 count)
{
    Uint8* b = static_cast<Uint8*>(bits);
    if (count == 0 || destinationIndex == sourceIndex)
        return;
    // Moving to lower indices works from the front and moving to higher ones from the back;
    // otherwise an overlapping move would read bits it had already replaced.
    if (sourceIndex > destinationIndex) {
        Uint32 k = 0;
        // Brings the destination to a byte boundary so that Store8 can write whole bytes: from bit
        // 13, three bits lead to bit 16.
        if (const Uint32 head = (8 - destinationIndex % 8) % 8) {
            k = head < count ? head : count;
            WriteBits(b, destinationIndex, k, ReadBits(b, sourceIndex, k));
        }
        for (; count - k >= 64; k += 64)
            Store8(b + (destinationIndex + k) / 8, ReadWord(b, sourceIndex + k));
        if (k < count)
            WriteBits(b, destinationIndex + k, count - k, ReadBits(b, sourceIndex + k, count - k));
    } else {
        Uint32 end = count;
        // Here the end is aligned first. For destination 3 and count 70, one bit goes first, then
        // a word to bits 8 to 71, then the remaining 5 bits to 3 to 7.
        if (const Uint32 tail = (destinationIndex + end) % 8) {
            const Uint32 n = tail < end ? tail : end;
            end -= n;
            WriteBits(b, destinationIndex + end, n, ReadBits(b, sourceIndex + end, n));
        }
        for (; end >= 64; end -= 64)
            Store8(b + (destinationIndex + end - 64) / 8, ReadWord(b, sourceIndex + end - 64));
        if (end > 0)
            WriteBits(b, destinationIndex, end, ReadBits(b, sourceIndex, end));
    }
}

bool UMemory::FindFirstBit(const void* bits, Uint32 count, Uint32& outIndex)
{
    const Uint8* b = static_cast<const Uint8*>(bits);
    for (Uint32 i = 0; i < count;) {
        const Uint32 n = count - i < 64 ? count - i : 64;
        // ReadBits masks to n, so stray bits behind count are not found. outIndex stays untouched
        // when no bit is set.
        if (const Uint64 v = ReadBits(b, i, n)) {
            outIndex = i + Uint32(std::countr_zero(v));
            return true;
        }
        i += n;
    }
    return false;
}

bool UMemory::FindLastBit(const void* bits, Uint32 count, Uint32& outIndex)
{
    const Uint8* b = static_cast<const Uint8*>(bits);
    for (Uint32 end = count; end > 0;) {
        const Uint32 n = end < 64 ? end : 64;
        end -= n;
        if (const Uint64 v = ReadBits(b, end, n)) {
            // The run starts at bit 0 of v even when shorter than 64, so 63 minus the leading
            // zeros is the place within it. With count 10 and only bit 9 set, there are 54 leading
            // zeros, giving 9.
            outIndex = end + 63 - Uint32(std::countl_zero(v));
            return true;
        }
    }
    return false;
}

// Lists ---------------------------------------------------------------------

void SListHead::PushFront(SListNode* node)
{
    if (!node)
        return;
    // The node's old link is overwritten, so it must not be in a list already. The list only links
    // nodes and frees none.
    node->next = first;
    first = node;
}

void SListHead::Append(SListNode* node)
{
    if (!node)
        return;
    node->next = nullptr;
    // Walking the links instead of the nodes makes an empty list no special case: link then still
    // points at first. The walk takes time in proportion to the length.
    SListNode** link = &first;
    while (*link)
        link = &(*link)->next;
    *link = node;
}

SListNode* SListHead::PopFront()
{
    SListNode* node = first;
    if (node) {
        first = node->next;
        // Cleared so that the removed node no longer leads into the list.
        node->next = nullptr;
    }
    return node;
}

bool SListHead::Remove(SListNode* node)
{
    // link is the pointer that leads to the current node, so removing the first one updates first
    // with no extra case. A null node or one not in this list gives false and changes nothing.
    for (SListNode** link = &first; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            node->next = nullptr;
            return true;
        }
    }
    return false;
}
