// A 24-bit uncompressed BMP of the given size, every byte written field by
// field: a small real picture for banner tests, or (with statedWidth) a
// header that claims another width than the rows it carries.
#pragma once

#include <cstdint>
#include <string>

inline std::string BmpBytes(std::int32_t width, std::int32_t height, std::uint8_t r = 0x20, std::uint8_t g = 0x80,
                            std::uint8_t b = 0xC0, std::int32_t statedWidth = 0)
{
    const std::uint32_t rowBytes = (std::uint32_t(width) * 3 + 3) & ~3u;
    const std::uint32_t pixels = rowBytes * std::uint32_t(height);
    std::string out;
    auto u16 = [&](std::uint32_t v) { out += char(v & 0xFF); out += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out += "BM";
    u32(54 + pixels);
    u32(0);
    u32(54);
    u32(40);
    u32(std::uint32_t(statedWidth ? statedWidth : width));
    u32(std::uint32_t(height));
    u16(1);
    u16(24);
    u32(0);
    u32(pixels);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            out += char(b);
            out += char(g);
            out += char(r);
        }
        out.append(rowBytes - std::uint32_t(width) * 3, '\0');
    }
    return out;
}
