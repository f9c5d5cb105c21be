// The canvas over a 1920 x 1080 buffer: fills, copies and text through the
// drawing contexts, and the same fills and copies through pixman directly.
// The canvas may take at most 1.5 times pixman's time for the same work.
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

// The best of several runs, in milliseconds.
double Time(const std::function<void()>& work, int runs = 7)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// Two ways of doing the same work, run in turns so that both see the same
// machine; the best of each, in milliseconds.
std::pair<double, double> Compare(const std::function<void()>& a, const std::function<void()>& b, int runs = 9)
{
    double bestA = 1e30, bestB = 1e30;
    for (int i = 0; i < runs; ++i) {
        bestA = std::min(bestA, Time(a, 1));
        bestB = std::min(bestB, Time(b, 1));
    }
    return {bestA, bestB};
}

// Rectangles of many sizes all over the screen, as views fill them.
std::vector<SRect> Rects()
{
    std::vector<SRect> rects;
    Uint32 seed = 1;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 4000; ++i) {
        const Int32 w = Int32(next() % 400) + 1, h = Int32(next() % 200) + 1;
        const Int32 x = Int32(next() % Uint32(kWidth - w)), y = Int32(next() % Uint32(kHeight - h));
        rects.push_back({x, y, x + w, y + h});
    }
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

    const auto [fillCanvas, fillPixman] = Compare([&] {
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

    const auto [copyCanvas, copyPixman] = Compare([&] {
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
    });

    UGraphics::SetFont(screen, kFontDefault, 0, 12, 0);
    static const char kLine[] = "The quick brown fox jumps over the lazy dog. 0123456789 Mirolan";
    const Int32 lineHeight = UGraphics::GetLineHeight(screen);
    Uint64 glyphs = 0;
    const double text = Time([&] {
        glyphs = 0;
        for (Int32 y = 0; y + lineHeight <= kHeight; y += lineHeight)
            for (Int32 x = 0; x < kWidth; x += 480) {
                UGraphics::DrawTextLine(screen, {x, y, x + 480, y + lineHeight}, kLine, sizeof kLine - 1, 0, kAlignLeft);
                glyphs += sizeof kLine - 1;
            }
    });

    const double fillRatio = fillCanvas / fillPixman, copyRatio = copyCanvas / copyPixman;
    std::printf("canvas 1920x1080, %zu rectangles of every size a run (best of 9, in turns)\n", rects.size());
    std::printf("  fill   canvas %8.2f ms   pixman %8.2f ms   ratio %.2f\n", fillCanvas, fillPixman, fillRatio);
    std::printf("  copy   canvas %8.2f ms   pixman %8.2f ms   ratio %.2f\n", copyCanvas, copyPixman, copyRatio);
    std::printf("  text   %8.2f ms for %llu glyphs (%.1f glyphs/ms)\n", text, (unsigned long long)glyphs,
                glyphs / text);
    UGraphics::DisposeImage(picture);
    UGraphics::DisposeImage(screen);
    const bool ok = fillRatio <= 1.5 && copyRatio <= 1.5;
    std::printf("%s: the canvas takes at most 1.5 times pixman's time\n", ok ? "ok" : "FAIL");
    return ok ? 0 : 1;
}
