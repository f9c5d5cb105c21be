// Writes a resource file: header, data area, then the map, all big-endian.
//   0 "WFRZ"  4 u16 1  6 18 zero bytes  24 u32 mapSize  28 u32 dataSize
//   32 data  then map {u32 32 + dataSize, u32 typeCount,
//     {u32 type, u32 itemCount, {u32 id, u32 flags, u32 size, u32 offset}...}...}
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CRezWriter {
public:
    // Throws std::runtime_error on a duplicate (type, id), id 0 or type 0.
    void Add(std::uint32_t type, std::uint32_t id, std::vector<std::uint8_t> bytes);
    std::vector<std::uint8_t> Build() const;
    void Write(const std::string& path) const;
    size_t Count() const { return mItems.size(); }

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>> mItems;
};

std::string TypeName(std::uint32_t type);
std::uint32_t TypeCode(const std::string& name); // exactly four characters
