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

// The host as the user knows it, e.g. "Linux 6.1.0 x86_64"; empty when the
// host does not say.
struct HostDescription {
    std::string name;    // kernel name
    std::string release; // kernel release
    std::string machine; // hardware name
};
bool DescribeHost(HostDescription& out);

// Fills count bytes from the kernel's random source; false when it cannot.
bool RandomBytes(void* buffer, std::size_t count);

// The program's own file path (from /proc/self/exe); empty when unknown.
std::string ExecutablePath();

// Appends bytes to a file, creating it when missing; false on any failure.
bool AppendToFile(const std::string& path, const void* data, std::size_t count);

// A message for the user before any window exists: UTF-8 text on stderr.
void ShowStartupMessage(const std::string& caption, const std::string& text);

// Ends the process at once with this exit code.
[[noreturn]] void ExitProcess(int code);

} // namespace platform::system
