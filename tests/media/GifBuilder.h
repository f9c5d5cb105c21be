// GIF files built field by field for the tests.
#pragma once

#include "PictureTestKit.h"

#include <map>
#include <utility>

namespace picturetest {

// LZW data of literal codes only: a clear code before every pair keeps every
// code minCodeSize + 1 bits wide.
inline Bytes LzwLiterals(const Bytes& indexes, Uint32 minCodeSize, bool endCode = true)
{
    const Uint32 clear = 1u << minCodeSize, width = minCodeSize + 1;
    std::vector<Uint32> codes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(clear);
        codes.push_back(indexes[i]);
    }
    if (endCode)
        codes.push_back(clear + 1);
    Bytes out;
    Uint32 acc = 0, bits = 0;
    for (Uint32 c : codes) {
        acc |= c << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(Uint8(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        out.push_back(Uint8(acc));
    return out;
}

// LZW data as an encoder makes it: strings of the table, codes growing to
// 12 bits, a clear code once the table is full.
inline Bytes LzwCompressed(const Bytes& indexes, Uint32 minCodeSize)
{
    const Uint32 clear = 1u << minCodeSize;
    Uint32 width = minCodeSize + 1, next = clear + 2;
    std::map<std::pair<Uint32, Uint8>, Uint32> table;
    Bytes out;
    Uint32 acc = 0, bits = 0;
    auto emit = [&](Uint32 code) {
        acc |= code << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(Uint8(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    emit(clear);
    Uint32 prefix = 0xFFFFFFFF;
    for (Uint8 b : indexes) {
        if (prefix == 0xFFFFFFFF) {
            prefix = b;
            continue;
        }
        const auto it = table.find({prefix, b});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, b}] = next++;
            if (next > (1u << width) && width < 12)
                ++width;
        } else {
            emit(clear);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        prefix = b;
    }
    if (prefix != 0xFFFFFFFF)
        emit(prefix);
    emit(clear + 1);
    if (bits)
        out.push_back(Uint8(acc));
    return out;
}

inline Bytes SubBlocks(const Bytes& data, bool terminator = true)
{
    SBuild b;
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        b.U8(Uint32(n)).Put(Bytes(data.begin() + i, data.begin() + i + n));
    }
    if (terminator)
        b.U8(0);
    return b.b;
}

struct SGifBuilder {
    SBuild b;
    SGifBuilder(Uint32 w, Uint32 h, bool globalTable = true, Uint32 bits = 2)
    {
        b.Text("GIF89a").Le16(w).Le16(h).U8((globalTable ? 0x80 : 0) | (bits - 1)).U8(0).U8(0);
        if (globalTable)
            for (Uint32 i = 0; i < (1u << bits); ++i)
                b.U8(i * 60).U8(i * 50).U8(i * 40);
    }
    SGifBuilder& Control(Uint32 packed, Uint32 delay, Uint32 transparent)
    {
        b.U8(0x21).U8(0xF9).U8(4).U8(packed).Le16(delay).U8(transparent).U8(0);
        return *this;
    }
    // An image with the given indexes; data: its LZW bytes as sub-blocks, or
    // the caller's own bytes after the code size when given.
    SGifBuilder& Image(Uint32 w, Uint32 h, const Bytes& indexes, Uint32 packed = 0, const Bytes* data = nullptr,
                       Uint32 minCodeSize = 2, Uint32 left = 0, Uint32 top = 0)
    {
        b.U8(0x2C).Le16(left).Le16(top).Le16(w).Le16(h).U8(packed);
        if (packed & 0x80)
            for (Uint32 i = 0; i < (2u << (packed & 7)); ++i)
                b.U8(255 - i).U8(i).U8(7);
        b.U8(minCodeSize);
        b.Put(data ? *data : SubBlocks(LzwLiterals(indexes, minCodeSize)));
        return *this;
    }
    Bytes Done() { return b.U8(0x3B).b; }
};

} // namespace picturetest
