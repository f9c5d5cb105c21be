/*
 * Writes and parses the byte layouts of file and folder transfers. Flatten puts the data behind
 * FlatPrefix, which in turn embeds FlatInfo, while FlatSize computes the same total without
 * building anything. FlatForks assembles arbitrary forks whose announced sizes and count need not
 * match their bodies. Several layouts are padded by resizing to fixed offsets, so the order of the
 * writes is the format.
 */
#include "tests/peer/FlatFile.h"

namespace peer {

Bytes TransferHeader::Encode() const
{
    Bytes b;
    PutText(b, "MRXF");
    PutU32(b, ref);
    PutU32(b, dataSize);
    PutU16(b, kind);
    PutU16(b, reserved);
    return b;
}

TransferHeader TransferHeader::Decode(const std::uint8_t* p)
{
    TransferHeader h;
    // A wrong magic only clears the flag; the numbers are read all the same, so callers must look
    // at `valid` first.
    h.valid = p[0] == 'M' && p[1] == 'R' && p[2] == 'X' && p[3] == 'F';
    h.ref = GetU32(p + 4);
    h.dataSize = GetU32(p + 8);
    h.kind = GetU16(p + 12);
    h.reserved = GetU16(p + 14);
    return h;
}

Bytes FlatInfo(std::string_view name, std::uint32_t type, std::uint32_t creator)
{
    if (name.size() > 63)
        name = name.substr(0, 63);
    Bytes b;
    PutText(b, "MWIN");
    PutU32(b, type);
    PutU32(b, creator);
    // The 12 bytes so far plus 58 zeros put the name length at offset 70 and the name at 72, where
    // FlatReceiver looks for them.
    b.resize(b.size() + 58, 0);
    PutU16(b, std::uint16_t(name.size()));
    PutText(b, name);
    PutU16(b, 0);
    return b;
}

Bytes FlatPrefix(std::string_view name, std::uint32_t type, std::uint32_t creator, std::uint32_t dataSize,
                 std::uint16_t forkCount)
{
    Bytes info = FlatInfo(name, type, creator);
    Bytes b;
    PutText(b, "FILP");
    PutU16(b, 1);
    // Pads from offset 6 to 22, where the fork count completes the 24-byte header.
    b.resize(b.size() + 16, 0);
    PutU16(b, forkCount);
    PutText(b, "INFO");
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, std::uint32_t(info.size()));
    PutBytes(b, info);
    PutText(b, "DATA");
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, dataSize);
    return b;
}

std::uint64_t FlatSize(std::string_view name, std::uint64_t dataSize)
{
    std::uint64_t n = name.size() > 63 ? 63 : name.size();
    // The 74 is the INFO fork without its name. A 5-byte name with 100 bytes of data gives 56 + 74
    // + 5 + 100 = 235.
    return kFlatFixedSize + 74 + n + dataSize;
}

Bytes Flatten(std::string_view name, const Bytes& data, std::uint32_t from, std::uint32_t type, std::uint32_t creator)
{
    // An offset past the end becomes an empty DATA fork instead of an iterator beyond the data.
    if (from > data.size())
        from = std::uint32_t(data.size());
    Bytes b = FlatPrefix(name, type, creator, std::uint32_t(data.size() - from));
    b.insert(b.end(), data.begin() + from, data.end());
    return b;
}

Bytes FlatForks(const std::vector<FlatFork>& forks, std::uint16_t forkCount)
{
    Bytes b;
    PutText(b, "FILP");
    PutU16(b, 1);
    b.resize(b.size() + 16, 0);
    PutU16(b, forkCount);
    for (const FlatFork& f : forks) {
        PutText(b, f.type);
        PutU32(b, 0);
        PutU32(b, 0);
        PutU32(b, f.announcedSize ? *f.announcedSize : std::uint32_t(f.body.size()));
        PutBytes(b, f.body);
    }
    return b;
}

Bytes ResumeRecord(std::uint32_t dataOffset)
{
    Bytes b;
    PutText(b, "RFLT");
    PutU16(b, 1);
    // Resizes to an absolute length: 34 zeros follow the 6 bytes written. The count then sits at
    // 40 and the entry at 42, and the last resize adds the entry's 8 closing zeros.
    b.resize(40, 0);
    PutU16(b, 2);
    PutText(b, "DATA");
    PutU32(b, dataOffset);
    b.resize(58, 0);
    return b;
}

std::optional<std::uint32_t> ResumeOffset(const Bytes& r)
{
    // 42 bytes reach just past the fork count, so the reads at 4 and 40 stay inside the record.
    if (r.size() < 42 || ToText(r.data(), 4) != "RFLT" || GetU16(r.data() + 4) != 1)
        return std::nullopt;
    std::size_t count = GetU16(r.data() + 40);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 42 + 16 * i;
        if (at + 16 > r.size())
            break; // the client's record announces 2 forks and holds one
        if (ToText(r.data() + at, 4) == "DATA")
            return GetU32(r.data() + at + 4);
    }
    return std::nullopt;
}

Bytes PathList(const std::vector<std::string>& levels)
{
    Bytes b;
    PutU16(b, std::uint16_t(levels.size()));
    for (const std::string& name : levels) {
        PutU16(b, 0);
        PutU8(b, std::uint8_t(name.size()));
        PutText(b, name.substr(0, 255));
    }
    return b;
}

std::optional<std::vector<std::string>> ParsePathList(const Bytes& list)
{
    std::vector<std::string> levels;
    // No bytes at all count as a list of no levels, while a single byte is malformed.
    if (list.empty())
        return levels;
    if (list.size() < 2)
        return std::nullopt;
    std::size_t count = GetU16(list.data());
    std::size_t at = 2;
    for (std::size_t i = 0; i < count; ++i) {
        // Each level starts with 3 bytes, of which the first two are skipped unchecked. Bytes
        // after the last announced level are ignored.
        if (at + 3 > list.size())
            return std::nullopt;
        std::size_t n = list[at + 2];
        at += 3;
        if (at + n > list.size())
            return std::nullopt;
        levels.push_back(ToText(list.data() + at, n));
        at += n;
    }
    return levels;
}

Bytes ItemHeader(bool isFolder, const Bytes& pathList)
{
    Bytes b;
    // The length covers the type word and the path list but not itself: a path list of 7 bytes
    // gives 9.
    PutU16(b, std::uint16_t(2 + pathList.size()));
    PutU16(b, isFolder ? 1 : 0);
    PutBytes(b, pathList);
    return b;
}

} // namespace peer
