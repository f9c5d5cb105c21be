/*
 * Keeps a pixel set in one pixman region per object and turns Box edges into the corner and size
 * pixman expects. Every constructor first runs the default one, so the pixman region is
 * initialised before anything copies into it, resets it or frees it. Combining calls write the
 * result back into the left operand and pass on pixman's success flag.
 */
#include "platform/graphics/region_impl.h"

namespace platform::graphics {

Region::Region() : mImpl(std::make_unique<Impl>())
{
    pixman_region32_init(&mImpl->r);
}

Region::Region(const Box& box) : Region()
{
    SetBox(box);
}

Region::Region(const Region& other) : Region()
{
    pixman_region32_copy(&mImpl->r, &other.mImpl->r);
}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        pixman_region32_copy(&mImpl->r, &other.mImpl->r);
    return *this;
}

Region::~Region()
{
    pixman_region32_fini(&mImpl->r);
}

void Region::SetEmpty()
{
    pixman_region32_clear(&mImpl->r);
}

void Region::SetBox(const Box& box)
{
    // Initialising again does not free the old rectangles, so they are released first.
    pixman_region32_fini(&mImpl->r);
    // An inverted box must not reach the unsigned casts: a width of -1 would become 4294967295.
    if (box.IsEmpty())
        pixman_region32_init(&mImpl->r);
    else
        pixman_region32_init_rect(&mImpl->r, box.left, box.top, unsigned(box.right - box.left), unsigned(box.bottom - box.top));
}

bool Region::UnionBox(const Box& box)
{
    if (box.IsEmpty())
        return true;
    return pixman_region32_union_rect(&mImpl->r, &mImpl->r, box.left, box.top, unsigned(box.right - box.left),
                                      unsigned(box.bottom - box.top));
}

bool Region::Union(const Region& other)
{
    return pixman_region32_union(&mImpl->r, &mImpl->r, &other.mImpl->r);
}

bool Region::Intersect(const Region& other)
{
    return pixman_region32_intersect(&mImpl->r, &mImpl->r, &other.mImpl->r);
}

bool Region::IntersectBox(const Box& box)
{
    // Unlike in UnionBox, an empty box changes the result here: nothing is left.
    if (box.IsEmpty()) {
        SetEmpty();
        return true;
    }
    return pixman_region32_intersect_rect(&mImpl->r, &mImpl->r, box.left, box.top, unsigned(box.right - box.left),
                                          unsigned(box.bottom - box.top));
}

bool Region::Subtract(const Region& other)
{
    return pixman_region32_subtract(&mImpl->r, &mImpl->r, &other.mImpl->r);
}

void Region::Offset(std::int32_t dx, std::int32_t dy)
{
    if (dx || dy)
        pixman_region32_translate(&mImpl->r, dx, dy);
}

bool Region::IsEmpty() const
{
    return !pixman_region32_not_empty(&mImpl->r);
}

Box Region::Bounds() const
{
    // Gives every empty region the same zero box, whatever position pixman's extents still hold.
    if (IsEmpty())
        return {};
    const pixman_box32_t* e = pixman_region32_extents(&mImpl->r);
    return {e->x1, e->y1, e->x2, e->y2};
}

bool Region::Contains(std::int32_t x, std::int32_t y) const
{
    return pixman_region32_contains_point(&mImpl->r, x, y, nullptr);
}

bool Region::operator==(const Region& other) const
{
    return pixman_region32_equal(&mImpl->r, &other.mImpl->r);
}

std::vector<Box> Region::Boxes() const
{
    int n = 0;
    // The array belongs to the region and lasts only until it changes, so the boxes are copied
    // out.
    const pixman_box32_t* b = pixman_region32_rectangles(&mImpl->r, &n);
    std::vector<Box> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    return out;
}

} // namespace platform::graphics
