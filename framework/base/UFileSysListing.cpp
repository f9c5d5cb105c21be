// Folder listings and file information.
//
// Listing handle: u32 count, then entries at multiples of 4:
//   type(4) creator(4) size(u32) reserved(u32) reserved(u32)
//   created(SDateStamp 8) modified(SDateStamp 8) n(1) name(n) fill to 4
// Integers in the machine's order; the handle never leaves the process.
#include "framework/base/UFileSys.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSysPrivate.h"

#include <cstring>

namespace files = platform::files;
using namespace UFileSysPrivate;

namespace {

constexpr Uint32 kTypeFolder = FourCC("fldr");
constexpr Uint32 kTypeAlias = FourCC("alis");

// Rounds the 37 fixed bytes plus the name up to a multiple of 4; 40 is 37 + 3. A 5-byte name needs
// 42 bytes and gets 44, a 3-byte name needs exactly 40. GetListing and GetListingItem must both
// use this, or the walk loses its place.
Uint32 EntrySize(Uint32 nameLength)
{
    return (nameLength + 40) & ~3u;
}

// memcpy puts no alignment demand on p and keeps the machine's byte order.
void PutU16(Uint8* p, Uint16 v) { std::memcpy(p, &v, 2); }
void PutU32(Uint8* p, Uint32 v) { std::memcpy(p, &v, 4); }
Uint16 GetU16(const Uint8* p) { Uint16 v; std::memcpy(&v, p, 2); return v; }
Uint32 GetU32(const Uint8* p) { Uint32 v; std::memcpy(&v, p, 4); return v; }

// Type and creator codes are the exception to machine order: the first character is stored first
// everywhere.
void PutCode(Uint8* p, Uint32 code)
{
    p[0] = Uint8(code >> 24);
    p[1] = Uint8(code >> 16);
    p[2] = Uint8(code >> 8);
    p[3] = Uint8(code);
}

Uint32 GetCode(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

// Writes 8 bytes field by field, at the positions GetListingItem reads them from: year,
// milliseconds, seconds.
void PutStamp(Uint8* p, Int64 seconds, Uint32 nanos)
{
    SDateStamp s;
    UFileSys::FileTimeToStamp(seconds, nanos, s);
    PutU16(p, s.year);
    PutU16(p + 2, s.msecs);
    PutU32(p + 4, s.seconds);
}

void TypeOfName(const std::string& path, Uint32& type, Uint32& creator)
{
    Uint8 ext[256];
    UFileSys::GetExtension(path.data(), Uint32(path.size()), ext);
    UFileSys::ExtensionToTypeCreator(ext, type, creator);
}

// A subfolder that can't be read is listed with a count of 0, so it does not make the whole
// listing fail.
Uint32 CountOrZero(const std::string& folder, const std::string& name)
{
    try {
        return UFileSys::CountFolderItems(folder.data(), Uint32(folder.size()), name.data(), Uint32(name.size()));
    } catch (const SError&) {
        return 0;
    }
}

// Measures the longest path below folder in host bytes, with one '/' for each level. For
// "a/bc.txt" the inner call gives 6 + 1 = 7 and the outer 1 + 1 + 7 = 9. An empty folder gives 0.
// Each level keeps its reader open while it descends.
Uint32 LongestBelow(const std::string& folder)
{
    files::FolderReader reader;
    if (files::Error e = reader.Open(folder))
        FailHost(e);
    Uint32 longest = 0;
    std::string name;
    files::Error e;
    while (reader.Next(name, e)) {
        Uint32 length = Uint32(name.size()) + 1;
        files::Info info;
        // Links are not followed, so a link back to a parent folder can't make the recursion
        // endless.
        files::StatAt(reader.Fd(), name, false, info);
        if (info.kind == files::Kind::Folder)
            length += LongestBelow(folder + "/" + name);
        if (length > longest)
            longest = length;
    }
    if (e)
        FailHost(e);
    return longest;
}

} // namespace

SHandle UFileSys::GetListing(const SFileRef* folder, Uint32 flags)
{
    FailNil(folder);
    std::string path = PathOf(folder);
    int fd;
    if (files::Error e = OpenFolderItem(path, folder->confined, fd))
        FailHost(e);
    files::FolderReader reader;
    if (files::Error e = reader.Adopt(fd))
        FailHost(e);
    // For a confined folder shortcuts are not resolved, since a target may lie outside it; they
    // are listed as plain aliases.
    bool keepShortcuts = (flags & kListing_KeepShortcuts) || folder->confined;

    StHandle listing;
    Uint32 count = 0;
    std::string name;
    files::Error readError;
    // Room for the largest entry: 37 + 255 = 292 bytes, already a multiple of 4.
    Uint8 entry[296];
    while (reader.Next(name, readError)) {
        // The handle is made at the first entry, with 4 bytes kept for the count. An empty folder
        // therefore yields no handle, which GetListingItem answers with false.
        if (!listing.Get()) {
            listing.Reset(UMemory::NewHandleClear(4));
        }
        // Cleared for each entry, so that the reserved fields and the fill don't carry bytes of
        // the previous name.
        std::memset(entry, 0, sizeof entry);
        files::Info info;
        files::StatAt(reader.Fd(), name, false, info);
        Uint32 type = 0, creator = 0, size = 0;
        Int64 cSec = info.createdSeconds, mSec = info.modifiedSeconds;
        Uint32 cNs = info.createdNanos, mNs = info.modifiedNanos;
        if (info.kind == files::Kind::Folder) {
            type = kTypeFolder;
            size = CountOrZero(path, name);
        } else if (info.kind == files::Kind::Link) {
            // This type, the link's own dates and size 0 remain when the shortcut is kept or its
            // target can't be resolved. Otherwise the target supplies type, size and dates, while
            // the name stays that of the link.
            type = kTypeAlias;
            std::string target;
            files::Info t;
            if (!keepShortcuts && ResolveShortcut((path + "/" + name).c_str(), &target, 10) == 0
                && files::Stat(target, true, t) == 0 && t.kind != files::Kind::Missing) {
                cSec = t.createdSeconds, cNs = t.createdNanos, mSec = t.modifiedSeconds, mNs = t.modifiedNanos;
                if (t.kind == files::Kind::Folder) {
                    type = kTypeFolder;
                    size = CountOrZero(target, std::string());
                } else {
                    TypeOfName(target, type, creator);
                    size = Uint32(t.size);
                }
            }
        } else {
            TypeOfName(name, type, creator);
            size = Uint32(info.size);
        }
        PutCode(entry, type);
        PutCode(entry + 4, creator);
        PutU32(entry + 8, size);
        PutStamp(entry + 20, cSec, cNs);
        PutStamp(entry + 28, mSec, mNs);
        Uint32 n = HostToName(name.data(), Uint32(name.size()), entry + 37, 255);
        entry[36] = Uint8(n);
        UMemory::AppendToHandle(listing.Get(), entry, EntrySize(n));
        count++;
    }
    if (readError)
        FailHost(readError);
    if (listing.Get())
        UMemory::WriteLongAt(listing.Get(), 0, count);
    return listing.Release();
}

// Walks the listing one entry per call. Start with ioOffset 0; each true result moves it to the
// next entry, and false at the end or on a cut-off entry leaves it unchanged. Any output pointer
// may be null. outName needs room for 256 bytes.
bool UFileSys::GetListingItem(SHandle listing, Uint32& ioOffset, Pstr outName, Uint32* outType,
                              Uint32* outCreator, Uint32* outSize, SDateStamp* outCreated,
                              SDateStamp* outModified, Uint32* outReserved)
{
    if (!listing)
        return false;
    Uint32 offset = ioOffset == 0 ? 4 : ioOffset;
    Uint32 total = UMemory::GetHandleSize(listing);
    // The first test must come first: with offset beyond total the unsigned subtraction would wrap
    // and pass.
    if (offset > total || total - offset < kListingEntryHeader)
        return false;
    StHandleLocker lock(listing);
    const Uint8* e = lock.Data() + offset;
    Uint32 n = e[36];
    if (total - offset - kListingEntryHeader < n)
        return false;
    if (outType)
        *outType = GetCode(e);
    if (outCreator)
        *outCreator = GetCode(e + 4);
    if (outSize)
        *outSize = GetU32(e + 8);
    if (outReserved)
        *outReserved = GetU32(e + 12);
    if (outCreated)
        *outCreated = SDateStamp{GetU16(e + 20), GetU16(e + 22), GetU32(e + 24)};
    if (outModified)
        *outModified = SDateStamp{GetU16(e + 28), GetU16(e + 30), GetU32(e + 32)};
    if (outName) {
        outName[0] = Uint8(n);
        std::memcpy(outName + 1, e + 37, n);
    }
    // An entry at 4 with a 5-byte name is followed by one at 4 + 44 = 48.
    ioOffset = offset + EntrySize(n);
    return true;
}

Uint32 UFileSys::CountFolderItems(const char* folderPath, Uint32 length, const char* subName, Uint32 subLength)
{
    FailNil(folderPath);
    std::string path(folderPath, length);
    if (subName && subLength) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path.append(subName, subLength);
    }
    files::FolderReader reader;
    if (files::Error e = reader.Open(path))
        FailHost(e);
    Uint32 count = 0;
    std::string name;
    files::Error e;
    while (reader.Next(name, e))
        count++;
    if (e)
        FailHost(e);
    return count;
}

Uint32 UFileSys::GetLongestSubpath(const SFileRef* folder)
{
    FailNil(folder);
    return LongestBelow(PathOf(folder));
}

// Only the name is looked at; the file need not be open or readable.
void UFileSys::GetTypeAndCreator(const SFileRef* ref, Uint32& outType, Uint32& outCreator)
{
    FailNil(ref);
    TypeOfName(PathOf(ref), outType, outCreator);
}

void UFileSys::SetTypeAndCreator(SFileRef*, Uint32, Uint32)
{
    // type and creator follow from the name's extension
}

void UFileSys::FileTimeToStamp(Int64 seconds, Uint32 nanos, SDateStamp& outStamp)
{
    // days since 1970 to a civil date (proleptic Gregorian, universal time)
    Int64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    // The day count is rounded down, so times before 1970 still give a second of the day from 0 to
    // 86399: for -1, days is -1 and secondOfDay is 86399.
    Int64 secondOfDay = seconds - days * 86400;
    // Counts days from 1 March of year 0, in eras of 400 years or 146097 days; a year that begins
    // in March has its leap day last. Time 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306
    // and month 1, which makes 1969 into 1970.
    Int64 z = days + 719468;
    Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    Int64 doe = z - era * 146097;
    Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    Int64 year = yoe + era * 400;
    Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);   // from 1 March
    Int64 mp = (5 * doy + 2) / 153;
    Int64 month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2)
        year++;
    // A year that doesn't fit the 16-bit field is replaced by a fixed stamp, the start of 1997.
    if (year < 1 || year > 0xFFFF) {
        outStamp = SDateStamp{1997, 0, 0};
        return;
    }
    // leap matters only from March on: 1 March is day 59 counted from 0, or 60 in a leap year.
    // January and February come before the leap day, and 1 January has doy 306, which gives day 0.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // day of the year from 1 January: days since 1 March, shifted
    Int64 dayOfYear = month >= 3 ? doy + 59 + (leap ? 1 : 0) : doy - 306;
    outStamp.year = Uint16(year);
    outStamp.msecs = Uint16(nanos / 1000000 % 1000);
    outStamp.seconds = Uint32(dayOfYear * 86400 + secondOfDay);
}
