/*
 * Draws picture views into pixel buffers and compares them, pixel for pixel, with what UIcon draws
 * into a second buffer of the same size. The picture comes from the data file that the fixture
 * opens before each test and closes after it; a number without a picture must lead to the
 * placeholder.
 */
#include "../ui/PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/media/CPictureView.h"
#include "framework/ui/UIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Uint32> Pixels(const pixelart::Image& img)
{
    std::vector<Uint32> p;
    for (Int32 y = 0; y < img.ctx->height; ++y)
        for (Int32 x = 0; x < img.ctx->width; ++x)
            p.push_back(img.At(x, y));
    return p;
}

struct PictureView : ::testing::Test {
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
    }
    void TearDown() override { URez::Close(file); }
    SRezFile* file = nullptr;
};

TEST_F(PictureView, DrawsItsPictureCentred)
{
    ASSERT_NE(file, nullptr);
    CPictureView view(nullptr, {0, 0, 260, 140}, 130);
    ASSERT_NE(view.item.data, nullptr);
    pixelart::Image drawn(260, 140), expected(260, 140);
    view.Draw(*drawn.ctx, {}, 32);
    SRezItemRef ref;
    URez::LoadItem(ref, kPictureType, 130);
    // Loaded and drawn without the view, over the same rectangle, as the reference for its
    // centring.
    UIcon::Draw(ref.data, 0, expected.ctx, {0, 0, 260, 140}, kAlignCenterH | kAlignCenterV, 0);
    URez::ReleaseRef(ref);
    EXPECT_EQ(Pixels(drawn), Pixels(expected));
    // the 240 x 120 picture sits 10 pixels in: the margin stays white
    EXPECT_EQ(drawn.At(5, 5), 0xFFFFFFu);
    EXPECT_NE(drawn.At(130, 110), 0xFFFFFFu);
}

TEST_F(PictureView, MissingPictureShowsThePlaceholder)
{
    CPictureView view(nullptr, {0, 0, 20, 20}, 31999);
    EXPECT_EQ(view.item.data, nullptr);
    pixelart::Image drawn(20, 20), expected(20, 20);
    view.Draw(*drawn.ctx, {}, 32);
    UIcon::DrawPlaceholder(expected.ctx, {0, 0, 20, 20});
    EXPECT_EQ(Pixels(drawn), Pixels(expected));
    // Compares with an untouched buffer, since two drawings that both left no mark would also be
    // equal.
    EXPECT_NE(Pixels(drawn), Pixels(pixelart::Image(20, 20)));
}

} // namespace
