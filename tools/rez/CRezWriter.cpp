/*
 * Collects item bytes under (type, id) keys and lays them out as one big-endian resource image.
 * Add fills mItems, Build turns it into header, data and map without changing it, and Write puts
 * Build's result on disk. Because mItems is a sorted map, the image depends on the items added,
 * not on the order of the Add calls.
 */
#include "tools/rez/CRezWriter.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void Set32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v >> 24);
    out[at + 1] = std::uint8_t(v >> 16);
    out[at + 2] = std::uint8_t(v >> 8);
    out[at + 3] = std::uint8_t(v);
}

} // namespace

std::string TypeName(std::uint32_t type)
{
    std::string s;
    // The high byte comes first, so 0x49434F4E gives "ICON"; TypeCode is the inverse.
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char(type >> shift);
    return s;
}

std::uint32_t TypeCode(const std::string& name)
{
    if (name.size() != 4)
        throw std::runtime_error("a type is four characters: '" + name + "'");
    // The inner cast to uint8_t keeps a character of 0x80 or above from sign-extending over the
    // other bytes.
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

void CRezWriter::Add(std::uint32_t type, std::uint32_t id, std::vector<std::uint8_t> bytes)
{
    if (type == 0 || id == 0)
        throw std::runtime_error("type and id must not be 0");
    // emplace leaves an existing entry alone, so a duplicate throws and the first bytes stay
    // stored.
    if (!mItems.emplace(std::make_pair(type, id), std::move(bytes)).second)
        throw std::runtime_error("item '" + TypeName(type) + "' " + std::to_string(id) + " given twice");
}

std::vector<std::uint8_t> CRezWriter::Build() const
{
    std::vector<std::uint8_t> out(32, 0);
    out[0] = 'W'; out[1] = 'F'; out[2] = 'R'; out[3] = 'Z';
    out[5] = 1;
    std::vector<std::uint32_t> offsets;
    for (const auto& [key, bytes] : mItems) {
        // Offsets count from the start of the file, so the first non-empty item gets 32. An empty
        // item gets 0, which no real data can have.
        offsets.push_back(bytes.empty() ? 0 : std::uint32_t(out.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // No offset exceeds out.size(), so passing this check also proves that the casts above lost
    // nothing.
    if (out.size() > 0xF0000000u)
        throw std::runtime_error("resource file too large");
    std::uint32_t dataSize = std::uint32_t(out.size() - 32);

    std::vector<std::uint8_t> map;
    Put32(map, 32 + dataSize);
    // Placeholder for the type count, patched once the loop has counted the groups.
    Put32(map, 0);
    std::uint32_t typeCount = 0;
    size_t countAt = 0;
    std::uint32_t lastType = 0;
    size_t index = 0;
    for (const auto& [key, bytes] : mItems) {
        // Sorted keys keep items of one type adjacent, so a changed type opens a new group.
        if (typeCount == 0 || key.first != lastType) {
            typeCount++;
            lastType = key.first;
            Put32(map, key.first);
            countAt = map.size();
            Put32(map, 0);
        }
        // Reads the group's big-endian item count back out of the map and stores it one higher.
        Set32(map, countAt, ((std::uint32_t(map[countAt]) << 24) | (std::uint32_t(map[countAt + 1]) << 16) |
                             (std::uint32_t(map[countAt + 2]) << 8) | map[countAt + 3]) + 1);
        Put32(map, key.second);
        Put32(map, 0);
        Put32(map, std::uint32_t(bytes.size()));
        // Both loops walk mItems in the same order, so index pairs each item with its own offset.
        Put32(map, offsets[index++]);
    }
    Set32(map, 4, typeCount);
    Set32(out, 24, std::uint32_t(map.size()));
    Set32(out, 28, dataSize);
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

void CRezWriter::Write(const std::string& path) const
{
    std::vector<std::uint8_t> bytes = Build();
    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    // Written beside the target and renamed, so a failed build never leaves
    // a half-written data file behind.
    std::string temporary = path + ".part";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, target);
}
