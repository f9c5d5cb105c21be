// File access and file operations.
#include "framework/base/UFileSys.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSysPrivate.h"

#include <cerrno>
#include <cstring>

namespace files = platform::files;
using namespace UFileSysPrivate;

namespace {

constexpr Uint32 kCopyChunk = 524288;
constexpr Uint32 kMaxTrashPath = 4094;

TSelectFileProc gSelectProc = nullptr;
TSaveFileProc gSaveProc = nullptr;

// Only the low nibble counts, so the sharing bits drop out: kPerm_OthersRead | kPerm_Read is 0x21,
// masks to 1 and gives Read. A nibble outside 1 to 3 gives None.
files::Access AccessOf(Uint8 permission)
{
    switch (permission & 0x0F) {
    case 1: return files::Access::Read;
    case 2: return files::Access::Write;
    case 3: return files::Access::ReadWrite;
    default: return files::Access::None;
    }
}

// kOpen_CreateNew and any value not listed here, such as 0, end in CreateNew.
files::Disposition DispositionOf(Uint32 mode)
{
    switch (mode) {
    case kOpen_Replace: return files::Disposition::Replace;
    case kOpen_Existing: return files::Disposition::OpenExisting;
    case kOpen_Always: return files::Disposition::OpenAlways;
    default: return files::Disposition::CreateNew;
    }
}

void RequireOpen(const SFileRef* ref)
{
    FailNil(ref);
    if (ref->file == files::kNoFile)
        Fail(kErrorClassGeneral, kErrorWrongState);
}

// Every open that stores a descriptor in a reference comes through here. The reference must be
// closed, because a second open would overwrite the descriptor and lose it. The field is set only
// after success, so a failed open leaves the reference closed.
void OpenRef(SFileRef* ref, files::Access access, files::Disposition disposition)
{
    FailNil(ref);
    if (ref->file != files::kNoFile)
        Fail(kErrorClassGeneral, kErrorWrongState);
    int fd;
    if (files::Error e = OpenItem(PathOf(ref), ref->confined, access, disposition, fd))
        FailHost(e);
    ref->file = fd;
}

// "Already gone" counts as deleted.
bool IsGone(files::Error e)
{
    return e == ENOENT || e == ENOTDIR || e == EINVAL;
}

// Looks at the item itself without following a link, so a link with a missing target counts as
// present. A missing item can come back as success with kind Missing, hence both tests.
bool ItemExists(const SFileRef* ref)
{
    files::Info info;
    return StatItem(PathOf(ref), ref->confined, false, info) == 0 && info.kind != files::Kind::Missing;
}

// The name is length-prefixed: name[0] is the count and the text starts at name + 1. The slash is
// added only when needed, so "/" and "a" give "/a", and "/tmp" and "a" give "/tmp/a".
std::string JoinName(const std::string& folder, CPstr name)
{
    std::string out = folder;
    if (out.empty() || out.back() != '/')
        out += '/';
    return out + NameToHost(name + 1, name[0]);
}

// Shared by SetName, Move and MoveAndRename. The reference takes the new path only after the host
// has renamed the item, so after a failure it still names the old place.
void Rename(SFileRef* ref, const std::string& to, Uint32 toConfined)
{
    if (files::Error e = RenameItem(PathOf(ref), ref->confined, to, toConfined))
        FailHost(e);
    SetPath(ref, to);
    ref->confined = toConfined <= to.size() ? toConfined : 0;
}

void Trash(SFileRef* ref)
{
    FailNil(ref);
    if (ref->length > kMaxTrashPath || !ItemExists(ref))
        return;
    if (files::Error e = files::MoveToTrash(PathOf(ref)))
        FailHost(e);
}

} // namespace

bool UFileSys::Exists(const SFileRef* ref, bool* outIsFolder)
{
    if (outIsFolder)
        *outIsFolder = false;
    if (!ref)
        return false;
    files::Info info;
    std::string path = PathOf(ref);
    // A confined reference is looked up without following links, so a link to a folder exists but
    // is not reported as a folder. An unconfined one follows the link and reports the target's
    // kind.
    if (StatItem(path, ref->confined, !ref->confined, info) != 0)
        return false;
    if (info.kind == files::Kind::Missing && !ref->confined)
        files::Stat(path, false, info);   // a link whose target is gone still exists
    if (outIsFolder)
        *outIsFolder = info.kind == files::Kind::Folder;
    return info.kind != files::Kind::Missing;
}

// Opens with CreateNew and closes at once, which leaves an empty file and a closed reference. The
// reference must be closed beforehand.
void UFileSys::CreateFile(SFileRef* ref, Uint32 type, Uint32 creator)
{
    OpenRef(ref, files::Access::ReadWrite, files::Disposition::CreateNew);
    Close(ref);
}

void UFileSys::CreateFolder(SFileRef* ref)
{
    FailNil(ref);
    if (files::Error e = MakeFolderItem(PathOf(ref), ref->confined))
        FailHost(e);
}

void UFileSys::Open(SFileRef* ref, Uint32 type, Uint32 creator, Uint32 mode, Uint8 permission)
{
    OpenRef(ref, AccessOf(permission), DispositionOf(mode));
}

void UFileSys::OpenExisting(SFileRef* ref, Uint8 permission)
{
    OpenRef(ref, AccessOf(permission), files::Disposition::OpenExisting);
}

// May be called repeatedly and with null, so a StFileCloser can run after an explicit close.
// Transfer states are freed even when no file is open.
void UFileSys::Close(SFileRef* ref)
{
    if (!ref)
        return;
    if (ref->file != files::kNoFile) {
        files::Close(ref->file);
        ref->file = files::kNoFile;
    }
    DisposeTransferStates(ref);
}

// The position is passed on each call. The result can be less than count; callers here take 0 as
// the end of the data.
Uint32 UFileSys::Read(SFileRef* ref, Uint64 position, void* buffer, Uint32 count)
{
    RequireOpen(ref);
    FailNil(buffer);
    std::size_t done;
    if (files::Error e = files::ReadAt(ref->file, position, buffer, count, done))
        FailHost(e);
    return Uint32(done);
}

Uint32 UFileSys::Write(SFileRef* ref, Uint64 position, const void* data, Uint32 count)
{
    RequireOpen(ref);
    FailNil(data);
    std::size_t done;
    if (files::Error e = files::WriteAt(ref->file, position, data, count, done))
        FailHost(e);
    return Uint32(done);
}

// Works on an open or a closed reference. A closed one is opened for reading through a local
// descriptor, and ref->file stays unchanged.
Uint64 UFileSys::GetSize(SFileRef* ref)
{
    FailNil(ref);
    int fd = ref->file;
    bool opened = false;
    if (fd == files::kNoFile) {
        if (files::Error e = OpenItem(PathOf(ref), ref->confined, files::Access::Read,
                                      files::Disposition::OpenExisting, fd))
            FailHost(e);
        opened = true;
    }
    std::uint64_t size;
    // The error is held until the temporary descriptor is closed; failing at once would leak it.
    files::Error e = files::GetSize(fd, size);
    if (opened)
        files::Close(fd);
    if (e)
        FailHost(e);
    return size;
}

void UFileSys::SetSize(SFileRef* ref, Uint64 size)
{
    RequireOpen(ref);
    if (files::Error e = files::SetSize(ref->file, size))
        FailHost(e);
}

void UFileSys::Flush(SFileRef* ref)
{
    if (!ref || ref->file == files::kNoFile)
        return;
    if (files::Error e = files::Sync(ref->file))
        FailHost(e);
}

// Returns null with ioCount 0 when there is nothing to read. Otherwise the caller owns the handle,
// and ioCount is the number of bytes in it.
SHandle UFileSys::ReadToHandle(SFileRef* ref, Uint32 position, Uint32& ioCount)
{
    RequireOpen(ref);
    const Uint64 size = GetSize(ref);
    if (position >= size) {
        ioCount = 0;
        return nullptr;
    }
    // With size 100, position 90 and ioCount 50, the count becomes 10. The test above guarantees
    // position < size, so the subtraction cannot wrap.
    if (ioCount > size - position)
        ioCount = Uint32(size - position);
    if (ioCount == 0)
        return nullptr;
    StHandle h(UMemory::NewHandle(Int32(ioCount)));
    Uint32 done;
    {
        // The lock lasts only for the read; it must be released before SetHandleSize may resize
        // the block below.
        StHandleLocker lock(h.Get());
        done = Read(ref, position, lock.Data(), ioCount);
    }
    if (done == 0) {
        ioCount = 0;
        return nullptr;
    }
    if (done < ioCount)
        UMemory::SetHandleSize(h.Get(), Int32(done));
    ioCount = done;
    return h.Release();
}

// Refuses while this reference has the file open. Deleting an item that is already gone succeeds.
void UFileSys::Delete(SFileRef* ref)
{
    FailNil(ref);
    if (ref->file != files::kNoFile)
        Fail(kErrorClassFile, kErrorFileInUse);
    files::Error e = RemoveFileItem(PathOf(ref), ref->confined);
    if (e && !IsGone(e))
        FailHost(e);
}

void UFileSys::DeleteFolder(SFileRef* ref)
{
    FailNil(ref);
    files::Error e = RemoveFolderItem(PathOf(ref), ref->confined);
    if (e && !IsGone(e))
        FailHost(e);
}

void UFileSys::MoveToTrash(SFileRef* ref)
{
    Trash(ref);
}

void UFileSys::MoveToTrashQuiet(SFileRef* ref)
{
    Trash(ref);
}

void UFileSys::SetName(SFileRef* ref, CPstr name)
{
    FailNil(ref);
    if (!name || name[0] == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    std::string path = PathOf(ref);
    // Below the confined part, a separator or a dot name could lead out of the item's folder, so
    // such names are refused before the path is built.
    if (ref->confined && ref->confined < path.size()) {
        for (Uint32 i = 1; i <= name[0]; i++)
            if (name[i] == '/' || name[i] == 0)
                Fail(kErrorClassFile, kErrorBadFileName);
        if ((name[0] == 1 && name[1] == '.') || (name[0] == 2 && name[1] == '.' && name[2] == '.'))
            Fail(kErrorClassFile, kErrorBadFileName);
    }
    std::string to = JoinName(FolderPart(path), name);
    if (!PathFits(to))
        Fail(kErrorClassFile, kErrorPathTooLong);
    files::Info info;
    if (files::Error e = StatItem(path, ref->confined, false, info))
        FailHost(e);
    if (info.kind == files::Kind::Missing)
        FailHost(ENOENT);
    // Renaming a folder also changes every path beneath it, so the longest one must still fit
    // under the new name.
    if (info.kind == files::Kind::Folder && to.size() + GetLongestSubpath(ref) > kMaxPathLength)
        Fail(kErrorClassFile, kErrorFolderPathTooLong);
    Rename(ref, to, ref->confined);
}

// Keeps the item's own name and takes over the destination folder's confinement: "/a/x" moved to
// "/b" becomes "/b/x".
void UFileSys::Move(SFileRef* ref, const SFileRef* destinationFolder)
{
    FailNil(ref);
    FailNil(destinationFolder);
    std::string to = PathOf(destinationFolder);
    if (to.empty() || to.back() != '/')
        to += '/';
    to += LeafPart(PathOf(ref));
    Rename(ref, to, destinationFolder->confined);
}

void UFileSys::MoveAndRename(SFileRef* ref, const SFileRef* destinationFolder, CPstr name)
{
    FailNil(ref);
    FailNil(destinationFolder);
    // Without a name, the destination path is itself the complete new path, not a folder to move
    // into.
    std::string to = name && name[0] ? JoinName(PathOf(destinationFolder), name) : PathOf(destinationFolder);
    Rename(ref, to, destinationFolder->confined);
}

// Returns false for a null reference or a missing source; later failures are thrown after both
// files are closed. Both references must arrive closed: an open one makes OpenExisting fail, and
// the handler then closes it too.
bool UFileSys::CopyFile(SFileRef* source, SFileRef* destination)
{
    if (!source || !destination || !ItemExists(source))
        return false;
    try {
        OpenExisting(source, kPerm_OthersRead | kPerm_Read);
        if (!Exists(destination, nullptr))
            CreateFile(destination, 0, 0);
        OpenExisting(destination, kPerm_OthersRead | kPerm_ReadWrite);
        const Uint64 size = GetSize(source);
        // A source of 1,200,000 bytes uses a 524,288-byte buffer and full reads of 524,288,
        // 524,288 and 151,424. An empty source needs no buffer and skips the loop.
        const Uint32 chunk = size < kCopyChunk ? Uint32(size) : kCopyChunk;
        void* buffer = chunk ? UMemory::New(chunk) : nullptr;
        try {
            for (Uint64 pos = 0; pos < size;) {
                const Uint32 want = size - pos < chunk ? Uint32(size - pos) : chunk;
                Uint32 got = Read(source, pos, buffer, want);
                if (got == 0)
                    break;   // the source shrank under us
                Write(destination, pos, buffer, got);
                // Advances by what was read, not by what was asked for, so a short read continues
                // at the right offset.
                pos += got;
            }
        } catch (...) {
            // Frees only the buffer; the rethrow reaches the outer handler, which closes the
            // files.
            UMemory::Dispose(buffer);
            throw;
        }
        UMemory::Dispose(buffer);
        // Cuts off the old tail of a longer destination: copying 300 bytes over a 900-byte file
        // leaves 300.
        SetSize(destination, size);
    } catch (...) {
        Close(source);
        Close(destination);
        throw;
    }
    Close(source);
    Close(destination);
    return true;
}

void UFileSys::SwapFiles(SFileRef*, SFileRef*)
{
    Fail(kErrorClassGeneral, kErrorNotImplemented);
}

// Passing null for either procedure brings back its "cancelled" answer.
void UFileSys::SetFileDialogProcs(TSelectFileProc select, TSaveFileProc save)
{
    gSelectProc = select;
    gSaveProc = save;
}

SFileRef* UFileSys::UserSelectFile(const SFileRef* initialFolder)
{
    return gSelectProc ? gSelectProc(initialFolder) : nullptr;
}

SFileRef* UFileSys::UserSaveFile(const SFileRef* initialFolder, CPstr defaultName, CPstr prompt)
{
    if (!gSaveProc)
        return nullptr;
    // Room for the length byte and the longest text, 255 bytes. The name is cleaned in this copy
    // because defaultName is read-only and its length may change. Without a default, the dialog
    // gets an empty string, not null.
    Uint8 name[256] = {0};
    if (defaultName && defaultName[0]) {
        std::memcpy(name, defaultName, defaultName[0] + 1u);
        name[0] = Uint8(MakeValidName(name + 1, name[0]));
    }
    return gSaveProc(initialFolder, name, prompt);
}
