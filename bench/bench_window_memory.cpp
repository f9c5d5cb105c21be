// What a window costs in memory in the real program on a private Xvfb,
// bare and under openbox: logged in to the test peer, which sends 10,000
// private messages in one go, each opening its window in front, where it
// is drawn (one at the back under the others may never be). The program's resident memory (VmRSS of /proc/<pid>/status)
// is read once it has logged in and gone quiet, and again once every window
// is mapped and the program has gone quiet again; what it grew by, over the
// windows, is the figure (its anonymous, file and shared-memory parts are
// printed beside it). Target: at most 100 KiB a window, median of the
// rounds, each round a fresh program. A window keeps no picture of itself,
// so the figure is its views, text and records. There is no plain side: the
// X server keeps a window's pixels, and a client that keeps them too pays a
// window's size in pixels (a 320 x 160 message window, 200 KiB).
// Then another client covers the whole screen and uncovers it: every
// window must paint itself again from nothing kept, and the screen must
// come back as it was (a blinking caret's few pixels aside; with
// --screenshots DIR the screen before and after is saved as PNG).
// Then SIGTERM: the program must exit with status 0 within 2 s (the
// slowest of the rounds) with its preferences written again.
//
//   bench_window_memory [--bare | --openbox] [--rounds R] [--windows N] [--screenshots DIR]
//                       (both, 3 rounds, 10,000 windows bare and 2,000 under openbox)
#include "bench/BenchMapWatch.h"
#include "bench/BenchMemory.h"
#include "bench/BenchRounds.h"
#include "bench/BenchWatchdog.h"
#include "framework/net/UTransactIDs.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetKiB = 100;
constexpr std::size_t kScreenWidth = 1280; // of the screen below
constexpr double kExitLimitMs = 2000;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The windows on the root (frames under openbox), asked of the server.
std::size_t TopLevelWindows(const std::string& display)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n);
    if (children)
        XFree(children);
    XCloseDisplay(x);
    return n;
}

// The pixels that differ between two pictures of the screen, and the
// first and last of them (as indexes).
std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                      std::size_t* first = nullptr, std::size_t* last = nullptr)
{
    if (a.size() != b.size() || a.empty())
        return std::max(a.size(), b.size()) + 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) {
            if (!n && first)
                *first = i;
            if (last)
                *last = i;
            n++;
        }
    return n;
}

// A caret's worth of pixels may blink between two pictures.
constexpr std::size_t kCaretPixels = 64;

// A process's time on a CPU so far, every thread, in ms; 0 when it is gone.
double CpuMs(pid_t pid)
{
    double ns = 0;
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// Waits until the process has used under 5 % of a CPU for half a second
// (its drawing and its answers to the server done); false after the limit.
bool Quiet(pid_t pid, double limitMs)
{
    const auto t0 = Clock::now();
    double before = CpuMs(pid);
    while (MsSince(t0) < limitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double now = CpuMs(pid);
        if (now - before < 25)
            return true;
        before = now;
    }
    return false;
}

struct Memory {
    long resident = -1, anon = -1, file = -1, shmem = -1;
};

Memory MemoryOf(pid_t pid)
{
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    return {bench::StatusKiB(status, "VmRSS:"), bench::StatusKiB(status, "RssAnon:"),
            bench::StatusKiB(status, "RssFile:"), bench::StatusKiB(status, "RssShmem:")};
}

struct Round {
    double perWindowKiB = -1, anonKiB = 0, fileKiB = 0, shmemKiB = 0;
    double exitMs = -1;
    std::size_t differing = 0; // on the screen after it was uncovered
    int status = -1;
    bool prefsWritten = false;
    long loginKiB = 0;
};

class Bench {
public:
    Bench(bool openbox, std::string shots) : mOpenbox(openbox), mShots(std::move(shots)) {}

    bool Start()
    {
        const std::string skip = mRun.Prepare({"xdotool"}, mOpenbox);
        if (!skip.empty()) {
            std::printf("bench_window_memory: %s; nothing measured\n", skip.c_str());
            return false;
        }
        bench::gWatchdog.Keep(mRun.top.string());
        if (!mRun.StartDesktop(mOpenbox)) {
            std::printf("bench_window_memory: no Xvfb%s; nothing measured\n", mOpenbox ? " or openbox" : "");
            return false;
        }
        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Memory Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(mServer, script);
        peer::DemoMessages::Options o;
        o.greetingDelay = std::chrono::milliseconds(0);
        o.grantRights = true;
        mMessages = std::make_unique<peer::DemoMessages>(o);
        mMessages->Install(mServer);
        mRooms.Install(mServer);
        mServer.SetRecordSent(false);
        mPort = mServer.Start();
        return mPort != 0;
    }

    Round Measure(std::size_t count)
    {
        Round r;
        // The server clears away a program's windows after it ends, one by
        // one (under openbox with the manager's part): the next round
        // starts once it has.
        const auto t0 = Clock::now();
        while (mTopLevels && TopLevelWindows(mRun.DisplayName()) > mTopLevels && MsSince(t0) < 600000)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!mTopLevels)
            mTopLevels = TopLevelWindows(mRun.DisplayName());
        WritePreferences();
        const std::size_t asked = mServer.RequestsOfType(kTranGetUserList).size();
        const pid_t pid = mRun.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(mPort)}, "client.log",
                                            mRun.DisplayName());
        if (pid <= 0)
            return r;
        std::string chat;
        ProgramRun::WaitUntil([&] {
            const auto ids = mRun.Windows("^Chat \\(");
            chat = ids.empty() ? "" : ids.front();
            return !chat.empty();
        }, std::chrono::milliseconds(60000));
        if (chat.empty() || !mServer.WaitForRequest(kTranGetUserList, peer::Millis(60000), asked)) {
            std::printf("  the program did not log in:\n%s\n", mRun.Log("client.log").c_str());
            End(pid);
            return r;
        }
        const std::size_t connection = mServer.Handshakes().size() - 1;
        Quiet(pid, 30000);
        const Memory login = MemoryOf(pid);
        r.loginKiB = login.resident;
        // Read at the start; written again at the quit.
        const fs::path prefs = mRun.prog / "Data" / "Mirolan Prefs";
        fs::remove(prefs);

        bench::MapWatch watch(mRun.DisplayName());
        mServer.SendRaw(connection, peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, count));
        const std::size_t mapped = watch.WaitFor(count, 1800000);
        if (mapped < count) {
            std::printf("  only %zu of %zu windows mapped\n", mapped, count);
            End(pid);
            return r;
        }
        if (!Quiet(pid, 300000))
            std::printf("  the program was still busy 300 s after its last window\n");
        const Memory after = MemoryOf(pid);
        const double n = double(count);
        r.perWindowKiB = double(after.resident - login.resident) / n;
        r.anonKiB = double(after.anon - login.anon) / n;
        r.fileKiB = double(after.file - login.file) / n;
        r.shmemKiB = double(after.shmem - login.shmem) / n;

        // A window manager may still be stacking and focusing the last
        // windows: the screen is looked at once it holds still.
        std::vector<std::uint32_t> before = watch.Screen();
        for (const auto t2 = Clock::now(); MsSince(t2) < 60000;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::vector<std::uint32_t> now = watch.Screen();
            const bool still = Differing(before, now) <= kCaretPixels;
            before = std::move(now);
            if (still)
                break;
        }
        Shoot("before");
        watch.CoverAndUncover();
        // Painted again, every window: the program goes quiet, the screen
        // comes back.
        Quiet(pid, 300000);
        const auto t1 = Clock::now();
        std::size_t first = 0, last = 0;
        while ((r.differing = Differing(before, watch.Screen(), &first, &last)) > kCaretPixels && MsSince(t1) < 30000)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (r.differing)
            std::printf("  uncovered: %zu pixels differ, from (%zu, %zu) to (%zu, %zu)\n", r.differing,
                        first % kScreenWidth, first / kScreenWidth, last % kScreenWidth, last / kScreenWidth);
        Shoot("uncovered");

        const auto term = Clock::now();
        ::kill(pid, SIGTERM);
        r.status = ProgramRun::WaitExit(pid, std::chrono::milliseconds(60000));
        r.exitMs = MsSince(term);
        if (r.status == -1)
            End(pid);
        r.prefsWritten = fs::exists(prefs) && fs::file_size(prefs) >= PrefsRecord().bytes.size();
        return r;
    }

private:
    void Shoot(const std::string& what)
    {
        if (mShots.empty())
            return;
        const std::string file =
            mShots + "/window-memory-" + (mOpenbox ? "openbox-" : "bare-") + what + ".png";
        mRun.Tool({"import", "-window", "root", file});
    }
    void End(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        ProgramRun::WaitExit(pid, std::chrono::milliseconds(30000));
    }
    // The toolbar and the public chat shown; private messages in front.
    void WritePreferences()
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08;
        record.Rect(4, {64, 20, 560, 100});
        record.Rect(52, {20, 600, 516, 720});
        record.bytes[212] = char(0x02 | 0x04); // queued transfers, joins shown
        record.Write(mRun.prog);
    }

    bool mOpenbox;
    std::string mShots;
    ProgramRun mRun{"mirolan-memory-", {"1280x1024x24"}};
    peer::MirolanServer mServer;
    peer::ChatRooms mRooms{{1, 128, 0, "guest"}, {{2, 414, 0, "Mira"}}};
    std::unique_ptr<peer::DemoMessages> mMessages;
    std::uint16_t mPort = 0;
    std::size_t mTopLevels = 0; // before the first round
};

bool Measure(bool openbox, int rounds, std::size_t count, const std::string& shots)
{
    std::printf("%zu private-message windows, %s, %d rounds\n", count, openbox ? "under openbox" : "bare", rounds);
    Bench bench(openbox, shots);
    if (!bench.Start())
        return true;
    std::vector<double> perWindow, exits, anon, file, shmem, login;
    bool exitedWell = true, wrote = true, redrawn = true;
    for (int i = 0; i < rounds; i++) {
        bench::Stage(std::string(openbox ? "under openbox" : "bare") + ", round " + std::to_string(i + 1),
                     std::chrono::seconds(2400));
        const Round r = bench.Measure(count);
        if (r.perWindowKiB < 0)
            return bench::Check(false);
        perWindow.push_back(r.perWindowKiB);
        anon.push_back(r.anonKiB);
        file.push_back(r.fileKiB);
        shmem.push_back(r.shmemKiB);
        login.push_back(double(r.loginKiB));
        exits.push_back(r.exitMs);
        exitedWell = exitedWell && r.status == 0;
        wrote = wrote && r.prefsWritten;
        redrawn = redrawn && r.differing <= kCaretPixels;
        std::printf("  round %d: resident after login %ld KiB; %.1f KiB a window (anonymous %.1f, files %.1f, shared "
                    "memory %.1f); uncovered, %zu pixels differ; SIGTERM: status %d in %.0f ms, preferences %s\n",
                    i + 1, r.loginKiB, r.perWindowKiB, r.anonKiB, r.fileKiB, r.shmemKiB, r.differing, r.status,
                    r.exitMs, r.prefsWritten ? "written" : "NOT written");
        std::fflush(stdout);
    }
    const bench::Spread l = bench::SpreadOf(login);
    std::printf("  for information, resident after login %.0f KiB (%.0f .. %.0f)\n", l.median, l.low, l.high);
    bool met = bench::Within("a window beyond login", bench::SpreadOf(perWindow), "KiB", bench::Bound::AtMost,
                             kTargetKiB);
    const double slowest = *std::max_element(exits.begin(), exits.end());
    std::printf("  SIGTERM to exit: slowest %.0f ms, median %.0f ms (target: every round at most %.0f ms)\n", slowest,
                bench::Median(exits), kExitLimitMs);
    met = bench::Check(slowest <= kExitLimitMs) && met;
    if (!exitedWell)
        std::printf("  a SIGTERM did not end the program with status 0\n");
    met = bench::Check(exitedWell) && met;
    if (!wrote)
        std::printf("  the preferences were not written at the quit\n");
    met = bench::Check(wrote) && met;
    if (!redrawn)
        std::printf("  the screen did not come back as it was once uncovered\n");
    met = bench::Check(redrawn) && met;
    std::fflush(stdout);
    return met;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool bare = true, openbox = true;
    int rounds = 3;
    std::size_t count = 10000;
    // Under openbox Xvfb's own work for a window mapped grows with the
    // windows shown: 10,000 are not all mapped in the stage's 30 minutes, so
    // the manager's rounds take 2,000 unless told otherwise.
    std::size_t openboxCount = 2000;
    std::string shots;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--bare")
            openbox = false;
        else if (a == "--openbox")
            bare = false;
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (a == "--windows" && i + 1 < argc)
            count = openboxCount = std::size_t(std::clamp(std::atoi(argv[++i]), 100, 100000));
        else if (a == "--screenshots" && i + 1 < argc)
            shots = fs::absolute(argv[++i]).string();
    }
    // The program beside the benchmark in the build's bin folder.
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    ::setenv("MIROLAN_BINARY_DIR", bin.parent_path().c_str(), 0);
    XSetErrorHandler(IgnoreErrors);
    bool met = true;
    if (bare)
        met = Measure(false, rounds, count, shots) && met;
    if (openbox)
        met = Measure(true, rounds, openboxCount, shots) && met;
    return bench::Verdict(met);
}
