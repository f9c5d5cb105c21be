// Figures for the text view as the chat uses it, on a real font ("MS Sans
// Serif" 9 pt) in a scroller whose visible area is 600 pixels wide:
//  - appending 100,000 lines of 40 to 120 bytes one by one (InsertText at
//    the end, the view growing to its text, ScrollToBottom) against plain
//    code of its own doing the same work: the lines appended to a byte
//    vector and only the new bytes broken into lines, by a table of the
//    font's 256 advances (read once, before the rounds) and the view's
//    rule (a CR alone ends its line, else after the last space that fits, a
//    word wider than the line cut where it stops fitting), the open last
//    line's width kept, the height its line count; the two line tables must
//    be equal. And the time per line of the last 10,000 against the first;
//  - drawing the visible 600 x 400 area at the end of a 10 KB text against
//    the same at the end of a 10 MB text (target within 1.2x), printing the
//    time per frame and the font work per frame (none after the first).
#include "BenchFonts.h"
#include "BenchRounds.h"

#include "framework/ui/UGraphics.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Int32 kWidth = 600, kHeight = 400;

std::string ChatLine(std::mt19937& rng, Uint32 minLength, Uint32 maxLength)
{
    static const char* const kNames[] = {"\ralice: ", "\rbob: ", "\rCaf\x8E Owner: ", "\rz: "};
    const Uint32 length = minLength + rng() % (maxLength - minLength + 1);
    std::string s = kNames[rng() % 4];
    while (s.size() < length) {
        const Uint32 word = 1 + rng() % 9;
        for (Uint32 i = 0; i < word && s.size() < length; i++) {
            const Uint32 r = rng() % 40;
            s += r == 0 ? char(0xA5) : r == 1 ? char(0x8E) : char('a' + r % 26);
        }
        if (s.size() < length)
            s += ' ';
    }
    return s;
}

// A chat history as the windows make it: a read-only text in a scroller
// with a vertical bar, the visible area kWidth x kHeight.
struct Chat {
    std::unique_ptr<CScrollerView> scroller;
    CTextView* text = nullptr;
    Chat(SFontDesc* font)
    {
        scroller.reset(CTextView::NewScrolling(nullptr, {0, 0, kWidth, kHeight}, kScrollerVerticalBar, &text));
        scroller->SetBounds({0, 0, kWidth + (kWidth - scroller->GetVisibleWidth()),
                             kHeight + (kHeight - scroller->GetVisibleHeight())});
        scroller->SetVisible(true);
        scroller->SetState(kViewInactive);
        text->SetFont(UFont::Clone(font));
        UEditText::SetEditable(text->GetEngine(), false);
        text->SetTabStop(false);
    }
};

// The plain lay-out of a text that only grows at its end: the line starts,
// the last one the open line, whose width is kept for the next bytes.
struct PlainLines {
    Int32 advance[256];
    Int64 width;
    std::vector<Uint8> text;
    std::vector<Uint32> starts{0};
    Int64 openWidth = 0;

    PlainLines(SGraphicsContext* ctx, Int64 w) : width(w)
    {
        for (Uint32 b = 0; b < 256; b++)
            advance[b] = std::max<Int32>(0, UGraphics::GetCharWidth(ctx, Uint16(b)));
    }

    void Append(const char* p, Uint32 n)
    {
        Uint32 pos = Uint32(text.size());
        text.insert(text.end(), p, p + n);
        const Uint8* t = text.data();
        const Uint32 end = Uint32(text.size());
        Uint32 start = starts.back();
        Int64 w = openWidth;
        while (pos < end) {
            if (pos == start && t[pos] == '\r') {
                starts.push_back(start = ++pos);
                continue;
            }
            w += advance[t[pos]];
            if (w > width) {
                Uint32 cut = pos == start ? pos + 1 : pos;
                for (Uint32 i = pos; i-- > start;)
                    if (t[i] == ' ') {
                        cut = i + 1;
                        break;
                    }
                starts.push_back(start = pos = cut);
                w = 0;
                continue;
            }
            if (t[pos++] == '\r') {
                starts.push_back(start = pos);
                w = 0;
            }
        }
        openWidth = w;
    }
};

std::vector<Uint32> Entries(SEditText* engine)
{
    std::vector<Uint32> v(engine->lineCount + 1);
    for (Uint32 i = 0; i <= engine->lineCount; i++)
        v[i] = UMemory::ReadLongAt(engine->lineStarts, i * 4);
    return v;
}

bool Append(SGraphicsContext* ctx, SFontDesc* font)
{
    constexpr int kLines = 100'000, kChunk = 10'000;
    std::mt19937 rng(11);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; i++)
        lines.push_back(ChatLine(rng, 40, 120));

    std::vector<double> firstChunk, lastChunk;
    const Int32 lineHeight = UGraphics::GetLineHeight(ctx);
    Chat probe(font);
    const PlainLines blank(ctx, probe.text->GetEngine()->textRect.right - probe.text->GetEngine()->textRect.left);
    std::vector<Uint32> plainStarts, ourEntries;
    volatile Int64 sink = 0;
    Uint32 finalLength = 0, finalHeight = 0;
    // Nine rounds: in the first two the text's last growth lands on fresh
    // pages, one append of several milliseconds among the last 10,000.
    const bench::Rounds r = bench::Alternate(
        9,
        [&](int) {
            return bench::Measure([&] {
                PlainLines plain = blank;
                for (const std::string& l : lines) {
                    plain.Append(l.data(), Uint32(l.size()));
                    sink = sink + Int64(plain.starts.size()) * lineHeight;
                }
                plainStarts = std::move(plain.starts);
            });
        },
        [&](int) {
            Chat chat(font);
            const bench::Sample s = bench::Measure([&] {
                auto chunkStart = std::chrono::steady_clock::now();
                for (int i = 0; i < kLines; i++) {
                    chat.text->InsertText(0xFFFFFFFF, lines[i].data(), Uint32(lines[i].size()), false);
                    chat.scroller->ScrollToBottom();
                    if (i == kChunk - 1 || i == kLines - 1) {
                        const auto now = std::chrono::steady_clock::now();
                        (i == kChunk - 1 ? firstChunk : lastChunk)
                            .push_back(std::chrono::duration<double>(now - chunkStart).count());
                    }
                    if (i == kLines - kChunk - 1)
                        chunkStart = std::chrono::steady_clock::now();
                }
            });
            finalLength = chat.text->GetTextLength();
            finalHeight = Uint32(chat.text->GetBounds().Height());
            ourEntries = Entries(chat.text->GetEngine());
            return s;
        });
    // the plain side ends its table at the open line's start, the view's at the text's end
    plainStarts.push_back(finalLength);
    const bool equal = ourEntries == plainStarts;
    std::printf("appending %d lines as the chat does (%u bytes, view %u px high, %s tables):\n", kLines, finalLength,
                finalHeight, equal ? "equal" : "DIFFERENT");
    bench::PrintSide("plain: vector, break new", r.base);
    bench::PrintSide("text view", r.ours);
    const bench::Spread total = bench::RatioOf(r, bench::Ratio::Time);
    bool met = bench::Target("time ratio", total, bench::Ratio::Time, 3);
    std::vector<double> perLine;
    for (size_t i = 0; i < firstChunk.size(); i++)
        perLine.push_back(lastChunk[i] / firstChunk[i]);
    const bench::Spread growth = bench::SpreadOf(perLine);
    met = bench::Target("last 10,000 / first", growth, bench::Ratio::Time, 1.5) && met;
    return met && equal;
}

void Fill(Chat& chat, size_t bytes)
{
    std::mt19937 rng(5);
    std::string text;
    while (text.size() < bytes)
        text += ChatLine(rng, 20, 200);
    chat.text->SetText(text.data(), Uint32(text.size()));
    chat.scroller->ScrollToBottom();
}

bool DrawEnd(SFontDesc* font)
{
    Chat small(font), large(font);
    Fill(small, 10'000);
    Fill(large, 10'000'000);
    const SRect whole = small.scroller->GetBounds();
    SGraphicsContext* image = UGraphics::NewImage(whole.Width(), whole.Height());
    constexpr int kDraws = 200;
    auto draw = [&](Chat& chat) {
        return bench::Measure([&] {
            for (int i = 0; i < kDraws; i++) {
                image->bitmap->Clear(0xFFFFFF);
                chat.scroller->Draw(*image, whole, 0);
            }
        });
    };
    // both sides must put the same amount of text on the screen
    auto ink = [&](Chat& chat) {
        image->bitmap->Clear(0xFFFFFF);
        chat.scroller->Draw(*image, whole, 0);
        long n = 0;
        for (Int32 y = 0; y < whole.Height(); y++)
            for (Int32 x = 0; x < whole.Width(); x++)
                n += image->bitmap->At(x, y) != 0xFFFFFF;
        return n;
    };
    const long smallInk = ink(small), largeInk = ink(large);
    const bench::FontCost cost;
    const bench::Rounds r = bench::Alternate(9, [&](int) { return draw(small); }, [&](int) { return draw(large); });
    std::printf("drawing the visible %d x %d area at the end (%d draws a round; %ld and %ld pixels inked):\n", kWidth,
                kHeight, kDraws, smallInk, largeInk);
    bench::PrintSide("10 KB text", r.base);
    bench::PrintSide("10 MB text", r.ours);
    std::vector<double> frame;
    for (const bench::Sample& sample : r.ours)
        frame.push_back(sample.seconds * 1000 / kDraws);
    const bench::Spread f = bench::SpreadOf(frame);
    std::printf("  %-24s %.3f ms (%.3f .. %.3f)\n", "10 MB text per frame", f.median, f.low, f.high);
    const bool noFontWork = cost.Print("after the first frame", 2.0 * kDraws * 9);
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    const bool met = bench::Target("time ratio", ratio, bench::Ratio::Time, 1.2);
    UGraphics::DisposeImage(image);
    return met && noFontWork;
}

} // namespace

int main()
{
    UGraphics::Init();
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    SFontDesc* font = UFont::New(SFontFace(kFontDefault), 9, 0);
    UGraphics::SetFontDesc(ctx, font);
    std::printf("font \"%s\" as %s, %d px wide\n", font->faceName, ctx->font->FaceName().c_str(), kWidth);
    bool met = Append(ctx, font);
    met = DrawEnd(font) && met;
    UFont::Dispose(font);
    return bench::Verdict(met);
}
