// The built program on a private Xvfb against the test peer, started as a
// user starts it (a copy of its folder, its own home), watched from a second
// X connection of the test's own. A failed test keeps the program's output
// as x11-program-NAME.log in the build folder.
#include "tests/peer/DemoScript.h"
#include "tests/support/ProgramRun.h"

// gtest first: Xlib's macros (None, Status...) would break its headers.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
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
    ProgramRun run{"mirolan-x11-program-", {"1280x1024x24"}};
    fs::path top, prog;
    XvfbServer& xserver = run.x;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    pid_t child = 0;
    ::Display* peer = nullptr;

    void SetUp() override
    {
        const std::string skip = run.Prepare();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDisplay())
            GTEST_SKIP() << "Xvfb is not installed";
        peer = XOpenDisplay(xserver.Name().c_str());
        ASSERT_NE(peer, nullptr);
        // Xlib's own handler ends the process, with no word of the test: a
        // window that went during a search is an answer, not an end.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        top = run.top;
        prog = run.prog;
        peer::InstallDemoScript(server);
        port = server.Start();
    }

    void TearDown() override
    {
        // Our own connection first: the server goes with the run.
        if (peer)
            XCloseDisplay(peer);
        peer = nullptr;
        run.Stop();
        server.Stop();
        // All the program wrote, also after the check that failed, outlives
        // the temporary folder.
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (HasFailure() && build && !top.empty() && fs::exists(top / "client.log")) {
            const fs::path kept =
                fs::path(build) / ("x11-program-" +
                                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                   ".log");
            std::error_code ignored;
            fs::copy_file(top / "client.log", kept, fs::copy_options::overwrite_existing, ignored);
            std::printf("The program's output, kept in %s:\n%s\n", kept.c_str(), Stderr().c_str());
        }
    }

    void Start(const std::vector<std::string>& args)
    {
        child = run.StartProgram(args, "client.log", xserver.Name());
        ASSERT_NE(0, child);
    }

    // The exit status, or -1 when it has not ended within the limit.
    int WaitExit(std::chrono::milliseconds limit)
    {
        const int status = ProgramRun::WaitExit(child, limit);
        if (status != -1)
            child = 0;
        return status;
    }

    std::string Stderr() const { return run.Log("client.log"); }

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

    // The next event on our own connection within the limit.
    bool NextEvent(XEvent& e, std::chrono::milliseconds limit = 20000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!XPending(peer)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{ConnectionNumber(peer), POLLIN, 0};
            ::poll(&p, 1, int(left.count()));
        }
        XNextEvent(peer, &e);
        return true;
    }
};

// The display the program tests type into with xdotool: a key held down
// past the server's repeat delay, as a sender that stalls on a loaded
// machine holds it, still arrives once.
TEST_F(X11ProgramTest, AKeyHeldPastTheRepeatDelayArrivesOnce)
{
    if (!ProgramRun::Installed("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    const Window w = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(peer, w, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    // Repeats, if any, as presses alone: the one release is the real one.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(peer, True, &detectable);
    ASSERT_TRUE(detectable);
    unsigned delay = 0, interval = 0;
    ASSERT_TRUE(XkbGetAutoRepeatRate(peer, XkbUseCoreKbd, &delay, &interval));
    XMapWindow(peer, w);
    XEvent e{};
    while (NextEvent(e) && e.type != MapNotify) {
    }
    ASSERT_EQ(MapNotify, e.type);
    XSetInputFocus(peer, w, RevertToParent, CurrentTime);
    XSync(peer, False);

    ASSERT_EQ(0, run.Tool({"xdotool", "keydown", "a"}));
    while (NextEvent(e) && e.type != KeyPress) {
    }
    ASSERT_EQ(KeyPress, e.type);
    // Held, as a stalled sender holds it: the time is what is tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * delay + 2 * interval));
    ASSERT_EQ(0, run.Tool({"xdotool", "keyup", "a"}));
    int presses = 1;
    while (NextEvent(e) && e.type != KeyRelease)
        presses += e.type == KeyPress;
    EXPECT_EQ(KeyRelease, e.type);
    EXPECT_EQ(1, presses);
}

// The search walks windows another client may drop at any moment (a
// program starting on a loaded machine makes and drops its own in the
// middle of a walk): one that went, at the top of the walk or below it, is
// no match and the test goes on.
TEST_F(X11ProgramTest, TheWindowSearchGoesOnPastWindowsThatWent)
{
    ::Display* other = XOpenDisplay(xserver.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XSync(other, False);
    XDestroyWindow(other, gone);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_EQ(0u, FindMapped("Agreement", gone));
    EXPECT_EQ("", Title(gone));
    EXPECT_EQ(0u, FindMapped("Agreement"));
}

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
