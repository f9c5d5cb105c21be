// A burst of windows in the real program on a private Xvfb, under openbox
// (or bare with --bare), logged in to the test peer, which sends in one go
// requests that each open a window: private messages (shown at the back, as
// the preference asks), chat invitations, and private messages the program
// refuses for the user, each refusal refused in turn by the server, which
// opens a "Server Message" alert. The benchmark's own X connection counts
// the top-level windows mapped from the burst's first byte on.
// Rounds alternate a small burst (100) with a large one (3,000; 300 of the
// refused requests), each in a fresh program. During the large bursts a
// typist presses keys at random moments (10 to 50 ms after the last answer):
// a line into the public chat (private messages at the back leave it the
// focus), timed until the peer has it; Escape into the invitation that has
// the focus, timed until the peer hears it declined; Return into the modal
// alert that has the focus, timed until it is gone. Then SIGTERM once a third of a large burst
// is shown, timed until the program has exited.
// Targets: the time per window of the large burst at most 1.5 times that of
// the small one (median of the rounds), the slowest answer of a round at
// most 100 ms (median of the rounds; the slowest of all printed), and every
// SIGTERM ending the program with status 0 within 1 s (median; the slowest
// printed).
//
//   bench_window_burst [--bare] [--rounds R] [--only pm|invite|refused] [--large N]
//                      (under openbox, 3 rounds, every kind, 3,000)
#include "bench/BenchRounds.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <poll.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using peer::WindowBurst;

constexpr std::uint16_t kChatSend = 105;
constexpr std::uint16_t kGetUserList = 300;
constexpr std::uint16_t kRejectChatInvite = 114;
constexpr double kLimitMs = 180000;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

const char* Name(WindowBurst kind)
{
    switch (kind) {
    case WindowBurst::PrivateMessages: return "private messages";
    case WindowBurst::ChatInvitations: return "chat invitations";
    default: return "refused requests";
    }
}

// Counts the top-level windows mapped on the screen (frames under openbox).
class MapWatch {
public:
    explicit MapWatch(const std::string& display) : mX(XOpenDisplay(display.c_str()))
    {
        if (mX)
            XSelectInput(mX, DefaultRootWindow(mX), SubstructureNotifyMask);
    }
    ~MapWatch()
    {
        if (mX)
            XCloseDisplay(mX);
    }
    bool Open() const { return mX != nullptr; }
    void Reset()
    {
        XSync(mX, False);
        while (XPending(mX)) {
            XEvent e;
            XNextEvent(mX, &e);
        }
        mMapped = 0;
    }
    // Waits up to the limit for at least n maps since Reset; their count.
    std::size_t WaitFor(std::size_t n, double limitMs)
    {
        const auto t0 = Clock::now();
        while (mMapped < n && MsSince(t0) < limitMs) {
            while (XPending(mX)) {
                XEvent e;
                XNextEvent(mX, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect)
                    mMapped++;
            }
            if (mMapped >= n)
                break;
            pollfd p{ConnectionNumber(mX), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return mMapped;
    }

private:
    Display* mX;
    std::size_t mMapped = 0;
};

// What the typist asks of the program: a line into the public chat (which
// has the focus), Escape into the invitation that has the focus (the peer
// hears it declined), Return into the alert that has the focus (it goes).
enum class Ask { Line, Decline, CloseAlert };

// Answers asked of the program at random moments during a burst, with real
// keys (XTEST, through xdotool: its start counts against the program).
class Typist {
public:
    Typist(const ProgramRun& run, peer::MirolanServer& server, Ask ask, std::uint32_t seed)
        : mRun(run), mServer(server), mAsk(ask), mRng(seed), mSeed(seed), mX(XOpenDisplay(run.DisplayName().c_str()))
    {
    }
    ~Typist()
    {
        Stop();
        if (mX)
            XCloseDisplay(mX);
    }
    void Start()
    {
        mThread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    const std::vector<double>& Latencies() const { return mLatencies; }

private:
    void Run()
    {
        while (!mStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + mRng() % 41));
            if (mStop)
                return;
            if (mAsk == Ask::Line)
                TypeLine();
            else if (mAsk == Ask::Decline)
                Decline();
            else
                CloseFocusedAlert();
        }
    }
    // Waits for the peer to see it, in 50 ms steps until stopped.
    void Time(Clock::time_point typed, const std::function<bool()>& arrived)
    {
        while (!arrived() && !mStop) {
        }
        mLatencies.push_back(MsSince(typed));
    }
    void TypeLine()
    {
        const std::string text = "typed " + std::to_string(mSeed) + " " + std::to_string(mNext++);
        const auto typed = Clock::now();
        mRun.Tool({"xdotool", "type", "--delay", "0", text});
        mRun.Tool({"xdotool", "key", "Return"});
        Time(typed, [&] {
            return mServer
                .WaitForRequestWhere(
                    [&](const peer::Transaction& t) { return t.header.type == kChatSend && t.fields.Text(101) == text; },
                    peer::Millis(50))
                .has_value();
        });
    }
    void Decline()
    {
        const std::size_t before = mServer.RequestsOfType(kRejectChatInvite).size();
        const auto typed = Clock::now();
        mRun.Tool({"xdotool", "key", "Escape"});
        Time(typed, [&] { return mServer.WaitForRequest(kRejectChatInvite, peer::Millis(50), before).has_value(); });
    }
    void CloseFocusedAlert()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(mX, &focus, &revert);
        if (focus == 0 || focus == PointerRoot || focus == DefaultRootWindow(mX) || TitleOf(focus) != "Server Message")
            return;
        XSelectInput(mX, focus, StructureNotifyMask);
        XSync(mX, False);
        XWindowAttributes a{};
        if (!XGetWindowAttributes(mX, focus, &a) || a.map_state != IsViewable)
            return;
        const auto typed = Clock::now();
        mRun.Tool({"xdotool", "key", "Return"});
        bool gone = false;
        Time(typed, [&] {
            while (!gone && XPending(mX)) {
                XEvent e;
                XNextEvent(mX, &e);
                gone = (e.type == UnmapNotify && e.xunmap.window == focus) ||
                       (e.type == DestroyNotify && e.xdestroywindow.window == focus);
            }
            if (!gone) {
                pollfd p{ConnectionNumber(mX), POLLIN, 0};
                ::poll(&p, 1, 5);
            }
            return gone;
        });
        XSelectInput(mX, focus, NoEventMask);
    }
    std::string TitleOf(Window w)
    {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(mX, w, XInternAtom(mX, "_NET_WM_NAME", False), 0, 64, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), items);
        if (data)
            XFree(data);
        return title;
    }

    const ProgramRun& mRun;
    peer::MirolanServer& mServer;
    Ask mAsk;
    std::mt19937 mRng;
    std::uint32_t mSeed;
    Display* mX;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::vector<double> mLatencies;
    std::size_t mNext = 0;
};

// A desktop's ticking panel: openbox 3.6 may leave requests it has already
// read unanswered (a map, a restack) until its connection next wakes, which
// on a real desktop a clock or a pager does within a moment. A property of
// the root touched every 20 ms wakes it so.
class DesktopTick {
public:
    explicit DesktopTick(const std::string& display)
    {
        mThread = std::thread([this, display] {
            Display* x = XOpenDisplay(display.c_str());
            if (!x)
                return;
            const Atom tick = XInternAtom(x, "_MIROLAN_BENCH_TICK", False);
            while (!mStop) {
                XChangeProperty(x, DefaultRootWindow(x), tick, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
                XFlush(x);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            XCloseDisplay(x);
        });
    }
    ~DesktopTick()
    {
        mStop = true;
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone between its focus and our look at it
}

class Bench {
public:
    Bench(bool openbox, WindowBurst kind) : mOpenbox(openbox), mKind(kind) {}

    bool Start()
    {
        const std::string skip = mRun.Prepare({"xdotool"}, mOpenbox);
        if (!skip.empty()) {
            std::printf("bench_window_burst: %s; nothing measured\n", skip.c_str());
            return false;
        }
        if (!mRun.StartDesktop(mOpenbox)) {
            std::printf("bench_window_burst: no Xvfb%s; nothing measured\n", mOpenbox ? " or openbox" : "");
            return false;
        }
        if (mOpenbox)
            mTick = std::make_unique<DesktopTick>(mRun.DisplayName());
        peer::LoginScript script;
        // Servers before 151 leave refusing to the client, which answers each message.
        script.serverVersion = mKind == WindowBurst::RefusedRequests ? 150 : 190;
        script.serverName = "Burst Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(mServer, script);
        peer::DemoMessages::Options o;
        o.greetingDelay = std::chrono::milliseconds(0);
        o.grantRights = true;
        mMessages = std::make_unique<peer::DemoMessages>(o);
        mMessages->Install(mServer);
        mRooms.Install(mServer);
        if (mKind == WindowBurst::RefusedRequests)
            peer::RefusePrivateMessages(mServer);
        mServer.SetRecordSent(false);
        mPort = mServer.Start();
        return mPort != 0;
    }

    // A fresh program, logged in with its public chat up; 0 on failure.
    pid_t StartProgram()
    {
        WritePreferences();
        const std::size_t asked = mServer.RequestsOfType(kGetUserList).size();
        const pid_t pid = mRun.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(mPort)}, "client.log",
                                            mRun.DisplayName());
        if (pid <= 0)
            return 0;
        mChat.clear();
        ProgramRun::WaitUntil([&] {
            const auto ids = mRun.Windows("^Chat \\(");
            mChat = ids.empty() ? "" : ids.front();
            return !mChat.empty();
        }, std::chrono::milliseconds(60000));
        if (mChat.empty() || !mServer.WaitForRequest(kGetUserList, peer::Millis(60000), asked)) {
            std::printf("the program did not log in:\n%s\n", mRun.Log("client.log").c_str());
            return 0;
        }
        mConnection = mServer.Handshakes().size() - 1;
        return pid;
    }

    void EndProgram(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        ProgramRun::WaitExit(pid, std::chrono::milliseconds(30000));
    }

    // The burst's time to its last window, in ms; the answers in latencies.
    double Burst(std::size_t count, std::vector<double>* latencies, std::uint32_t seed)
    {
        const pid_t pid = StartProgram();
        if (!pid)
            return -1;
        const peer::Bytes stream = peer::WindowBurstStream(mKind, count);
        MapWatch watch(mRun.DisplayName());
        watch.Reset();
        std::unique_ptr<Typist> typist;
        if (latencies) {
            const Ask ask = mKind == WindowBurst::PrivateMessages ? Ask::Line
                            : mKind == WindowBurst::ChatInvitations ? Ask::Decline
                                                                     : Ask::CloseAlert;
            if (ask == Ask::Line) {
                // The entry field at the bottom of the chat takes the keys.
                int width = 0, height = 0;
                mRun.Size(mChat, width, height);
                mRun.Tool({"xdotool", "mousemove", "--window", mChat, std::to_string(width / 2),
                           std::to_string(height - 25), "click", "1"});
                mRun.Focus(mChat);
            }
            typist = std::make_unique<Typist>(mRun, mServer, ask, seed);
            typist->Start();
        }
        const auto t0 = Clock::now();
        mServer.SendRaw(mConnection, stream);
        const std::size_t mapped = watch.WaitFor(count, kLimitMs);
        const double ms = MsSince(t0);
        if (typist) {
            typist->Stop();
            *latencies = typist->Latencies();
        }
        EndProgram(pid);
        if (mapped < count) {
            std::printf("  only %zu of %zu windows within %.0f s\n", mapped, count, kLimitMs / 1000);
            return -1;
        }
        return ms;
    }

    // SIGTERM once a third of the burst is shown: ms to the exit, and its status.
    double Terminate(std::size_t count, int& status)
    {
        const pid_t pid = StartProgram();
        status = -1;
        if (!pid)
            return -1;
        MapWatch watch(mRun.DisplayName());
        watch.Reset();
        mServer.SendRaw(mConnection, peer::WindowBurstStream(mKind, count));
        watch.WaitFor(count / 3, kLimitMs);
        const auto t0 = Clock::now();
        ::kill(pid, SIGTERM);
        status = ProgramRun::WaitExit(pid, std::chrono::milliseconds(60000));
        const double ms = MsSince(t0);
        if (status == -1)
            EndProgram(pid);
        return ms;
    }

private:
    // The toolbar and the public chat shown; private messages at the back,
    // or refused for the user.
    void WritePreferences()
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08;
        record.Rect(4, {64, 20, 560, 100});
        record.Rect(52, {20, 600, 516, 720});
        std::uint8_t options = 0x02 | 0x04; // queued transfers, joins shown
        options |= mKind == WindowBurst::RefusedRequests ? 0x20 : 0x01;
        record.bytes[212] = char(options);
        record.Write(mRun.prog);
    }

    bool mOpenbox;
    std::unique_ptr<DesktopTick> mTick;
    WindowBurst mKind;
    ProgramRun mRun{"mirolan-burst-", {"1280x1024x24"}};
    peer::MirolanServer mServer;
    peer::ChatRooms mRooms{{1, 128, 0, "guest"}, {{2, 414, 0, "Mira"}}};
    std::unique_ptr<peer::DemoMessages> mMessages;
    std::uint16_t mPort = 0;
    std::string mChat;
    std::size_t mConnection = 0;
};

double Max(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, x);
    return m;
}

bool Measure(bool openbox, WindowBurst kind, int rounds, std::size_t large)
{
    const std::size_t small = 100;
    if (kind == WindowBurst::RefusedRequests)
        large = std::min<std::size_t>(large, 300);
    std::printf("%s, %zu against %zu, %s, %d rounds\n", Name(kind), large, small, openbox ? "under openbox" : "bare",
                rounds);
    Bench bench(openbox, kind);
    if (!bench.Start())
        return true;
    std::vector<double> perSmall, perLarge, ratios, slowest, allLatencies, exits;
    bool exitedWell = true;
    for (int r = 0; r < rounds; r++) {
        std::vector<double> latencies;
        double tSmall = 0, tLarge = 0;
        // Alternating which goes first.
        for (int side = 0; side < 2; side++) {
            const bool doLarge = (side == 0) == (r % 2 == 1);
            if (doLarge)
                tLarge = bench.Burst(large, &latencies, std::uint32_t(r + 1));
            else
                tSmall = bench.Burst(small, nullptr, 0);
        }
        if (tSmall <= 0 || tLarge <= 0)
            return false;
        const double a = tSmall / double(small), b = tLarge / double(large);
        perSmall.push_back(a);
        perLarge.push_back(b);
        ratios.push_back(b / a);
        slowest.push_back(Max(latencies));
        allLatencies.insert(allLatencies.end(), latencies.begin(), latencies.end());
        int status = -1;
        exits.push_back(bench.Terminate(large, status));
        if (status != 0) {
            std::printf("  SIGTERM: exit status %d\n", status);
            exitedWell = false;
        }
        std::printf("  round %d: %.3f ms a window at %zu, %.3f at %zu (%.2f), %zu answers, slowest %.1f ms, "
                    "SIGTERM to exit %.0f ms\n",
                    r + 1, b, large, a, small, b / a, latencies.size(), slowest.back(), exits.back());
        std::fflush(stdout);
    }
    const bench::Spread s = bench::SpreadOf(perSmall), l = bench::SpreadOf(perLarge);
    std::printf("  a window at %zu: %.3f ms (%.3f .. %.3f); at %zu: %.3f ms (%.3f .. %.3f)\n", small, s.median, s.low,
                s.high, large, l.median, l.low, l.high);
    bool met = bench::Target("per window large/small", bench::SpreadOf(ratios), bench::Ratio::Time, 1.5);
    const bench::Spread lat = bench::SpreadOf(slowest);
    std::printf("  slowest answer of a round: median %.1f ms (%.1f .. %.1f), %zu answers, median answer %.1f ms; "
                "target at most 100 ms\n",
                lat.median, lat.low, lat.high, allLatencies.size(), bench::Median(allLatencies));
    if (lat.median > 100 || allLatencies.empty()) {
        std::printf("  MISSED\n");
        met = false;
    }
    const bench::Spread ex = bench::SpreadOf(exits);
    std::printf("  SIGTERM to exit: median %.0f ms (%.0f .. %.0f); target status 0 within 1000 ms\n", ex.median,
                ex.low, ex.high);
    if (ex.median > 1000 || !exitedWell) {
        std::printf("  MISSED\n");
        met = false;
    }
    std::fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    bool openbox = true;
    int rounds = 3;
    std::size_t large = 3000;
    std::string only;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--bare")
            openbox = false;
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (a == "--large" && i + 1 < argc)
            large = std::size_t(std::clamp(std::atoi(argv[++i]), 200, 20000));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    // The program beside the benchmark in the build's bin folder.
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    ::setenv("MIROLAN_BINARY_DIR", bin.parent_path().c_str(), 0);
    XSetErrorHandler(IgnoreErrors);
    bool met = true;
    const std::pair<const char*, WindowBurst> kinds[] = {{"pm", WindowBurst::PrivateMessages},
                                                         {"invite", WindowBurst::ChatInvitations},
                                                         {"refused", WindowBurst::RefusedRequests}};
    for (const auto& [key, kind] : kinds)
        if (only.empty() || only == key)
            met = Measure(openbox, kind, rounds, large) && met;
    return bench::Verdict(met);
}
