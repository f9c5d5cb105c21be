// The transfer side's byte formats, as the peer writes and reads them: the
// 16-byte "MRXF" transfer header, flattened files ("FILP" with an INFO and a
// DATA fork), the 58-byte "RFLT" resume record, and the folder item headers
// of folder transfers. All integers big-endian. Written apart from the
// client's own code on purpose.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

enum class TransferKind : std::uint16_t { File = 0, Folder = 1, Banner = 2 };

struct TransferHeader {
    static constexpr std::size_t kSize = 16;
    bool valid = false;             // began with "MRXF"
    std::uint32_t ref = 0;
    std::uint32_t dataSize = 0;
    std::uint16_t kind = 0;
    std::uint16_t reserved = 0;

    Bytes Encode() const;
    static TransferHeader Decode(const std::uint8_t* p); // p holds kSize bytes
};

constexpr std::uint32_t kFlatFixedSize = 24 + 16 + 16; // file header and two fork headers
// The INFO fork the peer writes for a name (cut to 63 bytes): 74 + n bytes.
Bytes FlatInfo(std::string_view name, std::uint32_t type, std::uint32_t creator);
// Everything in front of the data: file header (announcing forkCount forks),
// INFO fork, DATA fork header.
Bytes FlatPrefix(std::string_view name, std::uint32_t type, std::uint32_t creator, std::uint32_t dataSize,
                 std::uint16_t forkCount = 2);
// Length of the whole stream for dataSize bytes of data.
std::uint64_t FlatSize(std::string_view name, std::uint64_t dataSize);
// A whole stream, data from `from` on.
Bytes Flatten(std::string_view name, const Bytes& data, std::uint32_t from = 0,
              std::uint32_t type = 0x54455854 /* TEXT */, std::uint32_t creator = 0x74747874 /* ttxt */);

// One fork of a hand-made stream; announcedSize replaces the header's size.
struct FlatFork {
    std::string type; // four characters
    Bytes body;
    std::optional<std::uint32_t> announcedSize;
};
// A flattened stream of any forks, announcing forkCount (hostile streams:
// two DATA forks, no INFO, a count of 0, sizes that lie).
Bytes FlatForks(const std::vector<FlatFork>& forks, std::uint16_t forkCount);

// The resume record: "RFLT", version 1, 34 zero bytes, fork count 2 and one
// DATA entry {"DATA", offset, 8 zero bytes}: 58 bytes.
Bytes ResumeRecord(std::uint32_t dataOffset);
// The DATA offset of a received record; nullopt when it is not one (short,
// wrong magic or version, entries past its end, no DATA entry).
std::optional<std::uint32_t> ResumeOffset(const Bytes& record);

// A path list: u16 level count, per level {u16 0, u8 length, name}. Names
// are taken as given, so hostile tests can send "..", "a/b" or "".
Bytes PathList(const std::vector<std::string>& levels);
// The levels of a path list; nullopt when malformed.
std::optional<std::vector<std::string>> ParsePathList(const Bytes& list);
// A folder item header: u16 length L, u16 type (1 folder, 0 file), path list.
Bytes ItemHeader(bool isFolder, const Bytes& pathList);

} // namespace peer
