/*
 * Checks where an icon button puts its face, title and icon, and that its drawing matches the same
 * picture put together from simpler calls. The fixture installs a font provider with fixed metrics
 * before each test and removes it afterwards. The drawing tests compare ASCII art, in which every
 * colour besides black and white becomes the same character.
 */
#include "PixelArt.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UIcon.h"

#include <gtest/gtest.h>

#include <memory>

using pixelart::Image;

namespace {

using platform::graphics::FixedFont;

struct IconButtonFace : ::testing::Test {
    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
    }
    void TearDown() override { platform::graphics::SetFontProvider(nullptr); }
};

TEST_F(IconButtonFace, Layouts)
{
    Image img(80, 80);
    UGraphics::SetFont(img.ctx, kFontDefault, 0, 10, 0);
    // The expected rectangles are written in terms of this height, so they hold for other font
    // metrics as long as the layout rules do.
    const Int32 fh = UGraphics::GetFontHeight(img.ctx);
    ASSERT_GT(fh, 0);
    struct Case {
        const char* name;
        SRect r;
        Uint32 flags;
        bool titled;
        SRect face, title, icon;
    } cases[] = {
        {"icon left", {0, 0, 60, 60}, kIconButtonIconLeft, true, {0, 0, 60, 60}, {26, 0, 60, 60}, {6, 4, 22, 56}},
        {"square", {0, 0, 60, 60}, kIconButtonSquareFace, true, {8, (60 - fh - 44) / 2, 52, (60 - fh - 44) / 2 + 44},
         {0, 60 - fh, 60, 60}, {8, (60 - fh - 44) / 2, 52, (60 - fh - 44) / 2 + 44}},
        {"square, small", {0, 0, 40, 40}, kIconButtonSquareFace, true, {0, 0, 40, 40 - fh}, {0, 40 - fh, 40, 40},
         {0, 0, 40, 40 - fh}},
        {"title below", {0, 0, 60, 60}, 0, true, {0, 0, 60, 60}, {0, 56 - fh, 60, 56}, {0, 4, 60, 56 - fh}},
        {"no title", {0, 0, 60, 60}, 0, false, {0, 0, 60, 60}, kZeroRect, {0, 4, 60, 56}},
    };
    // For the 60 x 60 square case the face is 44 wide and starts at (60 - 44) / 2 = 8, centred
    // vertically in the rows above the title. A 40 x 40 button has no room for 44, so its face
    // takes all the space above the title.
    for (const Case& c : cases) {
        SIconButtonInfo info;
        info.flags = c.flags;
        if (c.titled) {
            info.title = "Go";
            info.titleLength = 2;
        }
        SRect face, title, icon;
        UAppearance::GetIconButtonLayout(img.ctx, c.r, info, &face, &title, &icon);
        EXPECT_EQ(face, c.face) << c.name;
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_EQ(icon, c.icon) << c.name;
    }
}

TEST_F(IconButtonFace, WithoutIconDrawsFaceAndPlaceholder)
{
    Image face(40, 40), placeholder(40, 40);
    SIconButtonInfo info;
    UAppearance::DrawIconButton(face.ctx, {0, 0, 40, 40}, info);
    UAppearance::DrawPushButtonFrame(placeholder.ctx, {0, 0, 40, 40}, false);
    // The placeholder fills the icon area of an untitled button, which leaves out 4 rows at the
    // top and bottom: 4 to 40 - 4 = 36.
    UIcon::DrawPlaceholder(placeholder.ctx, {0, 4, 40, 36});
    EXPECT_EQ(face.Art(), placeholder.Art());
}

TEST_F(IconButtonFace, FocusedAddsTheDottedRectInsideTheFace)
{
    Image plain(40, 40), focused(40, 40);
    SIconButtonInfo info;
    UAppearance::DrawIconButton(plain.ctx, {0, 0, 40, 40}, info);
    UAppearance::DrawIconButtonFocused(focused.ctx, {0, 0, 40, 40}, info);
    // Drawn after the button, since the focus rectangle must lie on top of the face.
    UAppearance::DrawFocusRect(plain.ctx, {1, 1, 38, 38});
    EXPECT_EQ(plain.Art(), focused.Art());
}

} // namespace
