// Flattened files: the stream a file travels as over a transfer connection,
// produced and consumed in pieces of any size. All integers big-endian.
//
//   file header (24)  "FILP", u16 version 1, 16 reserved, u16 fork count (2)
//   fork header (16)  type ("INFO", "DATA", other), u32 compression 0, u32 0, u32 size
//   INFO data         "MWIN", type, creator, 58 zero, u16 n, name (n <= 63), u16 0
//   DATA data         the file's bytes from the resume offset on
//
//   resume record     "RFLT", u16 version 1, 34 reserved, u16 fork count,
//                     entries {type, u32 offset, 8 reserved}; written with count 2
//                     and one DATA entry (58 bytes), read within its own size
#include "framework/base/UFileSys.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSysPrivate.h"

#include <cstring>

namespace files = platform::files;
using namespace UFileSysPrivate;

// The fixed sizes in this group follow the layouts described above. The largest INFO data is 74 +
// 63 = 137 bytes, and a resume record with one entry is 42 + 16 = 58.
constexpr Uint32 kFileHeaderSize = 24;
constexpr Uint32 kForkHeaderSize = 16;
constexpr Uint32 kInfoFixedSize = 74;
constexpr Uint32 kMaxInfoName = 63;
constexpr Uint32 kInfoRetained = 592;
constexpr Uint32 kResumeMinimum = 42;
constexpr Uint32 kResumeWritten = 58;
constexpr Uint32 kResumeEntrySize = 16;

constexpr Uint32 kMagicFile = FourCC("FILP");
constexpr Uint32 kMagicResume = FourCC("RFLT");
constexpr Uint32 kForkInfo = FourCC("INFO");
constexpr Uint32 kForkData = FourCC("DATA");

// Position of a sending transfer. step counts 0 file header, 1 INFO header, 2 INFO data, 3 DATA
// header, 4 file bytes, 5 finished; done is how much of the current step has already been handed
// out. The headers are built in advance, so a step can be cut at any byte.
struct SFlattenState {
    Uint32 step;
    Uint32 done;
    Uint32 resumeOffset;
    // Bytes still to send from resumeOffset on, not the length of the file.
    Uint32 dataSize;
    Uint32 infoSize;
    Uint8 fileHeader[kFileHeaderSize];
    Uint8 dataHeader[kForkHeaderSize];
    Uint8 infoHeader[kForkHeaderSize];
    Uint8 info[kInfoFixedSize + kMaxInfoName];
};

// Position of a receiving transfer. Steps 0, 2 and 4 take bytes (file header, fork header, fork
// data); 1, 3 and 5 are the moments after each, which Settle works through without input.
struct SUnflattenState {
    Uint32 step;
    Uint32 done;
    // File position of the first DATA byte: 0 for a fresh transfer, the existing length for a
    // resumed one.
    Uint32 writeOffset;
    Uint32 infoRetained;
    Uint8 fileHeader[kFileHeaderSize];
    Uint8 forkHeader[kForkHeaderSize];
    Uint32 forkType;
    Uint32 forkSize;
    Uint8 info[kInfoRetained];
    bool infoSeen;
    bool dataSeen;
};

namespace {

// Writing byte by byte fixes the order on any machine and allows odd positions, such as the resume
// offset at byte 46 of its record. Bits above the low 16 are dropped.
void Put16(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 8);
    p[1] = Uint8(v);
}

void Put32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v >> 24);
    p[1] = Uint8(v >> 16);
    p[2] = Uint8(v >> 8);
    p[3] = Uint8(v);
}

Uint16 Get16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

Uint32 Get32(const Uint8* p)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted left by 24 would not
    // fit a signed int.
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

void PutForkHeader(Uint8* p, Uint32 type, Uint32 size)
{
    // Clearing first supplies the zero compression field and the zero word after it.
    std::memset(p, 0, kForkHeaderSize);
    Put32(p, type);
    Put32(p + 12, size);
}

void FailState()
{
    Fail(kErrorClassGeneral, kErrorWrongState);
}

void FailFormat()
{
    Fail(kErrorClassGeneral, kErrorBadFormat);
}

SFlattenState* Sending(const SFileRef* ref)
{
    FailNil(ref);
    if (!ref->flatten)
        FailState();
    return ref->flatten;
}

SUnflattenState* Receiving(const SFileRef* ref)
{
    FailNil(ref);
    if (!ref->unflatten)
        FailState();
    return ref->unflatten;
}

// Opens the file for a transfer; on failure nothing is left behind.
void OpenForTransfer(SFileRef* ref, Uint8 permission)
{
    // The callers run this outside their try blocks, so refusing a reference that is already busy
    // does not reach their Close and end the transfer in progress.
    if (ref->file != files::kNoFile || ref->flatten || ref->unflatten)
        FailState();
    UFileSys::OpenExisting(ref, permission);
}

Uint32 StepLength(const SFlattenState* s)
{
    switch (s->step) {
    case 0: return kFileHeaderSize;
    case 1: return kForkHeaderSize;
    case 2: return s->infoSize;
    case 3: return kForkHeaderSize;
    case 4: return s->dataSize;
    default: return 0;
    }
}

// File bytes have no buffer here: step 4 gives nullptr, and ProcessFlatten must read the file for
// that step instead of copying.
const Uint8* StepBytes(const SFlattenState* s)
{
    switch (s->step) {
    case 0: return s->fileHeader;
    case 1: return s->infoHeader;
    case 2: return s->info;
    case 3: return s->dataHeader;
    default: return nullptr;
    }
}

} // namespace

// Sending ------------------------------------------------------------------------

void UFileSys::StartFlatten(SFileRef* ref)
{
    FailNil(ref);
    OpenForTransfer(ref, kPerm_OthersRead | kPerm_Read);
    try {
        files::AdviseSequential(ref->file);
        std::uint64_t size;
        if (files::Error e = files::GetSize(ref->file, size))
            FailHost(e);
        // the stream and its length are 32-bit; a larger file cannot travel whole
        if (size > 0xFFFFFFFFull - (kFileHeaderSize + 2 * kForkHeaderSize + kInfoFixedSize + kMaxInfoName))
            Fail(kErrorClassGeneral, kErrorOutOfRange);

        // The cleared state begins at step 0 with offset 0, and the reserved header bytes are
        // already zero. It is attached to ref before the calls that can throw, so ref holds it
        // when the catch block runs Close.
        auto* s = static_cast<SFlattenState*>(UMemory::NewClear(sizeof(SFlattenState)));
        ref->flatten = s;
        Uint32 type, creator;
        GetTypeAndCreator(ref, type, creator);
        Put32(s->info, FourCC("MWIN"));
        Put32(s->info + 4, type);
        Put32(s->info + 8, creator);
        Uint32 start, length;
        SplitPath(ref->path, ref->length, start, length);
        // The name starts at 72, after 4 + 4 + 4 + 58 + 2 bytes, and is cut at 63 so that it fits
        // the info buffer. For a 5-byte name the length is at 70, the name at 72 to 76, the
        // closing zero at 77, and infoSize is 79.
        Uint32 n = HostToName(ref->path + start, length, s->info + 72, kMaxInfoName);
        Put16(s->info + 70, n);
        Put16(s->info + 72 + n, 0);
        s->infoSize = kInfoFixedSize + n;
        PutForkHeader(s->infoHeader, kForkInfo, s->infoSize);

        Put32(s->fileHeader, kMagicFile);
        Put16(s->fileHeader + 4, 1);
        Put16(s->fileHeader + 22, 2);
        s->dataSize = Uint32(size);
        PutForkHeader(s->dataHeader, kForkData, s->dataSize);
    } catch (...) {
        Close(ref);
        throw;
    }
}

void UFileSys::SetFlattenResume(SFileRef* ref, const void* record, Uint32 recordSize)
{
    FailNil(ref);
    FailNil(record);
    if (recordSize < kResumeMinimum)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    const Uint8* r = static_cast<const Uint8*>(record);
    if (Get32(r) != kMagicResume)
        FailFormat();
    if (Get16(r + 4) != 1)
        Fail(kErrorClassGeneral, kErrorBadVersion);

    // The record is checked before the file is opened, so a rejected record leaves ref as it was.
    // This call starts the transfer itself; a caller must not run StartFlatten first, or
    // OpenForTransfer refuses.
    StartFlatten(ref);
    SFlattenState* s = ref->flatten;
    Uint32 fileSize = s->dataSize;
    Uint32 count = Get16(r + 40);
    // only entries that lie wholly inside the record are read
    Uint32 fit = (recordSize - kResumeMinimum) / kResumeEntrySize;
    // A record from StartUnflattenResume announces 2 entries but holds 58 bytes: (58 - 42) / 16 =
    // 1, so one entry is read.
    if (count > fit)
        count = fit;
    for (Uint32 i = 0; i < count; i++) {
        const Uint8* entry = r + kResumeMinimum + i * kResumeEntrySize;
        if (Get32(entry) != kForkData)
            continue;
        // If several DATA entries are present the last one counts, since each is worked out from
        // the full fileSize.
        s->resumeOffset = Get32(entry + 4);
        // The comparison keeps the unsigned subtraction from wrapping. For a file of 1000 bytes,
        // offset 400 leaves 600 to send and offset 1200 leaves 0.
        s->dataSize = s->resumeOffset >= fileSize ? 0 : fileSize - s->resumeOffset;
    }
    // StartFlatten filled this header with the whole file's size, so it must be rewritten before
    // any of it is sent.
    PutForkHeader(s->dataHeader, kForkData, s->dataSize);
}

Uint32 UFileSys::GetFlattenSize(const SFileRef* ref)
{
    const SFlattenState* s = Sending(ref);
    // Length of the whole stream, not of what is left. A 5-byte name and 1000 data bytes give 79 +
    // 1000 + 24 + 32 = 1135. The size limit in StartFlatten keeps this sum within 32 bits.
    return s->infoSize + s->dataSize + kFileHeaderSize + 2 * kForkHeaderSize;
}

// Fills the buffer across as many steps as fit and returns the bytes written; with a capacity
// above 0, a result of 0 means the stream has ended. A first call with capacity 30 gives the
// 24-byte file header and 6 bytes of the INFO header, leaving step 1 and done 6 for the next call.
Uint32 UFileSys::ProcessFlatten(SFileRef* ref, void* buffer, Uint32 capacity)
{
    SFlattenState* s = Sending(ref);
    FailNil(buffer);
    Uint8* out = static_cast<Uint8*>(buffer);
    Uint32 total = 0;
    while (total < capacity && s->step < 5) {
        Uint32 length = StepLength(s);
        Uint32 take = length - s->done;
        if (take > capacity - total)
            take = capacity - total;
        if (s->step == 4) {
            // With no data to send, take is 0; nothing is read and the step simply ends, so an
            // empty file is not mistaken for one that shrank.
            if (take) {
                Uint32 got = Read(ref, s->resumeOffset + s->done, out + total, take);
                if (got == 0)
                    Fail(kErrorClassGeneral, kErrorCorruptData);   // the file shrank while it was sent
                // A read may return less than asked for. Only what arrived is counted, and the
                // loop asks again from there.
                take = got;
            }
        } else {
            std::memcpy(out + total, StepBytes(s) + s->done, take);
        }
        total += take;
        s->done += take;
        if (s->done >= length) {
            s->step++;
            s->done = 0;
        }
    }
    return total;
}

bool UFileSys::IsFlattening(const SFileRef* ref)
{
    return ref && ref->flatten;
}

// Receiving ----------------------------------------------------------------------

void UFileSys::StartUnflatten(SFileRef* ref)
{
    FailNil(ref);
    OpenForTransfer(ref, kPerm_OthersRead | kPerm_ReadWrite);
    try {
        ref->unflatten = static_cast<SUnflattenState*>(UMemory::NewClear(sizeof(SUnflattenState)));
    } catch (...) {
        Close(ref);
        throw;
    }
}

// Returns the record to send to the other side; the caller owns the handle. The present length is
// both announced and kept as writeOffset, so with 400 bytes on disk the sender starts at 400 and
// its first byte is written at 400.
SHandle UFileSys::StartUnflattenResume(SFileRef* ref)
{
    StartUnflatten(ref);
    try {
        Uint32 size = GetSize(ref);
        StHandle h(UMemory::NewHandleClear(kResumeWritten));
        {
            StHandleLocker lock(h.Get());
            Uint8* r = lock.Data();
            Put32(r, kMagicResume);
            Put16(r + 4, 1);
            Put16(r + 40, 2);
            Put32(r + 42, kForkData);
            Put32(r + 46, size);
        }
        ref->unflatten->writeOffset = size;
        return h.Release();
    } catch (...) {
        Close(ref);
        throw;
    }
}

namespace {

// Runs the steps that consume nothing: header checks, fork set-up, the end of
// a fork. Leaves the state waiting for bytes (step 0, 2 or 4).
//
// The header's fork count is not read: servers announce all sorts of counts,
// so forks simply follow each other until the caller, who knows the stream's
// length from the transfer's own header, stops giving bytes.
void Settle(SUnflattenState* s)
{
    for (;;) {
        switch (s->step) {
        case 1:
            if (Get32(s->fileHeader) != kMagicFile)
                FailFormat();
            if (Get16(s->fileHeader + 4) != 1)
                Fail(kErrorClassGeneral, kErrorBadVersion);
            s->step = 2;
            break;
        case 3: {
            Uint32 type = Get32(s->forkHeader);
            if (Get32(s->forkHeader + 4) != 0)
                FailFormat();   // unknown compression
            if (type == kForkData) {
                // one file has one data fork; a second would write over the first
                if (s->dataSeen)
                    FailFormat();
                s->dataSeen = true;
            } else if (type == kForkInfo) {
                s->infoSeen = true;
            }
            // Unknown fork types are accepted too; ProcessUnflatten consumes their bytes without
            // storing them.
            s->forkType = type;
            s->forkSize = Get32(s->forkHeader + 12);
            // positions are 32-bit: data past 4 GiB would wrap onto the start
            if (type == kForkData && Uint64(s->writeOffset) + s->forkSize > 0xFFFFFFFFull)
                FailFormat();
            s->step = 4;
            break;
        }
        case 4:
            // A fork of size 0 passes straight through here to the next fork header, without
            // waiting for a byte.
            if (s->done < s->forkSize)
                return;
            s->step = 5;
            s->done = 0;
            break;
        case 5:
            s->step = 2;
            break;
        default:
            return;
        }
    }
}

// Gathers a header that may arrive in pieces and returns how many bytes it used. For the 24-byte
// file header, a piece of 10 sets done to 10; a following piece of 20 gives up 14 and moves to
// step 1, and its other 6 bytes belong to the fork header.
Uint32 Collect(Uint8* into, Uint32 size, SUnflattenState* s, const Uint8* in, Uint32 left)
{
    Uint32 take = size - s->done;
    if (take > left)
        take = left;
    std::memcpy(into + s->done, in, take);
    s->done += take;
    if (s->done == size) {
        s->step++;
        s->done = 0;
    }
    return take;
}

} // namespace

bool UFileSys::ProcessUnflatten(SFileRef* ref, const void* data, Uint32 count)
{
    SUnflattenState* s = Receiving(ref);
    // An empty piece returns false before the nil check, so data may be null when count is 0.
    // Otherwise all bytes are used up, or an error is thrown.
    if (count == 0)
        return false;
    FailNil(data);
    const Uint8* in = static_cast<const Uint8*>(data);
    Uint32 used = 0;
    // After a failed header check the state stays at step 1 or 3. Settling first makes a further
    // call fail again instead of treating its bytes as fork data.
    Settle(s);
    while (used < count) {
        Uint32 left = count - used;
        switch (s->step) {
        case 0:
            used += Collect(s->fileHeader, kFileHeaderSize, s, in + used, left);
            break;
        case 2:
            used += Collect(s->forkHeader, kForkHeaderSize, s, in + used, left);
            break;
        default: {   // 4: fork data
            Uint32 take = s->forkSize - s->done;
            if (take > left)
                take = left;
            if (s->forkType == kForkData) {
                Write(ref, s->writeOffset + s->done, in + used, take);
            } else if (s->forkType == kForkInfo && s->done < kInfoRetained) {
                // INFO data beyond the retained size is consumed but not kept. With done at 580
                // and 50 bytes taken, 592 - 580 = 12 are copied and done still moves by 50.
                Uint32 keep = kInfoRetained - s->done < take ? kInfoRetained - s->done : take;
                std::memcpy(s->info + s->done, in + used, keep);
                s->infoRetained = s->done + keep;
            }
            used += take;
            s->done += take;
            break;
        }
        }
        // Settling after each piece closes a finished fork at once, so IsUnflattenComplete is
        // right without another call.
        Settle(s);
    }
    return true;
}

// True at any boundary between forks, even straight after the file header, when no fork has come
// yet. It can't tell whether another fork follows.
bool UFileSys::IsUnflattenComplete(const SFileRef* ref)
{
    const SUnflattenState* s = Receiving(ref);
    return s->step == 2 && s->done == 0;
}

// dataSeen is set when the DATA header is accepted, before its bytes arrive; only together with
// the fork boundary does it mean that the fork has been received in full.
bool UFileSys::IsUnflattenDataComplete(const SFileRef* ref)
{
    return IsUnflattenComplete(ref) && ref->unflatten->dataSeen;
}

// Acts on receiving transfers only; a null reference or one that is sending is left alone.
void UFileSys::StopTransfer(SFileRef* ref)
{
    if (!ref || !ref->unflatten)
        return;
    Close(ref);
}

// Frees the states but does not touch the open file. Clearing the pointers makes a second call
// harmless.
void UFileSys::DisposeTransferStates(SFileRef* ref)
{
    if (!ref)
        return;
    if (ref->flatten) {
        UMemory::Dispose(ref->flatten);
        ref->flatten = nullptr;
    }
    if (ref->unflatten) {
        UMemory::Dispose(ref->unflatten);
        ref->unflatten = nullptr;
    }
}
