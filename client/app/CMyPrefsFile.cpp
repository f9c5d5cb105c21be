/*
 * Converts the preferences between SMyPrefs and a fixed-size record, and stores that record at the
 * start of a file in the data folder. Two optional blocks follow it: the trackers, handled by the
 * caller's hooks, and then the HTTP headers, whose position depends on the length the tracker hook
 * returns. Reading therefore needs the same blocks in the same order as writing. A record that
 * cannot be read or decoded is replaced by defaults, while trouble in a block after it does not by
 * itself discard the preferences.
 */
#include "client/app/CMyPrefsFile.h"

#include "client/app/CHttpIDList.h"
#include "client/app/CMyAtomicFile.h"
#include "client/app/UMyDataFolder.h"
#include "client/views/MyPickerIcons.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/ui/UMath.h"

#include <climits>

const char* const CMyPrefsFile::kFileName = "Mirolan Prefs";

namespace {

// Byte positions inside the record; moving one makes existing files decode wrongly unless the
// version changes too. A text slot is its room plus a length byte, so the auto response at 216
// takes 128 bytes and ends where the user name starts, at 344. Bytes that belong to no field, such
// as 100 to 115, are written as zeros. Several numbers start at odd positions, for example 377,
// which is why the helpers below go byte by byte instead of casting pointers.
enum : Uint32 {
    kOffVersion = 0,
    kOffWindowBits = 2,
    kOffToolbarRect = 4,
    kOffTasksRect = 20,
    kOffNewsCatRect = 36,
    kOffPublicChatRect = 52,
    kOffFilesRect = 68,
    kOffUsersRect = 84,
    kOffNewsExplorerRect = 116,
    kOffFilesExplorerRect = 132,
    kOffArticleListRect = 148,
    kOffSoundFlags = 164,
    kOffSoundBits = 180,
    kOffIcon = 184,
    kOffRandom16 = 186,
    kOffRandom32 = 188,
    kOffGuard = 192,
    kOffUploaded = 196,
    kOffDownloaded = 200,
    kOffConnected = 204,
    kOffChatBytes = 208,
    kOffOptions1 = 212,
    kOffOptions2 = 213,
    kOffAutoResponse = 216,
    kOffUserName = 344,
    kOffAdminRect = 377,
    kOffAdminSplit = 393,
    kOffAdminColumns = 394,
    kOffFonts = 505,
    kOffSocks = 561,
    kOffReserved1 = 689,
    kOffReserved2 = 721,
    kOffOptions3 = 753,
    kOffFilesLayout = 754,
    kOffNewsLayout = 755,
    kOffOptions4 = 756,
    kOffFilesExplorerSplit = 757,
    kOffNewsSplit1 = 758,
    kOffNewsSplit2 = 759,
    kOffFilesColumns = 760,
    kOffFilesExplorerColumns = 762,
    kOffNewsCatColumns = 764,
    kOffArticleColumns = 766,
    kOffUsersColumns = 771,
    kOffServerColumn1 = 773,
    kOffServerColumn2 = 775,
};

// Two colours of 6 bytes each, then the 16-bit size at offset 12.
constexpr Uint32 kFontSize = 14;

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void Put16(Uint8* p, Uint16 v)
{
    p[0] = Uint8(v);
    p[1] = Uint8(v >> 8);
}

void Put32(Uint8* p, Uint32 v)
{
    for (int i = 0; i < 4; i++)
        p[i] = Uint8(v >> (8 * i));
}

Uint16 Get16(const Uint8* p)
{
    return Uint16(p[0] | p[1] << 8);
}

Uint32 Get32(const Uint8* p)
{
    // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}

void PutRect(Uint8* p, const SMyPrefsRect& r)
{
    // Coordinates may be negative. They pass through Uint32 bit for bit, so -1 is stored as four
    // FF bytes and GetRect turns it back into -1.
    Put32(p, Uint32(r.left));
    Put32(p + 4, Uint32(r.top));
    Put32(p + 8, Uint32(r.right));
    Put32(p + 12, Uint32(r.bottom));
}

SMyPrefsRect GetRect(const Uint8* p)
{
    SMyPrefsRect r;
    r.left = Int32(Get32(p));
    r.top = Int32(Get32(p + 4));
    r.right = Int32(Get32(p + 8));
    r.bottom = Int32(Get32(p + 12));
    return r;
}

// A text into a slot of room + 1 bytes: length byte, characters, zeros.
void PutText(Uint8* p, CPstr text, Uint32 room)
{
    // With a room of 31, a text of 40 characters is cut to its first 31. The zeros after a shorter
    // text are not written here: they are there because EncodeRecord clears the record first.
    Uint32 n = text[0] > room ? room : text[0];
    p[0] = Uint8(n);
    UMemory::Copy(p + 1, text + 1, n);
}

// The stored length is cut to the slot's room; nothing past the slot is read.
void GetText(const Uint8* p, Uint8* text, Uint32 room)
{
    Uint32 n = p[0] > room ? room : p[0];
    text[0] = Uint8(n);
    UMemory::Copy(text + 1, p + 1, n);
    // The tail is zeroed up to the full room, so the destination must have room + 1 bytes even for
    // a short text.
    UMemory::Clear(text + 1 + n, room - n);
}

void PutColor(Uint8* p, const SColor& c)
{
    Put16(p, c.red);
    Put16(p + 2, c.green);
    Put16(p + 4, c.blue);
}

SColor GetColor(const Uint8* p)
{
    return SColor{Get16(p), Get16(p + 2), Get16(p + 4)};
}

void PutFont(Uint8* p, const SMyFontInfo& f)
{
    PutColor(p, f.textColor);
    PutColor(p + 6, f.backColor);
    Put16(p + 12, f.size);
}

// The checksum covers the 8 bytes from 184 to 191: the stored icon and both random numbers. The
// guard itself, at 192, lies just outside that range, so the same call serves for making it and
// for checking it.
Uint32 IconGuard(const Uint8* record)
{
    return UMemory::CRC32(record + kOffIcon, 8, CMyPrefsFile::kGuardSeed);
}

} // namespace

void CMyPrefsFile::EncodeRecord(const SMyPrefs& p, Uint16 rand16, Uint32 rand32, Uint8* out)
{
    // Clearing first gives the gaps and the unused ends of text slots a defined content; no stale
    // memory reaches the file.
    UMemory::Clear(out, kRecordSize);
    Put16(out + kOffVersion, kVersion);
    // Only these four bits are stored; others set in windowBits are dropped.
    out[kOffWindowBits] = p.windowBits & (kPrefsToolbarShown | kPrefsTasksShown | kPrefsPublicChatShown | kPrefsUsersShown);
    PutRect(out + kOffToolbarRect, p.toolbarRect);
    PutRect(out + kOffTasksRect, p.tasksRect);
    PutRect(out + kOffNewsCatRect, p.newsCatRect);
    PutRect(out + kOffPublicChatRect, p.publicChatRect);
    PutRect(out + kOffFilesRect, p.filesRect);
    PutRect(out + kOffUsersRect, p.usersRect);
    PutRect(out + kOffNewsExplorerRect, p.newsExplorerRect);
    PutRect(out + kOffFilesExplorerRect, p.filesExplorerRect);
    PutRect(out + kOffArticleListRect, p.articleListRect);
    UMemory::Copy(out + kOffSoundFlags, p.soundFlags, 16);
    Put32(out + kOffSoundBits, p.soundBits);

    // The icon is stored inverted, so icon 1 becomes 0xFFFE. This and the two random numbers must
    // be in place before IconGuard reads them, or the guard will not match on reading and the icon
    // falls back to the default.
    Put16(out + kOffIcon, Uint16(~p.iconID));
    Put16(out + kOffRandom16, rand16);
    Put32(out + kOffRandom32, rand32);
    Put32(out + kOffGuard, IconGuard(out));

    Put32(out + kOffUploaded, p.uploadedBytes);
    Put32(out + kOffDownloaded, p.downloadedBytes);
    Put32(out + kOffConnected, p.connectedSeconds);
    Put32(out + kOffChatBytes, p.chatBytes);
    out[kOffOptions1] = p.options1;
    // DecodeRecord applies the same masks to options2, options3 and options4. A new flag has to be
    // added on both sides or it is lost.
    out[kOffOptions2] = p.options2 & kPrefsOptLogMessages;
    PutText(out + kOffAutoResponse, p.autoResponse, 127);
    PutText(out + kOffUserName, p.userName, 31);
    PutRect(out + kOffAdminRect, p.adminRect);
    out[kOffAdminSplit] = p.adminSplit;
    out[kOffAdminColumns] = p.adminColumns[0];
    out[kOffAdminColumns + 1] = p.adminColumns[1];
    for (Uint32 i = 0; i < kPrefsFontCount; i++)
        PutFont(out + kOffFonts + i * kFontSize, p.fonts[i]);
    PutText(out + kOffSocks, p.socksAddress, 127);
    PutText(out + kOffReserved1, p.reserved1, 31);
    PutText(out + kOffReserved2, p.reserved2, 31);
    out[kOffOptions3] = p.options3 & (kPrefsOptShowToolTips | kPrefsOptMagneticWindows | kPrefsOptTunnelHttp);
    out[kOffFilesLayout] = p.filesLayout;
    out[kOffNewsLayout] = p.newsLayout;
    out[kOffOptions4] = p.options4 & kPrefsOptDontSaveCookies;
    out[kOffFilesExplorerSplit] = p.filesExplorerSplit;
    out[kOffNewsSplit1] = p.newsExplorerSplit1;
    out[kOffNewsSplit2] = p.newsExplorerSplit2;
    UMemory::Copy(out + kOffFilesColumns, p.filesColumns, 2);
    UMemory::Copy(out + kOffFilesExplorerColumns, p.filesExplorerColumns, 2);
    UMemory::Copy(out + kOffNewsCatColumns, p.newsCatColumns, 2);
    UMemory::Copy(out + kOffArticleColumns, p.articleColumns, 5);
    UMemory::Copy(out + kOffUsersColumns, p.usersColumns, 2);
    Put16(out + kOffServerColumn1, p.serverColumn1);
    Put16(out + kOffServerColumn2, p.serverColumn2);
}

// Refuses a missing, short or other-version record before changing p, so a false result leaves the
// caller's values as they were. Bytes beyond kRecordSize are ignored.
bool CMyPrefsFile::DecodeRecord(const Uint8* r, Uint32 size, SMyPrefs& p)
{
    if (!r || size < kRecordSize || Get16(r + kOffVersion) != kVersion)
        return false;

    DecodeWindowState(r, size, p);
    UMemory::Copy(p.usersColumns, r + kOffUsersColumns, 2);

    GetText(r + kOffUserName, p.userName, 31);
    p.uploadedBytes = Get32(r + kOffUploaded);
    p.downloadedBytes = Get32(r + kOffDownloaded);
    p.connectedSeconds = Get32(r + kOffConnected);
    p.chatBytes = Get32(r + kOffChatBytes);
    p.options1 = r[kOffOptions1];
    p.options2 = r[kOffOptions2] & kPrefsOptLogMessages;
    GetText(r + kOffAutoResponse, p.autoResponse, 127);

    for (Uint32 i = 0; i < kPrefsFontCount; i++) {
        const Uint8* f = r + kOffFonts + i * kFontSize;
        // A size of 4 or less marks the entry as unset, and its colours are then ignored as well.
        // A slot of zeros thus gives the default font, not black text of size 0.
        if (Get16(f + 12) > 4) {
            p.fonts[i].textColor = GetColor(f);
            p.fonts[i].backColor = GetColor(f + 6);
            p.fonts[i].size = Get16(f + 12);
        } else {
            p.fonts[i] = SMyFontInfo();
        }
    }

    GetText(r + kOffSocks, p.socksAddress, 127);
    // The port has no field of its own in the record and is derived from the address: "proxy:1080"
    // gives 0, "proxy" gives the default port.
    p.socksPort = UMemory::SearchByte(':', p.socksAddress + 1, p.socksAddress[0]) ? 0 : kPrefsDefaultSocksPort;
    GetText(r + kOffReserved1, p.reserved1, 31);
    GetText(r + kOffReserved2, p.reserved2, 31);

    UMemory::Copy(p.soundFlags, r + kOffSoundFlags, 16);
    p.soundBits = Get32(r + kOffSoundBits);
    p.options3 = r[kOffOptions3] & (kPrefsOptShowToolTips | kPrefsOptMagneticWindows | kPrefsOptTunnelHttp);
    p.options4 = r[kOffOptions4] & kPrefsOptDontSaveCookies;
    p.filesLayout = r[kOffFilesLayout];
    p.newsLayout = r[kOffNewsLayout];

    p.newsCatRect = GetRect(r + kOffNewsCatRect);
    p.filesRect = GetRect(r + kOffFilesRect);
    p.newsExplorerRect = GetRect(r + kOffNewsExplorerRect);
    p.filesExplorerRect = GetRect(r + kOffFilesExplorerRect);
    p.articleListRect = GetRect(r + kOffArticleListRect);
    p.adminRect = GetRect(r + kOffAdminRect);
    p.adminSplit = r[kOffAdminSplit];
    p.adminColumns[0] = r[kOffAdminColumns];
    p.adminColumns[1] = r[kOffAdminColumns + 1];
    p.filesExplorerSplit = r[kOffFilesExplorerSplit];
    p.newsExplorerSplit1 = r[kOffNewsSplit1];
    p.newsExplorerSplit2 = r[kOffNewsSplit2];
    UMemory::Copy(p.filesColumns, r + kOffFilesColumns, 2);
    UMemory::Copy(p.filesExplorerColumns, r + kOffFilesExplorerColumns, 2);
    UMemory::Copy(p.newsCatColumns, r + kOffNewsCatColumns, 2);
    UMemory::Copy(p.articleColumns, r + kOffArticleColumns, 5);
    p.serverColumn1 = Get16(r + kOffServerColumn1);
    p.serverColumn2 = Get16(r + kOffServerColumn2);

    // an edited icon or guard gives the default icon
    p.iconID = IconGuard(r) == Get32(r + kOffGuard) ? Uint16(~Get16(r + kOffIcon)) : Uint16(MyPickerIcons::kDefaultIcon);
    return true;
}

// Unlike DecodeRecord this does not look at the version, so a record of another version still
// yields its window fields.
bool CMyPrefsFile::DecodeWindowState(const Uint8* r, Uint32 size, SMyPrefs& p)
{
    if (!r || size < kRecordSize)
        return false;
    p.windowBits = r[kOffWindowBits];
    p.toolbarRect = GetRect(r + kOffToolbarRect);
    p.tasksRect = GetRect(r + kOffTasksRect);
    p.publicChatRect = GetRect(r + kOffPublicChatRect);
    p.usersRect = GetRect(r + kOffUsersRect);
    UMemory::Copy(p.usersColumns, r + kOffUsersColumns, 2);
    return true;
}

// Sets just the window bits and four rectangles. The rest, the version included, stays zero, so
// Read takes the window fields from this record one by one and gets other defaults from
// ApplyFailureDefaults.
void CMyPrefsFile::MakeDefaultRecord(Uint8* out)
{
    UMemory::Clear(out, kRecordSize);
    out[kOffWindowBits] = 0x01 | 0x02 | 0x04 | 0x08 | 0x20;
    PutRect(out + kOffToolbarRect, SMyPrefsRect{64, 64, 560, 400});
    PutRect(out + kOffTasksRect, SMyPrefsRect{64, 192, 320, 320});
    PutRect(out + kOffUsersRect, SMyPrefsRect{320, 192, 560, 320});
    PutRect(out + kOffPublicChatRect, SMyPrefsRect{64, 340, 560, 460});
}

// Resets only the fields named here; the others, such as the sound settings, keep what the caller
// had put in them.
void CMyPrefsFile::ApplyFailureDefaults(SMyPrefs& p)
{
    p.iconID = MyPickerIcons::kDefaultIcon;
    p.userName[0] = 7;
    UMemory::Copy(p.userName + 1, "unnamed", 7);
    // The length byte and seven characters fill bytes 0 to 7, so clearing starts at 8.
    UMemory::Clear(p.userName + 8, sizeof p.userName - 8);
    p.uploadedBytes = p.downloadedBytes = p.connectedSeconds = p.chatBytes = 0;
    for (SMyFontInfo& f : p.fonts)
        f = SMyFontInfo();
    p.filesLayout = kPrefsLayoutTree;
    p.newsLayout = kPrefsLayoutExplorer;
    // Added to the bits already set, not assigned, so other bits survive.
    p.options4 |= kPrefsOptDontSaveCookies;
}

// Returns true when the preferences came from the file, false when defaults were used. The caller
// should fill ioPrefs beforehand, because on failure some fields are left untouched.
bool CMyPrefsFile::Read(SMyPrefs& ioPrefs, Uint8* rawOut, CHttpIDList* headers, const SMyPrefsTrackerHooks* hooks)
{
    Uint8 record[kRecordSize];
    bool taken = false;
    bool trackersDefaulted = false;
    try {
        StFileRef ref(UMyDataFolder::NewDataFileRef(kFileName));
        UFileSys::OpenExisting(ref.Get(), kPerm_Read | kPerm_OthersRead);
        StFileCloser closer(ref.Get());
        // A file shorter than one record counts as unreadable, and neither block is then tried.
        if (UFileSys::Read(ref.Get(), 0, record, kRecordSize) != kRecordSize)
            Fail(kErrorClassGeneral, kErrorFailed);

        // Without a tracker hook the headers are expected directly after the record. With one that
        // returns 300, they are read 300 bytes further on.
        Uint32 headerOffset = kRecordSize;
        if (hooks && hooks->readTrackers) {
            try {
                // The columns are taken from the raw record because ioPrefs is not decoded until
                // both blocks have been tried.
                headerOffset += hooks->readTrackers(ref.Get(), kRecordSize, Get16(record + kOffServerColumn1),
                                                    Get16(record + kOffServerColumn2));
            } catch (...) {
                // Set before the hook runs: should the hook throw, or the record fail to decode
                // later, the fallback below will not add the default trackers a second time.
                trackersDefaulted = true;
                if (hooks->addDefaultTrackers)
                    hooks->addDefaultTrackers();
            }
        }
        if (headers) {
            try {
                headers->Read(ref.Get(), headerOffset);
            } catch (...) {
            }
        }
        // Copied before decoding; if decoding then fails, the default record overwrites it, so
        // rawOut agrees with the window fields returned.
        if (rawOut)
            UMemory::Copy(rawOut, record, kRecordSize);
        taken = DecodeRecord(record, kRecordSize, ioPrefs);
    } catch (...) {
        taken = false;
    }
    if (!taken) {
        Uint8 defaults[kRecordSize];
        MakeDefaultRecord(defaults);
        if (rawOut)
            UMemory::Copy(rawOut, defaults, kRecordSize);
        // the record-only window fields too, so that writing keeps the windows
        ioPrefs.windowBits = defaults[kOffWindowBits];
        ioPrefs.toolbarRect = GetRect(defaults + kOffToolbarRect);
        ioPrefs.tasksRect = GetRect(defaults + kOffTasksRect);
        ioPrefs.publicChatRect = GetRect(defaults + kOffPublicChatRect);
        ioPrefs.usersRect = GetRect(defaults + kOffUsersRect);
        if (hooks && hooks->addDefaultTrackers && !trackersDefaulted) {
            // Errors are swallowed here so that the remaining defaults are still applied.
            try {
                hooks->addDefaultTrackers();
            } catch (...) {
            }
        }
        ApplyFailureDefaults(ioPrefs);
    }
    return taken;
}

void CMyPrefsFile::Write(const SMyPrefs& prefs, const CHttpIDList* headers, const SMyPrefsTrackerHooks* hooks)
{
    Uint8 record[kRecordSize];
    // New random numbers go in at each save, so the guard normally changes even when the icon does
    // not.
    EncodeRecord(prefs, Uint16(UMath::RandomRange(INT_MIN, INT_MAX)), Uint32(UMath::RandomRange(INT_MIN, INT_MAX)),
                 record);

    StFileRef ref(UMyDataFolder::NewDataFileRef(kFileName));
    CMyAtomicFile file(ref.Get(), 0644);
    // This stands outside the try on purpose of order: if the record cannot be written, the
    // exception leaves before Commit is reached.
    file.Write(0, record, kRecordSize);
    try {
        // The headers go after whatever length the tracker hook reports. If that hook throws, the
        // headers are skipped too, since their position is unknown, and the file is still
        // committed.
        Uint32 offset = kRecordSize;
        if (hooks && hooks->writeTrackers)
            offset += hooks->writeTrackers(file.GetFile(), kRecordSize);
        if (headers)
            headers->Write(file.GetFile(), offset);
    } catch (...) {
        // the record alone is a usable file; the blocks have their defaults
    }
    file.Commit();
}
