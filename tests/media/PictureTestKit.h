// Shared by the decoder tests: fixtures and their reference decodes, a
// pixmap as plain RGB, and a driver that feeds a decoder in pieces the way a
// window does and records what came out (frames, pixels, error).
#pragma once

#include "framework/base/UError.h"
#include "framework/media/decoders/CDecompressGif.h"
#include "framework/media/decoders/CDecompressImage.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace picturetest {

typedef std::vector<Uint8> Bytes;

inline std::string FixturePath(const std::string& name)
{
    const char* src = std::getenv("MIROLAN_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/media/fixtures/" + name;
}

inline Bytes ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Hand-built files, field by field.
struct SBuild {
    Bytes b;
    SBuild& U8(Uint32 v) { b.push_back(Uint8(v)); return *this; }
    SBuild& Le16(Uint32 v) { return U8(v).U8(v >> 8); }
    SBuild& Le32(Uint32 v) { return Le16(v).Le16(v >> 16); }
    SBuild& Be16(Uint32 v) { return U8(v >> 8).U8(v); }
    SBuild& Be32(Uint32 v) { return Be16(v >> 16).Be16(v); }
    SBuild& Put(const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
    SBuild& Fill(Uint32 n, Uint8 v = 0) { b.insert(b.end(), n, v); return *this; }
    SBuild& Text(const char* t) { while (*t) U8(Uint8(*t++)); return *this; }
};

// A binary netpbm picture (P5 grey or P6 colour) as RGB.
struct SRgb {
    Uint32 width = 0, height = 0;
    Bytes rgb;
    bool operator==(const SRgb&) const = default;
};

inline SRgb ReadPnm(const std::string& name)
{
    const Bytes b = ReadFixture(name);
    SRgb r;
    size_t i = 2;
    auto number = [&]() {
        while (i < b.size() && (b[i] == ' ' || b[i] == '\n' || b[i] == '\r' || b[i] == '\t'))
            ++i;
        Uint32 v = 0;
        while (i < b.size() && b[i] >= '0' && b[i] <= '9')
            v = v * 10 + (b[i++] - '0');
        return v;
    };
    if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6'))
        return r;
    r.width = number();
    r.height = number();
    const Uint32 maxValue = number();
    ++i;
    const bool grey = b[1] == '5';
    for (size_t p = 0; p < size_t(r.width) * r.height; ++p) {
        for (int c = 0; c < 3; ++c) {
            const size_t at = i + (grey ? p : p * 3 + c);
            const Uint32 v = at < b.size() ? b[at] : 0;
            r.rgb.push_back(Uint8(maxValue && maxValue != 255 ? v * 255 / maxValue : v));
        }
    }
    return r;
}

// The pixmap's pixels as RGB, through its colour table when indexed.
inline SRgb ToRgb(const SPixmap& pm)
{
    SRgb r;
    r.width = Uint32(pm.width);
    r.height = Uint32(pm.height);
    for (Int32 y = 0; y < pm.height; ++y) {
        const Uint8* row = pm.pixels + ptrdiff_t(y) * pm.rowBytes;
        for (Int32 x = 0; x < pm.width; ++x) {
            Uint8 c[3] = {0, 0, 0};
            if (pm.depth <= 8) {
                const Uint32 d = Uint32(pm.depth), per = 8 / d;
                const Uint32 index = (row[x / per] >> (8 - d - (x % per) * d)) & ((1u << d) - 1);
                if (index < Uint32(pm.colorCount))
                    for (int k = 0; k < 3; ++k)
                        c[k] = pm.colors[index * 4 + k];
            } else if (pm.depth == 16) {
                const Uint32 v = row[x * 2] | (row[x * 2 + 1] << 8);
                c[0] = Uint8(((v >> 10) & 31) << 3);
                c[1] = Uint8(((v >> 5) & 31) << 3);
                c[2] = Uint8((v & 31) << 3);
            } else {
                const Uint32 step = Uint32(pm.depth) / 8;
                for (int k = 0; k < 3; ++k)
                    c[k] = row[x * step + k];
            }
            r.rgb.insert(r.rgb.end(), c, c + 3);
        }
    }
    return r;
}

// How the bytes are handed over.
enum class EFeed { kWhole, kByteByByte, kRandomPieces };

struct SFrame {
    SGifDescriptor descriptor;
    SGifControl control;
    Bytes indexes; // the frame's pixmap bytes (one index per pixel)
    SRgb rgb;
};

struct SOutcome {
    bool complete = false;
    Int16 errClass = 0, errCode = 0;
    bool silent = false;
    SRgb rgb;               // the final pixmap
    std::vector<SFrame> frames; // GIF frames as they were taken
    Uint32 calls = 0;
    bool operator==(const SOutcome& o) const
    {
        if (complete != o.complete || errClass != o.errClass || errCode != o.errCode || !(rgb == o.rgb) ||
            frames.size() != o.frames.size())
            return false;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].indexes != o.frames[i].indexes || !(frames[i].rgb == o.frames[i].rgb))
                return false;
        return true;
    }
};

inline void TakeFrame(CDecompressGif& gif, SOutcome& out)
{
    SFrame f;
    f.descriptor = gif.GetDescriptor();
    f.control = gif.GetControl();
    const SPixmap& pm = gif.GetPixmap();
    for (Int32 y = 0; y < pm.height; ++y)
        f.indexes.insert(f.indexes.end(), pm.pixels + ptrdiff_t(y) * pm.rowBytes,
                         pm.pixels + ptrdiff_t(y) * pm.rowBytes + pm.width);
    f.rgb = ToRgb(pm);
    out.frames.push_back(std::move(f));
}

// Feeds the decoder the way a window does: a growing buffer, the count
// received so far, and for GIF every frame taken as soon as it is complete.
inline SOutcome Feed(CDecompressImage& dec, const Bytes& file, EFeed how, Uint32 seed = 1,
                     Uint32 available = 0xFFFFFFFF)
{
    SOutcome out;
    auto* gif = dynamic_cast<CDecompressGif*>(&dec);
    const Uint32 total = std::min<Uint32>(Uint32(file.size()), available);
    std::mt19937 random(seed);
    Bytes buffer;
    buffer.reserve(file.size());
    Uint32 given = 0;
    try {
        while (!dec.IsComplete()) {
            Uint32 piece = how == EFeed::kWhole ? total : how == EFeed::kByteByByte ? 1 : 1 + random() % 97;
            const Uint32 next = std::min(total, given + piece);
            const bool arrived = next > given;
            buffer.insert(buffer.end(), file.begin() + given, file.begin() + next);
            given = next;
            bool again;
            do {
                ++out.calls;
                const bool rows = dec.ProcessData(buffer.data(), Uint32(buffer.size()));
                again = rows;
                if (gif && gif->IsFrameComplete() && !gif->IsComplete()) {
                    TakeFrame(*gif, out);
                    again = true;
                }
            } while (again && !dec.IsComplete());
            if (!arrived)
                break; // everything is there and the decoder wants more
        }
    } catch (const SError& err) {
        out.errClass = err.errClass;
        out.errCode = err.code;
        out.silent = err.IsSilent();
    }
    out.complete = dec.IsComplete();
    if (gif && gif->IsFrameComplete() && gif->IsComplete())
        TakeFrame(*gif, out); // the last frame stays with the finished decoder
    if (dec.GetPixmap().pixels)
        out.rgb = ToRgb(dec.GetPixmap());
    return out;
}

inline bool IsError(const SOutcome& o, Int16 code)
{
    return o.errClass == kErrorClassImage && o.errCode == code;
}

template <typename TDecoder>
SOutcome Decode(const Bytes& file, EFeed how = EFeed::kWhole, Uint32 seed = 1, bool silent = false)
{
    TDecoder dec(Uint32(file.size()), silent);
    return Feed(dec, file, how, seed);
}

} // namespace picturetest
