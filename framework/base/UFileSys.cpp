// References and paths.
#include "framework/base/UFileSys.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSysPrivate.h"

#include <cerrno>
#include <cstring>

namespace files = platform::files;
using namespace UFileSysPrivate;

namespace {

constexpr Uint32 kPathListCapacity = 4096;

void FailFile(Int16 code)
{
    Fail(kErrorClassFile, code);
}

// The base folder's path and how much of it is trusted for confinement.
void BasePath(const SBaseFolder& base, std::string& outPath, Uint32& outConfined)
{
    // 0 means no confinement. A base reference hands on its own limit, the length of the leading
    // part of the path that items must stay under.
    outConfined = 0;
    if (base.ref) {
        outPath = PathOf(base.ref);
        outConfined = base.ref->confined;
        return;
    }
    // Folder codes are negative, so a code of 0 or more without a reference means that no base was
    // given.
    if (base.code >= 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    outPath = UFileSys::FolderPath(EFolderCode(base.code));
}

void Join(std::string& path, const std::string& part)
{
    // An empty part adds nothing, not even a slash, so callers can join optional pieces without
    // testing them.
    if (part.empty())
        return;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += part;
}

// A name from a server or a path list: never a way out of its folder.
bool IsBadServerName(const Uint8* name, Uint32 count)
{
    if (count == 0)
        return true;
    for (Uint32 i = 0; i < count; i++) {
        Uint8 c = name[i];
        if (c == '/' || c == '\\' || c == ':' || c == 0)
            return true;
    }
    // The final-dot rule is wider than those two names: "a." is refused as well.
    return name[count - 1] == '.';   // also "." and ".."
}

bool IsBadLevelName(const Uint8* name, Uint32 count)
{
    if (count == 0)
        return true;
    // Looser than IsBadServerName: a backslash or colon passes here, and AppendLevels turns the
    // backslash into a dash.
    if ((count == 1 && name[0] == '.') || (count == 2 && name[0] == '.' && name[1] == '.'))
        return true;
    for (Uint32 i = 0; i < count; i++)
        if (name[i] == '/' || name[i] == 0)
            return true;
    return false;
}

bool HasDoubleDot(const Uint8* name, Uint32 count)
{
    for (Uint32 i = 0; i + 1 < count; i++)
        if (name[i] == '.' && name[i + 1] == '.')
            return true;
    return false;
}

Uint16 ReadU16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

bool IsFolder(const std::string& path, Uint32 confined)
{
    files::Info info;
    // Confined paths are opened through OpenFolderItem with their limit instead of a plain Stat.
    // Only success matters, so the descriptor is closed at once.
    if (confined) {
        int fd;
        if (OpenFolderItem(path, confined, fd))
            return false;
        files::Close(fd);
        return true;
    }
    return files::Stat(path, true, info) == 0 && info.kind == files::Kind::Folder;
}

Uint32 AppendLevels(const void* pathList, Uint32 size, std::string& ioPath, Uint32 capacity, Uint32 confined,
                    Uint32 levelLimit)
{
    // Returns the new path length, or 0 when the path does not fit or does not lead to a folder.
    // On 0, ioPath may already hold some of the levels, so the caller must not go on with it.
    if (ioPath.size() > capacity)
        return 0;
    const Uint8* p = static_cast<const Uint8*>(pathList);
    if (!p || size < 6)
        return Uint32(ioPath.size());
    Uint32 count = ReadU16(p);
    if (count > levelLimit)
        count = levelLimit;
    if (count == 0)
        return Uint32(ioPath.size());
    if (ioPath.size() == capacity)
        return 0;
    // After the two-byte count each level has two bytes that are skipped, a length byte and the
    // name. The bytes 00 01 00 00 03 and "abc" append "/abc".
    Uint32 pos = 2;
    for (Uint32 i = 0; i < count; i++) {
        // A list that ends early is no error: the levels read so far stand and still have to form
        // a folder.
        if (pos + 3 > size)
            break;
        Uint32 n = p[pos + 2];
        const Uint8* name = p + pos + 3;
        if (pos + 3 + n > size)
            break;
        // Moves on before the name is judged, so that the continue below reaches the next level.
        pos += 3 + n;
        if (IsBadLevelName(name, n))
            Fail(kErrorClassFile, kErrorBadFileName);
        // A name with two dots in a row, such as "a..b", is left out and the walk goes on, whereas
        // a bad level name throws.
        if (HasDoubleDot(name, n))
            continue;
        // The length comes from one byte, so a name of at most 255 bytes fits.
        Uint8 escaped[256];
        std::memcpy(escaped, name, n);
        for (Uint32 k = 0; k < n; k++)
            if (escaped[k] == '\\')
                escaped[k] = '-';
        std::string host = NameToHost(escaped, n);
        if (ioPath.size() + host.size() + 2 > capacity)
            return 0;
        Join(ioPath, host);
    }
    // Only the finished path is tested; a missing level in the middle shows up here as well.
    if (!IsFolder(ioPath, confined))
        return 0;
    return Uint32(ioPath.size());
}

// Declared ahead because CheckPath calls it before its definition.
bool CheckConfined(const std::string& path, Uint32 confined, std::string& outResolved, Uint32 flags,
                   Uint16* outKind);

} // namespace

// Paths ------------------------------------------------------------------------

std::string UFileSys::FolderPath(EFolderCode code)
{
    switch (code) {
    case kFolder_Root:
        return "/";
    case kFolder_Temp:
        return files::TempFolder();
    case kFolder_Program:
    case kFolder_Program2:
    // An unknown code also gives the program's folder. "/opt/app/tool" gives "/opt/app", "/tool"
    // gives "/", and a path without a slash falls back to the current folder.
    default: {
        std::string program = files::ProgramPath();
        std::size_t slash = program.rfind('/');
        if (slash == std::string::npos)
            return files::CurrentFolder();
        return slash == 0 ? "/" : program.substr(0, slash);
    }
    }
}

bool UFileSys::PathFits(const char* path, Uint32 length)
{
    if (length > kMaxPathLength)
        return false;
    Uint32 name = 0;
    for (Uint32 i = 0; i < length; i++) {
        // Counts the bytes since the last slash, so each name is held to its own limit apart from
        // the whole path's.
        name = path[i] == '/' ? 0 : name + 1;
        if (name > kMaxNameLength)
            return false;
    }
    return true;
}

Uint32 UFileSys::PathTextToNative(CPstr pathText, std::string& outPath)
{
    outPath.clear();
    if (!pathText || pathText[0] == 0)
        return 0;
    const Uint8* p = pathText + 1;
    Uint32 n = pathText[0];
    // One CR at either end is dropped, because Join supplies the slash in front. "\rDocs\rA/B"
    // becomes "Docs/A-B".
    if (n && p[0] == '\r') {
        p++;
        n--;
    }
    if (n && p[n - 1] == '\r')
        n--;
    Uint8 bytes[256];
    for (Uint32 i = 0; i < n; i++) {
        Uint8 c = p[i];
        // A CR separates levels, while a slash or backslash belongs to a name and must not create
        // a level, so it becomes a dash.
        bytes[i] = c == '\r' ? Uint8('/') : (c == '/' || c == '\\') ? Uint8('-') : c;
    }
    outPath = NameToHost(bytes, n);
    return Uint32(outPath.size());
}

Uint32 UFileSys::AppendPathList(const void* pathList, Uint32 size, std::string& ioPath, Uint32 capacity)
{
    // The path as passed in becomes the limit for the levels added to it. 0xFFFF is the highest
    // count the list can hold, so no level is cut off.
    return AppendLevels(pathList, size, ioPath, capacity, Uint32(ioPath.size()), 0xFFFF);
}

void UFileSys::SplitPath(const char* path, Uint32 length, Uint32& outNameStart, Uint32& outNameLength)
{
    // "/a/b.txt" gives start 3 and length 5. Without a slash the whole path is the name, and after
    // a trailing slash the name is empty.
    Uint32 start = 0;
    for (Uint32 i = length; i > 0; i--) {
        if (path[i - 1] == '/') {
            start = i;
            break;
        }
    }
    outNameStart = start;
    outNameLength = length - start;
}

void UFileSys::EscapeName(Uint8* bytes, Uint32 count)
{
    if (!bytes || count == 0)
        return;
    // Changing the first dot is enough to keep "." and ".." from being names: ".." becomes "-.".
    if (bytes[0] == '.')
        bytes[0] = '-';
    for (Uint32 i = 0; i < count; i++)
        if (bytes[i] == '/' || bytes[i] == '\\')
            bytes[i] = '-';
}

Uint32 UFileSys::MakeValidName(Uint8* bytes, Uint32 count)
{
    if (!bytes || count == 0)
        return 0;
    // Bytes past 255 are left as they are; the caller must use the returned count.
    if (count > 255)
        count = 255;
    if (bytes[0] == '.')
        bytes[0] = '-';
    // Names are Mac Roman here and every byte above 0x7F is a letter the
    // host's UTF-8 names hold (0x8E is e acute), so only these are replaced.
    static const char bad[] = "\"*/:<>?\\|";
    for (Uint32 i = 0; i < count; i++) {
        Uint8 c = bytes[i];
        if (c < 32 || std::memchr(bad, c, sizeof bad - 1))
            bytes[i] = '-';
    }
    // Dots and spaces at the end are replaced, not removed, so the length stays the same: "a. "
    // becomes "a--".
    for (Uint32 i = count; i > 0; i--) {
        if (bytes[i - 1] != ' ' && bytes[i - 1] != '.')
            break;
        bytes[i - 1] = '-';
    }
    return count;
}

Uint32 UFileSys::GetProgramFolderURL(void* buffer, Uint32 size)
{
    FailNil(buffer);
    if (size < 8)
        return 0;
    std::string url = "file://" + FolderPath(kFolder_Program);
    // A URL longer than the buffer is cut, and no terminating zero is added.
    Uint32 n = Uint32(url.size()) < size ? Uint32(url.size()) : size;
    std::memcpy(buffer, url.data(), n);
    return n;
}

Uint32 UFileSys::GetTempFolderPath(void* buffer, Uint32 size)
{
    FailNil(buffer);
    std::string path = files::TempFolder();
    // The root already ends in a slash; other folders get one so that a name can be appended
    // directly.
    if (path != "/")
        path += '/';
    Uint32 n = Uint32(path.size()) < size ? Uint32(path.size()) : size;
    std::memcpy(buffer, path.data(), n);
    return n;
}

// Checking ---------------------------------------------------------------------

bool UFileSys::CheckPath(const char* path, std::string& outResolved, Uint32 flags, Uint16* outKind)
{
    FailNil(path);
    return CheckConfined(path, 0, outResolved, flags, outKind);
}

namespace {

Uint16 KindOfTarget(const std::string& target)
{
    files::Info info;
    files::Stat(target, true, info);
    // Whatever is not reported as a folder counts as a file.
    return info.kind == files::Kind::Folder ? kPathKind_Folder : kPathKind_File;
}

bool CheckConfined(const std::string& path, Uint32 confined, std::string& outResolved, Uint32 flags,
                   Uint16* outKind)
{
    outResolved.clear();
    // With no flags and no kind wanted there is nothing to decide, so the host is not asked. True
    // means the caller should return no reference, false that it may go on; the FailIf flags throw
    // instead.
    if (flags == 0 && !outKind)
        return false;

    Uint16 kind;
    files::Info info;
    if (files::Error e = StatItem(path, confined, false, info))
        FailHost(e);
    if (info.kind == files::Kind::Folder) {
        kind = kPathKind_Folder;
    } else if (info.kind == files::Kind::Link) {
        std::string target;
        // Under confinement a shortcut is not followed and counts as unresolved, since its target
        // could lie outside the base folder.
        bool resolved = !confined && UFileSys::ResolveShortcut(path.c_str(), &target, 10) == 0;
        if (flags & kRef_ResolveShortcuts) {
            if (!resolved) {
                if (flags & kRef_NilIfMissing)
                    return true;
                Fail(kErrorClassFile, kErrorShortcutUnresolved);
            }
            // Filled only when a shortcut was followed, which tells Finish to use the target in
            // place of the given path.
            outResolved = target;
            kind = KindOfTarget(target);
        } else {
            kind = !resolved ? kPathKind_BrokenShortcut
                : KindOfTarget(target) == kPathKind_Folder ? kPathKind_ShortcutToFolder
                : kPathKind_ShortcutToFile;
        }
    } else if (info.kind != files::Kind::Missing) {
        kind = kPathKind_File;
    } else {
        std::string resolved;
        // The item may seem missing because a shortcut stands in the middle of its path, so the
        // whole path is resolved before it is given up.
        if (!confined && (flags & kRef_ResolveShortcuts)
            && UFileSys::ResolvePathShortcuts(path.c_str(), &resolved) == 0) {
            outResolved = resolved;
            kind = KindOfTarget(resolved);
        } else {
            std::size_t slash = path.rfind('/');
            kind = kPathKind_Missing;
            if (slash != std::string::npos) {
                std::string folder = slash == 0 ? "/" : path.substr(0, slash);
                // The base folder itself is not below the limit, so it is tested without one. With
                // a limit of 10 for "/srv/files", the parent of "/srv/files/a" is 10 long and is
                // checked unconfined.
                if (IsFolder(folder, folder.size() > confined ? confined : 0))
                    kind = kPathKind_MissingInFolder;
            }
        }
    }
    if (outKind)
        *outKind = kind;

    if (kind == kPathKind_Missing && (flags & kRef_NilIfParentMissing))
        return true;
    // Depends on the order of the kind values: those up to kPathKind_MissingInFolder are handled
    // as missing. A new kind has to be placed with that in mind.
    if (kind <= kPathKind_MissingInFolder) {
        if (flags & kRef_NilIfMissing)
            return true;
        if (flags & kRef_FailIfMissing) {
            // The error names what the caller expected to find: a file, a folder or just a path.
            if (flags & (kRef_FailIfNotFile | kRef_NilIfNotFile))
                FailFile(kErrorFileNotFound);
            if (flags & (kRef_FailIfNotFolder | kRef_NilIfNotFolder))
                FailFile(kErrorFolderNotFound);
            FailFile(kErrorPathNotFound);
        }
        return false;
    }
    // From here on the item counts as existing. The first flag that matches settles the result, so
    // when a file flag is set the folder flags below are not looked at.
    if (flags & kRef_NilIfExists)
        return true;
    if (flags & kRef_FailIfExists)
        FailFile(kErrorFileExists);
    if (flags & kRef_NilIfNotFile)
        return kind != kPathKind_File;
    if (flags & kRef_FailIfNotFile) {
        if (kind != kPathKind_File)
            FailFile(kErrorNotAFile);
        return false;
    }
    if (flags & kRef_NilIfNotFolder)
        return kind != kPathKind_Folder;
    if (flags & kRef_FailIfNotFolder) {
        if (kind != kPathKind_Folder)
            FailFile(kErrorNotAFolder);
        return false;
    }
    return false;
}

SFileRef* Finish(const std::string& joined, Uint32 confined, Uint32 flags, Uint16* outKind)
{
    std::string resolved;
    if (CheckConfined(joined, confined, resolved, flags, outKind))
        return nullptr;
    // A target gets no limit, which loses nothing, because CheckConfined resolves shortcuts only
    // for unconfined paths.
    if (!resolved.empty())
        return MakeRef(resolved, 0);
    return MakeRef(joined, confined);
}

} // namespace

// Making references --------------------------------------------------------------

SFileRef* UFileSys::New(SBaseFolder base, CPstr pathText, CPstr name, Uint32 flags, Uint16* outKind)
{
    std::string path;
    Uint32 confined;
    BasePath(base, path, confined);

    std::string relative;
    PathTextToNative(pathText, relative);

    std::string hostName;
    if (name && name[0]) {
        Uint8 copy[256];
        std::memcpy(copy, name + 1, name[0]);
        // Escaping keeps the name to a single level: "a/b" becomes "a-b". The caller's string is
        // const, so the work is done on a copy.
        EscapeName(copy, name[0]);
        hostName = NameToHost(copy, name[0]);
    }
    // Missing pieces add nothing, so a base without path text or name gives a reference to the
    // base itself.
    Join(path, relative);
    Join(path, hostName);
    if (!PathFits(path))
        FailFile(kErrorPathTooLong);
    return Finish(path, confined, flags, outKind);
}

SFileRef* UFileSys::NewFromPathList(SBaseFolder base, const void* pathList, Uint32 pathListSize, CPstr name,
                                    Uint32 flags, Uint16* outKind)
{
    std::string path;
    Uint32 confined;
    BasePath(base, path, confined);
    // A list is always confined: if the base has no limit of its own, its whole path becomes the
    // limit.
    if (!confined)
        confined = Uint32(path.size());

    const Uint8* list = static_cast<const Uint8*>(pathList);
    Uint8 lastLevel[256];
    Uint32 nameLength = 0;
    const Uint8* nameBytes = nullptr;
    bool folderOk = path.size() < kPathListCapacity;
    if (folderOk) {
        // With a name given, the whole list has to be existing folders. Without one, the last
        // level names the item, which may be missing, and only the levels before it must exist:
        // "a", "b", "c" appends "/a/b" and leaves "c" as the item.
        if (name && name[0]) {
            folderOk = AppendLevels(pathList, pathListSize, path, kPathListCapacity, confined, 0xFFFF) != 0;
            nameBytes = name + 1;
            nameLength = name[0];
        } else if (list && pathListSize >= 6) {
            Uint32 count = ReadU16(list);
            if (count > 1)
                folderOk = AppendLevels(pathList, pathListSize, path, kPathListCapacity, confined, count - 1) != 0;
            // the last level whole inside the data names the item
            Uint32 pos = 2;
            for (Uint32 i = 0; i < count && pos + 3 <= pathListSize; i++) {
                Uint32 n = list[pos + 2];
                if (pos + 3 + n > pathListSize)
                    break;
                // If the data ends before the last level, nameBytes stays null and the folders
                // found so far become the item.
                if (i == count - 1) {
                    std::memcpy(lastLevel, list + pos + 3, n);
                    nameBytes = lastLevel;
                    nameLength = n;
                    if (n == 0)
                        Fail(kErrorClassFile, kErrorBadFileName);
                }
                pos += 3 + n;
            }
        }
    }
    if (folderOk && nameBytes && path.size() + nameLength + 2 > kPathListCapacity)
        folderOk = false;
    if (!folderOk) {
        // The path may be half built here, so it is dropped: null and a missing kind for callers
        // that allow it, an error for the rest.
        if (flags & (kRef_NilIfParentMissing | kRef_NilIfMissing)) {
            if (outKind)
                *outKind = kPathKind_Missing;
            return nullptr;
        }
        FailFile(kErrorFolderNotFound);
    }
    if (nameBytes) {
        // Must come before EscapeName, which would turn a slash into a dash and hide it. After
        // this test only a leading dot is left to change: ".rc" becomes "-rc".
        if (IsBadServerName(nameBytes, nameLength))
            FailFile(kErrorBadFileName);
        Uint8 copy[256];
        std::memcpy(copy, nameBytes, nameLength);
        EscapeName(copy, nameLength);
        std::string hostName = NameToHost(copy, nameLength);
        Join(path, hostName);
        if (!PathFits(path))
            FailFile(kErrorPathTooLong);
    }
    return Finish(path, confined, flags, outKind);
}

SFileRef* UFileSys::NewRefFromPath(const void* path, Uint32 count)
{
    FailNil(path);
    // Takes the bytes as a host path with no limit, without checking its length or whether
    // anything exists there.
    return MakeRef(std::string(static_cast<const char*>(path), count), 0);
}

SFileRef* UFileSys::Clone(const SFileRef* ref)
{
    FailNil(ref);
    // The copy keeps the limit, so cloning does not lift the confinement.
    return MakeRef(PathOf(ref), ref->confined);
}

void UFileSys::SetRef(SFileRef* destination, const SFileRef* source)
{
    FailNil(destination);
    FailNil(source);
    // A reference with an open file keeps its path, so the two cannot come to disagree; the call
    // then returns without an error.
    if (destination->file != files::kNoFile)
        return;
    SetPath(destination, PathOf(source));
    destination->confined = source->confined;
}

void UFileSys::Dispose(SFileRef* ref)
{
    if (!ref)
        return;
    // The file is closed while the reference is still whole, and the path is freed before the
    // reference that points to it.
    Close(ref);
    if (ref->path)
        UMemory::Dispose(ref->path);
    UMemory::Dispose(ref);
}

bool UFileSys::Equal(const SFileRef* a, const SFileRef* b)
{
    FailNil(a);
    FailNil(b);
    // Compares bytes only: two spellings of one item differ, and the limits are ignored. The
    // length test comes first so that memcmp stays within both paths.
    return a->length == b->length && std::memcmp(a->path, b->path, a->length) == 0;
}

SFileRef* UFileSys::NewTempRef()
{
    Fail(kErrorClassGeneral, kErrorNotImplemented);
}

// Names --------------------------------------------------------------------------

void UFileSys::GetName(const SFileRef* ref, Pstr outName, Uint32* outReserved)
{
    FailNil(ref);
    FailNil(outName);
    if (outReserved)
        *outReserved = 0;
    Uint32 start, length;
    SplitPath(ref->path, ref->length, start, length);
    // outName needs 256 bytes, one for the length and up to 255 for the name.
    outName[0] = Uint8(HostToName(ref->path + start, length, outName + 1, 255));
}

Uint32 UFileSys::GetNameText(const SFileRef* ref, void* buffer, Uint32 size, Uint32* outReserved)
{
    FailNil(ref);
    FailNil(buffer);
    if (outReserved)
        *outReserved = 0;
    Uint32 start, length;
    SplitPath(ref->path, ref->length, start, length);
    return HostToName(ref->path + start, length, static_cast<Uint8*>(buffer), size);
}

void UFileSys::SetRefName(SFileRef* ref, CPstr name)
{
    FailNil(ref);
    if (!name || name[0] == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    // Only confined references have the new name checked; for others it is converted as given. No
    // host call is made to rename an item here, just the reference's path changes.
    if (ref->confined && IsBadServerName(name + 1, name[0]))
        FailFile(kErrorBadFileName);
    std::string path = PathOf(ref);
    std::string folder = FolderPart(path);
    // The root already ends in its slash, and adding another would give "//name".
    std::string joined = folder == "/" ? "/" : folder + "/";
    joined += NameToHost(name + 1, name[0]);
    if (!PathFits(joined))
        FailFile(kErrorPathTooLong);
    // Set only after the checks have passed, so a refused name leaves the reference as it was.
    SetPath(ref, joined);
}
