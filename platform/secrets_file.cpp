// The file backend: the whole file is read for each look-up and replaced
// through a private temporary file for each change, so a crash leaves the
// old or the new file, never half of one.
#include "platform/secrets.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::secrets {

namespace {

// Answers 0 or an errno value. Save calls this before it writes, so the first Put can create the
// folders, while Get on a new account creates nothing.
Error MakeFolders(const std::string& folder)
{
    // every missing level is private; an existing one is left as it is,
    // but the store's own folder must be ours and closed to others
    for (std::size_t i = 1; i <= folder.size(); i++) {
        // Stops at each slash and at the end: for "/a/b" the prefixes made are "/a" (i = 2) and
        // "/a/b" (i = 4). Starting at 1 skips the empty prefix before the leading slash.
        if (i != folder.size() && folder[i] != '/')
            continue;
        const std::string part = folder.substr(0, i);
        // EEXIST also comes back when the name belongs to a plain file; for the last level the
        // directory test below catches that.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    // lstat, unlike stat, does not follow a symbolic link, so a link standing in for the last
    // folder fails S_ISDIR and answers EACCES.
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return EACCES;
    // 077 covers the group and other bits: a folder at 0755 is narrowed to 0700, one already at
    // 0700 is not touched.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return errno;
    return 0;
}

class FileStore final : public Store {
public:
    explicit FileStore(std::string path) : mPath(std::move(path)) {}

    Error Get(const Key& key, std::string& outPassword, bool& outFound) override
    {
        outFound = false;
        outPassword.clear();
        std::vector<Record> records;
        if (Error e = Load(records))
            return e;
        for (const Record& r : records)
            if (r.key == key) {
                outPassword = r.password;
                outFound = true;
                break;
            }
        return 0;
    }

    Error Put(const Key& key, const std::string& password) override
    {
        std::vector<Record> records;
        // A file that cannot be read or parsed ends the call here, so Save never replaces it with
        // a list holding just the new record.
        if (Error e = Load(records))
            return e;
        bool replaced = false;
        for (Record& r : records)
            if (r.key == key) {
                if (r.password == password)
                    return 0;
                r.password = password;
                replaced = true;
            }
        if (!replaced)
            records.push_back({key, password});
        return Save(records);
    }

    Error Remove(const Key& key) override
    {
        std::vector<Record> records;
        if (Error e = Load(records))
            return e;
        std::vector<Record> kept;
        for (Record& r : records)
            if (!(r.key == key))
                kept.push_back(std::move(r));
        // Moving records into kept leaves the length of records as it was, so equal sizes mean
        // nothing matched and the file needs no rewrite.
        if (kept.size() == records.size())
            return 0;
        return Save(kept);
    }

private:
    std::string Folder() const { return mPath.substr(0, mPath.rfind('/')); }

    // A missing file is an empty store; a file another user could read, or
    // that is not ours, is never believed.
    Error Load(std::vector<Record>& out)
    {
        out.clear();
        // With O_NOFOLLOW a symbolic link at the path fails with ELOOP instead of being read.
        const int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return errno == ENOENT ? 0 : errno;
        // The checks use the open descriptor, so they describe the very file that is read, even if
        // the path is replaced meanwhile.
        struct stat st;
        Error e = 0;
        if (::fstat(fd, &st) != 0)
            e = errno;
        else if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
            e = EACCES;
        else if (st.st_size > (1 << 24))
            e = EFBIG;
        std::string bytes;
        if (e == 0) {
            bytes.resize(std::size_t(st.st_size));
            std::size_t done = 0;
            // read may return fewer bytes than asked, so it goes on until the size from fstat is
            // reached. An end of file before that means the file shrank, and becomes EIO.
            while (done < bytes.size()) {
                const ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    e = n < 0 ? errno : EIO;
                    break;
                }
                done += std::size_t(n);
            }
        }
        ::close(fd);
        if (e)
            return e;
        if (!ParseFile(bytes.data(), bytes.size(), out))
            return EILSEQ;
        return 0;
    }

    Error Save(const std::vector<Record>& records)
    {
        if (Error e = MakeFolders(Folder()))
            return e;
        const std::string bytes = FormatFile(records);
        // The temporary file sits in the store's own folder because rename replaces atomically
        // only within one file system. mkostemp writes the final name over the X's, so temp is the
        // name to rename or unlink later.
        std::string temp = Folder() + "/.tracker-passwords.XXXXXX";
        const int fd = ::mkostemp(&temp[0], O_CLOEXEC); // 0600
        if (fd < 0)
            return errno;
        Error e = 0;
        std::size_t done = 0;
        while (e == 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                e = errno;
            else
                done += std::size_t(n);
        }
        if (e == 0 && ::fchmod(fd, 0600) != 0)
            e = errno;
        // The data must reach the disk before the rename, or a crash could leave the new name on a
        // file whose contents were never written.
        if (e == 0 && ::fsync(fd) != 0)
            e = errno;
        if (::close(fd) != 0 && e == 0)
            e = errno;
        if (e == 0 && ::rename(temp.c_str(), mPath.c_str()) != 0)
            e = errno;
        // Any failure, the rename's included, removes the temporary file and leaves the old store
        // in place. e holds the first error met.
        if (e)
            ::unlink(temp.c_str());
        return e;
    }

    std::string mPath;
};

} // namespace

std::unique_ptr<Store> OpenFileStore(const std::string& path)
{
    // Folder relies on this: an absolute path has a slash for rfind to find, and one not ending in
    // a slash has a file name after it.
    if (path.empty() || path[0] != '/' || path.back() == '/')
        return nullptr;
    return std::make_unique<FileStore>(path);
}

} // namespace platform::secrets
