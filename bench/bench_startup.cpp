// Start-up of the real program: from process start to the toolbar's first
// frame on a private Xvfb and to logged in with the test peer, beside the
// same program reaching logged in with MIROLAN_DISPLAY=offscreen (no X at
// all, the least a start can do). Rounds alternate; target: the Xvfb start
// logged in at most 1.5 times the off-screen one. With --openbox the X
// server runs openbox, which frames and places the toolbar first.
//   bench_startup [PROGRAM_FOLDER] [--openbox]
#include "BenchOpenbox.h"
#include "BenchRounds.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/x11/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Start {
    double toolbarMs = 0, loggedInMs = 0;
    bool ok = false;
};

bool ToolbarShown(const std::string& display)
{
    const std::string line =
        "DISPLAY=" + display + " xdotool search --onlyvisible --name '^Mirolan Connect$' >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

// One start in a fresh copy of the program's folder; ends the program after.
Start Run(const fs::path& program, const fs::path& folder, const std::string& display, std::uint16_t port,
          peer::MirolanServer& server, std::size_t loginsBefore)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "Data");
    fs::copy_file(program / "mirolan", folder / "mirolan");
    fs::copy_file(program / "Data" / "mlc19.dat", folder / "Data" / "mlc19.dat");
    std::vector<std::string> env = {"HOME=" + folder.string(), "XDG_RUNTIME_DIR=" + folder.string(),
                                    display.empty() ? "MIROLAN_DISPLAY=offscreen" : "DISPLAY=" + display};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::string binary = (folder / "mirolan").string(), url = "mirolan://127.0.0.1:" + std::to_string(port);
    std::vector<char*> argv = {binary.data(), url.data(), nullptr}, envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Start s;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        return s;
    posix_spawn_file_actions_destroy(&actions);
    auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
    bool toolbar = display.empty(), logged = false;
    while (ms() < 20000 && !(toolbar && logged)) {
        if (!toolbar && ToolbarShown(display)) {
            toolbar = true;
            s.toolbarMs = ms();
        }
        if (!logged && server.RequestsOfType(300).size() > loginsBefore) {
            logged = true;
            s.loggedInMs = ms();
        }
        std::this_thread::sleep_for(5ms);
    }
    s.ok = toolbar && logged;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path program = fs::path(argv[0]).parent_path();
    bool underOpenbox = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--openbox")
            underOpenbox = true;
        else
            program = argv[i];
    }
    if (!fs::exists(program / "mirolan") || !fs::exists(program / "Data" / "mlc19.dat")) {
        std::printf("bench_startup: build mirolan and its data file first\n");
        return 1;
    }
    XvfbServer x({"1280x1024x24"});
    if (!x.Start()) {
        std::printf("bench_startup: Xvfb is not installed; nothing measured\n");
        return 0;
    }
    bench::Openbox openbox;
    if (underOpenbox && !openbox.Start(x.Name())) {
        std::printf("bench_startup: openbox did not start\n");
        return 1;
    }
    peer::MirolanServer server;
    peer::LoginScript script;
    script.noAgreement = true; // nothing to answer on the way in
    peer::InstallLoginScript(server, script);
    const std::uint16_t port = server.Start();
    bench::TempFolder temp("startup");
    const int rounds = 11;
    std::vector<double> toolbar, onScreen;
    bool failed = false;
    auto side = [&](const std::string& display) {
        return [&, display](int round) {
            bench::Sample sample;
            Start s = Run(program, fs::path(temp.Path()) / ("r" + std::to_string(round) + (display.empty() ? "o" : "x")),
                          display, port, server, server.RequestsOfType(300).size());
            failed |= !s.ok;
            sample.seconds = s.loggedInMs / 1000;
            if (!display.empty()) {
                toolbar.push_back(s.toolbarMs);
                onScreen.push_back(s.loggedInMs);
            }
            return sample;
        };
    };
    bench::Rounds r = bench::Alternate(rounds, side(""), side(x.Name()));
    if (failed) {
        std::printf("bench_startup: a start did not reach the toolbar and logged in within 20 s\n");
        return 1;
    }
    std::printf("bench_startup: %d rounds%s\n", rounds, underOpenbox ? ", the X server under openbox" : "");
    bench::PrintSide("offscreen: logged in", r.base);
    const bench::Spread t = bench::SpreadOf(toolbar), l = bench::SpreadOf(onScreen);
    std::printf("  %-24s %9.2f ms (%.2f .. %.2f)\n", "Xvfb: toolbar shown", t.median, t.low, t.high);
    std::printf("  %-24s %9.2f ms (%.2f .. %.2f)\n", "Xvfb: logged in", l.median, l.low, l.high);
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    return bench::Verdict(bench::Target("Xvfb / offscreen", ratio, bench::Ratio::Time, 1.5));
}
