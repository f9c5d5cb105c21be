// A window's pixels as the test's own X connection read them (0xRRGGBB,
// from the content's top left), measured for the ink of its text and kept
// as PNG.
#pragma once

#include "tests/support/PngPixels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // rows top first

    bool Empty() const { return rgb.empty(); }
    std::uint32_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0xFFFFFF : rgb[std::size_t(y) * width + x];
    }
    // The text of a band of rows between two columns: the pixels far
    // from the band's commonest colour (its background, selected or not),
    // their count and the leftmost and rightmost column holding one (-1 for
    // none).
    struct Band {
        int count = 0, first = -1, last = -1;
        int Extent() const { return first < 0 ? 0 : last - first + 1; }
    };
    Band InkIn(int x0, int x1, int y0, int y1) const
    {
        std::map<std::uint32_t, int> colours;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                ++colours[At(x, y)];
        std::uint32_t background = 0xFFFFFF;
        int most = 0;
        for (const auto& [colour, n] : colours)
            if (n > most)
                most = n, background = colour;
        Band b;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (Distance(At(x, y), background) > 382) {
                    ++b.count;
                    if (b.first < 0)
                        b.first = x;
                    b.last = x;
                }
        return b;
    }
    static int Distance(std::uint32_t a, std::uint32_t b)
    {
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return d;
    }

    // The darkest pixel of the band, as the sum of its channels (765 white).
    int Darkest(int x0, int x1, int y0, int y1) const
    {
        int darkest = 765;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y) {
                const std::uint32_t p = At(x, y);
                darkest = std::min(darkest, int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF));
            }
        return darkest;
    }

    bool SavePng(const std::string& path) const { return pngpixels::Write(path, rgb, width, height); }
};
