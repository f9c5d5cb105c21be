/*
 * Draws CBoxView into off-screen images and checks the pixels in two ways. One test compares each
 * box with a direct call of the UAppearance function expected for its style, the other compares it
 * with a picture written out in letters. The first catches a wrong choice of frame, the second
 * also catches a change in how a frame looks. The font provider is shared by the whole program, so
 * the fixture sets it before each test and takes it away afterwards.
 */
#include "../ui/PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/ui/UAppearance.h"
#include "framework/views/CBoxView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::graphics::FixedFont;

struct BoxView : ::testing::Test {
    void SetUp() override
    {
        // Fixed metrics keep the drawn title independent of the fonts installed on the machine.
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
    }
    void TearDown() override { platform::graphics::SetFontProvider(nullptr); }
};

TEST_F(BoxView, StylesPickTheirFrames)
{
    using Face = void (*)(SGraphicsContext*, const SRect&);
    constexpr CPstr title = "Group"_pstr;
    // The titled flag is true for styles 1 and 4 although their faces draw no text: a title must
    // leave a sunken or raised box unchanged. Style 4 shares the raised face with 2, and 9, which
    // has no frame of its own here, must come out as a group box like 0.
    struct Case {
        Uint16 style;
        bool titled;
        Face face;
    } cases[] = {
        {1, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawSunkenBox(c, r, nullptr); }},
        {2, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawRaisedBox(c, r, nullptr); }},
        {4, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawRaisedBox(c, r, nullptr); }},
        {3, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawEtchedFrame(c, r); }},
        {0, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawGroupBox(c, r, "Group", 5); }},
        {9, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawGroupBox(c, r, nullptr, 0); }},
    };
    for (const Case& c : cases) {
        CBoxView box(nullptr, {0, 0, 80, 40}, c.style, c.titled ? title : nullptr, nullptr);
        // Two images of the same size as the box, so that the view and the direct call each start
        // from an untouched one.
        pixelart::Image drawn(80, 40), expected(80, 40);
        box.Draw(*drawn.ctx, {}, 32);
        c.face(expected.ctx, {0, 0, 80, 40});
        EXPECT_EQ(drawn.Art(), expected.Art()) << c.style;
    }
}

// On the face grey, so the white light lines show: '.' white, 'L' face,
// 'S' shadow.
TEST_F(BoxView, LookOfTheFourStyles)
{
    using pixelart::Rows;
    // The pictures are 14 letters wide and 12 rows high, the size of the box and image below;
    // change one and the others must follow. In the group box a shadow outline of 13 by 11 has
    // white just inside its left and top edges and just outside its right and bottom ones. The
    // etched frame is a raised box with a sunken one set 3 pixels in from each side, columns 3 to
    // 10 and rows 3 to 8.
    struct Case {
        Uint16 style;
        std::string art;
    } cases[] = {
        {0, // group box without a title
         Rows({
             "SSSSSSSSSSSSS.",
             "S...........S.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "S.LLLLLLLLLLS.",
             "SSSSSSSSSSSSS.",
             "..............",
         })},
        {1, // sunken
         Rows({
             "SSSSSSSSSSSSSL",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "SLLLLLLLLLLLL.",
             "L.............",
         })},
        {2, // raised
         Rows({
             ".............L",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             "LSSSSSSSSSSSSS",
         })},
        {3, // etched
         Rows({
             ".............L",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             ".LLSSSSSSSLLLS",
             ".LLSLLLLLL.LLS",
             ".LLSLLLLLL.LLS",
             ".LLSLLLLLL.LLS",
             ".LLSLLLLLL.LLS",
             ".LLL.......LLS",
             ".LLLLLLLLLLLLS",
             ".LLLLLLLLLLLLS",
             "LSSSSSSSSSSSSS",
         })},
    };
    for (const Case& c : cases) {
        CBoxView box(nullptr, {0, 0, 14, 12}, c.style, nullptr, nullptr);
        pixelart::Image img(14, 12);
        img.ctx->bitmap->Clear(0xC0C0C0);
        box.Draw(*img.ctx, {}, 32);
        EXPECT_EQ(pixelart::Letters(img, {0, 0, 14, 12}), c.art) << c.style;
    }
}

} // namespace
