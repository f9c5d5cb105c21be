// A private X server (Xvfb on a display number of its own, chosen by the
// server through -displayfd) for each test, the window layer on it over a
// real-clock loop, and a second connection of the test's own, written with
// plain Xlib apart from the backend, to look at what the program did.
#pragma once

#include "framework/base/UApplication.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/event_loop.h"
#include "tests/x11/ReplyCountingProxy.h"
#include "tests/x11/XvfbServer.h"

// gtest first: Xlib's macros (None, Status...) would break its headers.
#include <gtest/gtest.h>

#include "platform/display_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct XvfbFixture : ::testing::Test {
    XvfbServer server;
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop();
    std::unique_ptr<platform::display::Display> display;
    ::Display* peer = nullptr;
    ::Display* connection = nullptr; // the window layer's own
    std::vector<SWindowRecord*> windows;
    struct SLogged {
        SWindowRecord* window;
        Uint32 id;
        std::vector<Uint8> data;
    };
    std::vector<SLogged> log;

    // Set before SetUp: run openbox on the test's own server first.
    bool withWindowManager = false;
    pid_t windowManager = 0;
    // Set before SetUp: the window layer's connection through a proxy that
    // counts the server's replies to it.
    bool throughProxy = false;
    std::unique_ptr<ReplyCountingProxy> proxy;

    void SetUp() override
    {
        if (!server.Start())
            GTEST_SKIP() << "Xvfb is not installed";
        if (withWindowManager) {
            ASSERT_TRUE(StartWindowManager()) << "openbox did not start";
        }
        platform::SetMainLoop(loop.get());
        UApplication::Init();
        UApplication::SetMessageHandler(&AppProc, this);
        // Opened as OpenX11 opens it, with the connection kept: a test can
        // count the requests the window layer sends.
        std::string error;
        std::string name = server.Name();
        if (throughProxy) {
            proxy = std::make_unique<ReplyCountingProxy>(server.Name());
            name = proxy->Start();
            ASSERT_FALSE(name.empty()) << "no display number for the proxy";
        }
        connection = XOpenDisplay(name.c_str());
        ASSERT_NE(connection, nullptr);
        auto x11 = std::make_unique<platform::display::X11Display>(connection);
        ASSERT_TRUE(x11->Start(error)) << error;
        display = std::move(x11);
        UGraphics::Init();
        UWindow::SetDisplay(display.get());
        UWindow::InitFrame();
        UWindow::SetAllWindowsProc([this] { return windows; });
        peer = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(peer, nullptr);
    }
    void TearDown() override
    {
        for (SWindowRecord* w : windows)
            UWindow::Dispose(w);
        windows.clear();
        UWindow::SetAllWindowsProc(nullptr);
        if (display) {
            UWindow::EndFrame();
            UWindow::SetDisplay(nullptr);
            display.reset();
        }
        if (peer)
            XCloseDisplay(peer);
        proxy.reset();
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        platform::SetMainLoop(nullptr);
        if (windowManager > 0) {
            kill(windowManager, SIGTERM);
            waitpid(windowManager, nullptr, 0);
            windowManager = 0;
        }
        server.Stop();
    }

    // The environment of the tools the test starts: PATH, HOME and the private display.
    std::vector<std::string> ToolEnvironment() const
    {
        std::vector<std::string> env = {"DISPLAY=" + server.Name()};
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if (v.rfind("PATH=", 0) == 0 || v.rfind("HOME=", 0) == 0)
                env.push_back(v);
        }
        return env;
    }
    // Starts a tool; its output goes to outFd (or /dev/null).
    pid_t Spawn(std::vector<std::string> args, int outFd = -1)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        auto envStrings = ToolEnvironment();
        std::vector<char*> env;
        for (auto& e : envStrings)
            env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : 0;
    }
    // Runs a tool to its end and gives what it printed.
    std::string Output(std::vector<std::string> args)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        const pid_t pid = Spawn(std::move(args), fds[1]);
        close(fds[1]);
        std::string out;
        char buffer[4096];
        ssize_t n;
        while (pid && (n = read(fds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, std::size_t(n));
        close(fds[0]);
        if (pid)
            waitpid(pid, nullptr, 0);
        return out;
    }
    // openbox on the private server, ready once it names itself on the root.
    bool StartWindowManager()
    {
        windowManager = Spawn({"openbox", "--sm-disable"});
        if (!windowManager)
            return false;
        ::Display* d = XOpenDisplay(server.Name().c_str());
        if (!d)
            return false;
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        bool ready = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready && std::chrono::steady_clock::now() < end) {
            Atom type;
            int format;
            unsigned long items = 0, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                   &after, &data) == Success &&
                items == 1)
                ready = true;
            if (data)
                XFree(data);
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Named is not yet managing (a map in its start-up can go unseen):
        // ready once a new window of ours gets a frame, tried again as needed.
        bool framed = false;
        while (ready && !framed && std::chrono::steady_clock::now() < end) {
            const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(d, probe);
            XSync(d, False);
            const auto tryEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (!framed && std::chrono::steady_clock::now() < tryEnd) {
                Window root, parent = 0, *children = nullptr;
                unsigned n = 0;
                if (XQueryTree(d, probe, &root, &parent, &children, &n) && parent != DefaultRootWindow(d)) {
                    XWindowAttributes a{};
                    XGetWindowAttributes(d, probe, &a);
                    framed = a.map_state == IsViewable;
                }
                if (children)
                    XFree(children);
                if (!framed)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            XDestroyWindow(d, probe);
            XSync(d, False);
        }
        XCloseDisplay(d);
        return ready && framed;
    }

    static void WindowProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<XvfbFixture*>(object);
        auto* w = static_cast<SWindowRecord*>(ref);
        const auto* bytes = static_cast<const Uint8*>(data);
        self->log.push_back({w, id, std::vector<Uint8>(bytes, bytes + (data ? size : 0))});
        if (id == kMsgDraw) {
            SRect r;
            UWindow::GetUpdateRect(w, r);
        }
    }
    static void AppProc(void* object, void*, Uint32 id, const void* data, Uint32 size)
    {
        WindowProc(object, nullptr, id, data, size);
    }

    SWindowRecord* Make(Uint16 layer, SRect content, SWindowRecord* parent = nullptr, Uint16 options = 0,
                        Int16 style = 0)
    {
        SWindowRecord* w = UWindow::New(content, layer, options, style, parent);
        UWindow::SetMessageProc(w, &WindowProc, this);
        windows.push_back(w);
        return w;
    }
    // Runs the loop until the condition holds; false after the time limit.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            UApplication::ProcessMessages();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    int Count(SWindowRecord* w, Uint32 id) const
    {
        int n = 0;
        for (const SLogged& m : log)
            n += m.window == w && m.id == id;
        return n;
    }
    template <typename T>
    T Last(SWindowRecord* w, Uint32 id) const
    {
        T value{};
        for (const SLogged& m : log)
            if (m.window == w && m.id == id && m.data.size() >= sizeof(T))
                std::memcpy(&value, m.data.data(), sizeof(T));
        return value;
    }
    // Runs xdotool against the private server.
    int XDoTool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string displayVar = "DISPLAY=" + server.Name();
        std::vector<char*> env = {displayVar.data(), nullptr};
        std::string path;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("PATH=", 0) == 0)
                path = *e;
        if (!path.empty())
            env.insert(env.begin(), path.data());
        pid_t pid;
        if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), env.data()) != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The peer's view: the program's window whose _NET_WM_NAME is the
    // title, a child of the root or, under a window manager, of its frame.
    Window FindByTitle(const std::string& title, Window under = 0, int depth = 0)
    {
        if (!under)
            under = DefaultRootWindow(peer);
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(peer, under, &root, &parent, &children, &n))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i)
            if (TitleOf(children[i]) == title)
                found = children[i];
        for (unsigned i = 0; i < n && !found && depth < 3; ++i)
            found = FindByTitle(title, children[i], depth + 1);
        if (children)
            XFree(children);
        return found;
    }
    std::string TitleOf(Window w)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        std::string s;
        if (XGetWindowProperty(peer, w, XInternAtom(peer, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(peer, "UTF8_STRING", False), &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            s.assign(reinterpret_cast<char*>(data), items);
        }
        if (data)
            XFree(data);
        return s;
    }
    // The stacking of the root's children, bottom first.
    // The root's child that holds a window: its frame under a window manager.
    Window TopLevel(Window w)
    {
        for (;;) {
            Window root, parent = 0, *children = nullptr;
            unsigned n = 0;
            XQueryTree(peer, w, &root, &parent, &children, &n);
            if (children)
                XFree(children);
            if (!parent || parent == root)
                return w;
            w = parent;
        }
    }
    std::vector<Window> Stacking()
    {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &n);
        std::vector<Window> out(children, children + n);
        if (children)
            XFree(children);
        return out;
    }
};
