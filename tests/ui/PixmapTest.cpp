/*
 * Checks how pixel rows of each depth reach a surface, how they are clipped and keyed, the colour
 * table lookups, and copies between images. Two colour forms occur: a value packed from a table
 * entry has red in its lowest byte, while a pixel read back from a surface is 0xRRGGBB. Surfaces
 * start out white, so untouched pixels can be told from drawn ones.
 */
#include "PixelArt.h"

#include "framework/base/UError.h"

#include <gtest/gtest.h>

#include <vector>

using pixelart::Image;
using pixelart::Rows;

namespace {

// Colour table: 0 white, 1 black, 2 red, 3 green.
const Uint8 kTable[16] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0};

// Runs f and folds a thrown SError into one number: class 1 with code 2 gives 102. Zero means that
// nothing was thrown; other exception types pass through.
int ErrorCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SError& e) {
        return e.errClass * 100 + e.code;
    }
    return 0;
}

// The same 4 x 2 picture (black, red, white, green / green, white, red,
// black) at every depth comes out as the same pixels.
TEST(Pixmap, EveryDepthDrawsTheSamePicture)
{
    const platform::graphics::Pixel want[2][4] = {{0x000000, 0xFF0000, 0xFFFFFF, 0x00FF00},
                                                  {0x00FF00, 0xFFFFFF, 0xFF0000, 0x000000}};
    // Below 8 bits the leftmost pixel sits in the highest bits: 0b01100011 reads as indexes 1, 2,
    // 0, 3. The 9s are row padding at 8 bits and the fourth byte of each pixel at 32 bits, and
    // must not affect the picture.
    struct Case {
        Int32 depth, rowBytes;
        std::vector<Uint8> pixels;
    } cases[] = {
        {2, 4, {0b01100011, 0, 0, 0, 0b11001001, 0, 0, 0}},
        {4, 4, {0x12, 0x03, 0, 0, 0x30, 0x21, 0, 0}},
        {8, 4, {1, 2, 0, 3, 3, 0, 2, 1}},
        {8, 5, {1, 2, 0, 3, 9, 3, 0, 2, 1, 9}},
        // 16 bits: little-endian 0rrrrrgggggbbbbb
        {16, 8, {0x00, 0x00, 0x00, 0x7C, 0xFF, 0x7F, 0xE0, 0x03, 0xE0, 0x03, 0xFF, 0x7F, 0x00, 0x7C, 0x00, 0x00}},
        {24, 12, {0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0}},
        {32, 16, {0, 0, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9, 0, 255, 0, 9,
                  0, 255, 0, 9, 255, 255, 255, 9, 255, 0, 0, 9, 0, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        // One pixel larger than the picture on every side, so that drawing outside it can show up
        // in the corner checks below.
        Image img(6, 4);
        SPixmap pm{4, 2, c.depth, c.rowBytes, 4, 0, c.pixels.data(), kTable};
        UGraphics::DrawPixels(img.ctx, {1, 1}, pm, {0, 0}, 4, 2);
        for (Int32 y = 0; y < 2; ++y)
            for (Int32 x = 0; x < 4; ++x)
                EXPECT_EQ(img.At(1 + x, 1 + y), want[y][x]) << "depth " << c.depth << " at " << x << "," << y;
        EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
        EXPECT_EQ(img.At(5, 3), 0xFFFFFFu);
    }
}

TEST(Pixmap, OnePixelDeepAndSixteenBitChannels)
{
    Image img(10, 1);
    // Bits 0, 2 and 9 are set. They select entry 1, black, and the clear bits select white.
    const Uint8 bits[4] = {0b10100000, 0b01000000, 0, 0};
    SPixmap pm{10, 1, 1, 4, 2, 0, bits, kTable};
    UGraphics::DrawPixels(img.ctx, {0, 0}, pm, {0, 0}, 10, 1);
    EXPECT_EQ(img.Art(), Rows({"#.#......#"}));

    // pure red, green and blue and their widening to 8 bits
    const Uint8 px[6] = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00};
    // No table is needed at 16 bits. A full 5-bit channel of 31 must widen to 255, not just shift
    // up to 248.
    SPixmap p16{3, 1, 16, 6, 0, 0, px, nullptr};
    Image c(3, 1);
    UGraphics::DrawPixels(c.ctx, {0, 0}, p16, {0, 0}, 3, 1);
    EXPECT_EQ(c.At(0, 0), 0xFF0000u);
    EXPECT_EQ(c.At(1, 0), 0x00FF00u);
    EXPECT_EQ(c.At(2, 0), 0x0000FFu);
}

TEST(Pixmap, ValidityAndAlignmentErrors)
{
    Image img(16, 4);
    Uint8 bits[16] = {};
    SPixmap pm{10, 1, 1, 1, 2, 0, bits, kTable};
    EXPECT_FALSE(UGraphics::IsValidPixmap(pm)); // 10 pixels need 2 bytes
    EXPECT_EQ(ErrorCode([&] { UGraphics::DrawPixels(img.ctx, {0, 0}, pm, {0, 0}, 10, 1); }), 102);
    pm.rowBytes = 2;
    EXPECT_TRUE(UGraphics::IsValidPixmap(pm));
    // Validity and alignment are separate checks: with 2 bytes a row the pixmap is valid, yet
    // drawing it at one bit still fails, now with code 4 instead of 2.
    EXPECT_EQ(ErrorCode([&] { UGraphics::DrawPixels(img.ctx, {0, 0}, pm, {0, 0}, 10, 1); }), 104);
    SPixmap noTable{4, 1, 8, 4, 0, 0, bits, nullptr};
    EXPECT_FALSE(UGraphics::IsValidPixmap(noTable));
    SPixmap badDepth{4, 1, 3, 4, 2, 0, bits, kTable};
    EXPECT_FALSE(UGraphics::IsValidPixmap(badDepth));
    // A null context gives the same error as an invalid pixmap.
    EXPECT_EQ(ErrorCode([&] { UGraphics::DrawPixels(nullptr, {0, 0}, pm, {0, 0}, 1, 1); }), 102);
    // 8 bits with rows of 5 bytes are fine
    SPixmap odd{5, 2, 8, 5, 4, 0, bits, kTable};
    EXPECT_EQ(ErrorCode([&] { UGraphics::DrawPixels(img.ctx, {0, 0}, odd, {0, 0}, 5, 2); }), 0);
}

TEST(Pixmap, CopiesAreClippedToBothSurfaces)
{
    Image img(8, 3);
    // Even columns are black and odd ones red, so a colour tells which source column arrived.
    Uint8 px[8] = {1, 2, 1, 2, 1, 2, 1, 2};
    SPixmap pm{8, 1, 8, 8, 4, 0, px, kTable};
    // three pixels left of the surface: from source column 3 on, 3 narrower
    UGraphics::DrawPixels(img.ctx, {-3, 1}, pm, {0, 0}, 8, 1);
    EXPECT_EQ(img.At(0, 1), 0xFF0000u); // column 3 is red
    EXPECT_EQ(img.At(1, 1), 0u);
    // Column 4 shows source column 7, the last one; 8 - 3 = 5 columns were drawn, so column 5
    // stays white.
    EXPECT_EQ(img.At(4, 1), 0xFF0000u);
    EXPECT_EQ(img.At(5, 1), 0xFFFFFFu);
    // origin offset applies to the destination only
    UGraphics::SetOriginOffset(img.ctx, {-6, 0});
    // The destination becomes 0 - (-6) = 6, while the source still starts at column 6. Of the 5
    // columns asked for, 2 remain on either side. The middle row is left from the first copy.
    UGraphics::DrawPixels(img.ctx, {0, 0}, pm, {6, 0}, 5, 1);
    EXPECT_EQ(img.Art('r'), Rows({"......#r", "r#r#r...", "........"}));
}

TEST(Pixmap, TransparentColourLeavesTheDestination)
{
    Image img(4, 1);
    // Blue appears nowhere in the table, so a blue pixel afterwards is one that was skipped.
    UGraphics::SetColor(img.ctx, {0, 0, 0xFFFF});
    UGraphics::FillRect(img.ctx, {0, 0, 4, 1});
    Uint8 px[4] = {0, 1, 2, 9}; // 9 lies past the table: black
    SPixmap pm{4, 1, 8, 4, 3, 0, px, kTable};
    // The key is the packed colour of entry 0, not an index.
    const Uint32 white = UGraphics::EntryValue(kTable);
    UGraphics::DrawPixelsTrans(img.ctx, {0, 0}, pm, {0, 0}, 4, 1, white);
    EXPECT_EQ(img.At(0, 0), 0x0000FFu);
    EXPECT_EQ(img.At(1, 0), 0u);
    EXPECT_EQ(img.At(2, 0), 0xFF0000u);
    EXPECT_EQ(img.At(3, 0), 0u);
    // other depths are not merged
    SPixmap deep{1, 1, 24, 3, 0, 0, px, nullptr};
    // The source bytes 0, 1, 2 would give a nearly black pixel, so the blue that remains shows
    // that nothing was drawn.
    UGraphics::DrawPixelsTrans(img.ctx, {0, 0}, deep, {0, 0}, 1, 1, white);
    EXPECT_EQ(img.At(0, 0), 0x0000FFu);
}

TEST(Pixmap, ColourTableRoutines)
{
    // Entries 1 and 2 are the same red and differ only in their fourth byte.
    const Uint8 table[12] = {0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 7};
    EXPECT_EQ(UGraphics::FindNearestColor(0x0000FF, table, 3), 1u); // pure red
    // The distances are 255 - 128 = 127 and 128. The count of 2 keeps the last entry out of the
    // search.
    EXPECT_EQ(UGraphics::FindNearestColor(0x000080, table, 2), 1u); // 128 is nearer 255 than 0
    const Uint8 tie[8] = {0, 0, 0, 0, 0x20, 0, 0, 0};
    EXPECT_EQ(UGraphics::FindNearestColor(0x10, tie, 2), 0u);       // a tie: the first
    // An empty table also gives 0, so the result alone does not prove a match.
    EXPECT_EQ(UGraphics::FindNearestColor(0x10, tie, 0), 0u);
    // Starts at 9 so that the reset to 0 on a miss can be seen.
    Uint32 i = 9;
    // The exact search compares all four bytes, so it passes over the red at entry 1 and finds
    // entry 2.
    EXPECT_TRUE(UGraphics::FindColorIndex(0x070000FF, table, 3, &i));
    EXPECT_EQ(i, 2u);
    EXPECT_FALSE(UGraphics::FindColorIndex(0x00FFFFFF, table, 3, &i));
    EXPECT_EQ(i, 0u);
}

TEST(Pixmap, EightToEightMerge)
{
    const Uint8 srcTable[12] = {255, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0}; // white, red, black
    const Uint8 dstTable[12] = {0, 0, 0, 0, 250, 0, 0, 0, 255, 255, 255, 0}; // black, red, white
    const Uint8 src[5] = {0, 1, 2, 3, 200};
    // Filled with 7 so that a pixel skipped as transparent can be told from one mapped to 0.
    Uint8 dst[5] = {7, 7, 7, 7, 7};
    UGraphics::MergeRows8To8(src, 5, dst, 5, 5, 1, dstTable, 3, srcTable, 3, UGraphics::EntryValue(srcTable));
    // white is transparent; red and black map to their nearest; indexes past
    // the source table map to 0
    const Uint8 want[5] = {7, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dst[i], want[i]) << i;
    // identical tables copy the indexes
    Uint8 same[5] = {};
    // With equal tables there is no lookup, so index 3 stays 3 although it lies past the table;
    // the mapping above turned it into 0. The key matches no entry, so nothing is skipped.
    UGraphics::MergeRows8To8(src, 5, same, 5, 5, 1, srcTable, 3, srcTable, 3, 0x12345678);
    EXPECT_EQ(same[3], 3);
    EXPECT_EQ(same[1], 1);
}

TEST(Images, CopyMaskedAndStretched)
{
    Image src(4, 2), mask(4, 2), dst(6, 3);
    UGraphics::SetColor(src.ctx, {0xFFFF, 0, 0});
    UGraphics::FillRect(src.ctx, {0, 0, 4, 2});
    UGraphics::FillRect(mask.ctx, {0, 0, 2, 2}); // black: copy
    // The mask is read at source positions: its black columns 0 and 1 let source columns 0 and 1
    // through to destination columns 1 and 2.
    UGraphics::CopyImageMasked(dst.ctx, {1, 1}, src.ctx, {0, 0}, 4, 2, mask.ctx);
    EXPECT_EQ(dst.Art('r'), Rows({"......", ".rr...", ".rr..."}));
    // a mask of another size draws nothing
    Image other(3, 2);
    UGraphics::CopyImageMasked(dst.ctx, {0, 0}, src.ctx, {0, 0}, 4, 2, other.ctx);
    EXPECT_EQ(dst.At(0, 0), 0xFFFFFFu);
    EXPECT_THROW(UGraphics::CopyImageMasked(dst.ctx, {0, 0}, src.ctx, {0, 0}, 4, 2, nullptr), SError);

    Image plain(6, 3);
    // At (4, 2) only two columns and one row fit into the 6 x 3 image; the rest is cut off.
    UGraphics::CopyImage(plain.ctx, {4, 2}, src.ctx, {0, 0}, 4, 2);
    EXPECT_EQ(plain.Art('r'), Rows({"......", "......", "....rr"}));

    // a checker 2 x 1 scaled to 4 x 2
    Image checker(2, 1), big(4, 2);
    UGraphics::SetPixel(checker.ctx, {0, 0}, kColorBlack);
    // Each source pixel becomes a 2 x 2 block, black on the left and white on the right.
    UGraphics::StretchImage(big.ctx, {0, 0, 4, 2}, checker.ctx, {0, 0, 2, 1});
    EXPECT_EQ(big.Art(), Rows({"##..", "##.."}));
}

TEST(Images, CopyWithinOneImageOverlapping)
{
    Image img(6, 1);
    UGraphics::FillRect(img.ctx, {0, 0, 2, 1});
    // The three source pixels are black, black, white and must be read as they were before the
    // copy. Copying left to right in place would smear black into column 3 and give four black
    // pixels.
    UGraphics::CopyImage(img.ctx, {1, 0}, img.ctx, {0, 0}, 3, 1);
    EXPECT_EQ(img.Art(), Rows({"###..."}));
    UGraphics::DisposeImage(UGraphics::GetScreenContext()); // not an image: left alone
    EXPECT_NE(UGraphics::GetScreenContext()->device, nullptr);
}

} // namespace
