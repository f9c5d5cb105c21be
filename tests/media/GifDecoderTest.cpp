// GIF files built field by field: extensions, tables, LZW errors, the size
// limits, frames clipped to their screen and the mask.
#include "GifBuilder.h"
#include "PictureTestKit.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

const Bytes kFour = {0, 1, 2, 3};

// A frame's indexes by place: runs across and down with a few odd pixels,
// so that the table's strings cross rows and the screen's edges.
Bytes Pattern(Uint32 w, Uint32 h)
{
    Bytes b(size_t(w) * h);
    for (Uint32 y = 0; y < h; ++y)
        for (Uint32 x = 0; x < w; ++x)
            b[size_t(y) * w + x] = Uint8((x * 7 + y * 3) % 23 == 0 ? 3 : (x / 9 + y / 4) % 3);
    return b;
}

// The rows in the order an interlaced file holds them.
Bytes InterlacedOrder(const Bytes& rows, Uint32 w, Uint32 h)
{
    Bytes out;
    for (auto [start, step] : {std::pair{0u, 8u}, {4u, 8u}, {2u, 4u}, {1u, 2u}})
        for (Uint32 y = start; y < h; y += step)
            out.insert(out.end(), rows.begin() + ptrdiff_t(y) * w, rows.begin() + ptrdiff_t(y + 1) * w);
    return out;
}

// The part of a w x h pattern that a screen shows of it at left, top.
Bytes Visible(const Bytes& rows, Uint32 w, Uint32 vw, Uint32 vh)
{
    Bytes out;
    for (Uint32 y = 0; y < vh; ++y)
        out.insert(out.end(), rows.begin() + ptrdiff_t(y) * w, rows.begin() + ptrdiff_t(y) * w + vw);
    return out;
}

} // namespace

// A frame keeps only what lies inside the logical screen: its pixmap and its
// descriptor's size are those of that part, a frame wholly outside has no
// pixels, and the frames after it decode as ever, whether the bytes come
// whole or in pieces.
TEST(GifDecoder, AFrameIsClippedToItsScreen)
{
    struct Case {
        const char* what;
        Uint32 screenW, screenH, left, top, w, h;
        bool interlaced;
    } cases[] = {
        {"equal to the screen", 40, 30, 0, 0, 40, 30, false},
        {"equal, interlaced", 40, 30, 0, 0, 40, 30, true},
        {"inside the screen", 40, 30, 5, 6, 10, 11, false},
        {"larger than the screen", 40, 30, 0, 0, 297, 183, false},
        {"larger, interlaced", 40, 30, 0, 0, 297, 183, true},
        {"offset past the right and bottom", 40, 30, 25, 20, 40, 30, false},
        {"offset, interlaced", 40, 30, 25, 17, 40, 30, true},
        {"taller than the screen", 40, 30, 3, 0, 20, 400, false},
        {"wholly right of the screen", 40, 30, 40, 0, 10, 10, false},
        {"wholly below, far", 10, 10, 0, 5832, 300, 200, false},
        {"wholly below, interlaced", 10, 10, 0, 10, 30, 20, true},
    };
    for (const Case& c : cases) {
        const Bytes rows = Pattern(c.w, c.h);
        const Bytes data = SubBlocks(LzwCompressed(c.interlaced ? InterlacedOrder(rows, c.w, c.h) : rows, 2));
        const Bytes file = SGifBuilder(c.screenW, c.screenH)
                               .Image(c.w, c.h, {}, c.interlaced ? 0x40 : 0, &data, 2, c.left, c.top)
                               .Image(2, 2, kFour)
                               .Done();
        const Uint32 vw = c.left < c.screenW ? std::min(c.w, c.screenW - c.left) : 0;
        const Uint32 vh = c.top < c.screenH ? std::min(c.h, c.screenH - c.top) : 0;
        const bool shown = vw && vh;
        for (EFeed how : {EFeed::kWhole, EFeed::kRandomPieces}) {
            const SOutcome out = Decode<CDecompressGif>(file, how);
            EXPECT_TRUE(out.complete) << c.what << ", error " << out.errCode;
            ASSERT_EQ(out.frames.size(), 2u) << c.what;
            const SFrame& f = out.frames[0];
            EXPECT_EQ(f.descriptor.left, c.left) << c.what;
            EXPECT_EQ(f.descriptor.top, c.top) << c.what;
            EXPECT_EQ(f.descriptor.width, shown ? vw : 0) << c.what;
            EXPECT_EQ(f.descriptor.height, shown ? vh : 0) << c.what;
            EXPECT_EQ(f.indexes, shown ? Visible(rows, c.w, vw, vh) : Bytes()) << c.what;
            EXPECT_EQ(out.frames[1].indexes, kFour) << c.what;
        }
        // the creators call again while a call returns true: a frame with
        // no rows inside the screen returns true too, so none stops there
        CDecompressGif dec(Uint32(file.size()), false);
        Uint32 frames = 0;
        while (dec.ProcessData(file.data(), Uint32(file.size())))
            frames += dec.IsFrameComplete() ? 1 : 0;
        EXPECT_TRUE(dec.IsComplete()) << c.what;
        EXPECT_EQ(frames + (dec.IsFrameComplete() ? 1 : 0), 2u) << c.what;
    }
}

TEST(GifDecoder, OneImageFedWholeTakesOneCallThenCompletes)
{
    const Bytes file = SGifBuilder(2, 2).Image(2, 2, kFour).Done();
    CDecompressGif dec(Uint32(file.size()), false);
    EXPECT_TRUE(dec.ProcessData(file.data(), Uint32(file.size())));
    EXPECT_TRUE(dec.IsFrameComplete());
    EXPECT_FALSE(dec.IsComplete());
    EXPECT_TRUE(std::equal(kFour.begin(), kFour.end(), dec.GetPixmap().pixels));
    EXPECT_FALSE(dec.ProcessData(file.data(), Uint32(file.size())));
    EXPECT_TRUE(dec.IsComplete());
}

TEST(GifDecoder, ExtensionsAndTrailingSubBlocksArePassedOverToTheirTerminator)
{
    // an unknown extension of two sub-blocks, a comment, and data sub-blocks
    // after the end code: the frames after them still come
    SBuild extra;
    extra.U8(0x21).U8(0x99).U8(3).Fill(3, 0xAA).U8(2).Fill(2, 0xBB).U8(0);
    extra.U8(0x21).U8(0xFE).U8(5).Text("hello").U8(0);
    SBuild data;
    const Bytes lzw = LzwLiterals(kFour, 2);
    data.U8(Uint32(lzw.size())).Put(lzw).U8(3).Fill(3, 0x55).U8(0);
    SGifBuilder g(2, 2);
    g.b.Put(extra.b);
    g.Image(2, 2, kFour, 0, &data.b).Image(2, 2, {3, 2, 1, 0});
    const SOutcome out = Decode<CDecompressGif>(g.Done());
    EXPECT_TRUE(out.complete);
    ASSERT_EQ(out.frames.size(), 2u);
    EXPECT_EQ(out.frames[1].indexes, Bytes({3, 2, 1, 0}));
}

TEST(GifDecoder, FramesWithoutTablesGetAGreyRampOf256Entries)
{
    const SOutcome out = Decode<CDecompressGif>(SGifBuilder(2, 2, false, 2).Image(2, 2, kFour, 1).Done());
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].rgb.rgb, Bytes({0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}));
    // and a local table of 4 entries still gives 256, the rest black
    SGifBuilder g(2, 2, false);
    g.Image(2, 2, kFour, 0x81);
    const Bytes file = g.Done();
    CDecompressGif dec(Uint32(file.size()), false);
    dec.ProcessData(file.data(), Uint32(file.size()));
    ASSERT_EQ(dec.GetPixmap().colorCount, 256);
    EXPECT_EQ(dec.GetPixmap().colors[4 * 4], 0);
    EXPECT_EQ(dec.GetPixmap().colors[3 * 4], 252);
}

TEST(GifDecoder, BadDataGivesItsError)
{
    struct SCase {
        const char* what;
        Bytes file;
        Int16 code;
    };
    const Bytes beyond = SubBlocks(LzwLiterals({}, 2, false)); // just a clear code
    SBuild beyondNext;
    beyondNext.U8(1).U8(0x4 | (7 << 3)).U8(0); // clear, then code 7 > next free 6
    SBuild firstIsNext;
    firstIsNext.U8(1).U8(0x4 | (6 << 3)).U8(0); // clear, then the next free code
    const Bytes noEnd = SubBlocks(LzwLiterals(kFour, 2, false));
    const Bytes shortNoEnd = SubBlocks(LzwLiterals({0}, 2, false)); // no padding bits left for a code
    Bytes badSignature = SGifBuilder(2, 2).Image(2, 2, kFour).Done();
    badSignature[2] = 'X';
    const SCase cases[] = {
        {"signature", badSignature, kErrorGifBadSignature},
        {"code size 1", SGifBuilder(2, 2).Image(2, 2, kFour, 0, nullptr, 1).Done(), kErrorGifBadCodeSize},
        {"code size 9", SGifBuilder(2, 2).Image(2, 2, kFour, 0, nullptr, 9).Done(), kErrorGifBadCodeSize},
        {"code beyond the table", SGifBuilder(2, 2).Image(2, 2, kFour, 0, &beyondNext.b).Done(), kErrorImageDecode},
        {"next code after a clear", SGifBuilder(2, 2).Image(2, 2, kFour, 0, &firstIsNext.b).Done(),
         kErrorImageDecode},
        {"rows missing without an end code", SGifBuilder(2, 2).Image(2, 2, kFour, 0, &shortNoEnd).Done(),
         kErrorImageDecode},
        {"interlaced without an end code", SGifBuilder(2, 2).Image(2, 2, kFour, 0x40, &noEnd).Done(),
         kErrorImageDecode},
        {"65535 x 65535", SGifBuilder(65535, 65535).Image(65535, 65535, kFour, 0, &beyond).Done(),
         kErrorImageNoMemory},
        {"zero wide", SGifBuilder(2, 2).Image(0, 2, kFour).Done(), kErrorImageNoMemory},
        {"cut inside a sub-block", [] {
             Bytes f = SGifBuilder(2, 2).Image(2, 2, kFour).Done();
             f.resize(f.size() - 4);
             return f;
         }(), kErrorImageReadPastEnd},
    };
    for (const SCase& c : cases)
        EXPECT_TRUE(IsError(Decode<CDecompressGif>(c.file), c.code)) << c.what;
    // every row stored, no end code: a whole frame
    const SOutcome whole = Decode<CDecompressGif>(SGifBuilder(2, 2).Image(2, 2, kFour, 0, &noEnd).Done());
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.errCode, 0);
}

TEST(GifDecoder, TheGraphicControlStaysUntilReplaced)
{
    SGifBuilder g(2, 2);
    g.Control(0x08 | 0x02 | 0x01, 25, 3).Image(2, 2, kFour).Image(2, 2, kFour).Control(0x04, 7, 0).Image(2, 2, kFour);
    const SOutcome out = Decode<CDecompressGif>(g.Done());
    ASSERT_EQ(out.frames.size(), 3u);
    EXPECT_EQ(out.frames[1].control.delay, 25);
    EXPECT_EQ(out.frames[1].control.packed, 0x0B);
    EXPECT_EQ(out.frames[1].control.transparent, 3);
    EXPECT_EQ(out.frames[2].control.delay, 7);
}

TEST(GifDecoder, SurplusPixelsAreDropped)
{
    const SOutcome out = Decode<CDecompressGif>(SGifBuilder(2, 1).Image(2, 1, kFour).Done());
    EXPECT_TRUE(out.complete);
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].indexes, Bytes({0, 1}));
}

TEST(GifDecoder, FramesPastTheTotalCapEndThePicture)
{
    // three frames of 64 million pixels whose data is just an end code
    SBuild endOnly;
    endOnly.U8(1).U8(0x4 | (5 << 3)).U8(0); // clear, end
    SGifBuilder g(16384, 4096);
    for (int i = 0; i < 3; ++i)
        g.Image(16384, 4096, {}, 0, &endOnly.b);
    const Bytes file = g.Done();
    CDecompressGif dec(Uint32(file.size()), false);
    int frames = 0;
    for (int calls = 0; calls < 10 && !dec.IsComplete(); ++calls) {
        dec.ProcessData(file.data(), Uint32(file.size()));
        frames += dec.IsFrameComplete() ? 1 : 0;
    }
    EXPECT_TRUE(dec.IsComplete());
    EXPECT_EQ(frames, 2);
}

TEST(GifDecoder, TheMaskIsWhereTheTransparentColourIs)
{
    UGraphics::Init();
    const Bytes file = SGifBuilder(2, 2).Control(1, 0, 2).Image(2, 2, {2, 1, 0, 2}).Done();
    CDecompressGif dec(Uint32(file.size()), false);
    dec.ProcessData(file.data(), Uint32(file.size()));
    ASSERT_TRUE(dec.IsFrameComplete());
    SGraphicsContext* mask = dec.BuildMask();
    ASSERT_NE(mask, nullptr);
    auto at = [&](int x, int y) { return mask->bitmap->Row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(1, 0), 0u);
    EXPECT_EQ(at(0, 1), 0u);
    EXPECT_EQ(at(1, 1), 0xFFFFFFu);
    UGraphics::DisposeImage(mask);
    // no transparent colour, no mask
    const Bytes plain = SGifBuilder(2, 2).Image(2, 2, kFour).Done();
    CDecompressGif opaque(Uint32(plain.size()), false);
    opaque.ProcessData(plain.data(), Uint32(plain.size()));
    EXPECT_EQ(opaque.BuildMask(), nullptr);
}
