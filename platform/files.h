// Files and folders of the host. Paths are UTF-8 with '/' as separator.
// Every call answers 0 or the host's error number (errno), so the framework
// maps failures through its one table without errno being clobbered on the way.
#pragma once

#include "platform/files_limits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::files {

typedef int Error;
constexpr int kNoFile = -1;

enum class Access { None, Read, Write, ReadWrite };
enum class Disposition { CreateNew, Replace, OpenExisting, OpenAlways };

enum class Kind { Missing, File, Folder, Link, Other };

struct Info {
    Kind kind = Kind::Missing;
    std::uint64_t size = 0;
    std::int64_t createdSeconds = 0;    // birth time when the host keeps it, else the change time
    std::uint32_t createdNanos = 0;
    std::int64_t modifiedSeconds = 0;
    std::uint32_t modifiedNanos = 0;
};

// Opening and closing. Created files get mode 0666 less the umask.
Error Open(const std::string& path, Access access, Disposition disposition, int& outFd);
// The same relative to an open folder; the last component is never a link.
Error OpenAt(int folderFd, const std::string& name, Access access, Disposition disposition, int& outFd);
// A new file that did not exist, never through a link, with the given mode.
Error CreateExclusive(const std::string& path, unsigned mode, int& outFd);
Error Close(int fd);

// Positioned transfer; loops over short counts, stops early only at the end of the file.
Error ReadAt(int fd, std::uint64_t position, void* buffer, std::size_t count, std::size_t& outDone);
Error WriteAt(int fd, std::uint64_t position, const void* data, std::size_t count, std::size_t& outDone);
Error GetSize(int fd, std::uint64_t& outSize);
Error SetSize(int fd, std::uint64_t size);
Error Sync(int fd);
void AdviseSequential(int fd);

// Kind, size and times. A missing item is no error: its kind is Missing.
// followLinks false reports a link as Kind::Link.
Error Stat(const std::string& path, bool followLinks, Info& out);
Error StatAt(int folderFd, const std::string& name, bool followLinks, Info& out);
Error StatFd(int fd, Info& out);
Error ReadLink(const std::string& path, std::string& outTarget);
// Whether the owner may write the item (its permission bits, links followed).
Error OwnerMayWrite(const std::string& path, bool& outWritable);
Error MakeLink(const std::string& target, const std::string& path);

// Folder operations, by path and relative to an open folder (never following
// a link in the last component).
Error MakeFolder(const std::string& path);
Error MakeFolderAt(int folderFd, const std::string& name);
// A new folder only the owner may enter (0700), its name made unique from
// pattern, which ends in "XXXXXX".
Error MakePrivateFolder(const std::string& pattern, std::string& outPath);
Error RemoveFile(const std::string& path);
Error RemoveFileAt(int folderFd, const std::string& name);
Error RemoveFolder(const std::string& path);
Error RemoveFolderAt(int folderFd, const std::string& name);
Error Rename(const std::string& from, const std::string& to);
Error RenameAt(int fromFolderFd, const std::string& fromName, int toFolderFd, const std::string& toName);

// Opens a folder for use with the *At calls.
Error OpenFolder(const std::string& path, int& outFd);
// Opens a folder and takes the one exclusive lock on it, held until Close.
// outHeldElsewhere tells a folder another process holds from any other failure.
Error LockFolder(const std::string& path, int& outFd, bool& outHeldElsewhere);
// Opens base/c1/c2/... one component at a time, refusing links, ".", ".."
// and empty components, so the result always lies inside base.
Error OpenFolderBeneath(const std::string& base, const std::vector<std::string>& components, int& outFd);

// The names in a folder in the host's order, without "." and "..".
class FolderReader {
public:
    FolderReader() = default;
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    Error Open(const std::string& path);
    // Takes over an open folder descriptor (closed by the reader).
    Error Adopt(int folderFd);
    // False at the end; outError is set when the host failed.
    bool Next(std::string& outName, Error& outError);
    int Fd() const;

private:
    void* mDir = nullptr;
};

// Where things are.
std::string TempFolder();      // $TMPDIR or /tmp, without a final '/'
std::string ProgramPath();     // the running program file, from /proc/self/exe
std::string CurrentFolder();
std::string DataHome();        // $XDG_DATA_HOME or ~/.local/share
std::string HomeFolder();      // $HOME, else the user's entry; "/" when neither names a folder

// The freedesktop.org Trash: moves the item into $XDG_DATA_HOME/Trash/files
// with its .trashinfo record, or into the volume's own .Trash-<uid> when it lies
// on another file system. A name taken in the trash gets a number added.
Error MoveToTrash(const std::string& path);

} // namespace platform::files
