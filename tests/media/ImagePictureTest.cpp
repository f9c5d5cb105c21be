// What an image view shows while a picture arrives and after: drawn off
// screen into a real pixel buffer.
#include "PictureTestKit.h"

#include "framework/media/CImagePicture.h"
#include "framework/media/decoders/CDecompressBitmap.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// The mask drops the top byte, so a pixel compares equal to the 24-bit values that Ref builds,
// whatever its high bits hold.
Uint32 At(SGraphicsContext* image, int x, int y)
{
    return image->bitmap->Row(y)[x] & 0xFFFFFF;
}

struct ImagePicture : ::testing::Test {
    void SetUp() override
    {
        UGraphics::Init();
        screen = UGraphics::NewImage(30, 20);
        UGraphics::SetColor(screen, kColorBlack);
        UGraphics::FillRect(screen, {0, 0, 30, 20});
    }
    void TearDown() override { UGraphics::DisposeImage(screen); }
    Uint32 Ref(int x, int y) const
    {
        // The reference has three bytes a pixel and no row padding: Ref(6, 6) starts at byte (6 *
        // 13 + 6) * 3 = 252.
        const Uint8* p = &ref.rgb[(size_t(y) * ref.width + x) * 3];
        return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
    }
    SGraphicsContext* screen = nullptr;
    const Bytes file = ReadFixture("bmp3-24.bmp"); // 13 x 7, rows of 40 bytes, bottom up
    const SRgb ref = ReadPnm("bmp3-24.ppm");
};

} // namespace

TEST_F(ImagePicture, FollowsTheDecodersSizeOnceItIsKnown)
{
    CDecompressBitmap dec(Uint32(file.size()), false);
    CImagePicture pic(&dec);
    SRect bounds{4, 3, 4, 3};
    // ProcessData gets the bytes from the file's start each time, with a growing count. Twenty
    // bytes end inside the 54-byte header, so bounds must stay untouched; 60 bytes cover it.
    dec.ProcessData(file.data(), 20);
    EXPECT_FALSE(pic.UpdateSize(0, 0, bounds));
    EXPECT_EQ(bounds.right, 4);
    dec.ProcessData(file.data(), 60);
    EXPECT_TRUE(pic.UpdateSize(0, 0, bounds));
    // The corner stays and the size is added to it: 4 + 13 = 17 and 3 + 7 = 10.
    EXPECT_EQ(bounds.right, 17);
    EXPECT_EQ(bounds.bottom, 10);
    EXPECT_FALSE(pic.UpdateSize(0, 0, bounds)) << "the same size again";
    pic.ReleaseDecoder();
}

TEST_F(ImagePicture, AHalfArrivedBottomUpPictureShowsItsLowerRows)
{
    CDecompressBitmap dec(Uint32(file.size()), false);
    CImagePicture pic(&dec);
    SRect bounds{5, 5, 5, 5};
    // The header and three of the seven rows. They are stored bottom up, so picture rows 6, 5 and
    // 4 are there and rows 0 to 3 are still expected white.
    dec.ProcessData(file.data(), 54 + 3 * 40);
    pic.UpdateSize(0, 0, bounds);
    pic.Draw(screen, bounds, {0, 0, 30, 20});
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(At(screen, 5 + 6, 5 + y), y < 4 ? 0xFFFFFFu : Ref(6, y)) << "row " << y;
    EXPECT_EQ(At(screen, 4, 5), 0u) << "nothing outside the picture";
    // The right edge is exclusive: 5 + 13 = 18 is the first column outside.
    EXPECT_EQ(At(screen, 18, 5), 0u);
    // the creator stops before the end: the rows so far stay, the decoder goes
    EXPECT_FALSE(pic.FinishDecoding());
    pic.ReleaseDecoder();
    EXPECT_FALSE(pic.HasDecoder());
    // Wipes the first drawing, so the checks below see only what Draw puts there without a
    // decoder.
    UGraphics::FillRect(screen, {0, 0, 30, 20});
    pic.Draw(screen, bounds, {0, 0, 30, 20});
    EXPECT_EQ(At(screen, 11, 11), Ref(6, 6));
    EXPECT_EQ(At(screen, 11, 6), 0xFFFFFFu);
}

TEST_F(ImagePicture, TheFinishedImageIsDrawnClippedToTheUpdate)
{
    auto* dec = new CDecompressBitmap(Uint32(file.size()), false);
    CImagePicture pic(dec);
    SRect bounds{2, 2, 2, 2};
    dec->ProcessData(file.data(), Uint32(file.size()));
    pic.UpdateSize(0, 0, bounds);
    EXPECT_TRUE(pic.FinishDecoding());
    // The successful call has already let go of the decoder, which is why no ReleaseDecoder is
    // needed before the delete.
    EXPECT_FALSE(pic.FinishDecoding()) << "no decoder any more";
    delete dec; // the creator deletes it; the picture keeps its image
    ASSERT_NE(pic.GetImage(), nullptr);
    // These bounds are 26 x 16, twice the picture and more, yet screen pixel (5, 4) must be
    // picture pixel (3, 2): the picture sits at the corner unstretched. The update covers columns
    // 5 to 7 and rows 4 to 5.
    pic.Draw(screen, {2, 2, 28, 18}, {5, 4, 8, 6});
    EXPECT_EQ(At(screen, 5, 4), Ref(3, 2));
    EXPECT_EQ(At(screen, 7, 5), Ref(5, 3));
    EXPECT_EQ(At(screen, 8, 5), 0u) << "outside the update";
    EXPECT_EQ(At(screen, 4, 4), 0u);
}
