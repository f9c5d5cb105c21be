/*
 * Builds icon lists in memory, wraps them in handles and checks which member is chosen, how it is
 * drawn and how bad data is treated. Members count from 1; index 0 makes Draw pick the best fit,
 * and GetBestIndex returns 0 for an empty list. For a missing list, a bad index or damaged data
 * Draw shows a crossed box, whereas GetSize throws.
 */
#include "PixelArt.h"

#include "framework/base/UError.h"
#include "framework/ui/UIcon.h"

#include <gtest/gtest.h>

using pixelart::Image;
using pixelart::Rows;

namespace {

// A square member of one colour on a transparent key (index 0), 8 bits.
UIconList::SImage Square(Uint32 side, Uint8 r, Uint8 g, Uint8 b, bool keyed)
{
    UIconList::SImage im;
    im.width = im.height = side;
    im.rowBytes = side;
    im.depth = 8;
    // Two entries of four bytes each: the key colour at index 0 and the requested colour at index
    // 1, which fills the whole square.
    im.colors = {0xFF, 0x00, 0xFF, 0x00, r, g, b, 0};
    im.pixels.assign(side * side, 1);
    if (keyed) {
        im.flags = 1;
        // The key is stored as the packed colour of entry 0, not as its index, so it has to match
        // the table.
        im.transparent = UGraphics::EntryValue(im.colors.data());
        im.pixels[0] = 0; // the top-left corner shows what lies below
    }
    return im;
}

SHandle ToHandle(const std::vector<Uint8>& bytes)
{
    return UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size()));
}

TEST(Icon, BestMemberByWidthAndHeight)
{
    StHandle list(ToHandle(UIconList::Write({Square(16, 0, 0, 0, false), Square(32, 0, 0, 0, false)})));
    // 24 is 8 away from both 16 and 32; in the next check 30 is 2 away from 32 but 14 from 16.
    EXPECT_EQ(UIcon::GetBestIndex(list.Get(), 0, {0, 0, 24, 24}), 1u); // a tie: the first
    EXPECT_EQ(UIcon::GetBestIndex(list.Get(), 0, {0, 0, 30, 30}), 2u);
    EXPECT_EQ(UIcon::GetBestIndex(list.Get(), 0, {0, 0, 16, 16}), 1u);
    Uint32 w = 0, h = 0;
    UIcon::GetSize(list.Get(), 2, &w, &h);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 32u);
    // Caught by hand because the error code is checked as well as the type.
    try {
        UIcon::GetSize(list.Get(), 3, &w, &h);
        ADD_FAILURE();
    } catch (const SError& e) {
        EXPECT_EQ(e.code, kErrorBadIconList);
    }
    EXPECT_THROW(UIcon::GetSize(nullptr, 1, &w, &h), SError);
    StHandle none(ToHandle(UIconList::Write({})));
    EXPECT_EQ(UIcon::GetBestIndex(none.Get(), 0, {0, 0, 16, 16}), 0u);
}

TEST(Icon, DrawnAtItsBestSizeCentredAndKeyed)
{
    StHandle list(ToHandle(UIconList::Write({Square(4, 0, 0, 0, true), Square(8, 0xFF, 0, 0, true)})));
    Image img(8, 8);
    // Index 0 picks the red member of size 8. Its keyed corner leaves the white background
    // visible.
    UIcon::Draw(list.Get(), 0, img.ctx, {0, 0, 8, 8}, kAlignCenterH | kAlignCenterV, 0);
    EXPECT_EQ(img.Art('r'), Rows({".rrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
                                  "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"}));
    Image small(8, 8);
    // Index 1 forces the member of size 4, which is not scaled but centred at (8 - 4) / 2 = 2, so
    // it covers rows and columns 2 to 5.
    UIcon::Draw(list.Get(), 1, small.ctx, {0, 0, 8, 8}, kAlignCenterH | kAlignCenterV, 0);
    EXPECT_EQ(small.Art(), Rows({"........", "........", "...###..", "..####..",
                                 "..####..", "..####..", "........", "........"}));
    // without alignment flags the member sits at the top-left, unscaled
    Image corner(8, 8);
    UIcon::Draw(list.Get(), 1, corner.ctx, {2, 1, 8, 8}, 0, 0);
    EXPECT_EQ(corner.At(3, 1), 0u);
    EXPECT_EQ(corner.At(2, 1), 0xFFFFFFu);
}

TEST(Icon, LightenAndDarkenTheTable)
{
    UIconList::SImage im = Square(2, 0, 0x80, 0xFF, true);
    StHandle list(ToHandle(UIconList::Write({im})));
    Image light(2, 2), dark(2, 2);
    UIcon::Draw(list.Get(), 0, light.ctx, {0, 0, 2, 2}, 0, kIconTransformLighten);
    UIcon::Draw(list.Get(), 0, dark.ctx, {0, 0, 2, 2}, 0, kIconTransformDarken);
    // Lightening moves each channel halfway to 255, rounding up: 0x00 to 0x80, 0x80 to 0xC0, and
    // 0xFF stays.
    EXPECT_EQ(light.At(1, 1), 0x80C0FFu);
    // Darkening halves each channel, rounding down: 0x80 to 0x40 and 0xFF to 0x7F.
    EXPECT_EQ(dark.At(1, 1), 0x00407Fu);
    // the key is transformed too, so it still matches
    EXPECT_EQ(light.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dark.At(0, 0), 0xFFFFFFu);
}

TEST(Icon, MissingAndDamagedListsDrawTheCrossedBox)
{
    const std::string crossed = Rows({"######", "##..##", "#.##.#", "#.##.#", "##..##", "######"});
    Image a(6, 6);
    UIcon::Draw(nullptr, 0, a.ctx, {0, 0, 6, 6}, 0, 0);
    EXPECT_EQ(a.Art(), crossed);

    std::vector<Uint8> good = UIconList::Write({Square(4, 0, 0, 0, false), Square(8, 0, 0, 0, false)});
    StHandle list(ToHandle(good));
    Image b(6, 6);
    UIcon::Draw(list.Get(), 3, b.ctx, {0, 0, 6, 6}, 0, 0); // index past the count
    EXPECT_EQ(b.Art(), crossed);

    // each damage on its own: the member count, a size, a table, the pixels
    struct Damage {
        const char* what;
        // Position in the written list of the single byte that is replaced.
        size_t at;
        Uint8 value;
    } damages[] = {
        {"count beyond the records", 15, 9},
        {"depth 3", 16 + 40, 3},
        {"rowBytes below the width", 16 + 11, 2},
        {"pixels past the end", 16 + 22, 0x7F},
        {"table past the end", 16 + 18, 0x7F},
        {"huge table count", 16 + 34, 0xFF},
        {"huge width", 16 + 1, 0x10},
    };
    for (const Damage& d : damages) {
        // A fresh copy for each case, so that the damages do not add up.
        std::vector<Uint8> bad = good;
        bad[d.at] = d.value;
        StHandle h(ToHandle(bad));
        Image img(6, 6);
        // Names the member directly, so the result does not depend on the best-fit choice.
        UIcon::Draw(h.Get(), 1, img.ctx, {0, 0, 6, 6}, 0, 0);
        EXPECT_EQ(img.Art(), crossed) << d.what;
    }
    // a list cut short
    std::vector<Uint8> cut(good.begin(), good.end() - 1);
    // Only the last byte is gone, and that is enough to refuse the second member.
    StHandle h(ToHandle(cut));
    Image img(6, 6);
    UIcon::Draw(h.Get(), 2, img.ctx, {0, 0, 6, 6}, 0, 0);
    EXPECT_EQ(img.Art(), crossed);
}

TEST(Icon, NullReferenceDrawsNothingAndOffsetApplies)
{
    Image img(10, 10);
    // A null reference leaves the image white, unlike a null list given to UIcon::Draw, which
    // gives the crossed box.
    UGraphics::DrawIcon(nullptr, img.ctx, {0, 0, 10, 10}, 0, 0);
    EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
    SRezItemRef ref;
    ref.data = ToHandle(UIconList::Write({Square(2, 0, 0, 0, false)}));
    // The offset is subtracted from drawing coordinates: 8 - 5 = 3, so the icon covers pixels 3
    // and 4 each way.
    UGraphics::SetOriginOffset(img.ctx, {5, 5});
    UGraphics::DrawIcon(&ref, img.ctx, {8, 8, 10, 10}, 0, 0);
    EXPECT_EQ(img.At(3, 3), 0u);
    EXPECT_EQ(img.At(5, 5), 0xFFFFFFu);
    // The handle was put into the reference by hand, so the test frees it itself, after the last
    // drawing that uses it.
    UMemory::DisposeHandle(ref.data);
    EXPECT_EQ(UIcon::Load(31999), nullptr); // no resource file holds it
}

} // namespace
