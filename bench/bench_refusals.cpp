// Refused private messages: the client (its application with "Refuse
// private messages" on, the Tasks window made and hidden as the program
// keeps it, a shown public chat window on the off-screen display) logged in to the test peer as a server too old to
// refuse for its users, which sends a flood of private messages from a user
// in one go. Each makes a refusal task, whose request (108) the server
// either never answers, so that every task waits to the end, or answers at
// once, so that finished tasks wait for the reap. A round is timed from the
// flood's first byte until the peer has every refusal and the program has
// answered a line typed after the last one arrived (and, when the refusals
// are answered, every task has taken its reply). Meanwhile a typist on
// another thread types a line into the public chat at random moments (the
// first 1 to 5 ms after the flood's first byte, then 10 to 50 ms after the
// last one arrived), each an event posted to the main loop, timed until the
// peer has it; the line typed after the flood counts with them. Rounds
// alternate the small flood (1,000) with the large one (12,000), each on a
// fresh connection; the reference is the same program's time per message
// at the small flood.
// Targets, for each server behaviour: the time per refused message of the
// large flood at most 1.5 x that of the small one (median of the rounds'
// ratios), the slowest typed line of a large round at most 100 ms (median),
// every refusal sent once with its options and its user; and the disconnect
// after each round, which deletes every task the flood made, at most 1.5 x
// the time per task of the small flood's. A round that does not end within
// 60 s fails with its reason.
//
//   bench_refusals [--small N] [--large N] [--rounds R] [--only never|answered]
//                  (1,000, 12,000, 9, both server behaviours)
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyTask.h"
#include "client/tasks/CMySendPrivMsgTask.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransport.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTextView.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::P;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::uint32_t kSender = 2; // the burst's user
constexpr auto kRoundLimit = std::chrono::seconds(60);

// What the peer heard, kept by its handlers on the peer's thread. The main
// loop is woken by the refusal that completes the flood and by each line,
// so that the end is seen as it comes, not at the loop's next event.
class Heard {
public:
    explicit Heard(platform::EventLoop& loop) : mLoop(loop) {}
    void Expect(std::size_t refusals) { mExpected = refusals; }
    void Refusal()
    {
        if (mRefusals.fetch_add(1, std::memory_order_relaxed) + 1 == mExpected)
            mLoop.Wake();
    }
    std::size_t Refusals() const { return mRefusals.load(std::memory_order_relaxed); }
    void Line(const std::string& text)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.insert(text);
            mArrived.notify_all();
        }
        mLoop.Wake();
    }
    bool HasLine(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines.count(text) != 0;
    }
    // True once the line is here; false when the wait ran out first.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds wait) const
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mArrived.wait_for(lock, wait, [&] { return mLines.count(text) != 0; });
    }
    void Clear()
    {
        mRefusals = 0;
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    platform::EventLoop& mLoop;
    std::atomic<std::size_t> mExpected{0};
    std::atomic<std::size_t> mRefusals{0};
    mutable std::mutex mMutex;
    mutable std::condition_variable mArrived;
    std::set<std::string> mLines;
};

// A line typed into the public chat: what Return in its entry does, as an
// event on the main loop.
void PostTypedLine(platform::EventLoop& loop, const std::string& text)
{
    loop.Post([text] {
        if (!gApp)
            return;
        CMyPublicChatWin* chat = gApp->publicChatWindow;
        if (!chat)
            return;
        chat->GetEntryText()->SetText(text.data(), Uint32(text.size()));
        SHitRecord hit{};
        hit.id = kCmdSendPublicChat;
        hit.type = kHitAction;
        gApp->HandleViewHit(chat, &hit);
    });
}

// Types at random moments until halted and times each line until the peer
// has it; a line still on its way at the halt counts until then.
class Typist {
public:
    Typist(const Heard& heard, platform::EventLoop& loop, std::uint32_t seed) : mHeard(heard), mLoop(loop), mRng(seed), mSeed(seed) {}
    ~Typist() { Stop(); }
    void Start()
    {
        mStop = false;
        mThread = std::thread([this] { Run(); });
    }
    void Halt() { mStop = true; }
    void Stop()
    {
        Halt();
        if (mThread.joinable())
            mThread.join();
    }
    const std::vector<double>& Latencies() const { return mLatencies; }

private:
    void Run()
    {
        // The first line soon after the flood's first byte: a flood of
        // thousands may be over in tens of milliseconds.
        bool first = true;
        while (!mStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(first ? 1 + mRng() % 5 : 10 + mRng() % 41));
            first = false;
            if (mStop)
                return;
            const std::string text = "typed " + std::to_string(mSeed) + "." + std::to_string(mNext++);
            const auto typed = Clock::now();
            PostTypedLine(mLoop, text);
            while (!mHeard.WaitForLine(text, std::chrono::milliseconds(20)) && !mStop) {
            }
            mLatencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - typed).count());
        }
    }

    const Heard& mHeard;
    platform::EventLoop& mLoop;
    std::mt19937 mRng;
    std::uint32_t mSeed;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::vector<double> mLatencies;
    std::size_t mNext = 0;
};

double Max(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Whether every task has finished, asked on every turn of the loop at a
// round's end: the walk goes on from the first task found unfinished last
// time while it is still listed (tasks finish in about the order they were
// made), so that the check does not read thousands of tasks on every turn;
// the end is told by a walk over every task.
class Finished {
public:
    bool Every(CMyApplication* app)
    {
        Uint32 i = mWaiting ? app->tasks.GetItemIndex(mWaiting) : 0;
        const bool whole = i <= 1;
        for (i = whole ? 1 : i; i <= app->tasks.GetCount(); ++i) {
            CMyTask* task = app->tasks.GetItem(i);
            if (!task->IsFinished()) {
                mWaiting = task;
                return false;
            }
        }
        mWaiting = nullptr;
        return whole || Every(app);
    }

private:
    CMyTask* mWaiting = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    std::size_t small = 1000, large = 12000;
    int rounds = 9; // the small flood is over in milliseconds: more rounds steady its median
    std::string only;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--small") == 0 && i + 1 < argc)
            small = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--large") == 0 && i + 1 < argc)
            large = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
    }
    if (small == 0 || large <= small || large > 1000000 || rounds < 1 || rounds > 100 ||
        !(only.empty() || only == "never" || only == "answered")) {
        std::fprintf(stderr, "bench_refusals: --small 1.., --large above it up to 1000000, --rounds 1..100, "
                             "--only never|answered\n");
        return 2;
    }

    bench::TempFolder folder("refusals");
    fs::create_directories(folder.Path() + "/program/Data");
    UMyDataFolder::SetProgramFolder(folder.Path() + "/program");
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    auto loop = platform::CreatePollEventLoop(&platform::clock::SystemClock::Get());
    platform::SetMainLoop(loop.get());
    UTransport::Init();

    Heard heard(*loop);
    std::atomic<bool> answer{false};
    peer::MirolanServer server;
    // Below the version that refuses for its users: the client refuses.
    server.OnRequest(kTranLogin, peer::Reply::Ok(peer::FieldList().AddInteger(kFieldVersion, 149)));
    server.OnRequest(kTranSendPrivateMessage, [&](const peer::Transaction&) {
        heard.Refusal();
        return answer ? peer::Reply::Ok() : peer::Reply::Ignore();
    });
    server.OnRequest(kTranChatSend, [&](const peer::Transaction& t) {
        heard.Line(t.fields.Text(kFieldData));
        return peer::Reply::Ignore();
    });
    server.SetRecordSent(false);
    const std::uint16_t port = server.Start();

    auto* app = new CMyApplication();
    gApp = app;
    app->options.opt |= kOptRefusePrivateMessages;
    auto* chat = new CMyPublicChatWin(nullptr);
    app->publicChatWindow = chat;
    chat->SetVisible(1);
    // The Tasks window as the program keeps it, made at start-up and hidden:
    // its list still holds a row per task.
    app->OpenTasksWindow(SRect{}, false);
    CMyTasksWin* tasksWin = app->tasksWindow.Get();
    std::string address, login, password;
    const Uint8* where = P(address, "127.0.0.1:" + std::to_string(port));
    const Uint8* who = P(login, "");
    const Uint8* secret = P(password, "");

    const peer::Bytes smallFlood = peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, small);
    const peer::Bytes largeFlood = peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, large);
    std::printf("bench_refusals: %zu against %zu private messages refused, a line typed every 10 to 50 ms, "
                "%d rounds each\n",
                small, large, rounds);

    bool ok = true;
    std::uint32_t seed = 1;
    std::string failure;
    std::size_t typedLines = 0;
    // One round: a fresh connection, the flood, the wait; its time per message.
    auto round = [&](std::size_t count, const peer::Bytes& flood, std::vector<double>& worst,
                     std::vector<bench::Sample>& resets) -> bench::Sample {
        const std::size_t before = server.ConnectionCount();
        app->Connect(where, nullptr, who, secret, 0, 0);
        if (!bench::PumpUntil(loop.get(), [&] { return server.ConnectionCount() > before && app->IsLoggedIn(); },
                              std::chrono::seconds(10))) {
            failure = "no login";
            ok = false;
            return {};
        }
        const std::size_t connection = server.ConnectionCount() - 1;
        server.ClearRecord();
        heard.Clear();
        heard.Expect(count);
        Typist typist(heard, *loop, seed);
        const std::string last = "after " + std::to_string(seed++);
        bool typedLast = false, done = false;
        Finished finished;
        Clock::time_point lastTyped, lastAnswered;
        const bench::Sample s = bench::Measure([&] {
            server.SendRaw(connection, flood);
            typist.Start();
            done = bench::PumpUntil(
                loop.get(),
                [&] {
                    if (heard.Refusals() < count)
                        return false;
                    if (!typedLast) {
                        PostTypedLine(*loop, last);
                        lastTyped = Clock::now();
                        typedLast = true;
                    }
                    if (lastAnswered == Clock::time_point() && heard.HasLine(last))
                        lastAnswered = Clock::now();
                    return lastAnswered != Clock::time_point() && (!answer || finished.Every(app));
                },
                kRoundLimit);
        });
        typist.Stop();
        if (!done) {
            char why[160];
            std::snprintf(why, sizeof why, "%zu of %zu refusals in %lld s%s", heard.Refusals(), count,
                          (long long)kRoundLimit.count(), typedLast ? ", then no answer to a typed line" : "");
            failure = why;
            ok = false;
        }
        // The line typed after the flood counts with the typist's.
        std::vector<double> typed = typist.Latencies();
        if (done)
            typed.push_back(std::chrono::duration<double, std::milli>(lastAnswered - lastTyped).count());
        worst.push_back(Max(typed));
        typedLines += typed.size();
        // Every refusal once, to its user, as a refusal.
        std::size_t right = 0, all = 0;
        for (const peer::Transaction& t : server.RequestsOfType(kTranSendPrivateMessage)) {
            ++all;
            if (t.fields.Integer(kFieldOptions).value_or(0) == kPrivMsgRefused &&
                t.fields.Integer(kFieldUserId).value_or(0) == kSender)
                ++right;
        }
        if (done && (all != count || right != count)) {
            char why[160];
            std::snprintf(why, sizeof why, "%zu refusals sent for %zu messages, %zu of them right", all, count, right);
            failure = why;
            ok = false;
        }
        // The disconnect deletes every task the flood made.
        bool loggedOut = false;
        bench::Sample reset = bench::Measure([&] {
            app->Disconnect();
            loggedOut = bench::PumpUntil(loop.get(), [&] { return !app->IsLoggedIn(); }, std::chrono::seconds(10));
        });
        if (!loggedOut) {
            failure = "the disconnect did not log out within 10 s";
            ok = false;
        }
        reset.seconds /= double(count);
        reset.cpu /= double(count);
        resets.push_back(reset);
        bench::Sample perMessage = s;
        perMessage.seconds /= double(count);
        perMessage.cpu /= double(count);
        return perMessage;
    };

    bool met = true;
    for (const bool answered : {false, true}) {
        if (only == (answered ? "never" : "answered"))
            continue;
        answer = answered;
        std::vector<double> smallWorst, largeWorst;
        bench::Rounds resets;
        typedLines = 0;
        const bench::Rounds r = bench::Alternate(
            rounds, [&](int) { return ok ? round(small, smallFlood, smallWorst, resets.base) : bench::Sample{}; },
            [&](int) { return ok ? round(large, largeFlood, largeWorst, resets.ours) : bench::Sample{}; });
        std::printf(" refusals %s%s\n", answered ? "answered at once" : "never answered", ok ? "" : "  [FAILED]");
        if (!ok) {
            std::printf("  %s\n", failure.c_str());
            break;
        }
        auto side = [](const char* name, std::size_t count, const std::vector<bench::Sample>& samples) {
            std::vector<double> wall, cpu;
            for (const bench::Sample& s : samples) {
                wall.push_back(s.seconds * 1e6);
                cpu.push_back(s.cpu * 1e6);
            }
            const bench::Spread w = bench::SpreadOf(wall);
            std::printf("  %-8s %7zu: %8.2f us a message (%.2f .. %.2f), CPU %.2f us, %.3f s a flood\n", name, count,
                        w.median, w.low, w.high, bench::Median(cpu), w.median * double(count) / 1e6);
        };
        side("small", small, r.base);
        side("large", large, r.ours);
        const bench::Spread worst = bench::SpreadOf(largeWorst);
        met = bench::Within("slowest typed line:", worst, "ms", bench::Bound::AtMost, 100) && met;
        std::printf("  %-24s median %.1f ms (small flood, for the record); %zu lines typed in all\n",
                    "slowest typed line:", bench::Median(smallWorst), typedLines);
        met = bench::Target("large / small a message:", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time,
                            1.5) &&
              met;
        std::vector<double> resetSmall, resetLarge;
        for (const bench::Sample& x : resets.base)
            resetSmall.push_back(x.seconds * 1e6);
        for (const bench::Sample& x : resets.ours)
            resetLarge.push_back(x.seconds * 1e6);
        std::printf("  %-24s %.3f us a task at %zu, %.3f at %zu (medians)\n", "disconnect:", bench::Median(resetSmall),
                    small, bench::Median(resetLarge), large);
        met = bench::Target("large / small a task:", bench::RatioOf(resets, bench::Ratio::Time), bench::Ratio::Time,
                            1.5) &&
              met;
    }

    app->publicChatWindow = nullptr;
    delete chat;
    delete app;
    gApp = nullptr;
    delete tasksWin;
    server.Stop();
    platform::SetMainLoop(nullptr);
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(ok && met);
}
