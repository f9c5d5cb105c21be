// The freedesktop.org trash: the item goes to <trash>/files/<name> and a
// record <trash>/info/<name>.trashinfo says where it came from and when.
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

// Makes each leading part of the path in turn: "/a/b" tries "/a", then "/a/b", skipping the empty
// part before the first slash.
Error MakeFolderChain(const std::string& path)
{
    std::string built;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        built = path.substr(0, slash);
        pos = slash + 1;
        if (built.empty())
            continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    // EEXIST also comes back when a plain file has the name, so the end result is checked to be a
    // folder.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

std::string Escape(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 letter becomes two
    // escapes. The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The mount point that holds the folder: walk up while the device stays the same.
std::string TopFolder(const std::string& folder, dev_t device)
{
    std::string top = folder;
    while (top != "/") {
        std::size_t slash = top.rfind('/');
        std::string parent = slash == 0 ? "/" : top.substr(0, slash);
        struct stat st;
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// Claims a free name by creating its record with O_EXCL, so two processes trashing "a.txt" at once
// cannot both get it; the second moves on to "a.txt.2". On success the caller owns outFd and the
// new, still empty record.
Error ReserveName(const std::string& trash, const std::string& name, std::string& outName, int& outFd)
{
    for (unsigned n = 1; n < 100000; n++) {
        std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        std::string info = trash + "/info/" + candidate + ".trashinfo";
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        struct stat st;
        if (::lstat((trash + "/files/" + candidate).c_str(), &st) == 0) {
            // a stray item without its record: leave it alone and try another name
            ::close(fd);
            ::unlink(info.c_str());
            continue;
        }
        outName = candidate;
        outFd = fd;
        return 0;
    }
    return EEXIST;
}

} // namespace

Error MoveToTrash(const std::string& givenPath)
{
    if (givenPath.empty())
        return ENOENT;
    std::string path = givenPath;
    // A final slash would leave the name empty, and would make lstat follow a link to a folder.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path[0] != '/')
        path = CurrentFolder() + "/" + path;

    std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    // The root folder ends up here, with an empty name.
    if (name.empty() || name == "." || name == "..")
        return EINVAL;
    char real[PATH_MAX];
    // Only the parent folder is resolved. The name is put back unresolved, so trashing a link
    // moves the link and not its target.
    if (!::realpath(folder.c_str(), real))
        return errno;
    folder = real;
    path = (folder == "/" ? "" : folder) + "/" + name;

    struct stat item;
    if (::lstat(path.c_str(), &item) != 0)
        return errno;

    std::string trash = DataHome() + "/Trash";
    std::string recordedPath = path;
    if (Error e = MakeFolderChain(trash + "/files"))
        return e;
    if (Error e = MakeFolderChain(trash + "/info"))
        return e;
    struct stat home;
    if (::stat((trash + "/files").c_str(), &home) != 0)
        return errno;
    // rename cannot cross file systems, so the trash must be on the item's own device.
    if (home.st_dev != item.st_dev) {
        // another volume: its own trash at the top, with paths relative to the top
        std::string top = TopFolder(folder, item.st_dev);
        trash = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid());
        if (Error e = MakeFolderChain(trash + "/files"))
            return e;
        if (Error e = MakeFolderChain(trash + "/info"))
            return e;
        // With top "/mnt/usb", "/mnt/usb/docs/a.txt" is recorded as "docs/a.txt"; the added 1
        // skips the slash.
        recordedPath = top == "/" ? path.substr(1) : path.substr(top.size() + 1);
    }

    std::string trashName;
    int fd;
    if (Error e = ReserveName(trash, name, trashName, fd))
        return e;
    std::string infoPath = trash + "/info/" + trashName + ".trashinfo";

    char date[32];
    std::time_t now = std::time(nullptr);
    struct tm local;
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string record = "[Trash Info]\nPath=" + Escape(recordedPath) + "\nDeletionDate=" + date + "\n";

    std::size_t done;
    // The record is complete before the item moves, so a failed write leaves the item where it
    // was.
    Error e = WriteAt(fd, 0, record.data(), record.size(), done);
    // close can report a write error that came late; an earlier error is kept.
    if (::close(fd) != 0 && !e)
        e = errno;
    if (!e && ::rename(path.c_str(), (trash + "/files/" + trashName).c_str()) != 0)
        e = errno;
    // Dropping the record frees the reserved name, as nothing was moved.
    if (e)
        ::unlink(infoPath.c_str());
    return e;
}

} // namespace platform::files
