// What a walk over a folder tree needs of the host beyond platform/files:
// the identity of an item (device and inode, to see a loop however it is
// spelt) and the canonical form of a path (every link, "." and ".." resolved,
// to see where a link really leads).
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <string>

namespace platform::files {

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const Identity&) const = default;
    auto operator<=>(const Identity&) const = default;
};

// Kind, identity and size of an item; followLinks false describes a link
// itself. A missing item is no error: its kind is Missing.
Error Identify(const std::string& path, bool followLinks, Kind& outKind, Identity& outIdentity,
               std::uint64_t& outSize);
// The absolute path with every link resolved; the item must exist.
Error CanonicalPath(const std::string& path, std::string& outPath);

} // namespace platform::files
