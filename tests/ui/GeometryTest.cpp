/*
 * Checks the rectangle, region and transform helpers by value, without drawing. Rectangles are
 * written left, top, right, bottom, and the right and bottom edges lie outside. Most helpers
 * change their first argument in place, so later checks within a test start from what the earlier
 * ones left behind.
 */
#include "framework/base/UError.h"
#include "framework/ui/URect.h"
#include "framework/ui/URegion.h"
#include "framework/ui/STransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Rect, UnionIntersectAndPin)
{
    SRect r{5, 5, 6, 6};
    URect::Union(r, {0, 0, 0, 10}); // empty: no change
    EXPECT_EQ(r, (SRect{5, 5, 6, 6}));
    SRect e{};
    URect::Union(e, {5, 5, 6, 6});
    EXPECT_EQ(e, (SRect{5, 5, 6, 6}));
    // The union takes the smaller left and top and the larger right and bottom: {5, 5, 6, 6} with
    // {0, 7, 2, 9} gives {0, 5, 6, 9}.
    URect::Union(r, {0, 7, 2, 9});
    EXPECT_EQ(r, (SRect{0, 5, 6, 9}));

    // Rectangles that only share the edge x = 10 have no pixel in common; the next pair overlaps
    // in the single pixel (9, 9).
    EXPECT_FALSE(URect::Intersects({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_TRUE(URect::Intersects({0, 0, 10, 10}, {9, 9, 20, 10}));
    // Starts non-zero so that the check below shows a failed intersection clearing it.
    SRect out{1, 2, 3, 4};
    EXPECT_FALSE(URect::Intersect({0, 0, 5, 5}, {6, 6, 8, 8}, out));
    EXPECT_EQ(out, kZeroRect);
    SRect in{0, 0, 10, 10};
    EXPECT_TRUE(URect::Intersect(in, {5, -5, 20, 5}, in)); // out may be the input
    EXPECT_EQ(in, (SRect{5, 0, 10, 5}));

    SRect p{-5, 3, 120, 200};
    // Each edge is clamped on its own, so the size may change: left -5 becomes 0, right 120
    // becomes 100, and top 3 stays.
    URect::Pin(p, {0, 0, 100, 100});
    EXPECT_EQ(p, (SRect{0, 3, 100, 100}));
    SRect outside{150, 150, 160, 160};
    URect::Pin(outside, {0, 0, 100, 100});
    EXPECT_EQ(outside, (SRect{100, 100, 100, 100})); // shrinks to nothing
}

TEST(Rect, CenterAndAlign)
{
    SRect r{0, 0, 3, 3};
    URect::Center(r, {0, 0, 10, 10});
    EXPECT_EQ(r.left, 3);
    // The expected value is (-10 + 0 - 3) / 2 = -13 / 2 = -6. Adding half the slack to the left
    // edge, -10 + 7 / 2, would give -7 instead.
    URect::CenterH(r, {-10, 0, 0, 10});
    EXPECT_EQ(r.left, -6); // halving truncates toward zero
    struct Case {
        SRect r;
        Uint16 flags;
        SRect want;
    } cases[] = {
        {{-5, 0, 5, 10}, kAlignInsideH, {0, 0, 10, 10}},
        {{95, 0, 105, 10}, kAlignInsideH, {90, 0, 100, 10}},
        {{-50, 0, 150, 10}, kAlignInsideH, {0, 0, 200, 10}},
        {{20, 20, 30, 30}, kAlignRight | kAlignBottom, {90, 90, 100, 100}},
        {{20, 20, 36, 36}, kAlignCenterH | kAlignCenterV, {42, 42, 58, 58}},
        {{20, 20, 30, 30}, kAlignLeft | kAlignRight, {0, 20, 10, 30}}, // first flag wins
        {{20, 95, 30, 105}, kAlignInsideV, {20, 90, 30, 100}},
        {{20, 20, 30, 30}, 0, {20, 20, 30, 30}},
    };
    // Aligning moves a rectangle but keeps its size. The one 200 wide cannot fit into 100, so its
    // left edge goes to 0 and it overhangs on the right.
    for (const Case& c : cases) {
        SRect got = c.r;
        URect::Align(got, c.flags, {0, 0, 100, 100});
        EXPECT_EQ(got, c.want) << "flags " << c.flags;
    }
}

TEST(Rect, ClipCopyMovesBothPointsAndShrinks)
{
    struct Case {
        SRect dstBounds, srcBounds;
        SPoint dst, src;
        Int32 w, h;
        bool ok;
        SPoint wantDst, wantSrc;
        Int32 wantW, wantH;
    } cases[] = {
        {{0, 0, 100, 100}, {0, 0, 10, 10}, {-3, 0}, {0, 0}, 10, 10, true, {0, 0}, {3, 0}, 7, 10},
        {{0, 0, 100, 100}, {0, 0, 10, 10}, {95, 95}, {0, 0}, 10, 10, true, {95, 95}, {0, 0}, 5, 5},
        {{0, 0, 100, 100}, {0, 0, 10, 10}, {0, 0}, {8, -2}, 10, 10, true, {0, 2}, {8, 0}, 2, 8},
        {{0, 0, 100, 100}, {0, 0, 10, 10}, {200, 0}, {0, 0}, 10, 10, false, {}, {}, 0, 0},
    };
    // Cutting one side moves both points. In the third case source row -2 is raised to 0, so the
    // destination starts at row 2 and 8 rows remain; only 10 - 8 = 2 source columns are left.
    for (const Case& c : cases) {
        SPoint d = c.dst, s = c.src;
        Int32 w = c.w, h = c.h;
        ASSERT_EQ(URect::ClipCopy(c.dstBounds, c.srcBounds, &d, &s, &w, &h), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(d, c.wantDst);
        EXPECT_EQ(s, c.wantSrc);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }
}

TEST(Region, BuildMoveAndTest)
{
    SRegion r = URegion::New();
    EXPECT_TRUE(URegion::IsEmpty(r));
    URegion::AddRect(r, {0, 0, 10, 10});
    URegion::AddRect(r, {20, 5, 30, 15});
    URegion::AddRect(r, {50, 50, 50, 60}); // empty: adds nothing
    SRect b;
    URegion::GetBounds(r, b);
    EXPECT_EQ(b, (SRect{0, 0, 30, 15}));
    EXPECT_TRUE(URegion::ContainsPoint(r, {9, 9}));
    EXPECT_FALSE(URegion::ContainsPoint(r, {10, 9}));
    // This point lies inside the bounds but in neither rectangle, so testing the bounds alone
    // would not do.
    EXPECT_FALSE(URegion::ContainsPoint(r, {15, 7}));

    SRegion c = URegion::Clone(r);
    // The top-left of the bounds lands on the given point and both rectangles shift along; (125,
    // 210) below is (25, 10) in the old position.
    URegion::MoveTo(c, {100, 200});
    URegion::GetBounds(c, b);
    EXPECT_EQ(b, (SRect{100, 200, 130, 215}));
    EXPECT_TRUE(URegion::ContainsPoint(c, {125, 210}));
    // Undoes the move, so the union with r must give the old bounds again.
    URegion::Offset(c, -100, -200);
    URegion::Union(c, r);
    URegion::GetBounds(c, b);
    EXPECT_EQ(b, (SRect{0, 0, 30, 15}));

    URegion::SetRect(r, {1, 2, 3, 4});
    URegion::GetBounds(r, b);
    EXPECT_EQ(b, (SRect{1, 2, 3, 4}));
    URegion::SetEmpty(r);
    EXPECT_TRUE(URegion::IsEmpty(r));
    URegion::GetBounds(r, b);
    EXPECT_EQ(b, kZeroRect);
    EXPECT_THROW(URegion::AddRect(nullptr, {0, 0, 1, 1}), SError);
    URegion::Dispose(r);
    URegion::Dispose(c);
    URegion::Dispose(nullptr);
}

TEST(Transform, RotateAndMap)
{
    STransform t;
    t.SetIdentity();
    // acos(0) is a quarter turn, which takes (x, y) to (-y, x). The results need a tolerance
    // because the angle is rounded.
    t.Rotate(std::acos(0.0));
    SRealPoint p[2] = {{1, 0}, {0, 2}};
    t.MapPoints(p, 2);
    EXPECT_NEAR(p[0].x, 0, 1e-9);
    EXPECT_NEAR(p[0].y, 1, 1e-9);
    EXPECT_NEAR(p[1].x, -2, 1e-9);
    EXPECT_NEAR(p[1].y, 0, 1e-9);
}

} // namespace
