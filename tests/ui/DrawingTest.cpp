/*
 * Checks the drawing primitives of UGraphics on small images: lines, frames, fills, exclusive-or
 * drawing, patterns, offsets, clips, regions, colours and the palette. A test sets pen, mode,
 * colour, origin or clip on a context, draws, and compares the pixels through Art or At; these
 * settings stay in the context, so a later draw in the same test still uses them. Lines are also
 * compared with ReferenceLine, a plain walk written here, for 300 pseudo-random pairs of points.
 * The last test runs a context over memory it owns instead of an Image.
 */
#include "PixelArt.h"

#include "framework/base/UError.h"
#include "framework/ui/STransform.h"

#include <gtest/gtest.h>

using pixelart::Image;
using pixelart::Rows;

namespace {

TEST(Drawing, LineLeavesOutItsEndPoint)
{
    Image img(6, 5);
    UGraphics::DrawLine(img.ctx, {0, 0, 5, 0}, 0);
    UGraphics::DrawLine(img.ctx, {0, 1, 0, 4}, 0);
    UGraphics::DrawLine(img.ctx, {2, 2, 4, 4}, 0);
    EXPECT_EQ(img.Art(), Rows({"#####.",
                               "#.....",
                               "#.#...",
                               "#..#..",
                               "......"}));
}

TEST(Drawing, VerticalLinesRunEitherWayAndAreClipped)
{
    Image img(6, 5);
    UGraphics::DrawLine(img.ctx, {1, 4, 1, 0}, 0); // upwards: the end point at row 0 is left out
    // The clip applies to what is drawn from here on, so column 1 keeps its rows 1 to 4 while
    // columns 3 and 5 are cut to rows 1 and 2.
    UGraphics::ClipRect(img.ctx, {0, 1, 6, 3});
    UGraphics::DrawLine(img.ctx, {3, 0, 3, 5}, 0);
    UGraphics::DrawLine(img.ctx, {5, 4, 5, -1}, 0);
    EXPECT_EQ(img.Art(), Rows({"......",
                               ".#.#.#",
                               ".#.#.#",
                               ".#....",
                               ".#...."}));
}

TEST(Drawing, PenWidthZeroDrawsNoLine)
{
    Image img(4, 4);
    UGraphics::SetPenSize(img.ctx, 0);
    UGraphics::DrawLine(img.ctx, {0, 0, 3, 3}, 0);
    UGraphics::FrameRect(img.ctx, {0, 0, 4, 4});
    EXPECT_EQ(img.Art(), Rows({"....", "....", "....", "...."}));
}

TEST(Drawing, ThickHorizontalLineIsItsBand)
{
    Image img(8, 5);
    // Width 3 adds one row on either side of row 2; along its length the line still leaves out its
    // end, so x runs from 1 to 5.
    UGraphics::SetPenSize(img.ctx, 3);
    UGraphics::DrawLine(img.ctx, {1, 2, 6, 2}, 0);
    EXPECT_EQ(img.Art(), Rows({"........",
                               ".#####..",
                               ".#####..",
                               ".#####..",
                               "........"}));
}

TEST(Drawing, FramesLieInsideAtPenWidthsOneToThree)
{
    struct Case {
        Int32 pen;
        std::string art;
    } cases[] = {
        {1, Rows({"######", "#....#", "#....#", "#....#", "#....#", "######"})},
        {2, Rows({"######", "######", "##..##", "##..##", "######", "######"})},
        {3, Rows({"######", "######", "######", "######", "######", "######"})}, // 3 >= half: a full frame
    };
    for (const Case& c : cases) {
        Image img(6, 6);
        UGraphics::SetPenSize(img.ctx, c.pen);
        UGraphics::FrameRect(img.ctx, {0, 0, 6, 6});
        EXPECT_EQ(img.Art(), c.art) << "pen " << c.pen;
    }
    // pen 3 on a 10 x 10 box: a band three pixels wide inside it
    Image big(10, 10);
    UGraphics::SetPenSize(big.ctx, 3);
    UGraphics::FrameRect(big.ctx, {0, 0, 10, 10});
    EXPECT_EQ(big.At(0, 0), 0u);
    EXPECT_EQ(big.At(2, 5), 0u);
    EXPECT_EQ(big.At(3, 5), 0xFFFFFFu);
    EXPECT_EQ(big.At(6, 6), 0xFFFFFFu);
    EXPECT_EQ(big.At(7, 7), 0u);
    EXPECT_EQ(big.At(9, 9), 0u);
    // a pen at least as wide as the box fills it
    Image thin(4, 4);
    UGraphics::SetPenSize(thin.ctx, 3);
    UGraphics::FrameRect(thin.ctx, {1, 0, 3, 4});
    EXPECT_EQ(thin.Art(), Rows({".##.", ".##.", ".##.", ".##."}));
}

TEST(Drawing, XorDrawnTwiceRestoresEveryPixel)
{
    Image img(16, 12);
    // a picture to draw over
    UGraphics::SetColor(img.ctx, {0x1200, 0x8000, 0xFF00});
    UGraphics::FillRect(img.ctx, {2, 2, 12, 9});
    auto before = img.Art('c');
    std::vector<platform::graphics::Pixel> pixels;
    for (Int32 y = 0; y < 12; ++y)
        for (Int32 x = 0; x < 16; ++x)
            pixels.push_back(img.At(x, y));
    UGraphics::SetColor(img.ctx, {0xFFFF, 0x0000, 0x5555});
    UGraphics::SetPenMode(img.ctx, kPenModeXor);
    // The second pass repeats the first exactly, including the pen widths. A pixel hit k times in
    // one pass is then hit 2k times in total, so crossings cancel out as well and the picture must
    // return.
    for (int pass = 0; pass < 2; ++pass) {
        UGraphics::SetPenSize(img.ctx, 1);
        UGraphics::DrawLine(img.ctx, {0, 0, 15, 11}, 0);
        UGraphics::DrawLine(img.ctx, {15, 0, 0, 11}, 0);
        UGraphics::SetPenSize(img.ctx, 3);
        UGraphics::DrawLine(img.ctx, {1, 6, 14, 6}, 0);
        UGraphics::DrawLine(img.ctx, {2, 1, 13, 10}, 0);
        UGraphics::FrameRect(img.ctx, {1, 1, 15, 11});
        if (pass == 0) {
            EXPECT_NE(img.Art('c'), before);
        }
    }
    size_t i = 0;
    for (Int32 y = 0; y < 12; ++y)
        for (Int32 x = 0; x < 16; ++x, ++i)
            ASSERT_EQ(img.At(x, y), pixels[i]) << x << "," << y;
    // mode 7 (unknown) is copy
    UGraphics::SetPenMode(img.ctx, 7);
    UGraphics::SetPenSize(img.ctx, 1);
    // The line is drawn twice because exclusive-or would bring the old pixel back, whereas copy
    // leaves the pen colour 0xFF0055.
    UGraphics::DrawLine(img.ctx, {0, 0, 2, 0}, 0);
    UGraphics::DrawLine(img.ctx, {0, 0, 2, 0}, 0);
    EXPECT_EQ(img.At(0, 0), 0xFF0055u);
}

// The pattern brush drawn over a whole window and as two partial redraws
// into small buffers anchored at their place in the window gives the same
// pixels.
TEST(Drawing, PatternBrushLinesUpAcrossPartialRedraws)
{
    Image whole(20, 10);
    UGraphics::FillRectWith(whole.ctx, gPatternBrush, {0, 0, 20, 10});
    // The second part starts at (11, 2), an odd sum, so without its anchor the checkerboard would
    // come out inverted there.
    const SRect parts[2] = {{3, 1, 11, 7}, {11, 2, 19, 9}};
    for (const SRect& part : parts) {
        Image piece(part.Width(), part.Height());
        UGraphics::SetPatternAnchor(piece.ctx, {part.left, part.top});
        UGraphics::FillRectWith(piece.ctx, gPatternBrush, {0, 0, part.Width(), part.Height()});
        for (Int32 y = 0; y < part.Height(); ++y)
            for (Int32 x = 0; x < part.Width(); ++x)
                ASSERT_EQ(piece.At(x, y), whole.At(part.left + x, part.top + y)) << x << "," << y;
    }
    // a 50 % checkerboard
    EXPECT_NE(whole.At(0, 0), whole.At(1, 0));
    EXPECT_NE(whole.At(0, 0), whole.At(0, 1));
    EXPECT_EQ(whole.At(0, 0), whole.At(1, 1));
}

TEST(Drawing, OriginOffsetIsSubtractedAndKept)
{
    Image img(24, 24);
    UGraphics::SetOriginOffset(img.ctx, {10, 20});
    UGraphics::DrawLine(img.ctx, {15, 25, 30, 40}, 0);
    EXPECT_EQ(img.At(5, 5), 0u);
    EXPECT_EQ(img.At(19, 19), 0u);
    EXPECT_EQ(img.At(20, 20), 0xFFFFFFu);
    SPoint p;
    UGraphics::GetOriginOffset(img.ctx, p);
    EXPECT_EQ(p, (SPoint{10, 20}));
}

TEST(Drawing, ViewportOriginMovesDrawingAndClipTogether)
{
    Image img(10, 6);
    SRegion clip = URegion::New();
    URegion::SetRect(clip, {0, 0, 4, 4});
    UGraphics::SetClip(img.ctx, clip);
    // The origin is added to coordinates, unlike the offset of SetOriginOffset, which is
    // subtracted. GetClip reports the clip in logical coordinates, so it still reads 0..4 after
    // the move.
    UGraphics::SetOrigin(img.ctx, {3, 1});
    // the clip stays on the same logical area, now at device 3..7 x 1..5
    UGraphics::FillRect(img.ctx, {-5, -5, 20, 20});
    EXPECT_EQ(img.Art(), Rows({"..........",
                               "...####...",
                               "...####...",
                               "...####...",
                               "...####...",
                               ".........."}));
    UGraphics::GetClip(img.ctx, clip);
    SRect b;
    URegion::GetBounds(clip, b);
    EXPECT_EQ(b, (SRect{0, 0, 4, 4}));
    URegion::Dispose(clip);
}

TEST(Drawing, NoClipRoundTripsThroughTheWholePlaneRect)
{
    Image img(4, 4);
    SRegion r = URegion::New();
    // Without a clip GetClip fills in kNoClipRect, and setting that region again means no clip.
    // Saving and restoring a clip therefore needs no special case for a context that had none.
    UGraphics::GetClip(img.ctx, r);
    SRect b;
    URegion::GetBounds(r, b);
    EXPECT_EQ(b, kNoClipRect);
    UGraphics::ClipRect(img.ctx, {0, 0, 1, 1});
    UGraphics::SetClip(img.ctx, r); // removes the clip again
    UGraphics::FillRect(img.ctx, {0, 0, 4, 4});
    EXPECT_EQ(img.Art(), Rows({"####", "####", "####", "####"}));
    EXPECT_THROW(UGraphics::SetClip(img.ctx, nullptr), SError);
    EXPECT_THROW(UGraphics::GetClip(nullptr, r), SError);
    URegion::Dispose(r);
}

TEST(Drawing, ClipRgnRectIntersectsRegionAndRect)
{
    Image img(8, 4);
    SRegion r = URegion::New();
    URegion::SetRect(r, {0, 0, 2, 4});
    URegion::AddRect(r, {5, 0, 8, 4});
    UGraphics::SetClipRgnRect(img.ctx, r, {1, 1, 7, 3});
    UGraphics::FillRect(img.ctx, {0, 0, 8, 4});
    EXPECT_EQ(img.Art(), Rows({"........", ".#...##.", ".#...##.", "........"}));
    URegion::Dispose(r);
}

TEST(Drawing, RegionsFrameAndPaint)
{
    Image img(8, 6);
    SRegion r = URegion::New();
    URegion::SetRect(r, {1, 1, 7, 5});
    UGraphics::DrawRegion(img.ctx, r, 0);
    EXPECT_EQ(img.Art(), Rows({"........", "........", "........", "........", "........", "........"}));
    UGraphics::DrawRegion(img.ctx, r, 1);
    EXPECT_EQ(img.Art(), Rows({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}));
    UGraphics::SetOriginOffset(img.ctx, {1, 1});
    // The region now lands on x 0..5 and y 0..3. A frame of 3 is more than half of its height of
    // 4, so it is painted solid; the column at the right and row 4 are left from the frame drawn
    // before.
    UGraphics::DrawRegion(img.ctx, r, 3);
    EXPECT_EQ(img.Art(), Rows({"######..", "#######.", "#######.", "#######.", ".######.", "........"}));
    SRect b;
    URegion::GetBounds(r, b);
    EXPECT_EQ(b, (SRect{1, 1, 7, 5})); // the caller's region is unchanged
    URegion::Dispose(r);
}

TEST(Drawing, ColoursConvertThroughTheHighByte)
{
    Image img(2, 1);
    UGraphics::SetColor(img.ctx, {0x1234, 0xABCD, 0xFFFF});
    // The context keeps red in the lowest byte and blue in the third, the reverse of the image's
    // pixels, where red is the highest. Reading back repeats the byte, so 0x1234 returns as
    // 0x1212.
    EXPECT_EQ(img.ctx->color, 0x12u | (0xABu << 8) | (0xFFu << 16) | kColorPaletteFlag);
    SColor c;
    UGraphics::GetColor(img.ctx, c);
    EXPECT_EQ(c, (SColor{0x1212, 0xABAB, 0xFFFF}));
    UGraphics::SetPixel(img.ctx, {1, 0}, {0xFF00, 0, 0});
    EXPECT_EQ(img.At(1, 0), 0xFF0000u);
    EXPECT_EQ(img.ctx->color & 0xFFFFFF, 0xFFAB12u); // SetPixel leaves the colour
    EXPECT_EQ(kColorGrayRamp[3], (SColor{0x3333, 0x3333, 0x3333}));
}

TEST(Drawing, StandardPaletteHasTheCubeRampsAndBlack)
{
    // An entry is four bytes with red in the low one. The cube has 6 * 6 * 6 = 216 colours, but
    // black is kept for entry 255, so the cube ends at entry 214.
    const Uint8* p = UGraphics::GetPalette();
    EXPECT_EQ(UGraphics::EntryValue(p), 0x00FFFFFFu);                   // first: white
    EXPECT_EQ(UGraphics::EntryValue(p + 214 * 4), 0x00330000u);         // last of the cube: 0,0,0x33
    EXPECT_EQ(UGraphics::EntryValue(p + 215 * 4), 0x000000EEu);         // red ramp
    EXPECT_EQ(UGraphics::EntryValue(p + 255 * 4), 0u);                  // black
}

TEST(Geometry, ThickLinePolygons)
{
    SPoint out[4];
    UGraphics::GetThickLinePolygon({0, 0}, {10, 0}, 3, out);
    EXPECT_EQ(out[0], (SPoint{0, -1}));
    EXPECT_EQ(out[1], (SPoint{10, -1}));
    EXPECT_EQ(out[2], (SPoint{10, 2}));
    EXPECT_EQ(out[3], (SPoint{0, 2}));
    UGraphics::GetThickLinePolygon({0, 0}, {0, 10}, 4, out);
    EXPECT_EQ(out[0], (SPoint{-2, 0}));
    EXPECT_EQ(out[2], (SPoint{2, 10}));
    // Half the width is 1 along the normal, about 0.71 in x and in y, which comes out as one whole
    // pixel each way. For this slanted line the corners begin at the end point, not at the start
    // as above.
    UGraphics::GetThickLinePolygon({0, 0}, {10, 10}, 2, out);
    EXPECT_EQ(out[0], (SPoint{9, 11}));
    EXPECT_EQ(out[1], (SPoint{-1, 1}));
    EXPECT_EQ(out[2], (SPoint{1, -1}));
    EXPECT_EQ(out[3], (SPoint{11, 9}));
}

} // namespace

namespace {

// The classic Bresenham walk, step by step, as a reference for the canvas.
std::vector<SPoint> ReferenceLine(SPoint a, SPoint b)
{
    std::vector<SPoint> out;
    Int64 dx = std::llabs(Int64(b.x) - a.x), dy = std::llabs(Int64(b.y) - a.y);
    Int32 sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, x = a.x, y = a.y;
    if (dx >= dy) {
        // Example: (0, 0) to (4, 2) has dx 4 and dy 2. err starts at 0 and y steps after a point
        // whose err is above 0, which gives (0, 0), (1, 0), (2, 1), (3, 1). The loop runs dx
        // times, so the end point is left out and a line of length 0 has no points.
        Int64 err = 2 * dy - dx;
        for (Int64 i = 0; i < dx; ++i) {
            out.push_back({x, y});
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        Int64 err = 2 * dx - dy;
        for (Int64 i = 0; i < dy; ++i) {
            out.push_back({x, y});
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
    return out;
}

TEST(Drawing, LinesMatchTheStepByStepWalkAlsoWhenPartlyOutside)
{
    Uint32 seed = 7;
    // The fixed start seed gives the same lines on each run. With a range of 40 the remainder
    // 0..39 less 10 gives -10..29, so points can fall outside the 24 x 24 image on any side.
    auto next = [&](Int32 range) { return Int32((seed = seed * 1103515245u + 12345u) >> 16) % range - range / 4; };
    for (int n = 0; n < 300; ++n) {
        const SPoint a{next(40), next(40)}, b{next(40), next(40)};
        Image img(24, 24);
        UGraphics::DrawLine(img.ctx, {a.x, a.y, b.x, b.y}, 0);
        // The reference is written straight into the bitmap, with points outside skipped by hand,
        // so it does not depend on the clipping under test.
        Image want(24, 24);
        for (const SPoint& p : ReferenceLine(a, b))
            if (p.x >= 0 && p.y >= 0 && p.x < 24 && p.y < 24)
                want.ctx->bitmap->Set(p.x, p.y, 0);
        ASSERT_EQ(img.Art(), want.Art()) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

TEST(Drawing, EnormousShapesOnlyCostWhatIsVisible)
{
    Image img(8, 8);
    // The ends are 4,000,000,000 apart in x and y, more than an Int32 holds, and stepping through
    // the hidden part pixel by pixel would take billions of steps.
    UGraphics::DrawLine(img.ctx, {-2000000000, -2000000000, 2000000000, 2000000000}, 0);
    EXPECT_EQ(img.At(3, 3), 0u);
    EXPECT_EQ(img.At(3, 4), 0xFFFFFFu);
    UGraphics::SetPenSize(img.ctx, 3);
    UGraphics::DrawLine(img.ctx, {-2000000000, 6, 2000000000, 6}, 0);
    EXPECT_EQ(img.At(0, 6), 0u);
    UGraphics::DrawLine(img.ctx, {4, -1000000000, 5, 1000000000}, 0);
    EXPECT_EQ(img.At(4, 0), 0u);
}

} // namespace

namespace {

// The window layer hands its own buffers to contexts: a surface over memory
// it owns, a canvas on it, a context for one drawing pass.
TEST(Drawing, ContextsOverBuffersOfTheCaller)
{
    std::vector<platform::graphics::Pixel> pixels(6 * 3, 0x123456);
    // The stride is in bytes: 6 pixels of 4 bytes for a visible width of 5. The surface works on
    // the vector's own memory, so pixels must outlive it and must not be resized while it is in
    // use.
    auto surface = platform::graphics::Surface::Wrap(pixels.data(), 5, 3, 6 * 4); // rows padded to 6
    ASSERT_TRUE(surface);
    platform::graphics::Canvas canvas(*surface);
    UGraphics::Init();
    SGraphicsContext* ctx = UGraphics::NewContext(&canvas, 5, 3);
    EXPECT_EQ(ctx->bitmap, nullptr);
    EXPECT_EQ(ctx->penWidth, 1);
    // The rectangle reaches past the buffer and is cut to 5 x 3, so index 2 * 6 + 4 is the last
    // pixel painted and the next one is padding.
    UGraphics::FillRect(ctx, {1, 1, 9, 9}); // black brush at first
    UGraphics::DisposeImage(ctx);           // not an image: left alone
    EXPECT_EQ(UGraphics::GetContextDC(ctx), &canvas);
    UGraphics::DisposeContext(ctx);
    EXPECT_EQ(pixels[0], 0x123456u);
    EXPECT_EQ(pixels[6 + 1], 0u);
    EXPECT_EQ(pixels[2 * 6 + 4], 0u);
    EXPECT_EQ(pixels[2 * 6 + 5], 0x123456u); // the padding is never touched
    // Five pixels need 20 bytes a row and 16 are offered. Wrap and Create report failure by a
    // result that tests false.
    EXPECT_FALSE(platform::graphics::Surface::Wrap(pixels.data(), 5, 3, 4 * 4)); // stride too short
    EXPECT_FALSE(platform::graphics::Surface::Create(0, 10));
    EXPECT_FALSE(platform::graphics::Surface::Create(20000, 10));
}

} // namespace
