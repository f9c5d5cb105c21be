// Test helpers: the built data file's bytes and small resource files made by
// hand, each item as (type, id, bytes).
#pragma once

#include "framework/base/URez.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rez_test {

inline std::string DataFilePath()
{
    const char* dir = std::getenv("MIROLAN_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/bin/Data/mlc19.dat";
}

inline std::vector<Uint8> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<Uint8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Put32(std::vector<Uint8>& v, Uint32 x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(Uint8(x >> s));
}

inline Uint32 Get32(const std::vector<Uint8>& v, size_t at)
{
    return (Uint32(v[at]) << 24) | (Uint32(v[at + 1]) << 16) | (Uint32(v[at + 2]) << 8) | v[at + 3];
}

inline void Set32(std::vector<Uint8>& v, size_t at, Uint32 x)
{
    for (int i = 0; i < 4; i++)
        v[at + i] = Uint8(x >> (24 - 8 * i));
}

struct SItem {
    Uint32 type;
    Uint32 id;
    std::string bytes;
};

// Writes the items in the order given, one type block per item, so that
// duplicates and unsorted maps can be made.
inline std::vector<Uint8> MakeFile(const std::vector<SItem>& items)
{
    std::vector<Uint8> f = {'W', 'F', 'R', 'Z', 0, 1};
    f.resize(32, 0);
    std::vector<Uint32> offsets;
    for (const SItem& i : items) {
        offsets.push_back(i.bytes.empty() ? 0 : Uint32(f.size()));
        f.insert(f.end(), i.bytes.begin(), i.bytes.end());
    }
    Uint32 dataSize = Uint32(f.size() - 32);
    std::vector<Uint8> map;
    Put32(map, 32 + dataSize);
    Put32(map, Uint32(items.size()));
    for (size_t k = 0; k < items.size(); k++) {
        Put32(map, items[k].type);
        Put32(map, 1);
        Put32(map, items[k].id);
        Put32(map, 0);
        Put32(map, Uint32(items[k].bytes.size()));
        Put32(map, offsets[k]);
    }
    Set32(f, 24, Uint32(map.size()));
    Set32(f, 28, dataSize);
    f.insert(f.end(), map.begin(), map.end());
    return f;
}

// A resource file over bytes that it owns, out of the search chain unless
// asked; disposed with the object.
class CMemoryRez {
public:
    explicit CMemoryRez(std::vector<Uint8> bytes, bool chain = false) : mBytes(std::move(bytes))
    {
        mMemory = {mBytes.data(), Uint32(mBytes.size())};
        mFile = URez::NewFromMemory(&mMemory);
        if (chain)
            URez::AddToSearchChain(mFile);
    }
    ~CMemoryRez() { URez::Dispose(mFile); }
    CMemoryRez(const CMemoryRez&) = delete;
    CMemoryRez& operator=(const CMemoryRez&) = delete;
    SRezFile* Get() const { return mFile; }
    std::vector<Uint8>& Bytes() { return mBytes; }

private:
    std::vector<Uint8> mBytes;
    SRezMemory mMemory;
    SRezFile* mFile = nullptr;
};

} // namespace rez_test
