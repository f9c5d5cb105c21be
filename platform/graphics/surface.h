// A 32-bit pixel buffer: each pixel is 0x00RRGGBB in one 32-bit word, rows
// top to bottom. Canvases draw into it; the display presents it.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::graphics {

typedef std::uint32_t Pixel;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr std::uint8_t PixelRed(Pixel p) { return std::uint8_t(p >> 16); }
constexpr std::uint8_t PixelGreen(Pixel p) { return std::uint8_t(p >> 8); }
constexpr std::uint8_t PixelBlue(Pixel p) { return std::uint8_t(p); }

class Surface {
public:
    // The largest side a surface may have; larger requests fail.
    static constexpr std::int32_t kMaxSide = 16384;

    // A new buffer cleared to black; null when the size is out of range or
    // there is no memory.
    static std::unique_ptr<Surface> Create(std::int32_t width, std::int32_t height);
    // A surface over pixels someone else owns (e.g. a shared image of the
    // display); strideBytes is a multiple of 4.
    static std::unique_ptr<Surface> Wrap(Pixel* pixels, std::int32_t width, std::int32_t height,
                                         std::int32_t strideBytes);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::int32_t Width() const { return mWidth; }
    std::int32_t Height() const { return mHeight; }
    // Pixels from one row to the next.
    std::int32_t Stride() const { return mStride; }
    Pixel* Row(std::int32_t y) { return mPixels + std::ptrdiff_t(y) * mStride; }
    const Pixel* Row(std::int32_t y) const { return mPixels + std::ptrdiff_t(y) * mStride; }
    Pixel At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
    void Set(std::int32_t x, std::int32_t y, Pixel p) { Row(y)[x] = p & 0xFFFFFF; }
    void Clear(Pixel p);

    // For the canvas: the pixman image over these pixels.
    void* HostImage() const { return mImage; }

private:
    Surface() = default;
    Pixel* mPixels = nullptr;
    std::int32_t mWidth = 0, mHeight = 0, mStride = 0;
    bool mOwned = false;
    void* mImage = nullptr;
};

} // namespace platform::graphics
