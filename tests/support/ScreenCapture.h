// The screen as the test's own X connection reads it: the root window's
// pixels as 0xRRGGBB, counted over rectangles, and kept as PNG (through
// ImageMagick's convert) for a person to look at. A test that uses it links
// libX11.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ScreenCapture {
public:
    // Empty (Ok false) when the display cannot be opened or read.
    explicit ScreenCapture(const std::string& display)
    {
        Display* x = XOpenDisplay(display.c_str());
        if (!x)
            return;
        const Window root = DefaultRootWindow(x);
        XWindowAttributes a;
        if (XGetWindowAttributes(x, root, &a)) {
            if (XImage* image = XGetImage(x, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
                width = a.width;
                height = a.height;
                pixels.resize(std::size_t(width) * std::size_t(height));
                for (int y = 0; y < height; y++)
                    for (int px = 0; px < width; px++)
                        pixels[std::size_t(y) * std::size_t(width) + std::size_t(px)] =
                            std::uint32_t(XGetPixel(image, px, y) & 0xFFFFFF);
                XDestroyImage(image);
            }
        }
        XCloseDisplay(x);
    }

    bool Ok() const { return !pixels.empty(); }
    // Outside the screen reads as white.
    std::uint32_t At(int px, int y) const
    {
        if (px < 0 || y < 0 || px >= width || y >= height)
            return 0xFFFFFF;
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(px)];
    }
    // The pixels of [left, right) x [top, bottom) for which the test holds.
    int Count(int left, int top, int right, int bottom, const std::function<bool(std::uint32_t)>& test) const
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int px = left; px < right; px++)
                n += test(At(px, y)) ? 1 : 0;
        return n;
    }

    // Dark enough to be text.
    static bool Ink(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80; }
    // Far from grey: one channel well above another.
    static bool Coloured(std::uint32_t p)
    {
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        const int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
        return high - low > 60;
    }

    bool SavePng(const std::filesystem::path& png) const
    {
        if (!Ok())
            return false;
        const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " -depth 8 rgb:- '" + png.string() + "'";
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

    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// Xlib's macros stay out of the tests that include this.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
