/*
 * Asks the POSIX host what a path names and where it leads; both functions return 0 or an errno
 * value and deliver results through out parameters.
 */
#include "platform/files_walk.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::files {

Error Identify(const std::string& path, bool followLinks, Kind& outKind, Identity& outIdentity,
               std::uint64_t& outSize)
{
    outKind = Kind::Missing;
    outIdentity = Identity();
    outSize = 0;
    struct stat st;
    if (fstatat(AT_FDCWD, path.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        int e = errno;
        // ENOTDIR counts as missing too: in "a/b" where a is a plain file, no item b can exist.
        return (e == ENOENT || e == ENOTDIR) ? 0 : e;
    }
    if (S_ISREG(st.st_mode))
        outKind = Kind::File;
    else if (S_ISDIR(st.st_mode))
        outKind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        outKind = Kind::Link;
    else
        outKind = Kind::Other;
    outIdentity.device = std::uint64_t(st.st_dev);
    outIdentity.inode = std::uint64_t(st.st_ino);
    outSize = st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
    return 0;
}

Error CanonicalPath(const std::string& path, std::string& outPath)
{
    outPath.clear();
    // Given a null buffer, realpath allocates the result itself, so it must be freed once copied.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return errno ? errno : EIO;
    outPath = resolved;
    std::free(resolved);
    return 0;
}

} // namespace platform::files
