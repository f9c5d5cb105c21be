// A 64 MiB text previewed through the preview window in 32 KiB blocks (the
// view shows its first 71,680 bytes, every block goes to the window's copy)
// against the plain way to keep the same bytes: one file opened once and
// written block by block. Alternating rounds; median and range of each side
// and of the time ratio (target at most 1.5), and the resident memory the
// preview side grows by (the goal: flat beyond the bytes shown).
#include "bench/BenchMemory.h"
#include "bench/BenchRounds.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"
#include "platform/files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace files = platform::files;

namespace {

using bench::ResidentKiB;

constexpr std::size_t kSize = 64u << 20, kBlock = 32u << 10;
constexpr int kRounds = 9;

} // namespace

int main()
{
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    UApplication::Init();
    bench::TempFolder folder("preview");

    std::vector<char> text(kSize);
    std::uint32_t x = 7;
    for (char& c : text) {
        x = x * 1103515245 + 12345;
        const unsigned v = (x >> 16) % 64;
        c = v == 0 ? '\r' : char(' ' + v);
    }

    long grown = 0;
    const bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int round) {
            const std::string path = folder.File("plain", round);
            return bench::Measure([&] {
                int fd = -1;
                if (files::Open(path, files::Access::Write, files::Disposition::Replace, fd)) {
                    std::fprintf(stderr, "bench_preview: cannot create %s\n", path.c_str());
                    std::exit(1);
                }
                for (std::size_t at = 0; at < kSize; at += kBlock) {
                    std::size_t done = 0;
                    files::WriteAt(fd, at, text.data() + at, kBlock, done);
                }
                files::Close(fd);
                files::RemoveFile(path);
            });
        },
        [&](int) {
            const long before = ResidentKiB();
            bench::Sample s = bench::Measure([&] {
                auto* w = new CMyViewFileWin(nullptr);
                w->BeginView(nullptr, nullptr, 0, "long.txt"_pstr, FourCC("TEXT"),
                             FourCC("ttxt"), Uint32(kSize), Uint32(kSize), 1, true);
                for (std::size_t at = 0; at < kSize; at += kBlock)
                    w->AddTextData(text.data() + at, Uint32(kBlock));
                grown = std::max(grown, ResidentKiB() - before);
                delete w; // its copy goes with it
            });
            return s;
        });
    std::printf("bench_preview: %zu MiB of text in %zu KiB blocks, %d rounds\n", kSize >> 20, kBlock >> 10, kRounds);
    bench::PrintSide("plain writes", r.base, double(kSize));
    bench::PrintSide("preview window", r.ours, double(kSize));
    std::printf("  resident memory grown by the preview: %ld KiB at most (text shown: %u KiB)\n", grown,
                unsigned(CMyViewFileWin::kTextPreviewLimit >> 10));
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.5);
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
