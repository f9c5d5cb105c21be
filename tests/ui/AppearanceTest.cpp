/*
 * Draws bevels, boxes, frames and a progress bar into small images and compares the pixels with
 * expected pictures or colours; the random and 64-bit helpers of UMath are checked beside them. A
 * drawing test hands the ctx of its Image to a drawing call and reads the result back through At,
 * or through Look, which turns the whole image into rows of letters. Images start out white, so an
 * untouched pixel and a highlight give the same letter.
 */
#include "PixelArt.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UMath.h"

#include <gtest/gtest.h>

using pixelart::Image;
using pixelart::Rows;

namespace {

// 'H' highlight (white here shows as '.'), 'S' shadow grey, 'D' dark shadow.
std::string Look(const Image& img)
{
    std::string s;
    for (Int32 y = 0; y < img.ctx->height; ++y) {
        for (Int32 x = 0; x < img.ctx->width; ++x) {
            const auto p = img.At(x, y);
            s += p == 0xFFFFFF ? '.' : p == 0x808080 ? 'S' : p == 0x404040 ? 'D' : p == 0 ? '#' : '?';
        }
        s += '\n';
    }
    return s;
}

TEST(Appearance, SystemColours)
{
    // The odd starting value shows that the call writes its output: for role 10 it returns false
    // yet still sets black.
    SColor c{1, 2, 3};
    EXPECT_TRUE(UGraphics::GetSystemColor(2, c));
    EXPECT_EQ(c, kColorWhite);
    EXPECT_FALSE(UGraphics::GetSystemColor(10, c));
    EXPECT_EQ(c, kColorBlack);
    EXPECT_TRUE(UGraphics::GetSystemColor(4, c));
    EXPECT_EQ(c.red, 0x8080);
    SColor sel, selText;
    UGraphics::GetHiliteColors(&sel, &selText);
    SColor role8;
    UGraphics::GetSystemColor(8, role8);
    EXPECT_EQ(sel, role8);
}

TEST(Appearance, BevelAndSunkenBoxes)
{
    Image img(6, 5);
    // Red is none of the bevel's colours, so a box drawn with the context's colour would show up
    // as '?' in the picture.
    UGraphics::SetColor(img.ctx, {0xFFFF, 0, 0});
    UAppearance::DrawBevelBox(img.ctx, {0, 0, 6, 5}, &kColorBlack, false, false, false);
    EXPECT_EQ(Look(img), Rows({"SSSSS.",
                               "SDDDD.",
                               "SD##D.",
                               "SDDDD.",
                               "......"}));
    SColor c;
    UGraphics::GetColor(img.ctx, c);
    EXPECT_EQ(c.red, 0xFFFF); // the context's colour is left alone

    Image s(5, 4);
    UAppearance::DrawSunkenBox(s.ctx, {0, 0, 5, 4}, nullptr);
    EXPECT_EQ(Look(s), Rows({"SSSS.", "S....", "S....", "....."}));
}

TEST(Appearance, SunkenBoxWithAColourUsesItsDarkAndLight)
{
    Image img(5, 4);
    // Dark and light lie 0x33 below and above the fill in each channel, clamped to a byte: 0x80
    // gives 0x4D and 0xB3, 0x20 drops to 0 and 0xF0 rises to 0xFF.
    const SColor fill{0x2000, 0x8000, 0xF000};
    UAppearance::DrawSunkenBox(img.ctx, {0, 0, 5, 4}, &fill);
    EXPECT_EQ(img.At(1, 0), 0x004DBDu);  // dark (0, 0x4D, 0xBD) along the top
    EXPECT_EQ(img.At(0, 2), 0x004DBDu);
    EXPECT_EQ(img.At(2, 3), 0x53B3FFu);  // light (0x53, 0xB3, 0xFF) along the bottom
    EXPECT_EQ(img.At(0, 3), 0x2080F0u);  // corners take the colour itself
    EXPECT_EQ(img.At(4, 0), 0x2080F0u);
    EXPECT_EQ(img.At(2, 2), 0x2080F0u);  // filled inside
    Image r(5, 4);
    UAppearance::DrawRaisedBox(r.ctx, {0, 0, 5, 4}, &fill);
    EXPECT_EQ(r.At(1, 0), 0x53B3FFu);
}

TEST(Appearance, GroupBoxTooNarrowForATitleIsThePlainFrame)
{
    Image a(54, 6), b(54, 6);
    UAppearance::DrawGroupBox(a.ctx, {0, 0, 54, 6}, "Title", 5);
    UAppearance::DrawGroupBox(b.ctx, {0, 0, 54, 6}, nullptr, 0);
    EXPECT_EQ(Look(a), Look(b));
    EXPECT_EQ(a.At(0, 0), 0x808080u);
    EXPECT_EQ(a.At(1, 1), 0xFFFFFFu);
}

TEST(Appearance, EtchedFrameWithOriginOffset)
{
    Image img(10, 10);
    UGraphics::SetOriginOffset(img.ctx, {5, 5});
    UAppearance::DrawEtchedFrame(img.ctx, {5, 5, 15, 15});
    EXPECT_EQ(img.At(3, 3), 0x808080u);
    EXPECT_EQ(img.At(9, 5), 0x808080u);
    EXPECT_EQ(img.At(5, 9), 0x808080u);
    SPoint p;
    UGraphics::GetOriginOffset(img.ctx, p);
    EXPECT_EQ(p, (SPoint{5, 5}));
}

TEST(Math, RandomRangeStaysInItsBounds)
{
    // seeds that give the extreme values of the generator
    const Uint32 seeds[] = {1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 12345, 0xDEADBEEF};
    for (Uint32 seed : seeds) {
        UMath::SetRandomSeed(seed);
        for (int i = 0; i < 2000; ++i) {
            const Int32 v = UMath::RandomRange(5, 9);
            ASSERT_GE(v, 5);
            ASSERT_LE(v, 9);
        }
    }
    // the generator's largest and smallest outputs
    for (Uint32 s = 0; s < 4; ++s) {
        // solve seed * a + c = target for the two extremes
        const Uint32 inv = 4276115653u; // 1103515245^-1 mod 2^32
        const Uint32 targets[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0};
        // Subtraction and multiplication wrap modulo 2^32, so target 0 works too: 0 - 12345
        // becomes a large Uint32 that still leads to the wanted seed.
        UMath::SetRandomSeed((targets[s] - 12345u) * inv);
        const Int32 v = UMath::RandomRange(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    UMath::SetRandomSeed(99);
    EXPECT_EQ(UMath::RandomRange(7, 7), 7);
    // The range holds 2^32 values, a count that wraps to 0 in 32 bits. Any Int32 is a valid
    // result, so the call just has to return.
    const Int32 wide = UMath::RandomRange(INT32_MIN, INT32_MAX);
    (void)wide;
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i)
        seen[UMath::RandomRange(0, 2)] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Math, SixtyFourBitSumsAndProducts)
{
    Uint32 out[2];
    // The low word comes first: (2^32 - 1) squared is 0xFFFFFFFE00000001, so out[0] is 1 and
    // out[1] is 0xFFFFFFFE.
    UMath::Mul32x32(0xFFFFFFFF, 0xFFFFFFFF, out);
    EXPECT_EQ(out[1], 0xFFFFFFFEu);
    EXPECT_EQ(out[0], 1u);
    const Uint32 a[2] = {0xFFFFFFFF, 0}, b[2] = {1, 0};
    UMath::Add64(a, b, out);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 1u);
}

} // namespace

namespace {

TEST(Appearance, ProgressBarFillsByValue)
{
    // Two border pixels on either side of a width of 20 leave 16 to fill. The length is 16 * value
    // / maximum rounded down, so 99 of 100 gives 15, and it stops at 16 for 200 of 100. With
    // maximum 0, value 0 is empty and value 3 is full.
    struct Case {
        Uint32 value, maximum;
        Int32 length;
    } cases[] = {{0, 100, 0}, {50, 100, 8}, {99, 100, 15}, {100, 100, 16}, {200, 100, 16}, {0, 0, 0}, {3, 0, 16}};
    for (const Case& c : cases) {
        Image img(20, 8);
        UAppearance::DrawProgressBar(img.ctx, {0, 0, 20, 8}, {c.value, c.maximum, 0});
        EXPECT_EQ(img.At(0, 0), 0x808080u);  // sunken: shadow at the top left
        EXPECT_EQ(img.At(1, 1), 0xC0C0C0u);  // the face-coloured ring
        for (Int32 x = 2; x < 18; ++x)
            EXPECT_EQ(img.At(x, 4), x < 2 + c.length ? 0x000080u : 0xC0C0C0u) << c.value << "/" << c.maximum << " at " << x;
    }
}

} // namespace
