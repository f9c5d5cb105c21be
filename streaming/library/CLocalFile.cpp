/*
 * Implements a disk file that keeps its own position and passes it to every read and write. Each
 * public operation runs its body through Guarded, which takes the mutex and turns failures into
 * CFSException with an operation number and the path; IsOpen only locks. Open must come before
 * reading, writing or moving, while GetSize also answers for a closed file by looking up its path.
 * ReadAt and WriteAt are built from SetPosition, Read or Write, and GetPosition under one lock.
 */
#include "streaming/library/CLocalFile.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/CMutexLocker.h"
#include "streaming/library/HostPath.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/files.h"

namespace Orvix {

namespace files = platform::files;

namespace {

// These numbers tell the catcher of a CFSException which call failed.
enum : std::uint8_t {
    kOpGetSize = 17, kOpOpen = 23, kOpClose = 24, kOpFlush = 25,
    kOpGetPosition = 26, kOpSetPosition = 27, kOpRead = 28, kOpWrite = 29,
};

// Zero means success. Any other host error is thrown as a plain CException, to which the boundary
// in Guarded adds the operation and path.
void Check(files::Error e)
{
    if (e != 0)
        throw CException(kCodeFromOSError, std::uint32_t(e));
}

// Creates the file or opens the regular file there emptied; the last
// component is never followed when it is a link, so a link planted in a
// shared folder cannot make us empty its target.
int OpenForWriting(const std::string& path)
{
    // Splits at the last slash: "a" gives "." and "a", "/a" gives "/" and "a", "/x/a" gives "/x"
    // and "a".
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int folderFd = -1;
    Check(files::OpenFolder(folder, folderFd));
    files::Info info;
    files::Error e = files::StatAt(folderFd, name, false, info);
    // Only a missing name or a regular file goes on to be opened; a link is reported as an invalid
    // name, a folder or other kind as access denied.
    if (e == 0 && info.kind != files::Kind::Missing && info.kind != files::Kind::File)
        e = std::int32_t(info.kind == files::Kind::Link ? HostInvalidName() : HostAccessDenied());
    int fd = -1;
    if (e == 0)
        e = files::OpenAt(folderFd, name, files::Access::Write, files::Disposition::Replace, fd);
    // The folder is closed before the error is checked, so a throw does not leak its descriptor.
    files::Close(folderFd);
    Check(e);
    return fd;
}

} // namespace

CLocalFile::CLocalFile(const CFSRef& ref) : mRef(ref.Clone()) {}

// Close is virtual, but a call from here reaches this class's version, since any derived part is
// already gone.
CLocalFile::~CLocalFile()
{
    try {
        if (IsOpen())
            Close();
    } catch (...) {
        // a destructor that throws would end the program
    }
    // Close resets mFd even when the host reports an error, so this is reached with a descriptor
    // only if an earlier step threw, such as taking the lock.
    if (mFd >= 0)
        files::Close(mFd);
}

// The lock is taken inside the boundary, so a failure to lock is translated too, and it is
// released before the exception leaves. The mutex is re-entrant, which lets ReadAt and WriteAt
// call guarded methods while holding it.
template <class Body>
decltype(auto) CLocalFile::Guarded(std::uint8_t operation, Body&& body)
{
    return AtBoundary<CFSException>(operation, [&] {
        CMutexLocker lock(&mMutex);
        return body();
    }, mRef->GetPath());
}

bool CLocalFile::IsOpen()
{
    CMutexLocker lock(&mMutex);
    return mFd >= 0;
}

void CLocalFile::Open(std::uint8_t access, std::uint8_t share)
{
    Guarded(kOpOpen, [&] {
        // A second Open would overwrite mFd and lose the first descriptor.
        if (mFd >= 0)
            throw CFSException(kCodeFileAlreadyOpen, 0, kOpOpen, mRef->GetPath());
        OpenBody(access);
    });
    // Append is just a starting position: the end is looked up once here, and writes then continue
    // from mPosition.
    if (access == kAppend)
        SetPosition(kFromEnd, 0);
}

void CLocalFile::OpenBody(std::uint8_t access)
{
    std::string path = HostPath(mRef->GetPath());
    int fd = -1;
    // Any value other than the three named ones, kAppend included, takes the write-only default,
    // which does not go through OpenForWriting.
    switch (access) {
    case kRead: Check(files::Open(path, files::Access::Read, files::Disposition::OpenExisting, fd)); break;
    case kWrite: fd = OpenForWriting(path); break;
    case kReadWrite: Check(files::Open(path, files::Access::ReadWrite, files::Disposition::OpenAlways, fd)); break;
    default: Check(files::Open(path, files::Access::Write, files::Disposition::OpenAlways, fd)); break;
    }
    // Set only after the open succeeded, so a failed Open leaves the object closed.
    mFd = fd;
    mPosition = 0;
}

void CLocalFile::Close()
{
    Guarded(kOpClose, [&] {
        files::Error e = files::Close(mFd);
        // Cleared before Check can throw; otherwise a later Close could hit a descriptor number
        // the host has since given to another file.
        if (mFd >= 0)
            mFd = -1; // the host releases the descriptor even when it reports an error
        Check(e);
    });
}

void CLocalFile::Flush()
{
    Guarded(kOpFlush, [&] { Check(files::Sync(mFd)); });
}

std::uint64_t CLocalFile::GetSize()
{
    return Guarded(kOpGetSize, [&] {
        std::uint64_t size = 0;
        if (mFd >= 0) {
            Check(files::GetSize(mFd, size));
            return size;
        }
        files::Info info;
        Check(files::Stat(HostPath(mRef->GetPath()), true, info));
        if (info.kind == files::Kind::Missing)
            throw CException(kCodeFromOSError, HostFileNotFound());
        return info.size;
    });
}

std::uint64_t CLocalFile::GetPosition()
{
    return Guarded(kOpGetPosition, [&] {
        files::Info info;
        // The info itself is unused; the call is made for its error, so a bad descriptor fails
        // instead of returning a position.
        Check(files::StatFd(mFd, info));
        return mPosition;
    });
}

// Moves mPosition without touching the host's file pointer. Any origin other than start or end
// counts from the current position, and a position past the end is accepted.
void CLocalFile::SetPosition(std::uint8_t origin, std::int64_t distance)
{
    Guarded(kOpSetPosition, [&] {
        std::uint64_t base = mPosition;
        if (origin == kFromStart) {
            base = 0;
            files::Info info;
            Check(files::StatFd(mFd, info));
        } else if (origin == kFromEnd) {
            Check(files::GetSize(mFd, base));
        } else {
            files::Info info;
            Check(files::StatFd(mFd, info));
        }
        // Adding 1 before negating keeps the smallest int64 from overflowing. With base 10,
        // distance -11 gives 11 > 10 and throws, while -10 gives 10 and lands on position 0.
        if (distance < 0 && std::uint64_t(-(distance + 1)) + 1 > base)
            throw CException(kCodeFromOSError, HostInvalidName()); // before the start of the file
        // A negative distance works by unsigned wrap-around: base 10 and distance -4 give 6.
        mPosition = base + std::uint64_t(distance);
    });
}

std::uint32_t CLocalFile::Read(void* buffer, std::uint32_t count)
{
    return Guarded(kOpRead, [&] {
        std::size_t done = 0;
        Check(files::ReadAt(mFd, mPosition, buffer, count, done));
        // Advances by the bytes actually read, which can be fewer than count; after an error the
        // position is unchanged.
        mPosition += done;
        return std::uint32_t(done);
    });
}

std::uint32_t CLocalFile::Write(const void* data, std::uint32_t count)
{
    return Guarded(kOpWrite, [&] {
        std::size_t done = 0;
        Check(files::WriteAt(mFd, mPosition, data, count, done));
        mPosition += done;
        return std::uint32_t(done);
    });
}

std::uint32_t CLocalFile::ReadAt(void* buffer, std::uint32_t count, std::uint64_t& position)
{
    // Held across all three calls, so no other thread can move mPosition between them. The file's
    // own position moves as well: reading 20 bytes at 100 leaves both it and the caller's position
    // at 120.
    CMutexLocker lock(&mMutex);
    SetPosition(kFromStart, std::int64_t(position));
    std::uint32_t done = Read(buffer, count);
    position = GetPosition();
    return done;
}

std::uint32_t CLocalFile::WriteAt(const void* data, std::uint32_t count, std::uint64_t& position)
{
    CMutexLocker lock(&mMutex);
    SetPosition(kFromStart, std::int64_t(position));
    std::uint32_t done = Write(data, count);
    // Hands back the offset just after the written bytes, so a caller can pass the same variable
    // again to continue.
    position = GetPosition();
    return done;
}

} // namespace Orvix
