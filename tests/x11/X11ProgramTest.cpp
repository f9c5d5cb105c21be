// The built program on a private Xvfb against the test peer, started as a
// user starts it (a copy of its folder, its own home), watched from a second
// X connection of the test's own.
#include "tests/peer/DemoScript.h"
#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

// gtest first: Xlib's macros (None, Status...) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct X11ProgramTest : ::testing::Test {
    TempFolder temp{"mirolan-x11-program-"};
    fs::path top, prog, binary;
    XvfbServer xserver;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    pid_t child = 0;
    ::Display* peer = nullptr;

    void SetUp() override
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        if (!xserver.Start())
            GTEST_SKIP() << "Xvfb is not installed";
        peer = XOpenDisplay(xserver.Name().c_str());
        ASSERT_NE(peer, nullptr);
        top = temp.path;
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        fs::permissions(top / "run", fs::perms::owner_all);
        binary = prog / "mirolan";
        fs::copy_file(fs::path(build) / "bin" / "mirolan", binary);
        fs::path data = fs::path(build) / "bin" / "Data" / "mlc19.dat";
        if (fs::exists(data))
            fs::copy_file(data, prog / "Data" / "mlc19.dat");
        peer::InstallDemoScript(server);
        port = server.Start();
    }

    void TearDown() override
    {
        if (child > 0 && ::waitpid(child, nullptr, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        if (peer)
            XCloseDisplay(peer);
        server.Stop();
    }

    void Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> env = {"HOME=" + (top / "home").string(),
                                        "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                                        "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (top / "run").string(), "DISPLAY=" + xserver.Name()};
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("PATH=", 0) == 0 || v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("UBSAN_OPTIONS=", 0) == 0 ||
                v.rfind("LSAN_OPTIONS=", 0) == 0)
                env.push_back(v);
        }
        std::vector<std::string> argv = {binary.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> a, e;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (top / "client.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(0, posix_spawn(&child, binary.c_str(), &actions, nullptr, a.data(), e.data()));
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit status, or -1 when it has not ended within the limit.
    int WaitExit(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
    }

    std::string Stderr() const
    {
        std::ifstream in(top / "client.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string Title(Window w)
    {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(peer, w, XInternAtom(peer, "_NET_WM_NAME", False), 0, 256, False, AnyPropertyType,
                               &type, &format, &items, &after, &data) == Success &&
            data && format == 8)
            out.assign(reinterpret_cast<char*>(data), items);
        if (data)
            XFree(data);
        return out;
    }

    // A mapped top-level window titled so, found below the root (through
    // frames, when a window manager runs).
    Window FindMapped(const std::string& title, Window under = 0)
    {
        if (!under)
            under = DefaultRootWindow(peer);
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (!XQueryTree(peer, under, &root, &parent, &children, &n))
            return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes at{};
            if (Title(children[i]) == title && XGetWindowAttributes(peer, children[i], &at) &&
                at.map_state == IsViewable)
                found = children[i];
            if (!found)
                found = FindMapped(title, children[i]);
        }
        if (children)
            XFree(children);
        return found;
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    std::string Url() const { return "mirolan://127.0.0.1:" + std::to_string(port); }
};

// The server's agreement is up (a modal wait inside the program) when the X
// server goes: the program still quits as its Quit would, and says why.
TEST_F(X11ProgramTest, LosingTheXServerSavesThePreferencesAndEndsWithAMessage)
{
    Start({Url()});
    ASSERT_TRUE(WaitFor([&] { return FindMapped("Agreement") != 0; })) << Stderr();
    EXPECT_FALSE(fs::exists(prog / "Data" / "Mirolan Prefs"));
    XCloseDisplay(peer);
    peer = nullptr;
    xserver.Stop();

    const int status = WaitExit(20000ms);
    EXPECT_NE(-1, status) << "the program did not end\n" << Stderr();
    EXPECT_NE(0, status) << Stderr();
    const std::string said = Stderr();
    EXPECT_NE(std::string::npos, said.find("The connection to the X display \"" + xserver.Name() + "\" was lost"))
        << said;
    EXPECT_EQ(std::string::npos, said.find("ERROR")) << said;

    std::ifstream in(prog / "Data" / "Mirolan Prefs", std::ios::binary);
    ASSERT_TRUE(in) << said;
    std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(prefs.size(), 784u);
    EXPECT_EQ(7, prefs[0]);
}

} // namespace
