// A software canvas over a Surface that keeps the drawing rules the
// framework's drawing was designed against, pixel for pixel:
// - a one-pixel line leaves out its end point;
// - a box frame lies inside the box; fills cover left <= x < right;
// - polygons fill the pixels whose centres lie inside (alternate rule);
// - pen drawing (lines, pen frames, polygons) honours the raster operation;
//   brush fills and frames, copies and text always replace pixels;
// - the pattern brush is anchored to the window's content coordinates, so
//   partial redraws into small buffers line up with each other.
// Coordinates given to drawing calls are logical: a logical point (x, y) is
// the device pixel (x + origin.x, y + origin.y). The clip is kept in device
// coordinates. Fills, copies and scaling run through pixman.
#pragma once

#include "platform/graphics/font.h"
#include "platform/graphics/region.h"
#include "platform/graphics/surface.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::graphics {

struct Point {
    std::int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

enum class RasterOp { Copy, And, Or, Xor };

struct Pen {
    Pixel color = 0;
    std::int32_t width = 1; // 0 draws nothing
};

struct Brush {
    enum class Kind { None, Solid, Pattern };
    Kind kind = Kind::None;
    Pixel color = 0;
    // For patterns: 8 rows of 8 bits, the leftmost pixel in the high bit; a
    // clear bit takes the canvas's text colour and a set bit its background.
    std::uint8_t rows[8] = {};

    static Brush None() { return {}; }
    static Brush Solid(Pixel c)
    {
        Brush b;
        b.kind = Kind::Solid;
        b.color = c;
        return b;
    }
    static Brush Pattern(const std::uint8_t (&r)[8])
    {
        Brush b;
        b.kind = Kind::Pattern;
        for (int i = 0; i < 8; ++i)
            b.rows[i] = r[i];
        return b;
    }
};

class Canvas {
public:
    explicit Canvas(Surface& surface);

    Surface& GetSurface() const { return *mSurface; }
    std::int32_t Width() const { return mSurface->Width(); }
    std::int32_t Height() const { return mSurface->Height(); }

    void SetOrigin(Point p) { mOrigin = p; }
    Point Origin() const { return mOrigin; }
    // The clip in device coordinates; null removes it (the whole surface).
    void SetClip(const Region* deviceClip);
    const Region* Clip() const { return mClip ? &*mClip : nullptr; }
    // The window content coordinates of device pixel (0, 0).
    void SetPatternAnchor(Point p) { mAnchor = p; }
    Point PatternAnchor() const { return mAnchor; }

    void SetPen(const Pen& p) { mPen = p; }
    const Pen& GetPen() const { return mPen; }
    void SetBrush(const Brush& b) { mBrush = b; }
    const Brush& GetBrush() const { return mBrush; }
    void SetRasterOp(RasterOp op) { mOp = op; }
    RasterOp GetRasterOp() const { return mOp; }
    void SetTextColor(Pixel c) { mTextColor = c; }
    Pixel TextColor() const { return mTextColor; }
    void SetBackgroundColor(Pixel c) { mBackColor = c; }
    Pixel BackgroundColor() const { return mBackColor; }

    // Pen drawing.
    void Line(Point from, Point to);
    void FramePen(const Box& box);                      // pen-wide frame inside the box
    void FillPolygon(const Point* points, std::size_t count); // with the current brush

    // Brush drawing (always replaces pixels).
    void FillBox(const Box& box, const Brush& brush);
    void FrameBox(const Box& box, const Brush& brush);  // one pixel inside
    void FillRegion(const Region& region, const Brush& brush);
    void FrameRegion(const Region& region, const Brush& brush, std::int32_t w, std::int32_t h);

    void SetPixel(Point p, Pixel c);
    // The pixel at a logical point; black outside the surface.
    Pixel GetPixel(Point p) const;

    // Copies from a source surface at a device point of the source.
    void Blit(Point dst, const Surface& src, Point srcPoint, std::int32_t w, std::int32_t h);
    // Copies only where the mask (same size as the source) is black.
    void BlitMasked(Point dst, const Surface& src, Point srcPoint, std::int32_t w, std::int32_t h,
                    const Surface& mask);
    void StretchBlit(const Box& dst, const Surface& src, const Box& srcBox);
    // Rows of ready pixels in memory; with skipMarked, pixels whose top
    // byte is not 0 leave the destination as it is.
    void BlitPixels(Point dst, const Pixel* pixels, std::int32_t stride, std::int32_t w, std::int32_t h,
                    bool skipMarked);

    // Text in the text colour with the pen on the baseline at `origin`;
    // returns the advance.
    std::int32_t DrawText(Font& font, Point origin, const char32_t* text, std::size_t count);

private:
    Box DeviceBox(const Box& logical) const;
    template <typename F> void ForEachVisible(Box device, F&& f) const;
    bool Visible(std::int32_t dx, std::int32_t dy) const;
    void PlotDevice(std::int32_t dx, std::int32_t dy, Pixel c);
    void FillDeviceRegion(const Region& device, Pixel color, bool withOp);
    void FillDeviceBoxBrush(const Box& b, const Brush& brush);
    void WideLine(Point from, Point to, std::int32_t width);

    Surface* mSurface;
    Point mOrigin;
    Point mAnchor;
    std::optional<Region> mClip;
    Pen mPen;
    Brush mBrush;
    RasterOp mOp = RasterOp::Copy;
    Pixel mTextColor = 0;
    Pixel mBackColor = 0xFFFFFF;
};

} // namespace platform::graphics
