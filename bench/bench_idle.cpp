// Idle: the real program on a private Xvfb, connected to the test peer with
// the toolbar and the Tasks window shown, left alone. Nothing changes, so
// nothing should run: the context switches of all its threads over the
// period are counted from /proc, beside those of a plain process that
// sleeps in poll() as long (the least any waiting program costs). The
// keep-alive (every three minutes) may wake it once per started three
// minutes, a round trip of a few switches. Target: at most 4 switches per
// keep-alive due, and none beyond.
#include "bench/BenchOpenbox.h"
#include "bench/BenchRounds.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/SpawnProcess.h"
#include "tests/x11/XvfbServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Voluntary and involuntary switches of every thread of the process.
long Switches(pid_t pid)
{
    long total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    return total;
}

// The program, its output dropped.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = SpawnProcess(std::move(argv), std::move(env), &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path program = fs::path(argv[0]).parent_path();
    // bench_idle [SECONDS] [--openbox]: under openbox the window manager's
    // own traffic (focus, frames, pings) must not wake the program either.
    int seconds = 60;
    bool underOpenbox = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--openbox")
            underOpenbox = true;
        else
            seconds = std::max(1, std::atoi(argv[i]));
    }
    if (!fs::exists(program / "mirolan") || !fs::exists(program / "Data" / "mlc19.dat")) {
        std::printf("bench_idle: build mirolan and its data file first\n");
        return 1;
    }
    XvfbServer x({"1280x1024x24"});
    if (!x.Start()) {
        std::printf("bench_idle: Xvfb is not installed; nothing measured\n");
        return 0;
    }
    bench::Openbox openbox;
    if (underOpenbox && !openbox.Start(x.Name())) {
        std::printf("bench_idle: openbox did not start\n");
        return 1;
    }
    peer::MirolanServer server;
    peer::LoginScript script;
    script.noAgreement = true;
    peer::InstallLoginScript(server, script);
    const std::uint16_t port = server.Start();

    char pattern[] = "/tmp/mirolan-bench-idle-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    bench::gWatchdog.Keep(folder.string());
    fs::create_directories(folder / "Data");
    fs::copy_file(program / "mirolan", folder / "mirolan");
    fs::copy_file(program / "Data" / "mlc19.dat", folder / "Data" / "mlc19.dat");
    std::vector<std::string> env = {"HOME=" + folder.string(), "XDG_RUNTIME_DIR=" + folder.string(),
                                    "DISPLAY=" + x.Name()};
    const pid_t pid = Spawn({(folder / "mirolan").string(), "mirolan://127.0.0.1:" + std::to_string(port)}, env);
    bool met = false;
    if (pid > 0 && server.WaitForRequest(300, 20000ms)) {
        bench::Stage("the idle period", std::chrono::seconds(seconds + 60));
        std::this_thread::sleep_for(2s); // the start-up's last paints and state timers end
        // The plain waiter: a child sleeping in poll() for the same period.
        const pid_t plain = fork();
        if (plain == 0) {
            ::poll(nullptr, 0, seconds * 1000);
            _exit(0);
        }
        const long ours0 = Switches(pid), plain0 = Switches(plain);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long ours = Switches(pid) - ours0, base = Switches(plain) - plain0;
        waitpid(plain, nullptr, 0);
        const long keepAlives = (seconds + 179) / 180;
        std::printf("bench_idle: %d s connected and idle, toolbar and Tasks window shown%s\n", seconds,
                    underOpenbox ? ", under openbox" : "");
        std::printf("  %-24s %6ld context switches (the count works)\n", "mirolan's start-up", ours0);
        std::printf("  %-24s %6ld context switches\n", "plain poll() sleeper", base);
        std::printf("  %-24s %6ld context switches (keep-alives due: %ld)\n", "mirolan", ours, keepAlives);
        const long allowed = base + 4 * keepAlives;
        std::printf("  %-24s %6ld beyond the sleeper (target at most %ld)\n", "difference", ours - base, allowed - base);
        met = bench::Check(ours <= allowed);
    } else {
        std::printf("bench_idle: the client did not log in\n");
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    bench::gWatchdog.Forget(folder.string());
    fs::remove_all(folder);
    return bench::Verdict(met);
}
