/*
 * Wraps the Linux file calls so that a failure comes back as an errno value and a result through
 * an out parameter. Calls that take a folder descriptor and a name refuse any name that is not one
 * plain component before they touch the host. Open and OpenAt share one mapping to open flags, and
 * the three stat calls share FillInfo. Descriptors handed out belong to the caller, while
 * FolderReader owns the stream it reads from. The functions at the end find well-known folders,
 * and ProgramPath and CurrentFolder answer an empty string on failure.
 */
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

static_assert(kMaxNameBytes == NAME_MAX && kMaxPathBytes == PATH_MAX - 1, "the host's own limits");

namespace {

// Call this right after the failing call, before a close or unlink can change errno. A zero errno
// becomes EIO, so a failure never reads as the 0 that means success.
Error LastErrno()
{
    return errno ? errno : EIO;
}

int OpenFlags(Access access, Disposition disposition)
{
    // Every descriptor closes on exec, so a program started from this process does not inherit it.
    // Write with Replace, for example, gives O_CLOEXEC, O_WRONLY, O_CREAT and O_TRUNC.
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::Write: flags |= O_WRONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    // O_PATH only names the item: the descriptor serves for stat calls, while reads and writes on
    // it fail with EBADF.
    case Access::None: flags |= O_PATH; break;
    }
    switch (disposition) {
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::Replace: flags |= O_CREAT | O_TRUNC; break;
    case Disposition::OpenExisting: break;
    case Disposition::OpenAlways: flags |= O_CREAT; break;
    }
    // O_PATH ignores creation; a bare attributes handle of a new file is never asked for
    if (access == Access::None)
        flags &= ~(O_CREAT | O_EXCL | O_TRUNC);
    return flags;
}

Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISLNK(mode)) return Kind::Link;
    return Kind::Other;
}

Error FillInfo(int dirFd, const char* name, int flags, Info& out)
{
    out = Info();
    struct statx sx;
    if (statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        int e = errno;
        // ENOTDIR means that something before the last component is no folder, as in "a.txt/b"
        // where a.txt is a file. The item cannot exist then either, so out keeps its default kind,
        // Missing. A followed link whose target is gone ends here too.
        if (e == ENOENT || e == ENOTDIR)
            return 0;
        return e;
    }
    out.kind = KindOf(sx.stx_mode);
    out.size = sx.stx_size;
    out.modifiedSeconds = sx.stx_mtime.tv_sec;
    out.modifiedNanos = sx.stx_mtime.tv_nsec;
    // statx reports in stx_mask which fields it filled; a file system without birth times leaves
    // this bit clear.
    if (sx.stx_mask & STATX_BTIME) {
        out.createdSeconds = sx.stx_btime.tv_sec;
        out.createdNanos = sx.stx_btime.tv_nsec;
    } else {
        out.createdSeconds = sx.stx_ctime.tv_sec;
        out.createdNanos = sx.stx_ctime.tv_nsec;
    }
    return 0;
}

// Holds a name to a single step below its folder. A zero byte is refused because c_str() would end
// there, and a name of "a", zero, "b" would act on "a".
bool IsPlainComponent(const std::string& c)
{
    return !c.empty() && c != "." && c != ".." && c.find('/') == std::string::npos
        && c.find('\0') == std::string::npos;
}

} // namespace

Error Open(const std::string& path, Access access, Disposition disposition, int& outFd)
{
    outFd = kNoFile;
    int fd = ::open(path.c_str(), OpenFlags(access, disposition), 0666);
    if (fd < 0)
        return LastErrno();
    outFd = fd;
    return 0;
}

Error OpenAt(int folderFd, const std::string& name, Access access, Disposition disposition, int& outFd)
{
    outFd = kNoFile;
    if (!IsPlainComponent(name))
        return EINVAL;
    // Without O_NOFOLLOW a link in the last place could lead out of the folder; opening one for
    // reading or writing fails with ELOOP.
    int fd = ::openat(folderFd, name.c_str(), OpenFlags(access, disposition) | O_NOFOLLOW, 0666);
    if (fd < 0)
        return LastErrno();
    outFd = fd;
    return 0;
}

Error CreateExclusive(const std::string& path, unsigned mode, int& outFd)
{
    outFd = kNoFile;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return LastErrno();
    // the umask may only take bits away; make the mode exactly what was asked
    if (::fchmod(fd, mode) != 0) {
        // Keep the error before close and unlink can overwrite errno. The unlink removes only our
        // own file, since O_EXCL proved that the name was new.
        Error e = LastErrno();
        ::close(fd);
        ::unlink(path.c_str());
        return e;
    }
    outFd = fd;
    return 0;
}

// Takes kNoFile as a no-op. A failed close is not retried: Linux has released the descriptor even
// on EINTR, and the number may already belong to another thread's file.
Error Close(int fd)
{
    if (fd < 0)
        return 0;
    return ::close(fd) == 0 ? 0 : LastErrno();
}

// Success with outDone below count means the end of the file: 100 bytes asked at position 950 of a
// 1000-byte file take one read of 50 and one of 0, leaving outDone at 50. After an error outDone
// still counts the bytes read before it. pread leaves the descriptor's own offset alone.
Error ReadAt(int fd, std::uint64_t position, void* buffer, std::size_t count, std::size_t& outDone)
{
    outDone = 0;
    auto* p = static_cast<char*>(buffer);
    while (outDone < count) {
        ssize_t n = ::pread(fd, p + outDone, count - outDone, off_t(position + outDone));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastErrno();
        }
        if (n == 0)
            break;
        outDone += std::size_t(n);
    }
    return 0;
}

Error WriteAt(int fd, std::uint64_t position, const void* data, std::size_t count, std::size_t& outDone)
{
    outDone = 0;
    auto* p = static_cast<const char*>(data);
    while (outDone < count) {
        ssize_t n = ::pwrite(fd, p + outDone, count - outDone, off_t(position + outDone));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastErrno();
        }
        // No progress and no error would repeat for ever, so it is reported as a full disk.
        if (n == 0)
            return ENOSPC;
        outDone += std::size_t(n);
    }
    return 0;
}

Error GetSize(int fd, std::uint64_t& outSize)
{
    outSize = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return LastErrno();
    outSize = std::uint64_t(st.st_size);
    return 0;
}

// Shrinking drops the bytes past size; growing adds bytes that read as zero.
Error SetSize(int fd, std::uint64_t size)
{
    return ::ftruncate(fd, off_t(size)) == 0 ? 0 : LastErrno();
}

Error Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : LastErrno();
}

void AdviseSequential(int fd)
{
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

Error Stat(const std::string& path, bool followLinks, Info& out)
{
    return FillInfo(AT_FDCWD, path.c_str(), followLinks ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

Error StatAt(int folderFd, const std::string& name, bool followLinks, Info& out)
{
    if (!IsPlainComponent(name)) {
        out = Info();
        return EINVAL;
    }
    return FillInfo(folderFd, name.c_str(), followLinks ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

Error StatFd(int fd, Info& out)
{
    // With AT_EMPTY_PATH the empty name makes statx describe the descriptor itself.
    return FillInfo(fd, "", AT_EMPTY_PATH, out);
}

Error ReadLink(const std::string& path, std::string& outTarget)
{
    outTarget.clear();
    char buffer[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0)
        return LastErrno();
    // readlink cuts a long target silently and adds no terminating zero. A completely filled
    // buffer may hold a cut target, so it is refused.
    if (std::size_t(n) >= sizeof buffer)
        return ENAMETOOLONG;
    outTarget.assign(buffer, std::size_t(n));
    return 0;
}

// The target is stored as text without a check that it exists; a relative one is resolved from the
// folder that holds the link.
Error MakeLink(const std::string& target, const std::string& path)
{
    return ::symlink(target.c_str(), path.c_str()) == 0 ? 0 : LastErrno();
}

Error MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : LastErrno();
}

Error MakePrivateFolder(const std::string& pattern, std::string& outPath)
{
    // mkdtemp writes the unique name over the pattern, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return LastErrno();
    outPath = name.data();
    return 0;
}

Error MakeFolderAt(int folderFd, const std::string& name)
{
    if (!IsPlainComponent(name))
        return EINVAL;
    return ::mkdirat(folderFd, name.c_str(), 0777) == 0 ? 0 : LastErrno();
}

Error RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : LastErrno();
}

Error RemoveFileAt(int folderFd, const std::string& name)
{
    if (!IsPlainComponent(name))
        return EINVAL;
    return ::unlinkat(folderFd, name.c_str(), 0) == 0 ? 0 : LastErrno();
}

Error RemoveFolder(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0 ? 0 : LastErrno();
}

Error RemoveFolderAt(int folderFd, const std::string& name)
{
    if (!IsPlainComponent(name))
        return EINVAL;
    // AT_REMOVEDIR makes unlinkat act as rmdir, which takes only an empty folder; with flags 0, as
    // in RemoveFileAt, a folder is refused.
    return ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : LastErrno();
}

Error Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastErrno();
}

Error RenameAt(int fromFolderFd, const std::string& fromName, int toFolderFd, const std::string& toName)
{
    if (!IsPlainComponent(fromName) || !IsPlainComponent(toName))
        return EINVAL;
    return ::renameat(fromFolderFd, fromName.c_str(), toFolderFd, toName.c_str()) == 0 ? 0 : LastErrno();
}

Error OpenFolder(const std::string& path, int& outFd)
{
    outFd = kNoFile;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastErrno();
    outFd = fd;
    return 0;
}

Error LockFolder(const std::string& path, int& outFd, bool& outHeldElsewhere)
{
    outHeldElsewhere = false;
    int fd = kNoFile;
    if (Error e = OpenFolder(path, fd))
        return e;
    // flock belongs to the open file, so the lock ends with the process too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Error e = LastErrno();
        ::close(fd);
        // LOCK_NB turns waiting into EWOULDBLOCK. A second LockFolder on the same folder within
        // this process fails this way too, because each open makes its own open file.
        outHeldElsewhere = e == EWOULDBLOCK;
        return e;
    }
    outFd = fd;
    return 0;
}

// Holds one folder open at a time and opens the next relative to it, so renaming a parent midway
// cannot redirect the walk. Only the components are refused as links; base itself may be reached
// through one. With no components the result is base.
Error OpenFolderBeneath(const std::string& base, const std::vector<std::string>& components, int& outFd)
{
    outFd = kNoFile;
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastErrno();
    for (const std::string& c : components) {
        if (!IsPlainComponent(c)) {
            ::close(fd);
            return EINVAL;
        }
        int next = ::openat(fd, c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Take the error before closing the parent, which may change errno.
        Error e = next < 0 ? LastErrno() : 0;
        ::close(fd);
        if (next < 0)
            return e;
        fd = next;
    }
    outFd = fd;
    return 0;
}

FolderReader::~FolderReader()
{
    if (mDir)
        ::closedir(static_cast<DIR*>(mDir));
}

Error FolderReader::Open(const std::string& path)
{
    int fd;
    if (Error e = OpenFolder(path, fd))
        return e;
    return Adopt(fd);
}

// Owns folderFd from the call on, even on failure, so the caller must not close it afterwards. A
// stream already open is closed first.
Error FolderReader::Adopt(int folderFd)
{
    if (mDir) {
        ::closedir(static_cast<DIR*>(mDir));
        mDir = nullptr;
    }
    DIR* d = ::fdopendir(folderFd);
    if (!d) {
        Error e = LastErrno();
        ::close(folderFd);
        return e;
    }
    mDir = d;
    return 0;
}

bool FolderReader::Next(std::string& outName, Error& outError)
{
    outError = 0;
    if (!mDir)
        return false;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        struct dirent* ent = ::readdir(static_cast<DIR*>(mDir));
        if (!ent) {
            outError = errno;
            return false;
        }
        if (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0)
            continue;
        outName = ent->d_name;
        return true;
    }
}

// The descriptor stays the reader's: it is valid until the next Adopt or the destructor, and must
// not be closed by the caller.
int FolderReader::Fd() const
{
    return mDir ? ::dirfd(static_cast<DIR*>(mDir)) : kNoFile;
}

std::string TempFolder()
{
    const char* t = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored. The loop below turns "/var/tmp//" into "/var/tmp" but
    // keeps a lone "/".
    std::string path = (t && *t == '/') ? t : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ProgramPath()
{
    std::string path;
    if (ReadLink("/proc/self/exe", path) != 0)
        return std::string();
    return path;
}

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return std::string();
    return buffer;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    if (struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return "/";
}

std::string DataHome()
{
    const char* d = std::getenv("XDG_DATA_HOME");
    if (d && *d == '/')
        return d;
    std::string h = HomeFolder();
    // A home of "/" would otherwise give "//.local/share".
    if (h == "/")
        h.clear();
    return h + "/.local/share";
}

} // namespace platform::files
