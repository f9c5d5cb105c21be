// What a GIF costs to show and free follows its logical screen, whatever its
// frames claim. Each picture goes through the decoder and the animation as a
// banner or a preview takes it (every frame taken, decoding ended, then all
// freed); the memory it holds is the allocator's bytes in use, read after
// every step, at their highest.
//  - The 69-byte banner: a 10 x 10 screen and one frame of 7809 x 7710 at
//    top 5832 on 32 bytes of data. Targets: under 100 ms and 16 MiB.
//  - Frames larger than, taller than and offset from a 512 x 512 screen,
//    against the plain picture of what the screen shows of them (its frame
//    equal to that part). Targets: memory at most 1.5 x (plus 1 MiB); time
//    at most 1.5 x, times the frame's width over the part's where the rows
//    the screen shows go on patterned beyond it (their data must be read).
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/media/CGifAnimation.h"
#include "tests/media/GifBuilder.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

using picturetest::Bytes;
using picturetest::LzwCompressed;
using picturetest::SGifBuilder;
using picturetest::SubBlocks;

namespace {

constexpr Uint32 kScreen = 512;
constexpr int kRounds = 15;

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

long InUseKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// Shows the picture and frees it; the most memory it held, in KiB.
long Show(const Bytes& file)
{
    const long before = InUseKiB();
    long held = 0;
    const auto note = [&] { held = std::max(held, InUseKiB() - before); };
    {
        CGifAnimation anim;
        {
            CDecompressGif dec(Uint32(file.size()), true);
            try {
                while (!dec.IsComplete()) {
                    const bool rows = dec.ProcessData(file.data(), Uint32(file.size()));
                    note();
                    anim.Follow(dec);
                    note();
                    if (!rows && !(dec.IsFrameComplete() && !dec.IsComplete()))
                        break;
                }
            } catch (const SError&) {
                std::fprintf(stderr, "bench_gif_screen: a picture failed to decode\n");
                std::exit(1);
            }
            anim.Follow(dec);
        }
        anim.FinishDecoding();
        note();
    }
    return held;
}

// Indexes by place: runs across and down with odd pixels here and there;
// outside the part given (w x h from the top-left) all index 0 when solid.
Bytes Pattern(Uint32 w, Uint32 h, Uint32 partW, Uint32 partH, bool solidOutside)
{
    Bytes b(size_t(w) * h);
    for (Uint32 y = 0; y < h; ++y)
        for (Uint32 x = 0; x < w; ++x) {
            const bool inside = x < partW && y < partH;
            b[size_t(y) * w + x] =
                !inside && solidOutside ? 0 : Uint8((x * 7 + y * 3) % 23 == 0 ? 3 : (x / 9 + y / 4) % 3);
        }
    return b;
}

Bytes Gif(Uint32 screenW, Uint32 screenH, Uint32 left, Uint32 top, Uint32 w, Uint32 h, const Bytes& indexes)
{
    const Bytes data = SubBlocks(LzwCompressed(indexes, 2));
    return SGifBuilder(screenW, screenH).Image(w, h, {}, 0, &data, 2, left, top).Done();
}

bool Banner()
{
    // 1,000 pixels of one index: 32 bytes of data in their sub-block
    const Bytes data = SubBlocks(LzwCompressed(Bytes(1000, 1), 2));
    const Bytes file = SGifBuilder(10, 10).Image(7809, 7710, {}, 0, &data, 2, 0, 5832).Done();
    const long peakBefore = StatusKiB("VmHWM:");
    std::vector<double> ms;
    for (int i = 0; i < kRounds; i++)
        ms.push_back(bench::Measure([&] { Show(file); }).seconds * 1000);
    const long peak = StatusKiB("VmHWM:") - peakBefore;
    const bench::Spread t = bench::SpreadOf(ms);
    std::printf("the %zu-byte banner (10 x 10 screen, a 7809 x 7710 frame at top 5832):\n", file.size());
    std::printf("  %-24s median %.3f ms, range %.3f .. %.3f (target under 100 ms)\n", "shown and freed", t.median,
                t.low, t.high);
    long held = Show(file);
    std::printf("  %-24s %ld KiB, the process's peak grown by %ld KiB (target under 16 MiB)\n", "memory held", held,
                peak);
    return bench::Check(t.median < 100 && peak < 16 * 1024 && held < 16 * 1024);
}

struct Row {
    const char* what;
    Uint32 left, top, w, h;
    bool solidOutside;
};

bool Frames()
{
    const Row rows[] = {
        {"larger, 2048 x 2048", 0, 0, 2048, 2048, true},
        {"taller, 512 x 8192", 0, 0, kScreen, 8192, false},
        {"offset to 256, 256", 256, 256, kScreen, kScreen, false},
        {"larger, patterned all over", 0, 0, 2048, 2048, false},
    };
    bool met = true;
    for (const Row& r : rows) {
        const Uint32 vw = std::min(r.w, kScreen - r.left), vh = std::min(r.h, kScreen - r.top);
        // what the screen shows of the frame, as a picture of its own
        const Bytes frame = Pattern(r.w, r.h, vw, vh, r.solidOutside);
        Bytes part;
        for (Uint32 y = 0; y < vh; ++y)
            part.insert(part.end(), frame.begin() + ptrdiff_t(y) * r.w, frame.begin() + ptrdiff_t(y) * r.w + vw);
        const Bytes plain = Gif(kScreen, kScreen, r.left, r.top, vw, vh, part);
        const Bytes clipped = Gif(kScreen, kScreen, r.left, r.top, r.w, r.h, frame);
        long plainKiB = 0, clippedKiB = 0;
        Show(plain); // the allocator's first pages are not either side's
        Show(clipped);
        const bench::Rounds rounds = bench::Alternate(
            kRounds, [&](int) { return bench::Measure([&] { plainKiB = std::max(plainKiB, Show(plain)); }); },
            [&](int) { return bench::Measure([&] { clippedKiB = std::max(clippedKiB, Show(clipped)); }); });
        std::printf("a frame %s on a %u x %u screen (%zu bytes; the plain picture of its %u x %u part, %zu):\n",
                    r.what, kScreen, kScreen, clipped.size(), vw, vh, plain.size());
        bench::PrintSide("plain picture", rounds.base);
        bench::PrintSide("clipped frame", rounds.ours);
        // the rows the screen shows hold this share of the frame's data
        const double share = r.solidOutside || r.w == vw ? 1.0 : double(r.w) / vw;
        met = bench::Target("time ratio", bench::RatioOf(rounds, bench::Ratio::Time), bench::Ratio::Time,
                            1.5 * share) &&
              met;
        std::printf("  %-24s %ld KiB against %ld KiB (target at most 1.5 x + 1 MiB)\n", "memory held", clippedKiB,
                    plainKiB);
        met = bench::Check(clippedKiB <= plainKiB * 3 / 2 + 1024) && met;
    }
    return met;
}

} // namespace

int main()
{
    UGraphics::Init();
    UApplication::Init();
    bool met = Banner();
    met = Frames() && met;
    return bench::Verdict(met);
}
