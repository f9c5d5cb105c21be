// The animated GIF view in its owner, drawn into a real pixel buffer: the
// frames follow the decoder as the file arrives, loop on the manual clock
// with a refresh of the view per step, answer Space and a click on a frame
// waiting for input, and outlive a decoder its creator deleted.
#include "GifBuilder.h"
#include "PictureTestKit.h"
#include "ViewOwner.h"

#include "framework/media/CAnimatedGifView.h"
#include "framework/ui/UWindow.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

#include <memory>

using namespace picturetest;

namespace {

Uint32 At(SGraphicsContext* image, int x, int y)
{
    return image->bitmap->Row(y)[x] & 0xFFFFFF;
}

// Colours of the builder's global table: index i is (60i, 50i, 40i).
Uint32 Colour(Uint32 i)
{
    return (60 * i) << 16 | (50 * i) << 8 | (40 * i);
}

struct GifView : ::testing::Test, ManualLoop {
    void SetUp() override
    {
        UGraphics::Init();
        UApplication::Init();
        Drain();
        screen = UGraphics::NewImage(40, 40);
        UGraphics::SetColor(screen, kColorBlack);
        UGraphics::FillRect(screen, {0, 0, 40, 40});
    }
    void TearDown() override
    {
        Drain();
        UGraphics::DisposeImage(screen);
    }
    void Wait(Uint32 ms)
    {
        Advance(ms);
        UApplication::ProcessMessages();
    }
    // Hands the decoder everything up to end, following it after each call.
    void Feed(CDecompressGif& dec, CAnimatedGifView& view, const Bytes& file, Uint32 end)
    {
        bool again;
        do {
            again = dec.ProcessData(file.data(), end);
            view.UpdateSize(0, 0);
            again = again || (dec.IsFrameComplete() && !dec.IsComplete());
        } while (again && !dec.IsComplete());
    }
    Uint32 Shown(CAnimatedGifView& view, int x, int y)
    {
        view.Draw(*screen, {0, 0, 40, 40}, 0);
        return At(screen, x, y);
    }
    // Two 2 x 2 frames in colours 1 and 2, on a 2 x 2 screen.
    static Bytes TwoFrames(Uint32 firstFlags, Uint32 delay)
    {
        SGifBuilder g(2, 2);
        g.Control(firstFlags, delay, 0).Image(2, 2, Bytes(4, 1)).Control(0, delay, 0).Image(2, 2, Bytes(4, 2));
        return g.Done();
    }
    SGraphicsContext* screen = nullptr;
    SViewOwner owner;
};

} // namespace

TEST_F(GifView, FollowsTheFileThenLoopsRefreshingItsBounds)
{
    const Bytes file = TwoFrames(0, 5); // 50 ms each
    auto dec = std::make_unique<CDecompressGif>(Uint32(file.size()), false);
    CAnimatedGifView view(&owner, {3, 4, 3, 4}, dec.get());
    Show(view);
    Feed(*dec, view, file, 13);
    EXPECT_EQ(view.GetBounds(), (SRect{3, 4, 5, 6})) << "the logical screen's size once it is known";
    Feed(*dec, view, file, Uint32(file.size()));
    EXPECT_EQ(view.GetAnimation().GetFrameCount(), 2u);
    EXPECT_TRUE(view.FinishDecoding());
    dec.reset();
    EXPECT_EQ(Shown(view, 3, 4), Colour(1));
    EXPECT_EQ(At(screen, 2, 4), 0u) << "nothing outside the picture";

    owner.refreshed.clear();
    Wait(49);
    EXPECT_TRUE(owner.refreshed.empty());
    Wait(1);
    ASSERT_FALSE(owner.refreshed.empty());
    EXPECT_EQ(owner.refreshed.back(), (SRect{3, 4, 5, 6}));
    EXPECT_EQ(Shown(view, 4, 5), Colour(2));
    Wait(50);
    EXPECT_EQ(Shown(view, 4, 5), Colour(1)) << "and round again";
}

TEST_F(GifView, SpaceAndAClickOnAFrameWaitingForInput)
{
    const Bytes file = TwoFrames(0x02, 10);
    CDecompressGif dec(Uint32(file.size()), false);
    CAnimatedGifView view(&owner, {0, 0, 0, 0}, &dec);
    Show(view);
    Feed(dec, view, file, Uint32(file.size()));
    view.KeyUp({0, ' ', CGifAnimation::kKeySpace, 0}); // before the loop: nothing
    view.FinishDecoding();
    EXPECT_TRUE(view.GetAnimation().IsWaitingForInput());
    Wait(60000);
    EXPECT_EQ(Shown(view, 0, 0), Colour(1));

    SMouseEvent click;
    click.x = 1;
    click.y = 1;
    click.button = kMouseButtonSecondary;
    view.MouseUp(click);
    Wait(0);
    EXPECT_EQ(Shown(view, 0, 0), Colour(1)) << "only the primary button goes on";
    click.button = kMouseButtonPrimary;
    view.MouseUp(click);
    Wait(0);
    EXPECT_EQ(Shown(view, 0, 0), Colour(2));

    // Space pauses the running loop and resumes it at once
    view.KeyUp({0, ' ', CGifAnimation::kKeySpace, 0});
    EXPECT_FALSE(view.GetAnimation().IsRunning());
    Wait(5000);
    EXPECT_EQ(Shown(view, 0, 0), Colour(2));
    view.KeyUp({0, ' ', CGifAnimation::kKeySpace, 0});
    Wait(0);
    EXPECT_EQ(Shown(view, 0, 0), Colour(1));
}

TEST_F(GifView, TheFirstFrameShowsWhileItArrivesAndTheViewOutlivesItsDecoder)
{
    // a 16 x 30 frame in two sub-blocks, then a second whose data never comes
    SGifBuilder g(16, 30);
    g.Control(0, 10, 0).Image(16, 30, Bytes(16 * 30, 3));
    const Uint32 firstFrameEnd = Uint32(g.b.b.size());
    g.Control(0, 10, 0);
    Bytes file = g.b.b;
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2});
    auto dec = std::make_unique<CDecompressGif>(Uint32(file.size()) + 100, false);
    CAnimatedGifView view(&owner, {0, 0, 0, 0}, dec.get());
    Show(view);

    // the first sub-block only: the top rows, drawn through the decoder
    Feed(*dec, view, file, firstFrameEnd - 10);
    ASSERT_EQ(view.GetAnimation().GetFrameCount(), 0u);
    EXPECT_EQ(view.GetBounds(), (SRect{0, 0, 16, 30}));
    EXPECT_EQ(Shown(view, 15, 0), Colour(3));
    EXPECT_EQ(At(screen, 15, 29), 0xFFFFFFu) << "rows still to come";

    Feed(*dec, view, file, Uint32(file.size()));
    ASSERT_EQ(view.GetAnimation().GetFrameCount(), 1u);
    // the download fails: the creator lets go of the decoder and deletes it
    view.ReleaseDecoder();
    dec.reset();
    EXPECT_FALSE(view.HasDecoder());
    EXPECT_FALSE(view.UpdateSize(0, 0));
    EXPECT_TRUE(view.GetAnimation().IsStill());
    EXPECT_EQ(Shown(view, 15, 29), Colour(3));
    Wait(10000);
    EXPECT_EQ(Shown(view, 15, 29), Colour(3));
}

TEST_F(GifView, FramesArrivingWhileHiddenLoopFromTheFirstOnceShown)
{
    const Bytes file = TwoFrames(0, 5);
    CDecompressGif dec(Uint32(file.size()), false);
    CAnimatedGifView view(&owner, {0, 0, 0, 0}, &dec);
    Feed(dec, view, file, Uint32(file.size()));
    EXPECT_EQ(view.GetAnimation().GetFrameCount(), 2u);
    EXPECT_EQ(view.GetAnimation().GetCurrent(), 0u) << "listed, not composed";
    EXPECT_EQ(view.GetAnimation().GetScreenImage(), nullptr);
    view.FinishDecoding();
    Show(view);
    EXPECT_EQ(view.GetAnimation().GetCurrent(), 1u);
    EXPECT_EQ(Shown(view, 1, 1), Colour(1));
    Wait(50);
    EXPECT_EQ(Shown(view, 1, 1), Colour(2));
}
