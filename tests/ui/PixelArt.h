// Small off-screen fixtures for pixel tests: an image context cleared to
// white, and its pixels as ASCII art ('.' white, '#' black, '?' other).
#pragma once

#include "framework/ui/UGraphics.h"

#include <string>

namespace pixelart {

struct Image {
    SGraphicsContext* ctx;
    Image(Int32 w, Int32 h) : ctx(UGraphics::NewImage(w, h))
    {
        UGraphics::Init();
        ctx->bitmap->Clear(0xFFFFFF);
        UGraphics::ResetPen(ctx);
    }
    ~Image() { UGraphics::DisposeImage(ctx); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    platform::graphics::Pixel At(Int32 x, Int32 y) const { return ctx->bitmap->At(x, y); }

    std::string Art(char other = '?') const
    {
        std::string s;
        for (Int32 y = 0; y < ctx->height; ++y) {
            for (Int32 x = 0; x < ctx->width; ++x) {
                const auto p = At(x, y);
                s += p == 0xFFFFFF ? '.' : p == 0 ? '#' : other;
            }
            s += '\n';
        }
        return s;
    }
};

// Joins rows of art with newlines, for readable expectations.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

} // namespace pixelart

namespace pixelart {

// A part of an image in the control greys: '.' white, 'L' face, 'S' shadow,
// 'D' dark shadow, '#' black, 'C' caption blue, '?' anything else.
inline std::string Letters(const Image& img, const SRect& r)
{
    std::string s;
    for (Int32 y = r.top; y < r.bottom; ++y) {
        for (Int32 x = r.left; x < r.right; ++x) {
            switch (img.At(x, y)) {
            case 0xFFFFFF: s += '.'; break;
            case 0xC0C0C0: s += 'L'; break;
            case 0x808080: s += 'S'; break;
            case 0x404040: s += 'D'; break;
            case 0x000000: s += '#'; break;
            case 0x000080: s += 'C'; break;
            default: s += '?';
            }
        }
        s += '\n';
    }
    return s;
}

} // namespace pixelart
