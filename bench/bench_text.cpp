// Figures for the text utilities and resource look-ups that run per list row
// and per message, each against the C library's or the standard library's
// way to the same result: formatting against snprintf, a size text against
// snprintf of the same figures, case-insensitive comparison against
// a plain loop over a folding table (strncasecmp beside it, for the
// record), item look-up against std::lower_bound over the same ids.
// Rounds alternate; target: at most 2 x the plain way for each.
#include "bench/BenchRounds.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/base/UText.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

constexpr int kCount = 1000000;

// A target of 0: the ratio only for the record.
template <typename P, typename O>
bool Compare(const char* what, P plain, O ours, double target = 2)
{
    const bench::Rounds r = bench::Alternate(
        7,
        [&](int) {
            return bench::Measure([&] {
                for (int i = 0; i < kCount; i++)
                    plain(i);
            });
        },
        [&](int) {
            return bench::Measure([&] {
                for (int i = 0; i < kCount; i++)
                    ours(i);
            });
        });
    std::printf("%s, %d a round\n", what, kCount);
    bench::PrintSide("plain", r.base);
    bench::PrintSide("ours", r.ours);
    if (target == 0) {
        bench::PrintRatio("time ratio", bench::RatioOf(r, bench::Ratio::Time), "for the record");
        return true;
    }
    return bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, target);
}

} // namespace

int main()
{
    char buffer[256];
    constexpr CPstr name = "Some Folder!"_pstr;
    volatile Uint32 sink = 0;
    bool met = Compare(
        "Format \"%#s\" and two numbers",
        [&](int i) {
            sink = sink + Uint32(std::snprintf(buffer, sizeof buffer, "Downloading \xD2%.*s\xD3 %d of %d", int(name[0]),
                                               reinterpret_cast<const char*>(name + 1), i, kCount));
        },
        [&](int i) {
            sink = sink + UText::Format(buffer, sizeof buffer, "Downloading \xD2%#s\xD3 %lu of %lu", name, i, kCount);
        });
    met = Compare(
              "SizeToText",
              [&](int i) {
                  const Uint32 n = Uint32(i) * 4099u;
                  sink = sink + Uint32(n < 10240 ? std::snprintf(buffer, 8, "%u.%uK", n / 1024, n % 1024 / 103)
                                       : n < 1048576 ? std::snprintf(buffer, 8, "%uK", n / 1024)
                                                     : std::snprintf(buffer, 8, "%u.%uM", n >> 20, (n >> 10) % 1024 / 103));
              },
              [&](int i) { sink = sink + UText::SizeToText(Uint32(i) * 4099u, buffer, 0, 3); }) &&
          met;
    const char a[] = "The Quick Brown Fox Jumps Over The Lazy Dog";
    const char b[] = "the quick brown fox jumps over the lazy dog";
    // Mac Roman folds more than ASCII: the plain way is a loop over a
    // folding table (strncasecmp, ASCII only, for the record)
    Uint8 fold[256];
    for (int c = 0; c < 256; c++) {
        char one = char(c);
        UText::MakeLowerCase(&one, 1);
        fold[c] = Uint8(one);
    }
    auto folded = [&](const char* x, const char* y, std::size_t n) {
        for (std::size_t i = 0; i < n; i++) {
            const Uint8 p = fold[Uint8(x[i])], q = fold[Uint8(y[i])];
            if (p != q)
                return p < q ? -1 : 1;
        }
        return 0;
    };
    Compare("strncasecmp (ASCII only), 43 bytes", [&](int) { sink = sink + Uint32(strncasecmp(a, b, 43) + 1); },
            [&](int) { sink = sink + Uint32(UText::CompareNoCase(a, 43, b, 43) + 1); }, 0);
    met = Compare(
              "CompareNoCase, 43 bytes", [&](int) { sink = sink + Uint32(folded(a, b, 43) + 1); },
              [&](int) { sink = sink + Uint32(UText::CompareNoCase(a, 43, b, 43) + 1); }) &&
          met;

    SRezFile* file = URez::NewFromProcs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    SRezItem item;
    std::vector<Uint32> ids;
    for (Uint32 id = 1; id <= 10000; id++) {
        item.id = id * 7;
        URez::AddItem(file, FourCC("ICON"), item, false);
        ids.push_back(id * 7);
    }
    Uint32 index;
    met = Compare(
              "FindItem among 10000 items",
              [&](int i) {
                  sink = sink + Uint32(std::lower_bound(ids.begin(), ids.end(), Uint32(i % 10000 + 1) * 7) - ids.begin());
              },
              [&](int i) {
                  URez::FindType(file, FourCC("ICON"), index);
                  sink = sink + URez::FindItem(file->types[index].table, Uint32(i % 10000 + 1) * 7, index);
              }) &&
          met;
    URez::Dispose(file);
    return bench::Verdict(met);
}
