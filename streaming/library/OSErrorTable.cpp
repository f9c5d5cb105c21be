#include "streaming/library/OSErrorTable.h"

#include "platform/system.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Orvix {

namespace {

using platform::system::HostError;

// One row per meaning of the designed table. A meaning this host has no
// number for keeps its row and matches nothing; thread failures come from the
// standard library, whose error codes are the host's.
enum class Extra { None, Success, NoSuchThread, ThreadResources };

struct Row {
    bool host;
    HostError error;
    Extra extra;
    std::uint32_t code;
};

constexpr Row H(HostError e, std::uint32_t code) { return {true, e, Extra::None, code}; }
constexpr Row X(Extra x, std::uint32_t code) { return {false, HostError::FileNotFound, x, code}; }

constexpr Row kOSErrorTable[kOSErrorTableRows] = {
    X(Extra::Success, 0),                              // success
    H(HostError::OutOfMemory, 0x20000),                // not enough memory
    X(Extra::None, 0x20000),                           // out of memory (the same host number)
    H(HostError::FileNotFound, 0x30000),
    H(HostError::PathNotFound, 0x30003),
    H(HostError::AccessDenied, 0x30001),
    X(Extra::None, 0x30004),                           // invalid drive
    H(HostError::NotSameDevice, 0x30006),
    H(HostError::WriteProtected, 0x30007),
    H(HostError::SharingViolation, 0x30009),
    X(Extra::None, 0x30002),                           // end of file
    X(Extra::None, 0x3000b),                           // duplicate name
    H(HostError::FileExists, 0x3000b),
    X(Extra::None, 0x30008),                           // drive locked
    H(HostError::DiskFull, 0x3000c),
    H(HostError::InvalidName, 0x3000d),
    X(Extra::None, 0x3000d),                           // bad path name
    X(Extra::None, 0x3000b),                           // already exists
    H(HostError::NameTooLong, 0x3000d),
    H(HostError::DiskCorrupt, 0x3000f),
    H(HostError::ConnectionAborted, 0x4000a),
    H(HostError::AddressInUse, 0x40000),
    H(HostError::AddressNotAvailable, 0x40000),
    H(HostError::NetworkDown, 0x40005),
    H(HostError::NetworkUnreachable, 0x40005),
    H(HostError::NetworkReset, 0x40005),
    X(Extra::None, 0x4000a),                           // socket connection aborted
    H(HostError::ConnectionReset, 0x40006),
    H(HostError::NoBufferSpace, 0x40006),
    H(HostError::AlreadyConnected, 0x40006),
    H(HostError::NotConnected, 0x40006),
    H(HostError::ShutDown, 0x40006),                   // with the broken pipe below
    H(HostError::TooManyReferences, 0x40006),
    H(HostError::TimedOut, 0x40007),
    H(HostError::ConnectionRefused, 0x40008),
    X(Extra::None, 0x40006),                           // socket loop (the name rows take it)
    X(Extra::None, 0x40006),                           // socket name too long (likewise)
    H(HostError::HostDown, 0x40007),
    H(HostError::HostUnreachable, 0x40005),
    H(HostError::HostNotFound, 0x40009),
    H(HostError::TryAgain, 0x40009),
    X(Extra::None, 0x60000),                           // wait timed out
    X(Extra::None, 0x60000),                           // counter timed out
    X(Extra::NoSuchThread, 0x70001),
    X(Extra::ThreadResources, 0x70000),
};

std::vector<std::int32_t> Numbers(const Row& row)
{
    if (row.host) {
        std::vector<std::int32_t> n = platform::system::HostErrorNumbers(row.error);
        if (row.error == HostError::ShutDown) {
            std::vector<std::int32_t> pipe = platform::system::HostErrorNumbers(HostError::BrokenPipe);
            n.insert(n.end(), pipe.begin(), pipe.end());
        }
        return n;
    }
    switch (row.extra) {
    case Extra::Success: return {0};
    case Extra::NoSuchThread: return {int(std::errc::no_such_process)};
    case Extra::ThreadResources: return {int(std::errc::resource_unavailable_try_again)};
    case Extra::None: break;
    }
    return {};
}

} // namespace

std::uint32_t TranslateOSError(std::uint32_t osError)
{
    for (const Row& row : kOSErrorTable) {
        std::vector<std::int32_t> n = Numbers(row);
        if (std::find(n.begin(), n.end(), std::int32_t(osError)) != n.end())
            return row.code;
    }
    return 0;
}

} // namespace Orvix
