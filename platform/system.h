// What the framework asks of the host system itself: its error numbers, its
// name, random GUID bytes and the message shown before any window exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::system {

// Host errors by meaning; the framework's one error table is keyed by the
// numbers these stand for on this host.
enum class HostError {
    FileNotFound, PathNotFound, AccessDenied, OutOfMemory, NotSameDevice,
    WriteProtected, SharingViolation, NotSupported, FileExists, DiskFull,
    NotImplemented, InvalidName, NameTooLong, DiskCorrupt, BadHandle, OutOfRange,
    AddressInUse, AddressNotAvailable, NetworkDown, NetworkUnreachable, NetworkReset,
    ConnectionAborted, ConnectionReset, NoBufferSpace, AlreadyConnected, NotConnected,
    ShutDown, BrokenPipe, TooManyReferences, TimedOut, ConnectionRefused, HostDown,
    HostUnreachable, HostNotFound, TryAgain,
};

// The host's numbers for one meaning (errno values; host look-up failures are
// kLookupErrorBase - EAI_ code so that they never collide with errno).
std::vector<std::int32_t> HostErrorNumbers(HostError e);
constexpr std::int32_t kLookupErrorBase = 100000;
std::int32_t LookupError(int eaiCode);

// The calling thread's last error number (errno).
std::int32_t LastError();

} // namespace platform::system
