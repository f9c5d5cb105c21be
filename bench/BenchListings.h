// The listing builders the list benchmarks share: big-endian writers and
// readers, random names of 4 to 31 letters, a file listing reply of field
// 200 entries, the plain walk of a reply's fields, and a field list over a
// reply's bytes.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"
#include "framework/net/UFieldData.h"

#include <random>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<Uint8>;

inline void Put16(Bytes& b, Uint32 v)
{
    b.push_back(Uint8(v >> 8));
    b.push_back(Uint8(v));
}

inline void Put32(Bytes& b, Uint32 v)
{
    Put16(b, v >> 16);
    Put16(b, v);
}

inline Uint32 Be16(const Uint8* p) { return Uint32(p[0] << 8 | p[1]); }
inline Uint32 Be32(const Uint8* p) { return Be16(p) << 16 | Be16(p + 2); }

inline std::string RandomName(std::mt19937& rng)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-";
    std::string s(4 + rng() % 28, ' ');
    for (char& c : s)
        c = letters[rng() % (sizeof letters - 1)];
    return s;
}

// One file listing reply: the field count, then per entry field 200 (type,
// creator, size, reserved, script, name), every tenth a folder.
inline Bytes FileReply(std::mt19937& rng, Uint32 entries)
{
    Bytes b;
    Put16(b, entries);
    for (Uint32 i = 0; i < entries; ++i) {
        const std::string name = RandomName(rng);
        Put16(b, 200);
        Put16(b, Uint32(20 + name.size()));
        const char* type = (i % 10 == 0) ? "fldr" : "TEXT";
        b.insert(b.end(), type, type + 4);
        Put32(b, i % 10 == 0 ? 0 : FourCC("ttxt"));
        Put32(b, rng() % 5000000);
        Put32(b, 0);
        Put16(b, 0);
        Put16(b, Uint32(name.size()));
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

// The plain walk of a reply: f(id, data, size) for every field that lies
// wholly inside the bytes.
template <class F>
void ForEachField(const Bytes& b, F f)
{
    const Uint32 count = Be16(b.data());
    size_t at = 2;
    for (Uint32 i = 0; i < count && at + 4 <= b.size(); ++i) {
        const Uint32 id = Be16(&b[at]), size = Be16(&b[at + 2]);
        const Uint8* d = &b[at + 4];
        at += 4 + size;
        if (at <= b.size())
            f(id, d, size);
    }
}

inline UFieldData* ToList(const Bytes& b)
{
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(b.data(), Int32(b.size())), 0);
    return list;
}

} // namespace bench
