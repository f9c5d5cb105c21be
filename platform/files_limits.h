// The host's limits on the names and paths of its files, in bytes, for the
// layers that make local paths without the rest of platform/files.
#pragma once

#include <cstdint>

namespace platform::files {

// One name (NAME_MAX), and a whole path without its terminating zero
// (PATH_MAX - 1); files.cpp checks them against the host's headers.
constexpr std::uint32_t kMaxNameBytes = 255;
constexpr std::uint32_t kMaxPathBytes = 4095;

} // namespace platform::files
