// The animated GIF timeline off screen: composed frames against
// ImageMagick's -coalesce, disposal methods, delays on the manual clock,
// Space, a click on a frame that waits for user input, still pictures.
#include "GifBuilder.h"
#include "PictureTestKit.h"

#include "framework/media/CGifAnimation.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// Feeds the whole file and every frame to the animation, then ends decoding.
// The decoder is gone before the animation is drawn.
void Load(CGifAnimation& anim, const Bytes& file, EFeed how = EFeed::kWhole, bool finish = true)
{
    {
        CDecompressGif dec(Uint32(file.size()), false);
        // The count of bytes available from the start of the file, not the size of a piece: each
        // call gets file.data() again with a larger count.
        Uint32 given = 0;
        while (!dec.IsComplete() && given < file.size()) {
            given = how == EFeed::kWhole ? Uint32(file.size()) : given + 1;
            bool again;
            // Repeats with the same bytes, calling Follow after every ProcessData so that the
            // animation sees each frame before the decoder moves to the next.
            do {
                again = dec.ProcessData(file.data(), given);
                anim.Follow(dec);
                // A finished frame asks for another round even when ProcessData returned false.
                // Fed whole, `given` already equals the file size, so the outer loop would end and
                // lose the later frames.
                again = again || (dec.IsFrameComplete() && !dec.IsComplete());
            } while (again && !dec.IsComplete());
        }
    }
    if (finish)
        anim.FinishDecoding();
}

Uint32 At(SGraphicsContext* image, int x, int y)
{
    return image->bitmap->Row(y)[x] & 0xFFFFFF;
}

Uint32 RefAt(const SRgb& ref, int x, int y)
{
    // Three bytes a pixel, packed as 0xRRGGBB to match what At returns once it has masked off the
    // top byte.
    const Uint8* p = &ref.rgb[(size_t(y) * ref.width + x) * 3];
    return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
}

// Deriving from ManualLoop gives every test body the clock. Time stands still unless a test calls
// Wait, so delays can be checked to the millisecond.
struct Animation : ::testing::Test, ManualLoop {
    void SetUp() override
    {
        UGraphics::Init();
        UApplication::Init();
        Drain();
    }
    void TearDown() override { Drain(); }
    // Moves the clock and runs the timer messages that came due.
    void Wait(Uint32 ms)
    {
        // Wait(0) leaves the clock alone but still runs the messages, which is how tests let a key
        // or click take effect.
        Advance(ms);
        UApplication::ProcessMessages();
    }
};

// Colours of the builder's global table: index i is (60i, 50i, 40i).
Uint32 Colour(Uint32 i)
{
    // Index 2 gives 120, 100, 80, or 0x786450. Indexes above 4 do not work here: 60 * 5 = 300 no
    // longer fits in a byte.
    return (60 * i) << 16 | (50 * i) << 8 | (40 * i);
}

Bytes Fill(Uint32 n, Uint8 index)
{
    return Bytes(n, index);
}

} // namespace

TEST_F(Animation, ComposedFramesMatchCoalesce)
{
    for (const char* name : {"anim-layers", "anim-disposal2"}) {
        int refreshes = 0;
        CGifAnimation anim([&] { ++refreshes; });
        Load(anim, ReadFixture(std::string(name) + ".gif"));
        ASSERT_EQ(anim.GetFrameCount(), 3u) << name;
        EXPECT_GT(refreshes, 0);
        const bool restoresBackground = std::string(name) == "anim-disposal2";
        for (Uint32 i = 0; i < 3; ++i) {
            const SRgb ref = ReadPnm(std::string(name) + "-coalesce-" + std::to_string(i) + ".ppm");
            ASSERT_EQ(ref.width, anim.GetWidth());
            // GetCurrent counts frames from 1, while the loop and the reference files count from
            // 0.
            EXPECT_EQ(anim.GetCurrent(), i + 1);
            // restoring to the background fills the global background colour
            // here, where -coalesce clears to transparent: only the frame
            // itself is compared after the first
            SRect cmp{0, 0, Int32(ref.width), Int32(ref.height)};
            // Right and bottom are exclusive: the second frame is compared at x 5 to 9, y 4 to 8,
            // the third at x 8 to 12, y 6 to 10.
            if (restoresBackground && i > 0)
                cmp = {i == 1 ? 5 : 8, i == 1 ? 4 : 6, i == 1 ? 10 : 13, i == 1 ? 9 : 11};
            for (int y = cmp.top; y < cmp.bottom; ++y)
                for (int x = cmp.left; x < cmp.right; ++x)
                    ASSERT_EQ(At(anim.GetScreenImage(), x, y), RefAt(ref, x, y))
                        << name << " frame " << i << " at " << x << "," << y;
            // Far longer than the frame delays, yet the next round expects just the next frame:
            // one Wait advances one frame, and time that was overslept is not caught up.
            Wait(anim.IsRunning() ? 10000 : 0);
        }
    }
}

TEST_F(Animation, FramesFollowTheirDelaysAndLoop)
{
    CGifAnimation anim;
    Load(anim, ReadFixture("anim-disposal2.gif")); // 100, 50 and 250 ms
    EXPECT_TRUE(anim.IsRunning());
    EXPECT_EQ(anim.GetCurrent(), 1u);
    // Each delay is tested from both sides, as 99 + 1 and 249 + 1, so a frame that comes a
    // millisecond early or late fails.
    Wait(99);
    EXPECT_EQ(anim.GetCurrent(), 1u);
    Wait(1);
    EXPECT_EQ(anim.GetCurrent(), 2u);
    Wait(50);
    EXPECT_EQ(anim.GetCurrent(), 3u);
    Wait(249);
    EXPECT_EQ(anim.GetCurrent(), 3u);
    Wait(1);
    EXPECT_EQ(anim.GetCurrent(), 1u) << "the loop never ends";
}

TEST_F(Animation, ADelayOfZeroIsEightyMilliseconds)
{
    SGifBuilder g(2, 2);
    // The second image has no control block of its own, and it too is expected to stay for 80 ms.
    g.Control(0, 0, 0).Image(2, 2, Fill(4, 1)).Image(2, 2, Fill(4, 2));
    CGifAnimation anim;
    Load(anim, g.Done());
    Wait(79);
    EXPECT_EQ(anim.GetCurrent(), 1u);
    Wait(1);
    EXPECT_EQ(anim.GetCurrent(), 2u);
    Wait(80);
    EXPECT_EQ(anim.GetCurrent(), 1u);
}

TEST_F(Animation, SpacePausesAndResumesOnceTheLoopHasBegun)
{
    CGifAnimation anim;
    // Decoding is left unfinished, so all frames are present but the loop has not begun.
    Load(anim, ReadFixture("anim-disposal2.gif"), EFeed::kWhole, false);
    EXPECT_FALSE(anim.KeyUp(CGifAnimation::kKeySpace)) << "no loop before decoding ends";
    anim.FinishDecoding();
    // KeyUp returns whether the key was used; another key must be declined even while the loop
    // runs.
    EXPECT_FALSE(anim.KeyUp(13));
    EXPECT_TRUE(anim.KeyUp(CGifAnimation::kKeySpace));
    EXPECT_FALSE(anim.IsRunning());
    Wait(5000);
    EXPECT_EQ(anim.GetCurrent(), 1u);
    EXPECT_TRUE(anim.KeyUp(CGifAnimation::kKeySpace));
    // No time passes here, so the change of frame comes from resuming and not from what was left
    // of the delay.
    Wait(0);
    EXPECT_EQ(anim.GetCurrent(), 2u) << "resuming goes on at once";
}

TEST_F(Animation, AFrameWaitingForInputGoesOnAtAPrimaryClick)
{
    SGifBuilder g(2, 2);
    // 0x02 is the user input flag of the control block. The frame also has a delay of 10
    // hundredths of a second, and the 60-second wait below shows that it does not end the waiting.
    g.Control(0x02, 10, 0).Image(2, 2, Fill(4, 1)).Control(0, 10, 0).Image(2, 2, Fill(4, 2));
    CGifAnimation anim;
    Load(anim, g.Done());
    EXPECT_TRUE(anim.IsWaitingForInput());
    Wait(60000);
    EXPECT_EQ(anim.GetCurrent(), 1u);
    anim.MouseUp(176); // the secondary button
    // Runs the messages before checking, so that a step wrongly caused by this button would have
    // happened by now.
    Wait(0);
    EXPECT_EQ(anim.GetCurrent(), 1u);
    anim.MouseUp(CGifAnimation::kButtonPrimary);
    Wait(0);
    EXPECT_EQ(anim.GetCurrent(), 2u);
    EXPECT_EQ(At(anim.GetScreenImage(), 0, 0), Colour(2));
}

TEST_F(Animation, RestoreToPreviousGoesBackToTheScreenBeforeThatFrame)
{
    // a full frame of colour 1, then two frames in a row that restore to
    // previous, then a one-pixel frame: each leaves only the first behind
    SGifBuilder g(4, 4);
    // The disposal method sits in bits 2 to 4 of the first argument: 0x04 is 1, keep; 0x08 is 2,
    // background; 0x0C is 3, previous. The last two arguments of Image are the left and top
    // position.
    g.Control(0x04, 10, 0).Image(4, 4, Fill(16, 1));
    g.Control(0x0C, 10, 0).Image(2, 2, Fill(4, 2), 0, nullptr, 2, 0, 0);
    // The screen kept for this frame must be the one left after the second frame was undone. Were
    // it taken earlier, colour 2 would come back at 0, 0 when this frame is disposed of.
    g.Control(0x0C, 10, 0).Image(2, 2, Fill(4, 3), 0, nullptr, 2, 2, 2);
    g.Control(0x04, 10, 0).Image(1, 1, Fill(1, 2), 0, nullptr, 2, 3, 0);
    CGifAnimation anim;
    Load(anim, g.Done());
    Wait(100);
    Wait(100);
    ASSERT_EQ(anim.GetCurrent(), 3u);
    // The pointer is used again after the next Wait, which relies on frames being composed into
    // the same image.
    SGraphicsContext* s = anim.GetScreenImage();
    EXPECT_EQ(At(s, 0, 0), Colour(1)) << "the second frame is gone";
    EXPECT_EQ(At(s, 3, 3), Colour(3));
    Wait(100);
    ASSERT_EQ(anim.GetCurrent(), 4u);
    EXPECT_EQ(At(s, 3, 3), Colour(1)) << "the third frame is gone too";
    EXPECT_EQ(At(s, 0, 0), Colour(1));
    EXPECT_EQ(At(s, 3, 0), Colour(2));
}

TEST_F(Animation, RestoreToBackgroundClearsOnlyTheFramesRectangle)
{
    SGifBuilder g(4, 4);
    g.Control(0x04, 10, 0).Image(4, 4, Fill(16, 1));
    // This frame covers x and y 2 to 3, so the point 1, 2 checked below lies just left of it.
    g.Control(0x08, 10, 0).Image(2, 2, Fill(4, 2), 0, nullptr, 2, 2, 2);
    g.Control(0x04, 10, 0).Image(1, 1, Fill(1, 3), 0, nullptr, 2, 0, 0);
    CGifAnimation anim;
    Load(anim, g.Done());
    Wait(100);
    Wait(100);
    ASSERT_EQ(anim.GetCurrent(), 3u);
    SGraphicsContext* s = anim.GetScreenImage();
    EXPECT_EQ(At(s, 3, 3), Colour(0)) << "the global background colour";
    EXPECT_EQ(At(s, 1, 2), Colour(1)) << "outside the frame nothing changed";
    EXPECT_EQ(At(s, 0, 0), Colour(3));
}

// Frames reaching past the screen or lying wholly outside it (as a banner's
// 7809 x 7710 frame at top 5832 of a 10 x 10 screen, carried by a few bytes
// of data) are composed by the part inside: disposal clears only that, a
// frame outside changes nothing, and alone such a frame is a still picture
// with nothing to draw.
TEST_F(Animation, FramesAreComposedByTheirPartInsideTheScreen)
{
    // 1200 indexes serve for a frame that declares 7809 x 7710, about 60 million pixels. They are
    // compressed here and handed over as ready data, with an empty index list, so the test never
    // builds the full frame.
    const Bytes few = SubBlocks(LzwCompressed(Fill(1200, 1), 2));
    SGifBuilder g(4, 4);
    g.Control(0x04, 10, 0).Image(4, 4, Fill(16, 1));
    // Placed at 2, 2 on a 4 x 4 screen, only its first 2 x 2 pixels are inside.
    g.Control(0x08, 10, 0).Image(300, 200, Fill(60000, 2), 0, nullptr, 2, 2, 2);
    g.Control(0x04, 10, 0).Image(7809, 7710, {}, 0, &few, 2, 0, 5832);
    g.Control(0x04, 10, 0).Image(1, 1, Fill(1, 3), 0, nullptr, 2, 0, 0);
    CGifAnimation anim;
    Load(anim, g.Done());
    ASSERT_EQ(anim.GetFrameCount(), 4u);
    SGraphicsContext* s = anim.GetScreenImage();
    EXPECT_EQ(At(s, 3, 3), Colour(1)) << "frame 1";
    Wait(100);
    EXPECT_EQ(At(s, 3, 3), Colour(2)) << "frame 2, over the screen's corner";
    EXPECT_EQ(At(s, 1, 1), Colour(1));
    Wait(100);
    // The frame on show draws nothing, so what can be seen now is the disposal of frame 2 alone.
    ASSERT_EQ(anim.GetCurrent(), 3u);
    EXPECT_EQ(At(s, 3, 3), Colour(0)) << "frame 2's part cleared to the background";
    EXPECT_EQ(At(s, 1, 1), Colour(1)) << "and nothing else";
    Wait(100);
    EXPECT_EQ(At(s, 0, 0), Colour(3)) << "frame 4 after the one outside";
    EXPECT_EQ(At(s, 1, 1), Colour(1));

    SGifBuilder banner(10, 10);
    banner.Image(7809, 7710, {}, 0, &few, 2, 0, 5832);
    CGifAnimation alone;
    Load(alone, banner.Done());
    EXPECT_EQ(alone.GetFrameCount(), 1u);
    EXPECT_TRUE(alone.IsStill());
    // The width is that of the GIF's screen, not the 7809 of its only frame.
    EXPECT_EQ(alone.GetWidth(), 10u);
    SGraphicsContext* screen = UGraphics::NewImage(10, 10);
    EXPECT_FALSE(alone.Draw(screen, {0, 0}, {0, 0, 10, 10}));
    UGraphics::DisposeImage(screen);
}

TEST_F(Animation, ASingleFrameIsAStillPictureThroughItsMask)
{
    SGifBuilder g(2, 2);
    // 0x01 turns transparency on and the last argument makes index 0 the transparent one, so only
    // the upper right and lower left pixels are drawn.
    g.Control(0x01, 0, 0).Image(2, 2, {0, 1, 1, 0});
    CGifAnimation anim;
    Load(anim, g.Done());
    EXPECT_TRUE(anim.IsStill());
    EXPECT_FALSE(anim.KeyUp(CGifAnimation::kKeySpace)) << "no timer";
    SGraphicsContext* screen = UGraphics::NewImage(4, 4);
    // SColor components have 16 bits; full red reads back as 0xFF0000.
    UGraphics::SetColor(screen, SColor{0xFFFF, 0, 0});
    UGraphics::FillRect(screen, {0, 0, 4, 4});
    // Drawn at 1, 1, the picture's pixel 1, 0 lands on 2, 1 and its transparent corners on 1, 1
    // and 2, 2.
    EXPECT_TRUE(anim.Draw(screen, {1, 1}, {0, 0, 4, 4}));
    EXPECT_EQ(At(screen, 1, 1), 0xFF0000u) << "transparent: what was there stays";
    EXPECT_EQ(At(screen, 2, 1), Colour(1));
    EXPECT_EQ(At(screen, 2, 2), 0xFF0000u);
    UGraphics::DisposeImage(screen);
}

TEST_F(Animation, FramesArrivingWhileHiddenAreListedAndTheLoopStartsAtOne)
{
    CGifAnimation anim;
    // Hidden before the first frame arrives: frames are counted, but no screen image is made. It
    // is shown again before FinishDecoding, so the loop starts visibly at frame 1.
    anim.SetVisible(false);
    Load(anim, ReadFixture("anim-layers.gif"), EFeed::kByteByByte, false);
    EXPECT_EQ(anim.GetFrameCount(), 3u);
    EXPECT_EQ(anim.GetScreenImage(), nullptr);
    anim.SetVisible(true);
    anim.FinishDecoding();
    EXPECT_EQ(anim.GetCurrent(), 1u);
    EXPECT_EQ(At(anim.GetScreenImage(), 0, 0), RefAt(ReadPnm("anim-layers-coalesce-0.ppm"), 0, 0));
}

TEST_F(Animation, DrawingCopiesTheScreenClippedToTheUpdate)
{
    CGifAnimation anim;
    Load(anim, ReadFixture("anim-layers.gif"));
    SGraphicsContext* screen = UGraphics::NewImage(20, 20);
    UGraphics::SetColor(screen, kColorBlack);
    UGraphics::FillRect(screen, {0, 0, 20, 20});
    // An empty update rectangle leaves nothing to copy, and Draw reports that with false.
    EXPECT_FALSE(anim.Draw(screen, {5, 5}, {0, 0, 0, 0}));
    // The picture starts at 5, 5 and the update ends before 8, so only 5 to 7 is copied each way.
    // Screen point 7, 7 is picture pixel 2, 2, while 9, 9 stays black.
    EXPECT_TRUE(anim.Draw(screen, {5, 5}, {0, 0, 8, 8}));
    const SRgb ref = ReadPnm("anim-layers-coalesce-0.ppm");
    EXPECT_EQ(At(screen, 7, 7), RefAt(ref, 2, 2));
    EXPECT_EQ(At(screen, 9, 9), 0u) << "outside the update";
    UGraphics::DisposeImage(screen);
}
