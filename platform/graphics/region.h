// A set of pixels made of rectangles, for clipping, update areas and outlines.
// The rectangles are half-open: {left, top, right, bottom} covers the pixels
// left <= x < right, top <= y < bottom. Backed by pixman's region code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::graphics {

struct Box {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Box&) const = default;
};

class Region {
public:
    Region();
    explicit Region(const Box& box);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    // Each combining operation returns false when the host ran out of memory;
    // the region then keeps its old contents.
    void SetEmpty();
    void SetBox(const Box& box);
    bool UnionBox(const Box& box);
    bool Union(const Region& other);
    bool Intersect(const Region& other);
    bool IntersectBox(const Box& box);
    bool Subtract(const Region& other);
    void Offset(std::int32_t dx, std::int32_t dy);

    bool IsEmpty() const;
    Box Bounds() const;
    bool Contains(std::int32_t x, std::int32_t y) const;
    bool operator==(const Region& other) const;
    // The region's bands, top to bottom and left to right.
    std::vector<Box> Boxes() const;

    struct Impl;
    Impl* impl() const { return mImpl.get(); }

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform::graphics
