// The decoder base: reading at the end of the file, and the off-screen image
// that shows the rows decoded so far on white.
#include "PictureTestKit.h"

#include "framework/media/decoders/CDecompressBitmap.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// A decoder whose step is the test's: it reads what the test asks.
class CProbe : public CDecompressImage {
public:
    CProbe(Uint32 expected, bool bottomUp = false) : CDecompressImage(expected, false, bottomUp) {}
    std::function<bool(CProbe&)> step;
    using CDecompressImage::ReadBytes;
    using CDecompressImage::Skip;
    void SetRows(Uint32 rows) { mRowsDecoded = rows; }
    void Size(Uint32 w, Uint32 h)
    {
        AllocPixmap(w, h, 24, w * 3);
        for (Uint32 y = 0; y < h; ++y)
            std::fill(Row(y), Row(y) + w * 3, Uint8(y * 10));
    }

protected:
    bool Step() override { return step ? step(*this) : false; }
};

Uint32 PixelAt(SGraphicsContext* image, int x, int y)
{
    return image->bitmap->Row(y)[x] & 0xFFFFFF;
}

struct GraphicsInit {
    GraphicsInit() { UGraphics::Init(); }
};

} // namespace

TEST(DecoderBase, ReadsEndExactlyAtTheExpectedSize)
{
    const Bytes data(20, 7);
    CProbe probe(10);
    Uint8 buf[16];
    Int32 results[4] = {};
    probe.step = [&](CProbe& p) {
        results[0] = p.ReadBytes(buf, 6, false);
        results[1] = p.ReadBytes(buf, 5, true);  // one past the end
        results[2] = p.ReadBytes(buf, 4, false); // exactly to the end
        return false;
    };
    probe.ProcessData(data.data(), 20);
    EXPECT_EQ(results[0], 6);
    EXPECT_EQ(results[1], kReadAtEnd);
    EXPECT_EQ(results[2], 4);
    EXPECT_EQ(probe.GetReadOffset(), 10u);
    probe.step = [&](CProbe& p) { return p.ReadBytes(buf, 1, false) > 0; };
    try {
        probe.ProcessData(data.data(), 20); // more bytes are there, but past the size
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.code, kErrorImageReadPastEnd);
    }
}

TEST(DecoderBase, ReadsThatMustWaitMoveNothingAndSkipsPastTheEndFail)
{
    const Bytes data(10, 1);
    CProbe probe(10);
    Uint8 buf[8];
    probe.step = [&](CProbe& p) {
        EXPECT_EQ(p.ReadBytes(buf, 4, false), 4);
        EXPECT_EQ(p.ReadBytes(buf, 4, false), kReadNotYet);
        p.Skip(3); // into bytes not yet arrived is fine
        return false;
    };
    probe.ProcessData(data.data(), 5);
    EXPECT_EQ(probe.GetReadOffset(), 7u);
    probe.step = [&](CProbe& p) {
        p.Skip(0xFFFFFFFFull); // would wrap in 32 bits
        return false;
    };
    EXPECT_THROW(probe.ProcessData(data.data(), 5), SError);
}

TEST(DecoderBase, BeforeTheHeaderDrawingFillsWhite)
{
    GraphicsInit init;
    CProbe probe(100);
    Uint32 w, h;
    EXPECT_FALSE(probe.GetSize(w, h));
    EXPECT_EQ(probe.DetachImage(), nullptr);
    SGraphicsContext* screen = UGraphics::NewImage(8, 8);
    UGraphics::SetColor(screen, kColorBlack);
    UGraphics::FillRect(screen, {0, 0, 8, 8});
    probe.Draw(screen, {2, 2}, {0, 0}, 3, 3, 0);
    EXPECT_EQ(PixelAt(screen, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(screen, 4, 4), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(screen, 5, 5), 0u);
    UGraphics::DisposeImage(screen);
}

TEST(DecoderBase, AHalfArrivedBottomUpPictureShowsItsLowerRowsOnWhite)
{
    GraphicsInit init;
    const Bytes file = ReadFixture("bmp3-24.bmp"); // 13 x 7, 24 bits
    const Uint32 rowBytes = 40, half = 54 + 4 * rowBytes;
    CDecompressBitmap dec(Uint32(file.size()), false);
    EXPECT_TRUE(dec.ProcessData(file.data(), half));
    EXPECT_EQ(dec.GetRowsDecoded(), 4u);
    SGraphicsContext* image = dec.GetImage();
    ASSERT_NE(image, nullptr);
    const SRgb ref = ReadPnm("bmp3-24.ppm");
    auto refAt = [&](int x, int y) {
        const Uint8* p = &ref.rgb[(y * 13 + x) * 3];
        return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
    };
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(PixelAt(image, 5, y), y < 3 ? 0xFFFFFFu : refAt(5, y)) << "row " << y;
    // the rest arrives: only the new rows are copied, and all are right
    dec.ProcessData(file.data(), Uint32(file.size()));
    image = dec.GetImage();
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(PixelAt(image, 5, y), refAt(5, y)) << "row " << y;
    SGraphicsContext* taken = dec.DetachImage();
    EXPECT_EQ(taken, image);
    // the pixmap stays: a later update starts a fresh image
    SGraphicsContext* fresh = dec.DetachImage();
    EXPECT_NE(fresh, taken);
    UGraphics::DisposeImage(taken);
    UGraphics::DisposeImage(fresh);
}

TEST(DecoderBase, ARestartAtTheTopCopiesFromTheNewCount)
{
    GraphicsInit init;
    CProbe probe(100);
    probe.Size(2, 6);
    probe.SetRows(4);
    SGraphicsContext* image = probe.GetImage();
    EXPECT_EQ(PixelAt(image, 0, 3), 0x1E1E1Eu);
    EXPECT_EQ(PixelAt(image, 0, 4), 0xFFFFFFu);
    probe.SetRows(1); // a new pass from the top: nothing copied now
    probe.Size(2, 6); // the new pass's rows
    probe.GetImage();
    probe.SetRows(5);
    probe.GetImage();
    EXPECT_EQ(PixelAt(image, 0, 4), 0x282828u) << "rows 1 to 4 copied from the new pass";
    EXPECT_EQ(PixelAt(image, 0, 5), 0xFFFFFFu);
}
