#include "platform/system.h"

#include <cerrno>
#include <netdb.h>

namespace platform::system {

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
    case HostError::DiskFull: return {ENOSPC, EDQUOT};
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
    return kLookupErrorBase - eaiCode;
}

std::int32_t LastError()
{
    return errno;
}

} // namespace platform::system
