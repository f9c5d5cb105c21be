/*
 * Pairs a pixel buffer with a pixman image over the same memory. Create allocates zeroed pixels
 * and passes them through Wrap, which does the checks and builds the image; only Create then marks
 * the buffer as owned, so the destructor frees no wrapped pixels.
 */
#include "platform/graphics/surface.h"

#include <pixman.h>

#include <cstdlib>

namespace platform::graphics {

std::unique_ptr<Surface> Surface::Create(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    auto* pixels = static_cast<Pixel*>(std::calloc(std::size_t(width) * std::size_t(height), sizeof(Pixel)));
    if (!pixels)
        return nullptr;
    auto s = Wrap(pixels, width, height, width * 4);
    // Wrap never takes ownership, so on failure the buffer is still ours to free.
    if (!s) {
        std::free(pixels);
        return nullptr;
    }
    s->mOwned = true;
    return s;
}

std::unique_ptr<Surface> Surface::Wrap(Pixel* pixels, std::int32_t width, std::int32_t height,
                                       std::int32_t strideBytes)
{
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || strideBytes % 4 ||
        strideBytes < width * 4)
        return nullptr;
    std::unique_ptr<Surface> s(new Surface);
    s->mPixels = pixels;
    s->mWidth = width;
    s->mHeight = height;
    // Kept in pixels, while pixman's image takes bytes: 400 bytes become 100.
    s->mStride = strideBytes / 4;
    s->mImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, reinterpret_cast<std::uint32_t*>(pixels),
                                         strideBytes);
    if (!s->mImage)
        return nullptr;
    return s;
}

Surface::~Surface()
{
    // The image points into the pixels, so it is released before they are freed.
    if (mImage)
        pixman_image_unref(static_cast<pixman_image_t*>(mImage));
    if (mOwned)
        std::free(mPixels);
}

void Surface::Clear(Pixel p)
{
    // The mask keeps the unused top byte zero, as Set does.
    pixman_fill(reinterpret_cast<std::uint32_t*>(mPixels), mStride, 32, 0, 0, mWidth, mHeight, p & 0xFFFFFF);
}

} // namespace platform::graphics
