// Captures as 0x00RRGGBB pixels, row by row, to and from PNG files through
// ImageMagick's convert, for the tests that keep what they saw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pngpixels {

// False when convert is missing or failed.
inline bool Write(const std::string& png, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height))
        return false;
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                " -depth 8 rgb:- '" + png + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "w");
    if (!pipe)
        return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), pipe) == rgb.size();
    return ::pclose(pipe) == 0 && written;
}

// Empty when the file is not a picture of that size.
inline std::vector<std::uint32_t> Read(const std::string& png, int width, int height)
{
    std::vector<std::uint32_t> out;
    FILE* pipe = ::popen(("convert '" + png + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3 + 1);
    const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    ::pclose(pipe);
    if (got != rgb.size() - 1)
        return out;
    for (std::size_t i = 0; i + 2 < got; i += 3)
        out.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return out;
}

} // namespace pngpixels
