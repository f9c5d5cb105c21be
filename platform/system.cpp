/*
 * Answers the framework's questions to the host with POSIX and Linux calls. HostErrorNumbers turns
 * a meaning into the errno values that carry it, and sends look-up failures through LookupError
 * into a number range of their own. The functions for files, random bytes and the host's name keep
 * no state between calls.
 */
#include "platform/system.h"

#include <cerrno>
#include <netdb.h>

namespace platform::system {

// One meaning may have several numbers, as AccessDenied has EACCES and EPERM. A value outside the
// enumeration matches no case and gets an empty list.
std::vector<std::int32_t> HostErrorNumbers(HostError e)
{
    switch (e) {
    case HostError::FileNotFound: return {ENOENT};
    case HostError::PathNotFound: return {ENOTDIR};
    case HostError::AccessDenied: return {EACCES, EPERM};
    case HostError::OutOfMemory: return {ENOMEM};
    case HostError::NotSameDevice: return {EXDEV};
    case HostError::WriteProtected: return {EROFS};
    case HostError::SharingViolation: return {EBUSY, ETXTBSY};
    case HostError::NotSupported: return {EOPNOTSUPP};
    case HostError::FileExists: return {EEXIST, ENOTEMPTY};
    case HostError::DiskFull: return {ENOSPC, EDQUOT, EFBIG}; // EFBIG: past the file-size limit
    case HostError::NotImplemented: return {ENOSYS};
    case HostError::InvalidName: return {EINVAL, ELOOP};
    case HostError::NameTooLong: return {ENAMETOOLONG};
    case HostError::DiskCorrupt: return {EIO};
    case HostError::BadHandle: return {EBADF};
    case HostError::OutOfRange: return {ERANGE};
    case HostError::AddressInUse: return {EADDRINUSE};
    case HostError::AddressNotAvailable: return {EADDRNOTAVAIL};
    case HostError::NetworkDown: return {ENETDOWN};
    case HostError::NetworkUnreachable: return {ENETUNREACH};
    case HostError::NetworkReset: return {ENETRESET};
    case HostError::ConnectionAborted: return {ECONNABORTED};
    case HostError::ConnectionReset: return {ECONNRESET};
    case HostError::NoBufferSpace: return {ENOBUFS};
    case HostError::AlreadyConnected: return {EISCONN};
    case HostError::NotConnected: return {ENOTCONN};
    case HostError::ShutDown: return {ESHUTDOWN};
    case HostError::BrokenPipe: return {EPIPE};
    case HostError::TooManyReferences: return {ETOOMANYREFS};
    case HostError::TimedOut: return {ETIMEDOUT};
    case HostError::ConnectionRefused: return {ECONNREFUSED};
    case HostError::HostDown: return {EHOSTDOWN};
    case HostError::HostUnreachable: return {EHOSTUNREACH};
    case HostError::HostNotFound: return {LookupError(EAI_NONAME), LookupError(EAI_NODATA), LookupError(EAI_FAIL)};
    case HostError::TryAgain: return {LookupError(EAI_AGAIN)};
    }
    return {};
}

std::int32_t LookupError(int eaiCode)
{
    // With glibc the EAI codes are negative: EAI_NONAME is -2, which gives 100000 + 2 = 100002,
    // far above any errno.
    return kLookupErrorBase - eaiCode;
}

std::int32_t LastError()
{
    // Read it right after the failing call, since a later library call may overwrite errno.
    return errno;
}

} // namespace platform::system

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform::system {

bool DescribeHost(HostDescription& out)
{
    utsname u{};
    if (uname(&u) != 0)
        return false;
    out.name = u.sysname;
    out.release = u.release;
    out.machine = u.machine;
    return true;
}

bool RandomBytes(void* buffer, std::size_t count)
{
    auto* p = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // getrandom may deliver fewer bytes than asked, so the loop moves on by n until count is
        // zero. On a failure the front of the buffer may already be filled.
        ssize_t n = getrandom(p, count, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        count -= std::size_t(n);
    }
    return true;
}

std::string ExecutablePath()
{
    char path[PATH_MAX];
    // readlink adds no terminating NUL, so its returned length bounds the string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return std::string();
    return std::string(path, std::size_t(n));
}

bool AppendToFile(const std::string& path, const void* data, std::size_t count)
{
    // O_APPEND puts each write at the current end of the file, even when another process has added
    // to it. O_CLOEXEC keeps the descriptor out of programs this process executes.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    bool ok = true;
    while (count > 0) {
        // A write may take only part of the bytes: 60 of 100 moves p on by 60 and leaves count at
        // 40. After a failure, what was already written stays in the file.
        ssize_t n = write(fd, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        count -= std::size_t(n);
    }
    close(fd);
    return ok;
}

void ShowStartupMessage(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

void ExitProcess(int code)
{
    // std::exit runs the atexit handlers and static destructors but does not unwind the stack, so
    // the callers' local objects are not destroyed.
    std::exit(code);
}

} // namespace platform::system
