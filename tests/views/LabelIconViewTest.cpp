/*
 * Draws labels and an icon view into small off-screen images and judges them by the pixels left
 * behind. The label tests reduce each picture to the box around its ink, so they check position
 * and size but not glyph shapes. Their font provider is global state, set before each label test
 * and cleared after it; the icon test draws no text and runs without it.
 */
#include "../ui/PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::graphics::FixedFont;

// Labels measure with a font of fixed metrics: 6 pixels a character.
struct LabelFixture : ::testing::Test {
    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
    }
    void TearDown() override { platform::graphics::SetFontProvider(nullptr); }

    // The box around every non-white pixel; empty when there is none.
    static SRect Ink(const pixelart::Image& img)
    {
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom lie
        // one past the ink: a single pixel at 3,4 gives {3, 4, 4, 5}. A right side still at -1
        // means no ink was found.
        SRect r{10000, 10000, -1, -1};
        for (Int32 y = 0; y < img.ctx->height; ++y)
            for (Int32 x = 0; x < img.ctx->width; ++x)
                if (img.At(x, y) != 0xFFFFFF) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r.right < 0 ? kZeroRect : r;
    }

    static SRect Drawn(CLabelView& label, Int32 w = 60, Int32 h = 40)
    {
        pixelart::Image img(w, h);
        label.Draw(*img.ctx, {0, 0, w, h}, 32);
        return Ink(img);
    }
};

TEST_F(LabelFixture, NoTextOrEmptyTextDrawsNothing)
{
    CLabelView label(nullptr, {0, 0, 60, 40});
    EXPECT_EQ(Drawn(label), kZeroRect);
    label.SetText("", 0);
    EXPECT_NE(label.GetText(), nullptr);
    EXPECT_EQ(Drawn(label), kZeroRect);
    // The length decides, not the characters: with length 0 the "x" is not added and the handle
    // stays empty.
    label.AppendText("x", 0);
    EXPECT_EQ(UMemory::GetHandleSize(label.GetText()), 0u);
    CLabelView other(nullptr, {0, 0, 60, 40});
    other.AppendText("ab", 2);
    EXPECT_EQ(UMemory::GetHandleSize(other.GetText()), 2u);
}

TEST_F(LabelFixture, FontAttributeAligns)
{
    // Two characters are 12 pixels wide, so in 60 they start at (60 - 12) / 2 = 24 when centred
    // and at 60 - 12 = 48 at the right. The checks allow the ink to begin anywhere in the first
    // 6-pixel cell.
    struct Case {
        Int32 attribute;
        Int32 left;
    } cases[] = {{kJustLeft, 0}, {0, 0}, {kJustCenter, 24}, {kJustRight, 48}};
    for (const Case& c : cases) {
        SFontDesc* font = UFont::New(kFontDefault, 10, 0);
        UFont::SetAttribute(font, c.attribute);
        constexpr CPstr text = "ab"_pstr;
        CLabelView label(nullptr, {0, 0, 60, 40}, text, font);
        const SRect ink = Drawn(label);
        EXPECT_GE(ink.left, c.left) << c.attribute;
        EXPECT_LT(ink.left, c.left + 6) << c.attribute;
    }
}

TEST_F(LabelFixture, LongTextWrapsAtWords)
{
    // Nine characters take 54 pixels: one line in a width of 60, but two in 30, where only the
    // first word and its 24 pixels fit.
    constexpr CPstr text = "aaaa bbbb"_pstr;
    CLabelView narrow(nullptr, {0, 0, 30, 40}, text, nullptr);
    CLabelView wide(nullptr, {0, 0, 60, 40}, text, nullptr);
    const SRect two = Drawn(narrow, 30, 40), one = Drawn(wide);
    EXPECT_LE(two.right, 30);
    EXPECT_GT(two.Height(), one.Height());
}

TEST(IconView, SetIconKeepsOrReleases)
{
    CIconView view(nullptr, {0, 0, 32, 32});
    EXPECT_EQ(view.GetIcon(), nullptr);
    view.SetIconID(31999); // no resource file holds it
    EXPECT_EQ(view.GetIcon(), nullptr);
    pixelart::Image img(32, 32);
    view.Draw(*img.ctx, {0, 0, 32, 32}, 32);
    EXPECT_EQ(img.Art().find_first_not_of(".\n"), std::string::npos);
}

} // namespace
