// Figures for the text utilities and resource look-ups that run per list row
// and per message: formatting, case-insensitive comparison, item look-up.
#include "framework/base/URez.h"
#include "framework/base/UText.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <typename F>
void Measure(const char* what, int count, F f)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; i++)
        f(i);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %10.1f ns/op\n", what, seconds * 1e9 / count);
}

} // namespace

int main()
{
    char buffer[256];
    const Uint8 name[] = {12, 'S', 'o', 'm', 'e', ' ', 'F', 'o', 'l', 'd', 'e', 'r', '!'};
    volatile Uint32 sink = 0;
    Measure("Format \"%#s\" and two numbers", 1000000, [&](int i) {
        sink = sink + UText::Format(buffer, sizeof buffer, "Downloading \xD2%#s\xD3 %lu of %lu", name, i, 1000000);
    });
    Measure("SizeToText", 1000000, [&](int i) { sink = sink + UText::SizeToText(Uint32(i) * 4099u, buffer, 0, 3); });
    const char a[] = "The Quick Brown Fox Jumps Over The Lazy Dog";
    const char b[] = "the quick brown fox jumps over the lazy dog";
    Measure("CompareNoCase, 43 bytes", 1000000, [&](int) { sink = sink + Uint32(UText::CompareNoCase(a, 43, b, 43) + 1); });

    SRezFile* file = URez::NewFromProcs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    SRezItem item;
    for (Uint32 id = 1; id <= 10000; id++) {
        item.id = id * 7;
        URez::AddItem(file, FourCC("ICON"), item, false);
    }
    Uint32 index;
    Measure("FindItem among 10000 items", 1000000, [&](int i) {
        URez::FindType(file, FourCC("ICON"), index);
        sink = sink + URez::FindItem(file->types[index].table, Uint32(i % 10000 + 1) * 7, index);
    });
    URez::Dispose(file);
    return sink == 0xFFFFFFFF;
}
