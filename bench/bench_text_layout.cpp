// Figures for the text engine's line layout on a real font ("MS Sans Serif"
// 9 pt, 600 pixels wide) over chat-like text: CR-ended lines of 20 to 200
// bytes, some with bytes above 127, some a word wider than the view.
//  - a full lay-out of 10 MB against measuring each line of its result once,
//    the measuring any layout needs;
//  - appending 100,000 lines one by one at the end against appending them to
//    a plain byte vector and breaking only the appended bytes; and the time
//    per line of the last 10,000 appends against the first 10,000;
//    both baselines are plain code of their own: a table of the font's 256
//    advances (read once, before the rounds) summed byte by byte, and the
//    same breaking rule (a CR alone ends its line, else after the last space
//    that fits, a word wider than the line cut where it stops fitting);
//  - 65,535 CRs or bytes without width as a chat line appended, a board post
//    on top and an article laid out whole, against as many letters.
#include "BenchRounds.h"

#include "framework/ui/UGraphics.h"
#include "framework/views/UEditText.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Int32 kWidth = 600;

std::string ChatLine(std::mt19937& rng, Uint32 minLength, Uint32 maxLength)
{
    static const char* const kNames[] = {"alice: ", "bob: ", "Caf\x8E Owner: ", "z: "};
    const Uint32 length = minLength + rng() % (maxLength - minLength + 1);
    std::string s = kNames[rng() % 4];
    const bool longWord = rng() % 20 == 0;
    while (s.size() + 1 < length) {
        const Uint32 word = longWord ? length : 1 + rng() % 9;
        for (Uint32 i = 0; i < word && s.size() + 1 < length; i++) {
            const Uint32 r = rng() % 40;
            s += r == 0 ? char(0xA5) : r == 1 ? char(0x8E) : char('a' + r % 26);
        }
        if (s.size() + 1 < length)
            s += ' ';
    }
    s += '\r';
    return s;
}

// The plain measure: the font's advance of each byte, read once.
struct Widths {
    Int32 advance[256];

    explicit Widths(SGraphicsContext* ctx)
    {
        for (Uint32 b = 0; b < 256; b++)
            advance[b] = UGraphics::GetCharWidth(ctx, Uint16(b));
    }

    Int64 Of(const Uint8* t, Uint32 n) const
    {
        Int64 w = 0;
        for (Uint32 i = 0; i < n; i++)
            w += advance[t[i]];
        return w;
    }

    // The bytes of the line that starts at t.
    Uint32 Break(const Uint8* t, Uint32 n, Int64 width) const
    {
        if (t[0] == '\r')
            return 1;
        Int64 w = 0;
        Uint32 fit = 0;
        while (fit < n) {
            w += advance[t[fit]];
            if (w > width)
                break;
            if (t[fit++] == '\r')
                return fit;
        }
        if (fit == 0)
            return 1;
        if (fit >= n)
            return n;
        for (Uint32 i = fit; i-- > 0;)
            if (t[i] == ' ')
                return i + 1;
        return fit;
    }
};

std::vector<Uint32> Entries(SHandle table, Uint32 count)
{
    std::vector<Uint32> v(count + 1);
    for (Uint32 i = 0; i <= count; i++)
        v[i] = UMemory::ReadLongAt(table, i * 4);
    return v;
}

bool FullLayout(SGraphicsContext* ctx)
{
    std::mt19937 rng(7);
    std::string text;
    while (text.size() < 10'000'000)
        text += ChatLine(rng, 20, 200);
    SHandle h = UMemory::NewHandleCopy(text.data(), Int32(text.size()));
    SHandle table = UMemory::NewHandle(0);
    Uint32 count = 0;
    UEditText::LowLayout(ctx, h, table, kWidth, &count);
    const std::vector<Uint32> lines = Entries(table, count);
    std::printf("full lay-out of %.1f MB, %u lines (%zu CR-ended):\n", text.size() / 1e6, count,
                std::count(text.begin(), text.end(), '\r'));
    volatile Int64 sink = 0;
    const Widths widths(ctx);
    const Uint8* bytes = reinterpret_cast<const Uint8*>(text.data());
    const bench::Rounds r = bench::Alternate(
        7,
        [&](int) {
            return bench::Measure([&] {
                Int64 w = 0;
                for (Uint32 i = 0; i < count; i++)
                    w += widths.Of(bytes + lines[i], lines[i + 1] - lines[i]);
                sink = sink + w;
            });
        },
        [&](int) { return bench::Measure([&] { UEditText::LowLayout(ctx, h, table, kWidth, &count); }); });
    bench::PrintSide("plain: measure each line", r.base, double(text.size()));
    bench::PrintSide("LowLayout", r.ours, double(text.size()));
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 2);
    UMemory::DisposeHandle(h);
    UMemory::DisposeHandle(table);
    return met;
}

bool Append(SGraphicsContext* ctx)
{
    constexpr int kLines = 100'000, kChunk = 10'000;
    std::mt19937 rng(11);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; i++)
        lines.push_back(ChatLine(rng, 40, 120));

    std::vector<Uint32> plainStarts;
    std::vector<double> firstChunk, lastChunk;
    const Widths widths(ctx);
    std::vector<Uint32> ourEntries;
    const bench::Rounds r = bench::Alternate(
        5,
        [&](int) {
            return bench::Measure([&] {
                std::vector<Uint8> text;
                std::vector<Uint32> starts{0};
                for (const std::string& l : lines) {
                    Uint32 p = Uint32(text.size());
                    text.insert(text.end(), l.begin(), l.end());
                    const Uint32 n = Uint32(text.size());
                    while (p < n) {
                        p += widths.Break(text.data() + p, n - p, kWidth);
                        starts.push_back(p);
                    }
                }
                plainStarts = std::move(starts);
            });
        },
        [&](int) {
            SHandle h = UMemory::NewHandle(0);
            SHandle table = UMemory::NewHandle(0);
            Uint32 count = 0;
            UEditText::LowLayout(ctx, h, table, kWidth, &count);
            const bench::Sample s = bench::Measure([&] {
                auto chunkStart = std::chrono::steady_clock::now();
                for (int i = 0; i < kLines; i++) {
                    UEditText::LowInsert(ctx, h, table, kWidth, &count, 0xFFFFFFFF, lines[i].data(),
                                         Uint32(lines[i].size()));
                    if (i == kChunk - 1 || i == kLines - 1) {
                        const auto now = std::chrono::steady_clock::now();
                        (i == kChunk - 1 ? firstChunk : lastChunk)
                            .push_back(std::chrono::duration<double>(now - chunkStart).count());
                    }
                    if (i == kLines - kChunk - 1)
                        chunkStart = std::chrono::steady_clock::now();
                }
            });
            ourEntries = Entries(table, count);
            UMemory::DisposeHandle(h);
            UMemory::DisposeHandle(table);
            return s;
        });
    // the plain side has no entry for the empty line after the final CR
    ourEntries.pop_back();
    std::printf("appending %d lines one by one (%s tables):\n", kLines, ourEntries == plainStarts ? "equal" : "DIFFERENT");
    bench::PrintSide("plain: vector, break new", r.base);
    bench::PrintSide("LowInsert at the end", r.ours);
    bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 3);
    std::vector<double> perLine;
    for (size_t i = 0; i < firstChunk.size(); i++)
        perLine.push_back(lastChunk[i] / firstChunk[i]);
    met = bench::Target("last 10,000 / first", bench::SpreadOf(perLine), bench::Ratio::Time, 1.5) && met;
    return met && ourEntries == plainStarts;
}

// 65,535 bytes of one kind taken the three ways a text view takes them: a
// chat line appended to a chat of 1,000 lines, a post inserted at the top
// of a board of 1,000 lines, an article laid out whole. CRs and bytes the
// font gives no width against as many letters, the baseline: at most twice
// their time, and within 100 ms.
bool ControlRuns(SGraphicsContext* ctx)
{
    constexpr Uint32 kRun = 65'535;
    std::mt19937 rng(5);
    std::string before;
    for (int i = 0; i < 1000; i++)
        before += ChatLine(rng, 40, 120);
    std::string letters;
    while (letters.size() < kRun)
        letters += "lorem ipsum dolor sit amet ";
    letters.resize(kRun);
    enum class Way { Chat, Board, Article };
    const auto timeOf = [&](Way way, const std::string& bytes) {
        SHandle h = way == Way::Article ? UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size()))
                                        : UMemory::NewHandleCopy(before.data(), Int32(before.size()));
        SHandle table = UMemory::NewHandle(0);
        Uint32 count = 0;
        if (way != Way::Article)
            UEditText::LowLayout(ctx, h, table, kWidth, &count);
        const bench::Sample s = bench::Measure([&] {
            if (way == Way::Article)
                UEditText::LowLayout(ctx, h, table, kWidth, &count);
            else
                UEditText::LowInsert(ctx, h, table, kWidth, &count, way == Way::Chat ? 0xFFFFFFFF : 0, bytes.data(),
                                     Uint32(bytes.size()));
        });
        UMemory::DisposeHandle(h);
        UMemory::DisposeHandle(table);
        return s;
    };
    bool met = true;
    struct Kind {
        const char* name;
        char byte;
    } kinds[] = {{"65,535 CRs", '\r'}, {"65,535 bytes 0x01", '\x01'}, {"65,535 bytes 0x7F", '\x7F'}};
    struct Taken {
        const char* name;
        Way way;
    } ways[] = {{"a chat line appended", Way::Chat}, {"a board post on top", Way::Board},
                {"an article laid out", Way::Article}};
    for (const Taken& taken : ways) {
        for (const Kind& kind : kinds) {
            const std::string run(kRun, kind.byte);
            const bench::Rounds r = bench::Alternate(
                9, [&](int) { return timeOf(taken.way, letters); }, [&](int) { return timeOf(taken.way, run); });
            std::printf("%s of %s:\n", taken.name, kind.name);
            bench::PrintSide("65,535 letters", r.base, kRun);
            bench::PrintSide(kind.name, r.ours, kRun);
            met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 2) && met;
            std::vector<double> ms;
            for (const bench::Sample& sample : r.ours)
                ms.push_back(sample.seconds * 1000);
            const bench::Spread t = bench::SpreadOf(ms);
            met = bench::Within("time", t, "ms", bench::Bound::AtMost, 100) && met;
        }
    }
    return met;
}

} // namespace

int main()
{
    UGraphics::Init();
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    SFontDesc* font = UFont::New(SFontFace(kFontDefault), 9, 0);
    UGraphics::SetFontDesc(ctx, font);
    std::printf("font \"%s\" as %s, %d px wide\n", font->faceName, ctx->font->FaceName().c_str(), kWidth);
    bool met = FullLayout(ctx);
    met = Append(ctx) && met;
    met = ControlRuns(ctx) && met;
    UFont::Dispose(font);
    return bench::Verdict(met);
}
