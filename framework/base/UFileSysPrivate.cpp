/*
 * Gives file references their path storage and runs each item operation either on the plain path
 * or, for a confined reference, relative to an opened parent folder. confined is the length of the
 * path's leading part that is taken as given; 0 means the whole path is used directly. For most
 * confined operations a StParent opens the item's folder, and the call then works on that
 * descriptor and the leaf name. These operations return host error codes and leave it to the
 * caller to turn them into exceptions through FailHost.
 */
#include "framework/base/UFileSysPrivate.h"

#include "framework/base/UError.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UMemory.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace files = platform::files;

namespace UFileSysPrivate {

std::string NameToHost(const Uint8* name, Uint32 count)
{
    return UMacRoman::ToUTF8(name, count);
}

Uint32 HostToName(const char* host, Uint32 length, Uint8* out, Uint32 max)
{
    return UMacRoman::FromUTF8(std::string_view(host, length), out, max);
}

SFileRef* MakeRef(const std::string& path, Uint32 confined)
{
    auto* ref = static_cast<SFileRef*>(UMemory::NewClear(sizeof(SFileRef)));
    // Clearing the memory does not mark the file as closed; OpenForTransfer compares with kNoFile,
    // so it must be set.
    ref->file = files::kNoFile;
    try {
        SetPath(ref, path);
    } catch (...) {
        UMemory::Dispose(ref);
        throw;
    }
    ref->confined = confined <= path.size() ? confined : 0;
    return ref;
}

// The copy is made before the old path is freed, so a failed allocation leaves ref unchanged.
// confined is not adjusted to the new path.
void SetPath(SFileRef* ref, const std::string& path)
{
    char* copy = static_cast<char*>(UMemory::New(Uint32(path.size() + 1)));
    std::memcpy(copy, path.c_str(), path.size() + 1);
    if (ref->path)
        UMemory::Dispose(ref->path);
    ref->path = copy;
    ref->length = Uint32(path.size());
}

std::string PathOf(const SFileRef* ref)
{
    return ref->path ? std::string(ref->path, ref->length) : std::string();
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".", so the result can always be opened as a
// folder.
std::string FolderPart(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafPart(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A zero code is replaced by EIO, so that the exception does not carry "no error".
void ThrowHost(files::Error e, const char* file, Uint32 line)
{
    UError::ThrowOSErrorCode(e ? e : EIO, file, line);
}

namespace {

// Empty pieces are kept: "a/" gives "a" and "", and an empty string gives one empty piece. The
// result is therefore never empty, which StParent relies on when it takes the last one.
std::vector<std::string> Components(const std::string& rest)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t slash = rest.find('/', pos);
        if (slash == std::string::npos)
            slash = rest.size();
        out.push_back(rest.substr(pos, slash - pos));
        pos = slash + 1;
    }
    return out;
}

} // namespace

// Reports failure in error rather than by throwing, so test it before using fd. With path
// "/srv/up/x/y" and confined 7, base is "/srv/up", the folder x is opened beneath it and leaf is
// "y".
StParent::StParent(const std::string& path, Uint32 confined)
{
    if (confined && confined < path.size()) {
        std::string base = path.substr(0, confined);
        std::size_t start = confined;
        if (path[start] == '/')
            start++;
        else if (base.empty() || base.back() != '/') {
            // The trusted part must end between components: 7 in "/srv/upper/y" would split
            // "upper", and is refused.
            error = EINVAL;
            return;
        }
        std::vector<std::string> parts = Components(path.substr(start));
        leaf = parts.back();
        parts.pop_back();
        error = files::OpenFolderBeneath(base, parts, fd);
    } else {
        leaf = LeafPart(path);
        error = files::OpenFolder(FolderPart(path), fd);
    }
}

StParent::~StParent()
{
    files::Close(fd);
}

files::Error OpenItem(const std::string& path, Uint32 confined, files::Access access,
                      files::Disposition disposition, int& outFd)
{
    outFd = files::kNoFile;
    if (!confined)
        return files::Open(path, access, disposition, outFd);
    StParent parent(path, confined);
    if (parent.error)
        return parent.error;
    // parent closes its descriptor on leaving, so the call on the leaf has to happen while it is
    // in scope.
    return files::OpenAt(parent.fd, parent.leaf, access, disposition, outFd);
}

files::Error StatItem(const std::string& path, Uint32 confined, bool followLinks, files::Info& out)
{
    // Reset first, because a missing parent folder returns 0 below with out untouched.
    out = files::Info();
    if (!confined)
        return files::Stat(path, followLinks, out);
    // The path is the trusted folder itself, so there is no leaf below it to look up.
    if (confined >= path.size())
        return files::Stat(path, followLinks, out);
    StParent parent(path, confined);
    if (parent.error == ENOENT || parent.error == ENOTDIR || parent.error == ELOOP)
        return 0;   // a folder on the way is missing or is a link: the item is missing
    if (parent.error)
        return parent.error;
    // For an item below the trusted part followLinks is disregarded: a link is reported as a link.
    return files::StatAt(parent.fd, parent.leaf, false, out);
}

files::Error MakeFolderItem(const std::string& path, Uint32 confined)
{
    if (!confined)
        return files::MakeFolder(path);
    StParent parent(path, confined);
    if (parent.error)
        return parent.error;
    return files::MakeFolderAt(parent.fd, parent.leaf);
}

files::Error RemoveFileItem(const std::string& path, Uint32 confined)
{
    if (!confined)
        return files::RemoveFile(path);
    StParent parent(path, confined);
    if (parent.error)
        return parent.error;
    return files::RemoveFileAt(parent.fd, parent.leaf);
}

files::Error RemoveFolderItem(const std::string& path, Uint32 confined)
{
    if (!confined)
        return files::RemoveFolder(path);
    StParent parent(path, confined);
    if (parent.error)
        return parent.error;
    return files::RemoveFolderAt(parent.fd, parent.leaf);
}

files::Error RenameItem(const std::string& from, Uint32 fromConfined, const std::string& to, Uint32 toConfined)
{
    // One confined side is enough to send both through StParent; both folders stay open until the
    // rename is done.
    if (!fromConfined && !toConfined)
        return files::Rename(from, to);
    StParent a(from, fromConfined);
    if (a.error)
        return a.error;
    StParent b(to, toConfined);
    if (b.error)
        return b.error;
    return files::RenameAt(a.fd, a.leaf, b.fd, b.leaf);
}

// Unlike StParent, the last component is also opened beneath the trusted part, as it is a folder
// itself. On success the caller owns outFd.
files::Error OpenFolderItem(const std::string& path, Uint32 confined, int& outFd)
{
    outFd = files::kNoFile;
    if (!confined || confined >= path.size())
        return files::OpenFolder(path, outFd);
    std::size_t start = confined;
    if (path[start] == '/')
        start++;
    return files::OpenFolderBeneath(path.substr(0, confined), Components(path.substr(start)), outFd);
}

} // namespace UFileSysPrivate
