// The public chat at its limit: chat lines of 40 to 120 bytes reach a shown
// public chat window on the off-screen display through
// CMyApplication::HandleChatText, paints pumped once per read of 500 lines
// as the loop does, until the text first drops its oldest lines; then as
// many lines again as two and a half limits hold, so that room is made many
// times. Each line is timed alone, each read of 500 with its paint.
// Targets, once full: a line taken and shown in at most 1 ms (the median of
// single lines, and the mean over the reads with their paints and every
// making of room), the slowest line (one that makes room) at most 100 ms,
// the text never past its limit and the process's resident memory grown by
// at most an eighth of the limit. For the record, beside the same lines into
// the same window while it is far from full (the first 200,000 lines).
// Rounds: a fresh window each.
#include "BenchChatLines.h"
#include "BenchMemory.h"
#include "BenchPump.h"
#include "BenchRounds.h"

#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/MyChatParts.h"
#include "framework/base/UApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::PumpPaints;
using bench::ResidentKiB;

constexpr int kRounds = 3, kLinesPerRead = 500, kEarly = 200'000;
constexpr Uint32 kLimit = MyChatParts::kChatTextLimit;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Round {
    std::vector<double> earlyLine, fullLine; // microseconds, single lines
    double fullReadMean = 0;                 // microseconds a line, reads with their paints
    double slowest = 0;                      // milliseconds
    long grownKiB = 0;
    Uint32 drops = 0, fullLines = 0;
    bool pastLimit = false, lastShown = true;
};

Round Run(CMyApplication* app, std::vector<UFieldData*>& fields, const std::vector<std::string>& lines, int round)
{
    Round r;
    auto* chat = new CMyPublicChatWin(nullptr);
    app->publicChatWindow = chat;
    chat->SetVisible(1);
    PumpPaints();
    CTextView* text = chat->GetChatText();
    std::size_t next = std::size_t(round) * 7919 % lines.size();
    auto line = [&](bool timed) {
        const Uint32 before = text->GetTextLength();
        const Uint32 size = Uint32(lines[next].size());
        const double start = timed ? Now() : 0;
        app->HandleChatText(fields[next]);
        const double took = timed ? Now() - start : 0;
        next = (next + 1) % lines.size();
        const Uint32 after = text->GetTextLength();
        r.pastLimit = r.pastLimit || after > kLimit;
        return std::make_pair(after < before + size - 1, took); // a first line loses its CR
    };
    // fill: the early lines timed, then on to the first making of room
    r.earlyLine.reserve(kEarly);
    Uint32 n = 0;
    for (;; ++n) {
        const auto [dropped, took] = line(n < Uint32(kEarly));
        if (n < Uint32(kEarly))
            r.earlyLine.push_back(took * 1e6);
        if ((n + 1) % kLinesPerRead == 0)
            PumpPaints();
        if (dropped)
            break;
    }
    PumpPaints();
    const Uint32 fullLines = Uint32(2.5 * kLimit / 80);
    r.fullLine.assign(fullLines, 0.0); // touched before the memory is read
    const long resident = ResidentKiB();
    // full: two and a half limits of lines
    double readStart = Now(), total = 0;
    for (Uint32 i = 0; i < fullLines; ++i) {
        const auto [dropped, took] = line(true);
        r.drops += dropped;
        r.fullLine[i] = took * 1e6;
        r.slowest = std::max(r.slowest, took * 1e3);
        if ((i + 1) % kLinesPerRead == 0) {
            PumpPaints();
            const double now = Now();
            total += now - readStart;
            readStart = now;
        }
    }
    r.fullLines = fullLines / kLinesPerRead * kLinesPerRead;
    r.fullReadMean = total / r.fullLines * 1e6;
    r.grownKiB = ResidentKiB() - resident;
    // the newest line is the last one shown
    const std::size_t last = (next + lines.size() - 1) % lines.size();
    const std::string& want = lines[last];
    std::string tail(want.size(), '\0');
    const Uint32 length = text->GetTextLength();
    UEditText::GetTextRange(text->GetEngine(), length - Uint32(want.size()), Uint32(want.size()), tail.data(),
                            Uint32(tail.size()));
    r.lastShown = tail == want && chat->GetChatScroller()->IsScrolledToBottom();
    app->publicChatWindow = nullptr;
    delete chat;
    return r;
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

    const std::vector<std::string> lines = bench::ChatLines(54, 100'000);
    std::vector<UFieldData*> fields = bench::ChatTextFields(lines);

    std::printf("bench_chat_limit: chat lines of 40 to 120 bytes into the public chat window past its limit of %u MiB, "
                "%d rounds\n",
                kLimit >> 20, kRounds);
    bool met = true;
    std::vector<double> early, full, readMean, slowest, grown;
    for (int round = 0; round < kRounds; ++round) {
        const Round r = Run(app, fields, lines, round);
        const bench::Spread e = bench::SpreadOf(r.earlyLine), f = bench::SpreadOf(r.fullLine);
        std::printf("  round %d: far from full %.2f us a line (%.2f .. %.1f); full, %u lines, room made %u times: "
                    "%.2f us a line (%.2f .. %.1f), with paints %.2f us; slowest %.1f ms; resident memory grown "
                    "%ld KiB\n",
                    round, e.median, e.low, e.high, r.fullLines, r.drops, f.median, f.low, f.high, r.fullReadMean,
                    r.slowest, r.grownKiB);
        early.push_back(e.median);
        full.push_back(f.median);
        readMean.push_back(r.fullReadMean);
        slowest.push_back(r.slowest);
        grown.push_back(double(r.grownKiB));
        if (r.pastLimit || !r.lastShown || r.drops < 2) {
            std::printf("  the text went past its limit, lost its newest line or never made room!\n");
            met = false;
        }
    }
    const bench::Spread e = bench::SpreadOf(early), f = bench::SpreadOf(full), m = bench::SpreadOf(readMean),
                        s = bench::SpreadOf(slowest), g = bench::SpreadOf(grown);
    std::printf("  far from full             median %.2f us a line (%.2f .. %.2f), for the record\n", e.median, e.low,
                e.high);
    std::printf("  full / far from full      %.2f\n", f.median / e.median);
    auto target = [&](const char* what, const bench::Spread& v, double limit, const char* unit) {
        met = bench::Within(what, v, unit, bench::Bound::AtMost, limit) && met;
    };
    target("full, a line", f, 1000, "us");
    target("full, a line with paints", m, 1000, "us");
    target("slowest line", s, 100, "ms");
    target("resident memory grown", g, double(kLimit / 8 / 1024), "KiB");

    for (UFieldData* fl : fields)
        UFieldData::Dispose(fl);
    delete app;
    gApp = nullptr;
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
