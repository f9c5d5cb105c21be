// A chat of 100,000 lines stays as quick as an empty one: 100,000 lines of
// 40 to 120 bytes reach a shown public chat window on the off-screen
// display through CMyApplication::HandleChatText, its paints pumped as the
// loop does them (once per read of 500 lines), then 1,000 page scrolls from the bottom to the top with
// each visible area drawn; beside the same lines appended to a bare text
// engine of the same width with 1,000 draws of its visible area. Targets:
// at most 1.5 x the engine's time, and the last 10,000 lines within 1.5 x
// the first 10,000 per line.
#include "BenchChatLines.h"
#include "BenchPump.h"
#include "BenchRounds.h"

#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "framework/base/UApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::PumpPaints;

constexpr int kLines = 100'000, kChunk = 10'000, kScrolls = 1'000;
// Lines that arrive in one read of the session (64 KiB of 80-byte lines
// with their headers): the loop handles them all, then paints once.
constexpr int kLinesPerRead = 500;

// The page scrolls from the bottom to the top, each visible area drawn.
template <class Draw>
void ScrollUp(CScrollerView* scroller, Draw&& draw)
{
    scroller->ScrollToBottom();
    const Int32 page = scroller->GetVisibleHeight();
    for (int i = 0; i < kScrolls; i++) {
        Int32 h = 0, v = 0;
        scroller->GetScrollPosition(h, v);
        scroller->ScrollTo(h, v > page ? v - page : 0);
        draw();
    }
}

} // namespace

int main()
{
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    UTransport::Init();
    auto* app = new CMyApplication();
    gApp = app;

    const std::vector<std::string> lines = bench::ChatLines(7, kLines);
    std::vector<UFieldData*> fields = bench::ChatTextFields(lines);

    std::vector<double> first, last;
    const bench::Rounds r = bench::Alternate(
        3,
        [&](int) {
            // The bare engine: a text view of the chat's width in a scroller, drawn off screen.
            CTextView* text = nullptr;
            std::unique_ptr<CScrollerView> scroller(
                CTextView::NewScrolling(nullptr, {5, 5, 355, 142}, kScrollerVerticalBar | kScrollerBevelFrame, &text));
            scroller->SetVisible(true);
            UEditText::SetEditable(text->GetEngine(), false);
            const SRect whole = {0, 0, 350, 137};
            SGraphicsContext* image = UGraphics::NewImage(350, 137);
            const bench::Sample s = bench::Measure([&] {
                for (const std::string& l : lines) {
                    const bool empty = text->GetTextLength() == 0;
                    text->InsertText(0xFFFFFFFF, l.data() + (empty ? 1 : 0), Uint32(l.size() - (empty ? 1 : 0)), false);
                    scroller->ScrollToBottom();
                }
                ScrollUp(scroller.get(), [&] { scroller->Draw(*image, whole, 0); });
            });
            UGraphics::DisposeImage(image);
            return s;
        },
        [&](int) {
            auto* chat = new CMyPublicChatWin(nullptr);
            app->publicChatWindow = chat;
            chat->SetVisible(1);
            PumpPaints();
            double chunkStart = 0;
            std::vector<double> chunks;
            const auto start = std::chrono::steady_clock::now();
            const bench::Sample s = bench::Measure([&] {
                for (int i = 0; i < kLines; i++) {
                    app->HandleChatText(fields[i]);
                    if ((i + 1) % kLinesPerRead == 0)
                        PumpPaints();
                    if ((i + 1) % kChunk == 0) {
                        const double now =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        chunks.push_back(now - chunkStart);
                        chunkStart = now;
                    }
                }
                // Each scroll is drawn by the paint the loop delivers.
                ScrollUp(chat->GetChatScroller(), PumpPaints);
            });
            first.push_back(chunks.front() / kChunk * 1e6);
            last.push_back(chunks.back() / kChunk * 1e6);
            app->publicChatWindow = nullptr;
            delete chat;
            return s;
        });

    std::printf("bench_chat_window: %d lines of 40 to 120 bytes, then %d page scrolls drawn\n", kLines, kScrolls);
    bench::PrintSide("bare text engine", r.base);
    bench::PrintSide("public chat window", r.ours);
    bool met = bench::Target("window / engine", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.5);
    std::vector<double> perLine;
    for (std::size_t i = 0; i < first.size(); i++)
        perLine.push_back(last[i] / first[i]);
    std::printf("  per line: first 10,000 %.2f us, last 10,000 %.2f us\n", bench::Median(first), bench::Median(last));
    met = bench::Target("last / first 10,000", bench::SpreadOf(perLine), bench::Ratio::Time, 1.5) && met;

    for (UFieldData* f : fields)
        UFieldData::Dispose(f);
    delete app;
    gApp = nullptr;
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
