/*
 * Hands fills and copies straight to pixman as 32-bit pixels, with strides counted in words and
 * each box turned into a corner plus width and height.
 */
#include "platform/graphics/reference.h"

#include <pixman.h>

namespace platform::graphics::reference {

void Fill(Surface& s, const Box& b, Pixel color)
{
    pixman_fill(reinterpret_cast<std::uint32_t*>(s.Row(0)), s.Stride(), 32, b.left, b.top, b.right - b.left,
                b.bottom - b.top, color);
}

void Copy(Surface& dst, std::int32_t dx, std::int32_t dy, const Surface& src, const Box& from)
{
    // pixman_blt takes a non-const source pointer but only reads through it.
    pixman_blt(const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(src.Row(0))),
               reinterpret_cast<std::uint32_t*>(dst.Row(0)), src.Stride(), dst.Stride(), 32, 32, from.left, from.top,
               dx, dy, from.right - from.left, from.bottom - from.top);
}

} // namespace platform::graphics::reference
