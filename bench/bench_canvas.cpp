// The canvas over a 1920 x 1080 buffer: fills, copies and text through the
// drawing contexts, and the same fills and copies through pixman directly.
// The canvas may take at most 1.5 times pixman's time for the same work.
#include "bench/BenchRounds.h"
#include "framework/ui/UGraphics.h"
#include "platform/graphics/reference.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr Int32 kWidth = 1920, kHeight = 1080;

// An odd number, so the median is the ratio of one actual round, the fifth of the nine in order,
// and not a mean of two.
constexpr int kRounds = 9;

// Ours against pixman doing the same work, rounds alternating; true when the
// median ratio is within the target.
bool Compare(const char* what, const std::function<void()>& ours, const std::function<void()>& pixman)
{
    // Alternate takes the baseline first, the reverse of this function's own parameters. Swapping
    // them would turn the ratio upside down and let a slow canvas pass.
    const bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return bench::Measure(pixman); }, [&](int) { return bench::Measure(ours); });
    std::printf("%s\n", what);
    bench::PrintSide("pixman", r.base);
    bench::PrintSide("canvas", r.ours);
    const bench::Spread s = bench::RatioOf(r, bench::Ratio::Time);
    return bench::Target("time ratio", s, bench::Ratio::Time, 1.5);
}

// Rectangles of many sizes all over the screen, as views fill them.
std::vector<SRect> Rects()
{
    // The seed is fixed, so every run draws the same rectangles and the figures of two runs can be
    // compared.
    std::vector<SRect> rects;
    Uint32 seed = 1;
    // Unsigned arithmetic wraps by definition, which the generator relies on. The shift drops the
    // low 8 bits, which repeat in short cycles.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 4000; ++i) {
        const Int32 w = Int32(next() % 400) + 1, h = Int32(next() % 200) + 1;
        // Every rectangle stays inside the buffer: with w = 400, x is at most 1519 and the right
        // edge at most 1919.
        const Int32 x = Int32(next() % Uint32(kWidth - w)), y = Int32(next() % Uint32(kHeight - h));
        rects.push_back({x, y, x + w, y + h});
    }
    // Whole-screen rectangles bring in long runs of pixels, which the small ones above, at most
    // 400 x 200, do not have.
    for (int i = 0; i < 20; ++i)
        rects.push_back({0, 0, kWidth, kHeight});
    return rects;
}

} // namespace

int main()
{
    UGraphics::Init();
    SGraphicsContext* screen = UGraphics::NewImage(kWidth, kHeight);
    SGraphicsContext* picture = UGraphics::NewImage(kWidth, kHeight);
    UGraphics::ResetPen(screen);
    UGraphics::SetColor(picture, {0x3000, 0x6000, 0x9000});
    UGraphics::FillRect(picture, {0, 0, kWidth, kHeight});
    const std::vector<SRect> rects = Rects();

    std::printf("canvas 1920x1080, %zu rectangles of every size a round, %d rounds\n", rects.size(), kRounds);
    // The colour changes with every rectangle, in a cycle of 16, so setting it is part of the
    // canvas's measured time, as ToPixel is of pixman's.
    bool ok = Compare("fill", [&] {
        for (size_t i = 0; i < rects.size(); ++i) {
            UGraphics::SetColor(screen, kColorGrayRamp[i & 15]);
            UGraphics::FillRect(screen, rects[i]);
        }
    }, [&] {
        for (size_t i = 0; i < rects.size(); ++i) {
            const SRect& r = rects[i];
            platform::graphics::reference::Fill(*screen->bitmap, {r.left, r.top, r.right, r.bottom},
                                                UGraphics::ToPixel(kColorGrayRamp[i & 15]));
        }
    });

    // Compare stands before ok in the && so that the copies are measured and printed even when the
    // fills missed their target.
    ok = Compare("copy", [&] {
        for (size_t i = 0; i < rects.size(); ++i) {
            const SRect& r = rects[i];
            UGraphics::CopyImage(screen, {r.left, r.top}, picture, {r.left, r.top}, r.Width(), r.Height());
        }
    }, [&] {
        for (size_t i = 0; i < rects.size(); ++i) {
            const SRect& r = rects[i];
            platform::graphics::reference::Copy(*screen->bitmap, r.left, r.top, *picture->bitmap,
                                                {r.left, r.top, r.right, r.bottom});
        }
    }) && ok;

    UGraphics::SetFont(screen, kFontDefault, 0, 12, 0);
    static const char kLine[] = "The quick brown fox jumps over the lazy dog. 0123456789 Mirolan";
    const Int32 lineHeight = UGraphics::GetLineHeight(screen);
    Uint64 glyphs = 0;
    // Text has no second side to alternate with, so its samples are taken directly and do not
    // affect ok.
    std::vector<bench::Sample> text;
    for (int i = 0; i < kRounds; i++)
        text.push_back(bench::Measure([&] {
        // Set back to zero in each round, so the printed number is that of one round and not the
        // sum of nine.
        glyphs = 0;
        // Only lines that fit whole are drawn, in four columns starting at 0, 480, 960 and 1440.
        for (Int32 y = 0; y + lineHeight <= kHeight; y += lineHeight)
            for (Int32 x = 0; x < kWidth; x += 480) {
                // The length leaves out the terminating zero, which sizeof counts.
                UGraphics::DrawTextLine(screen, {x, y, x + 480, y + lineHeight}, kLine, sizeof kLine - 1, 0, kAlignLeft);
                glyphs += sizeof kLine - 1;
            }
    }));
    std::printf("text, %llu glyphs a round (no baseline: the absolute time)\n", (unsigned long long)glyphs);
    bench::PrintSide("canvas", text);
    UGraphics::DisposeImage(picture);
    UGraphics::DisposeImage(screen);
    return bench::Verdict(ok);
}
