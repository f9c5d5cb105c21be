// The message board as posts arrive: 1,000 posts of 200 to 2,000 bytes
// through the dispatcher's handler (102: the field read, the insert at the
// top of the board's text view, the view sized to its text) into a shown
// board already holding 100,000 lines, beside the same inserts at offset 0
// of a bare text engine of the same width and font, measured to its height
// after each. Target: at most 1.3 times the bare engine's time.
// bench_message_board [--rounds N] (default 7).
#include "BenchRounds.h"

#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The first is the number of timed inserts per round on each side. The second is a minimum for the
// board's lines, since the generated text holds some line breaks of its own.
constexpr int kPosts = 1000, kBoardLines = 100'000;

// Builds exactly `length` bytes of lowercase words of 1 to 9 letters, parted by a space or, about
// one time in twelve, by a line break. The same generator state gives the same text.
std::string Words(std::mt19937& rng, Uint32 length)
{
    std::string s;
    while (s.size() < length) {
        const Uint32 word = 1 + rng() % 9;
        for (Uint32 i = 0; i < word && s.size() < length; i++)
            s += char('a' + rng() % 26);
        s += rng() % 12 == 0 ? '\r' : ' ';
    }
    // The separator is added even when the last word has already reached the length, so the text
    // can be one byte too long: for 20, the loop can end at 21.
    s.resize(length);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 7;
    // Stopping one short of argc keeps argv[i + 1] a real argument, so a trailing --rounds without
    // a number is ignored. Text that is no number reads as 0 and becomes one round.
    for (int i = 1; i + 1 < argc; i++)
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    UApplication::Init();
    UTimer::Init();
    platform::display::OffscreenDisplay display;
    UWindow::SetDisplay(&display);
    UWindow::InitFrame();
    UGraphics::Init();
    auto* app = new CMyApplication();
    gApp = app;

    std::mt19937 rng(7);
    std::string board;
    for (int i = 0; i < kBoardLines; i++)
        board += Words(rng, 20 + rng() % 60) + '\r';
    std::vector<std::string> posts;
    std::vector<UFieldData*> lists;
    for (int i = 0; i < kPosts; i++) {
        // The random body is 200 to 2,000 bytes; the heading line and the closing rule add 18
        // more.
        posts.push_back("From guest:\r" + Words(rng, 200 + rng() % 1801) + "\r____\r");
        UFieldData* f = UFieldData::New();
        UFieldData::AddField(f, kFieldData, posts.back().data(), Uint32(posts.back().size()));
        lists.push_back(f);
    }

    Uint32 width = 0, boardHeight = 0, engineHeight = 0;
    const bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            // Built only to learn how wide the board's text view is, so that the bare engine wraps
            // its lines at the same width.
            CMyOldNewsWin probe(nullptr);
            width = Uint32(probe.GetBoardText()->GetBounds().Width());
            SEditText* engine = UEditText::New({0, 0, Int32(width), 10}, 0);
            UEditText::SetFontByValues(engine, SFontFace(kFontFixed), 12, 0);
            UEditText::SetText(engine, board.data(), Uint32(board.size()));
            // Asked once before timing, so that layout work this brings on for the starting text
            // stays out of the sample. The volatile sink keeps the results in use.
            volatile Uint32 sink = UEditText::GetTextHeight(engine);
            const bench::Sample s = bench::Measure([&] {
                for (const std::string& p : posts) {
                    UEditText::InsertText(engine, 0, p.data(), Uint32(p.size()), false);
                    sink = sink + UEditText::GetTextHeight(engine);
                }
            });
            engineHeight = UEditText::GetTextHeight(engine);
            UEditText::Dispose(engine);
            return s;
        },
        [&](int) {
            auto* win = new CMyOldNewsWin(nullptr);
            // Each round points the application at its fresh window before the posts go through
            // its handler.
            app->msgBoardWindow = win;
            win->SetVisible(1);
            CTextView* text = win->GetBoardText();
            text->SetText(board.data(), Uint32(board.size()));
            text->SizeToFullHeight();
            const bench::Sample s = bench::Measure([&] {
                // The same field lists serve every round, so they are disposed of only after the
                // last one.
                for (UFieldData* f : lists)
                    app->HandleOldNewsText(f);
            });
            boardHeight = Uint32(text->GetBounds().Height());
            delete win;
            return s;
        });
    std::printf("bench_message_board: %d posts of 200..2,000 bytes onto %d lines, %u px wide (%d rounds)\n", kPosts,
                kBoardLines, width, rounds);
    bench::PrintSide("bare text engine", r.base);
    bench::PrintSide("board, HandleOldNewsText", r.ours);
    // Both sides start from the same text and insert the same posts in the same order, so unequal
    // final heights mean the times don't compare equal work. The heights are those of the last
    // round.
    if (boardHeight != engineHeight) {
        std::printf("the two sides laid out differently (%u px against %u px)\n", boardHeight, engineHeight);
        return 1;
    }
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.3);
    for (UFieldData* f : lists)
        UFieldData::Dispose(f);
    delete app;
    gApp = nullptr;
    UWindow::EndFrame();
    // The display is a local of main, so the window layer lets go of it before it is destroyed on
    // return.
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
