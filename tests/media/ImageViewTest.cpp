// The image view in its owner: sizing to the picture as it arrives, what it
// refreshes, drawing into a real pixel buffer, and a decoder deleted by its
// creator that the view must not touch again.
#include "PictureTestKit.h"
#include "ViewOwner.h"

#include "framework/media/CImageView.h"
#include "framework/media/decoders/CDecompressBitmap.h"

#include <gtest/gtest.h>

#include <memory>

using namespace picturetest;

namespace {

Uint32 At(SGraphicsContext* image, int x, int y)
{
    return image->bitmap->Row(y)[x] & 0xFFFFFF;
}

// The views are locals of the test bodies, so they are destroyed before the owner and the screen
// that the fixture holds.
struct ImageViewFixture : ::testing::Test {
    void SetUp() override
    {
        UGraphics::Init();
        screen = UGraphics::NewImage(30, 20);
        Clear();
    }
    void TearDown() override { UGraphics::DisposeImage(screen); }
    // Tests that draw twice call this in between, so that pixels left by the first drawing cannot
    // satisfy the later checks.
    void Clear()
    {
        UGraphics::SetColor(screen, kColorBlack);
        UGraphics::FillRect(screen, {0, 0, 30, 20});
    }
    Uint32 Ref(int x, int y) const
    {
        const Uint8* p = &ref.rgb[(size_t(y) * ref.width + x) * 3];
        return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
    }
    SGraphicsContext* screen = nullptr;
    SViewOwner owner;
    const Bytes file = ReadFixture("bmp3-24.bmp"); // 13 x 7, rows of 40 bytes, bottom up
    const SRgb ref = ReadPnm("bmp3-24.ppm");
};

} // namespace

TEST_F(ImageViewFixture, SizesItselfOnceTheHeaderHasArrived)
{
    CDecompressBitmap dec(Uint32(file.size()), false);
    // The empty rectangle gives only the place, (4, 3); the size comes from the decoder through
    // UpdateSize.
    CImageView view(&owner, {4, 3, 4, 3}, &dec);
    Show(view);
    // Drops whatever Show recorded, so the checks below see only the refreshes that UpdateSize
    // asks for.
    owner.refreshed.clear();
    dec.ProcessData(file.data(), 20);
    EXPECT_FALSE(view.UpdateSize(0, 0));
    EXPECT_EQ(view.GetBounds(), (SRect{4, 3, 4, 3}));
    EXPECT_TRUE(owner.refreshed.empty()) << "nothing to show yet";

    dec.ProcessData(file.data(), 60);
    EXPECT_TRUE(view.UpdateSize(0, 0));
    EXPECT_EQ(view.GetBounds(), (SRect{4, 3, 17, 10}));
    // When the size changes, only the last refresh is pinned down, not how many there are. With an
    // unchanged size, below, there must be exactly one.
    ASSERT_FALSE(owner.refreshed.empty());
    EXPECT_EQ(owner.refreshed.back(), (SRect{4, 3, 17, 10}));

    owner.refreshed.clear();
    // False means that the bounds did not change, not that nothing was done: the picture's area is
    // still refreshed.
    EXPECT_FALSE(view.UpdateSize(0, 0)) << "the same size again";
    ASSERT_EQ(owner.refreshed.size(), 1u) << "but the new rows are shown";
    EXPECT_EQ(owner.refreshed[0], (SRect{4, 3, 17, 10}));

    // a size given outright is used as it stands
    EXPECT_TRUE(view.UpdateSize(5, 6));
    EXPECT_EQ(view.GetBounds(), (SRect{4, 3, 9, 9}));
    EXPECT_EQ(view.GetPictureWidth(), 13) << "the picture keeps its own size";
    view.ReleaseDecoder();
}

TEST_F(ImageViewFixture, WithoutADecoderItStaysEmpty)
{
    // No decoder is passed, so each call below has to cope without one: both updates return false,
    // nothing is drawn and no refresh is asked for.
    CImageView view(&owner, {0, 0, 0, 0});
    Show(view);
    owner.refreshed.clear();
    EXPECT_FALSE(view.UpdateSize(0, 0));
    EXPECT_FALSE(view.FinishDecoding());
    view.Draw(*screen, {0, 0, 30, 20}, 0);
    EXPECT_EQ(At(screen, 0, 0), 0u);
    EXPECT_TRUE(owner.refreshed.empty());
}

TEST_F(ImageViewFixture, AHalfArrivedBottomUpPictureThenItsDecoderDeleted)
{
    // Held by pointer so that the decoder can be deleted while the view is still alive and in use.
    auto dec = std::make_unique<CDecompressBitmap>(Uint32(file.size()), false);
    CImageView view(&owner, {5, 5, 5, 5}, dec.get());
    Show(view);
    // 174 bytes: the header and the lowest three rows, which land on screen rows 9 to 11 as the
    // picture starts at row 5.
    dec->ProcessData(file.data(), 54 + 3 * 40);
    view.UpdateSize(0, 0);
    view.Draw(*screen, {0, 0, 30, 20}, 0);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(At(screen, 5 + 6, 5 + y), y < 4 ? 0xFFFFFFu : Ref(6, y)) << "row " << y;
    EXPECT_EQ(At(screen, 4, 5), 0u) << "nothing outside the picture";

    // the creator gives up on a truncated file and deletes its decoder
    EXPECT_FALSE(view.FinishDecoding());
    // The release has to come before the delete. Otherwise the view could still hold a pointer to
    // the freed decoder when UpdateSize and Draw run below.
    view.ReleaseDecoder();
    dec.reset();
    EXPECT_FALSE(view.HasDecoder());
    EXPECT_FALSE(view.UpdateSize(0, 0));
    Clear();
    view.Draw(*screen, {0, 0, 30, 20}, 0);
    // Screen row 11 is picture row 6, which had arrived; screen row 6 is picture row 1, which had
    // not and stays white.
    EXPECT_EQ(At(screen, 11, 11), Ref(6, 6)) << "the rows so far stay";
    EXPECT_EQ(At(screen, 11, 6), 0xFFFFFFu);
}

TEST_F(ImageViewFixture, TheFinishedImageOutlivesItsDecoderAndIsClipped)
{
    auto dec = std::make_unique<CDecompressBitmap>(Uint32(file.size()), false);
    CImageView view(&owner, {2, 2, 2, 2}, dec.get());
    Show(view);
    dec->ProcessData(file.data(), Uint32(file.size()));
    view.UpdateSize(0, 0);
    owner.refreshed.clear();
    EXPECT_TRUE(view.FinishDecoding());
    // Comparing the whole vector demands exactly one refresh, of the full picture: 2 + 13 = 15 and
    // 2 + 7 = 9.
    EXPECT_EQ(owner.refreshed, std::vector<SRect>{(SRect{2, 2, 15, 9})});
    EXPECT_FALSE(view.FinishDecoding()) << "no decoder any more";
    // No ReleaseDecoder is called first: a FinishDecoding that returns true has already detached
    // the decoder.
    dec.reset();
    // The third argument's neighbour is the update, not the view's bounds. It lets through columns
    // 5 to 7 and rows 4 to 5, so (8, 5) and (4, 4) stay black although the picture covers them.
    view.Draw(*screen, {5, 4, 8, 6}, 0);
    EXPECT_EQ(At(screen, 5, 4), Ref(3, 2));
    EXPECT_EQ(At(screen, 7, 5), Ref(5, 3));
    EXPECT_EQ(At(screen, 8, 5), 0u) << "outside the update";
    EXPECT_EQ(At(screen, 4, 4), 0u);
}
