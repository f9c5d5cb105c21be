// Start-up of the real program on a private Xvfb: from exec to its toolbar
// mapped, beside a plain Xlib program of ours (startup_plain) that maps one
// window, connects to the same test peer and logs in. Both start warm: the
// program's folder and home were used by a start before, so what it
// registers with the desktop is there already. Rounds alternate; target:
// the toolbar mapped at most 6 times the plain window. The times to logged
// in (the user list asked for) are printed beside. With --openbox the X
// server runs openbox, which frames and places both windows first.
// The home is the program's runtime folder and the user's alone, so its
// socket for links is its own: in a folder others may enter, the program
// would use the user's shared one, and a start would hand its link to
// any other client of the user's (another benchmark's) and end unmapped.
// A start that ends before its window maps is told with its status and
// output, at once.
//   bench_startup [PROGRAM_FOLDER] [--openbox]
#include "BenchOpenbox.h"
#include "BenchRounds.h"
#include "framework/net/UProtocolObject.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kLimitMs = 20000;
constexpr std::uint16_t kGetUserList = 300;

struct Start {
    double mappedMs = 0, loggedInMs = 0;
    bool ok = false;
    int ended = -1; // the exit status of a start that ended before its window mapped
};

bool Named(Display* x, Window w, const char* name, int depth)
{
    // The program's WM_NAME is UTF8_STRING, the plain one's STRING: the bytes either way.
    XTextProperty title{};
    const bool same = XGetWMName(x, w, &title) && title.value && title.format == 8 &&
                      std::string(reinterpret_cast<const char*>(title.value), title.nitems) == name;
    if (title.value)
        XFree(title.value);
    if (same || depth == 0)
        return same;
    // A window manager maps its frame, which holds the program's window.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(x, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = Named(x, children[i], name, depth - 1);
        if (children)
            XFree(children);
    }
    return found;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone between its map and our look at it
}

// Watches the root window for top-level maps and the peer for the user
// list asked for; both times from t0.
class Watch {
public:
    explicit Watch(const std::string& display) : mX(XOpenDisplay(display.c_str()))
    {
        if (mX)
            XSelectInput(mX, DefaultRootWindow(mX), SubstructureNotifyMask);
    }
    ~Watch()
    {
        if (mX)
            XCloseDisplay(mX);
    }
    bool Open() const { return mX != nullptr; }

    Start Wait(const char* title, std::chrono::steady_clock::time_point t0, peer::MirolanServer& server,
               std::size_t asksBefore, pid_t pid)
    {
        Start s;
        auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
        bool mapped = false, logged = false;
        while (!(mapped && logged) && ms() < kLimitMs) {
            int status = 0;
            if (!mapped && ::waitpid(pid, &status, WNOHANG) == pid) {
                s.ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return s;
            }
            while (!mapped && XPending(mX)) {
                XEvent e;
                XNextEvent(mX, &e);
                if (e.type == MapNotify && Named(mX, e.xmap.window, title, 3)) {
                    mapped = true;
                    s.mappedMs = ms();
                }
            }
            if (!logged && server.RequestsOfType(kGetUserList).size() > asksBefore) {
                logged = true;
                s.loggedInMs = ms();
            }
            if (!mapped) {
                // Woken by the X server; the peer's side is looked at each millisecond.
                pollfd p{ConnectionNumber(mX), POLLIN, 0};
                ::poll(&p, 1, 1);
            } else if (!logged) {
                server.WaitForRequest(kGetUserList, std::chrono::milliseconds(1), asksBefore);
            }
        }
        s.ok = mapped && logged;
        return s;
    }

private:
    Display* mX;
};

// Output and errors to the log.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log)
{
    std::vector<std::string> a = args, e = env;
    std::vector<char*> argv, envp;
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::vector<std::string> Environment(const std::string& display, const fs::path& home)
{
    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home.string(),
                                    "XDG_RUNTIME_DIR=" + home.string()};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    return env;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path program = fs::path(argv[0]).parent_path();
    const fs::path plain = program / "startup_plain";
    bool underOpenbox = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--openbox")
            underOpenbox = true;
        else
            program = argv[i];
    }
    if (!fs::exists(program / "mirolan") || !fs::exists(program / "Data" / "mlc19.dat") || !fs::exists(plain)) {
        std::printf("bench_startup: build mirolan, its data file and startup_plain first\n");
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
    XSetErrorHandler(IgnoreErrors);
    Watch watch(x.Name());
    if (!watch.Open()) {
        std::printf("bench_startup: cannot open the X server\n");
        return 1;
    }
    peer::MirolanServer server;
    peer::LoginScript script;
    script.noAgreement = true; // nothing to answer on the way in
    peer::InstallLoginScript(server, script);
    const std::uint16_t port = server.Start();
    const std::string url = "mirolan://127.0.0.1:" + std::to_string(port);

    bench::TempFolder temp("startup");
    const fs::path folder = fs::path(temp.Path()) / "program", home = fs::path(temp.Path()) / "home";
    fs::create_directories(folder / "Data");
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all); // the runtime folder: the user's alone
    fs::copy_file(program / "mirolan", folder / "mirolan");
    fs::copy_file(program / "Data" / "mlc19.dat", folder / "Data" / "mlc19.dat");
    const std::vector<std::string> env = Environment(x.Name(), home);

    const fs::path log = fs::path(temp.Path()) / "start.log";
    auto said = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    bool failed = false;
    auto startProgram = [&]() {
        const std::size_t before = server.RequestsOfType(kGetUserList).size();
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = Spawn({(folder / "mirolan").string(), url}, env, log);
        Start s = pid ? watch.Wait("Mirolan Connect", t0, server, before, pid) : Start{};
        // the start listens for links in its own runtime folder
        const bool ownSocket = s.ok && fs::exists(home / UProtocolObject::SocketName(x.Name()));
        if (pid && s.ended < 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!failed) {
            if (s.ended >= 0)
                std::printf("bench_startup: the program ended with status %d before it mapped its toolbar; it said:\n%s\n",
                            s.ended, said().c_str());
            else if (!s.ok)
                std::printf("bench_startup: the program %s within 20 s; it said:\n%s\n",
                            s.mappedMs ? "did not log in" : "mapped no toolbar", said().c_str());
            else if (!ownSocket)
                std::printf("bench_startup: the program listens for links outside its runtime folder %s\n",
                            home.c_str());
        }
        failed |= !ownSocket;
        return s;
    };
    auto startPlain = [&]() {
        const std::size_t before = server.RequestsOfType(kGetUserList).size();
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = Spawn({plain.string(), std::to_string(port)}, env, log);
        Start s = pid ? watch.Wait("Plain Connect", t0, server, before, pid) : Start{};
        int status = 0;
        if (pid && s.ended < 0) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        // Ended by the signal: it had not given up on its own.
        const bool ok = s.ok && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        if (!ok && !failed)
            std::printf("bench_startup: startup_plain %s\n", s.mappedMs ? "did not log in" : "mapped no window");
        failed |= !ok;
        return s;
    };

    // The first start registers with the desktop and fills the page cache.
    const Start first = startProgram();
    startPlain();
    const int rounds = 15;
    std::vector<double> programLogin, plainLogin;
    auto sample = [](double ms) {
        bench::Sample s;
        s.seconds = ms / 1000;
        return s;
    };
    const bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            const Start s = startPlain();
            plainLogin.push_back(s.loggedInMs);
            return sample(s.mappedMs);
        },
        [&](int) {
            const Start s = startProgram();
            programLogin.push_back(s.loggedInMs);
            return sample(s.mappedMs);
        });
    if (failed) {
        std::printf("bench_startup: a start did not map its window and log in within 20 s\n");
        return 1;
    }
    std::printf("bench_startup: %d rounds, warm%s\n", rounds, underOpenbox ? ", the X server under openbox" : "");
    std::printf("  %-28s %9.2f ms\n", "first start: toolbar mapped", first.mappedMs);
    auto print = [](const char* what, const std::vector<double>& v) {
        const bench::Spread s = bench::SpreadOf(v);
        std::printf("  %-28s %9.2f ms (%.2f .. %.2f)\n", what, s.median, s.low, s.high);
    };
    std::vector<double> plainMapped, programMapped;
    for (const bench::Sample& s : r.base)
        plainMapped.push_back(s.seconds * 1000);
    for (const bench::Sample& s : r.ours)
        programMapped.push_back(s.seconds * 1000);
    print("plain: window mapped", plainMapped);
    print("plain: logged in", plainLogin);
    print("program: toolbar mapped", programMapped);
    print("program: logged in", programLogin);
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    return bench::Verdict(bench::Target("toolbar / plain window", ratio, bench::Ratio::Time, 6.0));
}
