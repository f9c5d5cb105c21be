// The window layer on a real desktop: each test runs on a bare X server and
// again under a real window manager (openbox on the test's own server),
// which frames, focuses and closes the windows.
#include "XvfbFixture.h"

#include "tests/x11/ManagerSync.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"

#include <X11/Xlibint.h> // for XTEST, sent directly
#include <X11/keysym.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

struct X11DesktopTest : XvfbFixture, ::testing::WithParamInterface<bool> {
    void SetUp() override
    {
        withWindowManager = GetParam();
        XvfbFixture::SetUp();
    }
    SWindowRecord* Shown(Uint16 layer, SRect r, const char* title, SWindowRecord* parent = nullptr,
                         Uint16 options = 0, Int16 style = 0)
    {
        SWindowRecord* w = Make(layer, r, parent, options, style);
        Uint8 pstr[64] = {Uint8(std::strlen(title))};
        std::memcpy(pstr + 1, title, pstr[0]);
        UWindow::SetTitle(w, pstr);
        UWindow::SetVisible(w, 1);
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(w) == kStateActive; }, 10000)) << title;
        XSync(peer, False);
        return w;
    }
    std::string Xprop(Window w, const char* property)
    {
        return Output({"xprop", "-id", std::to_string(w), property});
    }
};

Window OtherProgramsWindow(::Display* dpy, int x, int y);

// The first mapped window of the class below a window, through frames.
Window FindMappedOfClass(::Display* dpy, Window under, const char* name, int depth = 0)
{
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, under, &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XClassHint hint{};
        XWindowAttributes at{};
        if (XGetClassHint(dpy, children[i], &hint)) {
            if (hint.res_name && std::strcmp(hint.res_name, name) == 0 &&
                XGetWindowAttributes(dpy, children[i], &at) && at.map_state == IsViewable)
                found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (!found && depth < 3)
            found = FindMappedOfClass(dpy, children[i], name, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

std::string Name(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnderOpenbox" : "OnABareServer";
}

TEST_P(X11DesktopTest, ThePropertiesADesktopExpects)
{
    static constexpr CPstr kDataFile = "Data//mlc19.dat"_pstr;
    SRezFile* data = URez::OpenFromPath(kDataFile);
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Document");
    SWindowRecord* modal = Shown(kLayerModal, {150, 150, 250, 200}, "Question", doc);
    URez::Close(data);
    const Window docX = FindByTitle("Document"), modalX = FindByTitle("Question");
    ASSERT_NE(docX, 0u);
    ASSERT_NE(modalX, 0u);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    struct SCase {
        Window window;
        const char* property;
        std::string expected; // a part of xprop's line
    } cases[] = {
        {docX, "WM_CLASS", "\"mirolan\", \"Mirolan\""},
        {docX, "WM_CLIENT_MACHINE", std::string("\"") + host + "\""},
        {docX, "_NET_WM_PID", "= " + std::to_string(getpid())},
        {docX, "WM_PROTOCOLS", "WM_DELETE_WINDOW, WM_TAKE_FOCUS, _NET_WM_PING"},
        {docX, "_NET_WM_ICON_NAME", "\"Document\""},
        {docX, "WM_ICON_NAME", "\"Document\""},
        {docX, "_NET_WM_USER_TIME", "_NET_WM_USER_TIME(CARDINAL) = "},
        {docX, "WM_CLIENT_LEADER", "window id # 0x"},
        {docX, "WM_HINTS", "window id # of group leader: 0x"},
        {docX, "_NET_WM_ICON", "Icon (16 x 16)"},
        {docX, "_NET_WM_ICON", "Icon (32 x 32)"},
        {docX, "_NET_WM_ICON", "Icon (48 x 48)"},
        {modalX, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"},
        {modalX, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"},
        {modalX, "WM_TRANSIENT_FOR", "window id # 0x"},
    };
    for (const SCase& c : cases)
        EXPECT_NE(Xprop(c.window, c.property).find(c.expected), std::string::npos)
            << c.property << ": " << Xprop(c.window, c.property);
    // The program places its windows itself: a program position, not the user's.
    EXPECT_NE(Xprop(docX, "WM_NORMAL_HINTS").find("program specified location"), std::string::npos);
    EXPECT_EQ(Xprop(docX, "WM_NORMAL_HINTS").find("user specified location"), std::string::npos);
    // Both windows name one leader.
    const std::string leader = Xprop(docX, "WM_CLIENT_LEADER");
    EXPECT_EQ(Xprop(modalX, "WM_CLIENT_LEADER"), std::string(leader).replace(leader.find("0x"), 0, ""));
    (void)modal;
}

// A dialog made before its owner is transient for the owner once there is
// one, and for nothing once it is gone.
TEST_P(X11DesktopTest, ADialogMadeBeforeItsOwnerBecomesTransientForIt)
{
    SWindowRecord* early = Shown(kLayerModal, {150, 150, 250, 200}, "Early");
    const Window earlyX = FindByTitle("Early");
    ASSERT_NE(earlyX, 0u);
    EXPECT_EQ(Xprop(earlyX, "WM_TRANSIENT_FOR").find("window id"), std::string::npos);
    SWindowRecord* main = Make(kLayerDocument, {100, 100, 300, 250});
    UWindow::SetMainWindow(main);
    Window owner = 0;
    ASSERT_TRUE(PumpUntil([&] { return XGetTransientForHint(peer, earlyX, &owner) && owner != 0; }));
    Window mainX = 0;
    UWindow::SetTitle(main, "Main"_pstr);
    UWindow::SetVisible(main, 2);
    ASSERT_TRUE(PumpUntil([&] { return (mainX = FindByTitle("Main")) != 0; }));
    EXPECT_EQ(owner, mainX);
    windows.erase(std::find(windows.begin(), windows.end(), main));
    UWindow::Dispose(main);
    ASSERT_TRUE(PumpUntil([&] { return Xprop(earlyX, "WM_TRANSIENT_FOR").find("window id") == std::string::npos; }));
    (void)early;
}

// A floating main window (the tool bar) is a normal window to the desktop,
// in the task bar and the switcher; another floating window is a tool
// window out of both, also after it was hidden and shown again.
TEST_P(X11DesktopTest, AFloatingMainWindowIsInTheTaskBarAndTheSwitcher)
{
    SWindowRecord* toolbar = Make(kLayerFloating, {100, 100, 300, 130});
    UWindow::SetMainWindow(toolbar);
    UWindow::SetTitle(toolbar, "Toolbar"_pstr);
    UWindow::SetVisible(toolbar, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(toolbar) == kStateActive; }, 10000));
    SWindowRecord* palette = Shown(kLayerFloating, {100, 200, 200, 300}, "Palette");
    UWindow::SetVisible(palette, 0);
    UWindow::SetVisible(palette, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(palette) == kStateActive; }, 10000));
    XSync(peer, False);
    const Window toolbarX = FindByTitle("Toolbar"), paletteX = FindByTitle("Palette");
    ASSERT_NE(toolbarX, 0u);
    ASSERT_NE(paletteX, 0u);
    EXPECT_NE(Xprop(toolbarX, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos);
    EXPECT_EQ(Xprop(toolbarX, "_NET_WM_STATE").find("SKIP"), std::string::npos) << Xprop(toolbarX, "_NET_WM_STATE");
    EXPECT_NE(Xprop(paletteX, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] {
        const std::string states = Xprop(paletteX, "_NET_WM_STATE");
        return states.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
               states.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
    })) << Xprop(paletteX, "_NET_WM_STATE") << Xprop(paletteX, "_NET_WM_WINDOW_TYPE");
    if (!GetParam())
        return;
    // The window manager's list has it, and its switcher reaches it from
    // another program's window.
    EXPECT_NE(Output({"wmctrl", "-l"}).find("Toolbar"), std::string::npos) << Output({"wmctrl", "-l"});
    ::Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window otherX = OtherProgramsWindow(other, 400, 50);
    ASSERT_TRUE(PumpUntil([&] {
        XSetInputFocus(other, otherX, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
        return UWindow::IsInBackground();
    }, 10000));
    UWindow::SetVisible(palette, 0);
    ASSERT_TRUE(PumpUntil([&] {
        XDoTool({"key", "alt+Tab"});
        return PumpUntil([&] { return UWindow::GetState(toolbar) == kStateActive; }, 1000);
    }, 15000));
    XCloseDisplay(other);
}

TEST_P(X11DesktopTest, AModalTakesTheFocusAndGivesItBack)
{
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Document");
    SWindowRecord* modal = Shown(kLayerModal, {150, 150, 250, 200}, "Modal", doc);
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);
    Window focus;
    int revert;
    XGetInputFocus(peer, &focus, &revert);
    EXPECT_EQ(focus, FindByTitle("Modal"));
    UWindow::SetVisible(modal, 0);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) == kStateActive; }, 10000));
}

TEST_P(X11DesktopTest, TheFramesCloseReachesTheFrontModalOnly)
{
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Document");
    // A resizable modal: one with a close box.
    SWindowRecord* modal = Shown(kLayerModal, {150, 150, 280, 220}, "Alert", doc, kWindowResizable);
    auto close = [&](const char* title) {
        if (GetParam()) {
            // As the user's click on the frame's close button would.
            EXPECT_EQ(Output({"wmctrl", "-c", title}), "");
            return;
        }
        // A bare server has no frame: the message a window manager sends.
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = FindByTitle(title);
        ev.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(peer, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(peer, ev.xclient.window, False, NoEventMask, &ev);
        XSync(peer, False);
    };
    close("Alert");
    ASSERT_TRUE(PumpUntil([&] { return Count(modal, kMsgClose) > 0; }, 10000));
    close("Document");
    // The document is blocked: its close is not heard while the modal is up.
    close("Alert");
    ASSERT_TRUE(PumpUntil([&] { return Count(modal, kMsgClose) > 1; }, 10000));
    EXPECT_EQ(Count(doc, kMsgClose), 0);
}

// Each kind of window offers the window manager only the buttons its frame
// has: no close button that does nothing, no maximise for a fixed size.
// (openbox, by its own rule, keeps its close and minimise buttons whatever
// the hints say; a close from there still reaches the window.)
TEST_P(X11DesktopTest, TheFrameOffersTheButtonsOfItsKindOnly)
{
    enum : long { kResize = 2, kMinimise = 8, kMaximise = 16, kClose = 32 };
    struct SCase {
        const char* title;
        Uint16 layer, options;
        Int16 style;
        long functions; // besides moving
    } cases[] = {
        {"Fixed modal", kLayerModal, 0, 0, 0},
        {"Sized modal", kLayerModal, kWindowResizable, 0, kResize | kMinimise | kMaximise | kClose},
        {"Tool bar", kLayerFloating, 1, 1, kMinimise | kClose},
        {"Plain floating", kLayerFloating, 0, 0, 0},
        {"Sized floating", kLayerFloating, kWindowResizable, 0, kResize | kMinimise | kMaximise | kClose},
        {"Sized tool bar", kLayerFloating, kWindowResizable, 1, kResize | kMinimise | kClose},
        {"Fixed document", kLayerDocument, 1, 0, kMinimise | kClose},
        {"Sized document", kLayerDocument, 7, 0, kResize | kMinimise | kMaximise | kClose},
    };
    const Atom motif = XInternAtom(peer, "_MOTIF_WM_HINTS", False);
    for (const SCase& c : cases) {
        SWindowRecord* shown = Shown(c.layer, {100, 100, 300, 250}, c.title, nullptr, c.options, c.style);
        const Window w = FindByTitle(c.title);
        ASSERT_NE(w, 0u) << c.title;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(Success, XGetWindowProperty(peer, w, motif, 0, 5, False, motif, &type, &format, &items, &after, &data));
        ASSERT_EQ(5u, items) << c.title;
        const long* hints = reinterpret_cast<const long*>(data);
        EXPECT_EQ(3, hints[0]) << c.title; // functions and decorations given
        EXPECT_EQ(c.functions | 4, hints[1]) << c.title;
        EXPECT_EQ((hints[2] & 0x20) != 0, (c.functions & kMinimise) != 0) << c.title;
        EXPECT_EQ((hints[2] & 0x40) != 0, (c.functions & kMaximise) != 0) << c.title;
        XFree(data);
        // The close request stays in the protocols for the program's own handling.
        EXPECT_NE(Xprop(w, "WM_PROTOCOLS").find("WM_DELETE_WINDOW"), std::string::npos) << c.title;
        // One at a time: a modal up would block the next.
        windows.erase(std::find(windows.begin(), windows.end(), shown));
        UWindow::Dispose(shown);
    }
}

// A window without a title carries an empty name, not none, so window lists
// show nothing rather than a placeholder.
TEST_P(X11DesktopTest, AnUntitledWindowHasAnEmptyName)
{
    SWindowRecord* w = Make(kLayerDocument, {100, 100, 300, 250}, nullptr, 7);
    UWindow::SetVisible(w, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(w) == kStateActive; }, 10000));
    XSync(peer, False);
    const Window x = FindMappedOfClass(peer, DefaultRootWindow(peer), "mirolan");
    ASSERT_NE(x, 0u);
    for (const char* name : {"WM_NAME", "_NET_WM_NAME"}) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 1, after = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(Success, XGetWindowProperty(peer, x, XInternAtom(peer, name, False), 0, 64, False, AnyPropertyType,
                                              &type, &format, &items, &after, &data));
        EXPECT_EQ(type, XInternAtom(peer, "UTF8_STRING", False)) << name << " is set";
        EXPECT_EQ(0u, items) << name;
        if (data)
            XFree(data);
    }
}

TEST_P(X11DesktopTest, LeavingForTheFrameOrTheDesktopEndsTheHover)
{
    SWindowRecord* doc = Shown(kLayerDocument, {200, 200, 400, 350}, "Hover");
    ASSERT_EQ(XDoTool({"mousemove", "300", "280"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseEnter) > 0; }));
    EXPECT_EQ(UWindow::GetMouseWindow(), doc);
    // Just above the content: the frame's title bar under openbox, the desktop on a bare server.
    ASSERT_EQ(XDoTool({"mousemove", "300", "195"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseLeave) > 0; }));
    EXPECT_EQ(UWindow::GetMouseWindow(), nullptr);
    log.clear();
    ASSERT_EQ(XDoTool({"mousemove", "300", "280"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseEnter) > 0; }));
    ASSERT_EQ(XDoTool({"mousemove", "5", "900"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseLeave) > 0; }));
}

TEST_P(X11DesktopTest, AWindowManagersPingIsAnswered)
{
    Shown(kLayerDocument, {100, 100, 300, 250}, "Pinged");
    const Window w = FindByTitle("Pinged");
    ASSERT_NE(w, 0u);
    // The test listens on the root as a window manager does.
    ::Display* listener = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(listener, nullptr);
    XSelectInput(listener, DefaultRootWindow(listener), SubstructureNotifyMask);
    XSync(listener, False);
    const Atom protocols = XInternAtom(peer, "WM_PROTOCOLS", False), ping = XInternAtom(peer, "_NET_WM_PING", False);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(ping);
    ev.xclient.data.l[1] = 4242;
    ev.xclient.data.l[2] = long(w);
    XSendEvent(peer, w, False, NoEventMask, &ev);
    XSync(peer, False);
    bool answered = false;
    ASSERT_TRUE(PumpUntil([&] {
        while (XPending(listener)) {
            XEvent got;
            XNextEvent(listener, &got);
            answered = answered || (got.type == ClientMessage && got.xclient.message_type == protocols &&
                                    Atom(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == 4242 &&
                                    got.xclient.window == DefaultRootWindow(listener));
        }
        return answered;
    }));
    XCloseDisplay(listener);
}


} // namespace

namespace {

TEST_P(X11DesktopTest, AFramedWindowSitsWhereAskedWithTheFramesInsets)
{
    SWindowRecord* doc = Shown(kLayerDocument, {120, 110, 320, 260}, "Placed");
    const Window w = FindByTitle("Placed");
    ASSERT_NE(w, 0u);
    auto at = [&] {
        XSync(peer, False);
        Window child;
        int x = 0, y = 0;
        XTranslateCoordinates(peer, w, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
        return std::make_pair(x, y);
    };
    EXPECT_EQ(at(), std::make_pair(120, 110));
    platform::display::Insets expected{1, 1, 1, 1};
    if (GetParam()) {
        // openbox's frame, as it tells every client; the border is gone.
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            XGetWindowProperty(peer, w, XInternAtom(peer, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                               &type, &format, &items, &after, &data);
            const bool got = items == 4;
            if (got) {
                const long* v = reinterpret_cast<const long*>(data);
                expected = {Int32(v[0]), Int32(v[2]), Int32(v[1]), Int32(v[3])};
            }
            if (data)
                XFree(data);
            data = nullptr;
            return got && display->GetFrameInsets(doc->window) == expected;
        }, 10000));
    }
    EXPECT_EQ(display->GetFrameInsets(doc->window), expected);
    UWindow::SetBounds(doc, {200, 150, 400, 300});
    ASSERT_TRUE(PumpUntil([&] { return at() == std::make_pair(200, 150); }, 10000)) << at().first << "," << at().second;
    SRect bounds;
    UWindow::GetBounds(doc, bounds);
    EXPECT_EQ(bounds.left, 200);
    EXPECT_EQ(bounds.top, 150);
}

// Every place a window is said to have while it comes up is where it
// stands: a manager's word on a window it has not framed yet (openbox
// answers a frame extents request with one) moves nothing.
TEST_P(X11DesktopTest, AWindowComingUpIsOnlyEverSaidToBeWhereItStands)
{
    struct Seen {
        std::vector<SRect> bounds;
    };
    TMessageProc proc = [](void* object, void* ref, Uint32 id, const void*, Uint32) {
        if (id != kMsgBoundsChanged)
            return;
        SRect r;
        UWindow::GetBounds(static_cast<SWindowRecord*>(ref), r);
        static_cast<Seen*>(object)->bounds.push_back(r);
    };
    struct SCase {
        const char* how;
        Int16 mode;
        Uint16 layer;
        Uint16 state;
    } cases[] = {
        {"in front", 1, kLayerDocument, kStateActive},
        {"at the back", 2, kLayerDocument, kStateInactive},
        {"a dialog", 1, kLayerModal, kStateActive},
    };
    Int32 left = 100;
    for (const SCase& c : cases) {
        const SRect asked{left, 140, left + 260, 260};
        left += 40;
        SWindowRecord* w = Make(c.layer, asked);
        Seen seen;
        UWindow::SetMessageProc(w, proc, &seen);
        UWindow::SetTitle(w, "Coming up"_pstr);
        UWindow::SetVisible(w, c.mode);
        ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(w) == c.state; }, 10000)) << c.how;
        // Framed, with the manager's extents told: its word on the window is in.
        if (GetParam()) {
            EXPECT_TRUE(PumpUntil([&] { return display->GetFrameInsets(w->window).top > 1; }, 10000)) << c.how;
        }
        for (const SRect& r : seen.bounds)
            EXPECT_TRUE(r == asked) << c.how << ": said to be at " << r.left << "," << r.top << " " << r.Width()
                                    << "x" << r.Height();
        SRect now;
        UWindow::GetBounds(w, now);
        EXPECT_TRUE(now == asked) << c.how << ": at " << now.left << "," << now.top;
        UWindow::SetMessageProc(w, &WindowProc, this);
        UWindow::SetVisible(w, 0);
    }
}

} // namespace

namespace {

// Another program's ordinary window, mapped on top of everything.
Window OtherProgramsWindow(::Display* dpy, int x, int y)
{
    const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), x, y, 300, 300, 0, 0, 0xFFFFFF);
    const char* name = "Other";
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(name), 5);
    XMapRaised(dpy, w);
    XSync(dpy, False);
    return w;
}

TEST_P(X11DesktopTest, BringToFrontComesUpAboveAnotherProgramAndSendAppBehindGoesUnder)
{
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Ours");
    UWindow::SetMainWindow(doc);
    ::Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window otherX = OtherProgramsWindow(other, 50, 50);
    // Give it the focus, as a click on it would.
    ASSERT_TRUE(PumpUntil([&] {
        XSetInputFocus(other, otherX, RevertToPointerRoot, CurrentTime);
        XRaiseWindow(other, otherX);
        XSync(other, False);
        return !display->IsAtFront(doc->window) && UWindow::GetState(doc) == kStateInactive;
    }, 10000));
    // First of our own windows, yet under the other program's: it comes up.
    EXPECT_TRUE(UWindow::BringToFront(doc, true));
    ASSERT_TRUE(PumpUntil([&] { return display->IsAtFront(doc->window) && UWindow::GetState(doc) == kStateActive; },
                          10000));
    EXPECT_FALSE(UWindow::BringToFront(doc, true)); // already in front of everything

    UWindow::SendAppBehind();
    ASSERT_TRUE(PumpUntil([&] {
        Window focus;
        int revert;
        XGetInputFocus(peer, &focus, &revert);
        return focus == otherX && UWindow::GetState(doc) == kStateInactive;
    }, 10000));
    EXPECT_FALSE(display->IsAtFront(doc->window));
    UWindow::SetMainWindow(nullptr);
    XCloseDisplay(other);
}

// The foreground is what the desktop reports: another program's focus puts
// us in the background, where a new window comes up under that program
// without the focus; the focus moving between two of our windows is no trip
// through the background.
TEST_P(X11DesktopTest, TheForegroundFollowsTheDesktopAndABackgroundShowTakesNoFocus)
{
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Ours");
    ASSERT_TRUE(PumpUntil([&] { return !UWindow::IsInBackground(); }, 10000));
    SWindowRecord* second = Shown(kLayerDocument, {400, 100, 600, 250}, "Second");
    const int backgrounds = Count(nullptr, kMsgAppBackground), foregrounds = Count(nullptr, kMsgAppForeground);
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) == kStateActive; }, 10000));
    UApplication::ProcessMessages();
    EXPECT_EQ(Count(nullptr, kMsgAppBackground), backgrounds) << "between two of our windows";
    EXPECT_EQ(Count(nullptr, kMsgAppForeground), foregrounds);

    ::Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window otherX = OtherProgramsWindow(other, 50, 50);
    ASSERT_TRUE(PumpUntil([&] {
        XSetInputFocus(other, otherX, RevertToPointerRoot, CurrentTime);
        XRaiseWindow(other, otherX);
        XSync(other, False);
        return UWindow::IsInBackground() && UWindow::GetState(doc) == kStateInactive;
    }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Count(nullptr, kMsgAppBackground) == backgrounds + 1; }));
    // A window manager may name the other program active only a while later;
    // a show decides by its word, so the show waits for it.
    ASSERT_TRUE(PumpUntil([&] { return display->IsOtherProgramFocused(); }, 10000));

    SWindowRecord* later = Make(kLayerDocument, {120, 120, 280, 220});
    static constexpr CPstr kTitle = "Later"_pstr;
    UWindow::SetTitle(later, kTitle);
    UWindow::SetVisible(later, 1);
    Window laterX = 0;
    ASSERT_TRUE(PumpUntil([&] {
        laterX = FindByTitle("Later");
        XWindowAttributes a{};
        return laterX && XGetWindowAttributes(peer, laterX, &a) && a.map_state == IsViewable &&
               UWindow::GetState(later) == kStateInactive;
    }, 10000));
    XSync(other, False);
    UApplication::ProcessMessages();
    EXPECT_NE(Xprop(laterX, "_NET_WM_USER_TIME").find("= 0"), std::string::npos) << Xprop(laterX, "_NET_WM_USER_TIME");
    Window focus;
    int revert;
    XGetInputFocus(peer, &focus, &revert);
    EXPECT_EQ(focus, otherX);
    EXPECT_TRUE(UWindow::IsInBackground());
    // openbox stacks a new window on top even when it gives it no focus:
    // the placing is the window manager's; on a bare server it is ours.
    if (!GetParam()) {
        EXPECT_FALSE(display->IsAtFront(later->window)) << "came up over the other program";
    }

    // The user goes back to one of ours: the foreground again, once.
    XSetInputFocus(other, FindByTitle("Second"), RevertToPointerRoot, CurrentTime);
    XSync(other, False);
    ASSERT_TRUE(PumpUntil([&] { return !UWindow::IsInBackground() && UWindow::GetState(second) == kStateActive; },
                          10000));
    ASSERT_TRUE(PumpUntil([&] { return Count(nullptr, kMsgAppForeground) == foregrounds + 1; }));
    XCloseDisplay(other);
}

// Before the program ever was in front: while another program holds the
// focus a show leaves it there; once nobody holds it (that program's window
// gone) a show takes it.
TEST_P(X11DesktopTest, AShowBeforeTheProgramWasInFrontLeavesAnotherProgramsFocus)
{
    ::Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window otherX = OtherProgramsWindow(other, 50, 50);
    ASSERT_TRUE(PumpUntil([&] {
        XSetInputFocus(other, otherX, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
        return display->IsOtherProgramFocused();
    }, 10000));
    UWindow::UpdateStates();
    ASSERT_TRUE(UWindow::IsInBackground());

    SWindowRecord* quiet = Make(kLayerDocument, {120, 120, 280, 220});
    static constexpr CPstr kQuiet = "Quiet"_pstr;
    UWindow::SetTitle(quiet, kQuiet);
    UWindow::SetVisible(quiet, 1);
    Window quietX = 0;
    ASSERT_TRUE(PumpUntil([&] {
        quietX = FindByTitle("Quiet");
        XWindowAttributes a{};
        return quietX && XGetWindowAttributes(peer, quietX, &a) && a.map_state == IsViewable &&
               UWindow::GetState(quiet) == kStateInactive;
    }, 10000));
    EXPECT_NE(Xprop(quietX, "_NET_WM_USER_TIME").find("= 0"), std::string::npos);
    Window focus;
    int revert;
    XGetInputFocus(peer, &focus, &revert);
    EXPECT_EQ(focus, otherX);
    EXPECT_TRUE(UWindow::IsInBackground());

    // The other program goes away: nobody's focus to keep.
    XDestroyWindow(other, otherX);
    XSync(other, False);
    ASSERT_TRUE(PumpUntil([&] { return !display->IsOtherProgramFocused(); }, 10000));
    SWindowRecord* taken = Make(kLayerDocument, {320, 120, 480, 220});
    static constexpr CPstr kTaken = "Taken"_pstr;
    UWindow::SetTitle(taken, kTaken);
    UWindow::SetVisible(taken, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(taken) == kStateActive && !UWindow::IsInBackground(); },
                          10000));
    XCloseDisplay(other);
}

// A burst of windows: showing (in front or at the back), raising and hiding
// one window sends the X server as many requests with 60 windows shown as
// with one, so that the burst costs the same for each window (only the
// window that moves is restacked, no round trip waits on the others). The
// layers still hold: a floating window shown first stays above every
// document shown after it, and a document shown at the back stands under
// the documents shown before it.
TEST_P(X11DesktopTest, OneWindowsShowRaiseAndHideCostTheSameWhateverIsShown)
{
    struct Costs {
        unsigned long show = 0, back = 0, raise = 0, hide = 0;
    };
    auto requests = [&](const std::function<void()>& step) {
        const unsigned long before = XNextRequest(connection);
        step();
        return XNextRequest(connection) - before;
    };
    std::vector<SWindowRecord*> shown;
    SWindowRecord* floating = Shown(kLayerFloating, {600, 20, 700, 80}, "Floating");
    auto costsWith = [&](std::size_t count) {
        while (shown.size() < count) {
            SWindowRecord* w = Make(kLayerDocument, {40 + Int32(shown.size() % 20) * 10, 100, 340, 300});
            UWindow::SetTitle(w, "Doc"_pstr);
            UWindow::SetVisible(w, 1);
            shown.push_back(w);
        }
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(shown.back()) == kStateActive; }, 20000)) << count;
        Costs c;
        SWindowRecord* next = Make(kLayerDocument, {500, 400, 700, 500});
        c.show = requests([&] { UWindow::SetVisible(next, 1); });
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(next) == kStateActive; }, 20000)) << count;
        c.raise = requests([&] { UWindow::BringToFront(shown.front(), true); });
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(shown.front()) == kStateActive; }, 20000)) << count;
        c.hide = requests([&] { UWindow::SetVisible(next, 0); });
        UWindow::Dispose(next);
        windows.erase(std::find(windows.begin(), windows.end(), next));
        SWindowRecord* back = Make(kLayerDocument, {520, 420, 720, 520});
        c.back = requests([&] { UWindow::SetVisible(back, 2); });
        EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(back) == kStateInactive; }, 20000)) << count;
        UWindow::Dispose(back);
        windows.erase(std::find(windows.begin(), windows.end(), back));
        return c;
    };
    const Costs one = costsWith(1);
    const Costs many = costsWith(60);
    // A few more for what the desktop said in between (the focus, a frame).
    EXPECT_LE(many.show, one.show + 4) << one.show;
    EXPECT_LE(many.back, one.back + 4) << one.back;
    EXPECT_LE(many.raise, one.raise + 4) << one.raise;
    EXPECT_LE(many.hide, one.hide + 4) << one.hide;

    // The document raised last stands below the floating window.
    static constexpr CPstr kRaised = "Raised"_pstr;
    UWindow::SetTitle(shown.front(), kRaised);
    XSync(peer, False);
    const Window floatingX = FindByTitle("Floating");
    ASSERT_TRUE(PumpUntil([&] { return FindByTitle("Raised") != 0; }));
    const Window raisedX = FindByTitle("Raised");
    ASSERT_NE(floatingX, 0u);
    ASSERT_TRUE(PumpUntil([&] {
        XSync(peer, False);
        const auto stack = Stacking(); // bottom first
        const auto f = std::find(stack.begin(), stack.end(), TopLevel(floatingX));
        const auto r = std::find(stack.begin(), stack.end(), TopLevel(raisedX));
        return f != stack.end() && r != stack.end() && r < f;
    }));
    EXPECT_EQ(UWindow::GetFrontOfLayer(kLayerFloating), floating);

    // One shown at the back comes up under every document shown before it.
    SWindowRecord* back = Make(kLayerDocument, {60, 120, 360, 320});
    UWindow::SetTitle(back, "Behind"_pstr);
    UWindow::SetVisible(back, 2);
    XSync(peer, False);
    ASSERT_TRUE(PumpUntil([&] { return FindByTitle("Behind") != 0; }));
    const Window backX = TopLevel(FindByTitle("Behind"));
    auto isDoc = [&](Window top) { return TitleOf(top) == "Doc" || FindByTitle("Doc", top) != 0; };
    std::size_t docsAbove = 0, docsBelow = 0;
    ASSERT_TRUE(PumpUntil([&] {
        XSync(peer, False);
        docsAbove = docsBelow = 0;
        bool above = false;
        const std::vector<Window> stack = Stacking(); // bottom first
        for (Window top : stack) {
            if (top == backX)
                above = true;
            else if (isDoc(top))
                (above ? docsAbove : docsBelow)++;
        }
        return above && docsBelow == 0 && docsAbove + 1 == shown.size(); // one has been renamed "Raised"
    })) << docsAbove << " above, " << docsBelow << " below";
    EXPECT_EQ(UWindow::GetState(back), kStateInactive);
}

// The server held by the test's own connection (XGrabServer): it carries out
// no other client's requests, but events still reach them. Let go at the
// latest after 10 s, should the window layer wait on it.
class HeldServer {
public:
    explicit HeldServer(::Display* peer) : mPeer(peer)
    {
        XGrabServer(mPeer);
        XSync(mPeer, False);
        mWatchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mCv.wait_for(lock, std::chrono::seconds(10), [this] { return mDone; }))
                LetGo();
        });
    }
    ~HeldServer() { Release(); }
    bool Held() const { return mHeld; }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mCv.notify_one();
        if (mWatchdog.joinable())
            mWatchdog.join();
        if (mHeld)
            LetGo();
        XSync(mPeer, False);
    }

private:
    void LetGo()
    {
        mHeld = false;
        XUngrabServer(mPeer);
        XFlush(mPeer);
    }
    ::Display* mPeer;
    std::atomic<bool> mHeld{true};
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mDone = false;
    std::thread mWatchdog;
};

// Without a window manager the program puts the focus itself. In a burst of
// windows each taking it, the server's word that one had it may come after
// the next was asked for: that window must not become active again (and be
// raised over the newer one). The server, held, takes the next window's
// requests only after the word on the first is read.
TEST_P(X11DesktopTest, AFocusAlreadyPassedOnDoesNotMakeItsWindowActive)
{
    if (withWindowManager)
        GTEST_SKIP() << "a window manager puts the focus";
    Shown(kLayerDocument, {40, 100, 340, 300}, "Before");
    SWindowRecord* first = Make(kLayerDocument, {80, 140, 380, 340});
    SWindowRecord* next = Make(kLayerDocument, {120, 180, 420, 380});
    UWindow::SetVisible(first, 1);
    display->Sync(); // the server's word on the first is read, not yet handled
    HeldServer held(peer);
    UWindow::SetVisible(next, 1);
    const bool firstActive = PumpUntil([&] { return UWindow::GetState(first) == kStateActive; }, 300);
    held.Release();
    EXPECT_FALSE(firstActive);
    EXPECT_TRUE(PumpUntil([&] { return UWindow::GetState(next) == kStateActive; }, 10000));
    EXPECT_NE(UWindow::GetState(first), kStateActive);
}

// A key the server gave to such a window (pressed while the focus was still
// there) finds it active: it is the window that answers the key. The key
// is pressed as a keyboard would (XTEST, spoken directly) while the server,
// held, has not yet taken the next window's requests.
TEST_P(X11DesktopTest, AKeyToAWindowWhoseFocusWasPassedOnFindsItActive)
{
    if (withWindowManager)
        GTEST_SKIP() << "a window manager puts the focus";
    int xtest = 0, event = 0, error = 0;
    if (!XQueryExtension(peer, "XTEST", &xtest, &event, &error))
        GTEST_SKIP() << "no XTEST";
    Shown(kLayerDocument, {40, 100, 340, 300}, "Before");
    SWindowRecord* first = Make(kLayerDocument, {80, 140, 380, 340});
    SWindowRecord* next = Make(kLayerDocument, {120, 180, 420, 380});
    struct AtKey {
        XvfbFixture* fixture;
        int keys = 0;
        bool active = false;
    } atKey{this};
    UWindow::SetMessageProc(first, [](void* object, void* ref, Uint32 id, const void* data, Uint32 size) {
        auto* k = static_cast<AtKey*>(object);
        if (id == kMsgKeyDown) {
            k->keys++;
            k->active = UWindow::GetState(static_cast<SWindowRecord*>(ref)) == kStateActive;
        }
        XvfbFixture::WindowProc(k->fixture, ref, id, data, size);
    }, &atKey);
    UWindow::SetVisible(first, 1);
    display->Sync();
    HeldServer held(peer);
    const KeyCode escape = XKeysymToKeycode(peer, XK_Escape);
    for (int type : {KeyPress, KeyRelease}) {
        LockDisplay(peer);
        auto* req = static_cast<unsigned char*>(_XGetRequest(peer, CARD8(xtest), 36));
        req[1] = 2; // FakeInput
        std::memset(req + 4, 0, 32);
        req[4] = CARD8(type);
        req[5] = escape;
        UnlockDisplay(peer);
    }
    XSync(peer, False); // pressed, the focus on the first
    UWindow::SetVisible(next, 1);
    held.Release();
    ASSERT_TRUE(PumpUntil([&] { return atKey.keys > 0 && UWindow::GetState(next) == kStateActive; }, 10000));
    EXPECT_TRUE(atKey.active);
}

// What a window manager writes about a window (its frame, its states) is
// asked for as it changes: a server too busy to answer at once must not hold
// the program meanwhile. Held, the server answers nothing; a close sent
// after a new frame is still heard, and the frame is taken once it answers.
TEST_P(X11DesktopTest, TheManagersWordOnAWindowIsTakenWithoutWaitingForTheServer)
{
    if (!withWindowManager)
        GTEST_SKIP() << "only a window manager's word is read";
    SWindowRecord* doc = Shown(kLayerDocument, {100, 100, 300, 250}, "Framed");
    const Window w = FindByTitle("Framed");
    ASSERT_NE(w, 0u);
    HeldServer held(peer);
    const long extents[4] = {7, 7, 30, 7}; // left, right, top, bottom
    XChangeProperty(peer, w, XInternAtom(peer, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(peer, w, False, NoEventMask, &ev);
    XFlush(peer);
    bool heardWhileHeld = false;
    ASSERT_TRUE(PumpUntil([&] {
        heardWhileHeld = held.Held();
        return Count(doc, kMsgClose) > 0;
    }, 20000));
    EXPECT_TRUE(heardWhileHeld) << "the program waited for the held server";
    held.Release();
    EXPECT_TRUE(PumpUntil([&] { return display->GetFrameInsets(doc->window).top == 30; }, 10000));
    EXPECT_EQ(display->GetFrameInsets(doc->window).left, 7);
}

// A window manager writes its word on the active window after the focus
// has moved: in a burst it may still name the window before. Keys go where
// the server's focus is, so that window stays the active one.
TEST_P(X11DesktopTest, TheWindowWithTheFocusStaysActiveWhenTheManagersWordLags)
{
    if (!withWindowManager)
        GTEST_SKIP() << "only a window manager names the active window";
    SWindowRecord* before = Shown(kLayerDocument, {40, 100, 340, 300}, "Before");
    SWindowRecord* focused = Shown(kLayerDocument, {80, 140, 380, 340}, "Focused");
    ASSERT_EQ(display->GetActiveWindow(), focused->window);
    const Window beforeX = FindByTitle("Before");
    ASSERT_NE(beforeX, 0u);
    // The manager's late word, naming the window before.
    const long named = long(beforeX);
    XChangeProperty(peer, DefaultRootWindow(peer), XInternAtom(peer, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&named), 1);
    XSync(peer, False);
    display->Sync(); // the program has the change in hand
    EXPECT_FALSE(PumpUntil([&] { return UWindow::GetState(before) == kStateActive; }, 300));
    EXPECT_EQ(display->GetActiveWindow(), focused->window);
    EXPECT_EQ(UWindow::GetState(focused), kStateActive);
}

// A document shown comes up over every other document, also one raised
// behind the program's back over the floating window, and stays under the
// floating window (a window manager may take a restack below a sibling for
// a plain lower, as openbox does).
TEST_P(X11DesktopTest, AShownDocumentComesUpOverTheOthersAndUnderTheFloatingWindow)
{
    Shown(kLayerFloating, {600, 20, 700, 80}, "Floating");
    Shown(kLayerDocument, {40, 100, 340, 300}, "Raised");
    const Window floatingX = FindByTitle("Floating");
    const Window raisedX = FindByTitle("Raised");
    ASSERT_NE(floatingX, 0u);
    ASSERT_NE(raisedX, 0u);
    auto at = [&](Window w) {
        const auto stack = Stacking(); // bottom first
        return std::find(stack.begin(), stack.end(), TopLevel(w)) - stack.begin();
    };
    // As xdotool would on a bare server: the program hears nothing of it. (A
    // window manager keeps the floating window in a layer above.)
    if (!withWindowManager) {
        XRaiseWindow(peer, raisedX);
        ASSERT_TRUE(PumpUntil([&] {
            XSync(peer, False);
            return at(raisedX) > at(floatingX);
        }));
    }
    Shown(kLayerDocument, {80, 140, 380, 340}, "Shown");
    const Window shownX = FindByTitle("Shown");
    ASSERT_NE(shownX, 0u);
    EXPECT_TRUE(PumpUntil([&] {
        XSync(peer, False);
        return at(raisedX) < at(shownX) && at(shownX) < at(floatingX);
    })) << at(raisedX) << " " << at(shownX) << " " << at(floatingX);
}

// Brought to the front, a document comes up once and the floating window
// over it once: without a window manager the focus it asked for, heard back,
// restacks nothing again, nor does its activation raise it over the floating
// window first.
TEST_P(X11DesktopTest, ADocumentBroughtToFrontComesUpOnceUnderTheFloatingWindow)
{
    Shown(kLayerFloating, {600, 20, 700, 80}, "Floating");
    SWindowRecord* back = Shown(kLayerDocument, {40, 100, 340, 300}, "Back");
    Shown(kLayerDocument, {80, 140, 380, 340}, "Front");
    const Window floatingX = FindByTitle("Floating"), backX = FindByTitle("Back"), frontX = FindByTitle("Front");
    ASSERT_NE(floatingX, 0u);
    ASSERT_NE(backX, 0u);
    ASSERT_NE(frontX, 0u);
    auto at = [&](Window w) {
        const auto stack = Stacking(); // bottom first
        return std::find(stack.begin(), stack.end(), TopLevel(w)) - stack.begin();
    };
    XSelectInput(peer, DefaultRootWindow(peer), SubstructureNotifyMask);
    XSync(peer, False);
    while (XPending(peer) > 0) {
        XEvent ev;
        XNextEvent(peer, &ev);
    }
    EXPECT_TRUE(UWindow::BringToFront(back, true));
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(back) == kStateActive; }, 10000));
    XSync(connection, False);
    XSync(peer, False);
    int restacks = 0;
    while (XPending(peer) > 0) {
        XEvent ev;
        XNextEvent(peer, &ev);
        restacks += ev.type == ConfigureNotify;
    }
    XSelectInput(peer, DefaultRootWindow(peer), NoEventMask);
    EXPECT_TRUE(at(frontX) < at(backX) && at(backX) < at(floatingX))
        << at(frontX) << " " << at(backX) << " " << at(floatingX);
    if (!withWindowManager) {
        EXPECT_EQ(restacks, 2);
    }
}

// A window sent behind another of its layer, or moved there, goes directly
// under it, the others staying where they are. Without a window manager that
// is one request whatever the number shown ahead of it; a manager takes a
// restack under a sibling for a plain lower (openbox does), so there each
// shown window ahead of it comes up over it again.
TEST_P(X11DesktopTest, AWindowSentBehindAnotherGoesDirectlyUnderIt)
{
    auto Join = [](const std::vector<std::string>& titles) {
        std::string out;
        for (const std::string& t : titles)
            out += (out.empty() ? "" : ", ") + t;
        return out;
    };
    auto requests = [&](const std::function<void()>& step) {
        const unsigned long before = XNextRequest(connection);
        step();
        return XNextRequest(connection) - before;
    };
    struct SCase {
        const char* how;
        std::function<void(SWindowRecord* moved, SWindowRecord* behind)> send;
    } cases[] = {
        {"SendBehind", [](SWindowRecord* moved, SWindowRecord* behind) { UWindow::SendBehind(moved, behind, false); }},
        {"SetLocation", [](SWindowRecord* moved, SWindowRecord* behind) {
             UWindow::SetLocation(moved, {30, 90}, behind);
         }},
    };
    std::vector<SWindowRecord*> shown; // front first, as they should stack
    std::vector<std::string> titles;   // of each in shown
    std::map<std::string, Window> tops;
    // Our documents as the server stacks them, front first.
    auto stacked = [&] {
        XSync(peer, False);
        for (const std::string& t : titles)
            if (!tops.count(t)) {
                if (const Window w = FindByTitle(t))
                    tops[t] = TopLevel(w);
            }
        std::vector<std::string> out;
        const std::vector<Window> stack = Stacking(); // bottom first
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            for (const auto& [title, top] : tops)
                if (top == *it)
                    out.push_back(title);
        return out;
    };
    auto move = [&](const SCase& c, std::size_t from, std::size_t under) {
        SWindowRecord* moved = shown[from];
        SWindowRecord* behind = shown[under];
        const unsigned long cost = requests([&] { c.send(moved, behind); });
        const std::string title = titles[from];
        shown.erase(shown.begin() + std::ptrdiff_t(from));
        titles.erase(titles.begin() + std::ptrdiff_t(from));
        const std::size_t at = std::size_t(std::find(shown.begin(), shown.end(), behind) - shown.begin()) + 1;
        shown.insert(shown.begin() + std::ptrdiff_t(at), moved);
        titles.insert(titles.begin() + std::ptrdiff_t(at), title);
        EXPECT_TRUE(PumpUntil([&] { return stacked() == titles; }, 10000))
            << c.how << " with " << shown.size() << " shown: " << title << " under " << titles[at - 1] << ": "
            << Join(stacked());
        return cost;
    };
    for (const SCase& c : cases) {
        unsigned long cost[2] = {};
        for (int pass = 0; pass < 2; pass++) {
            const std::size_t count = pass == 0 ? 3 : 60;
            while (shown.size() < count) {
                SWindowRecord* w = Make(kLayerDocument, {40 + Int32(shown.size() % 20) * 10, 100, 340, 300});
                const std::string title = "Doc " + std::to_string(shown.size());
                Uint8 pstr[64] = {Uint8(title.size())};
                std::memcpy(pstr + 1, title.data(), title.size());
                UWindow::SetTitle(w, pstr);
                UWindow::SetVisible(w, 1);
                shown.insert(shown.begin(), w);
                titles.insert(titles.begin(), title);
                // One at a time: a manager may stack a window mapped while
                // another waits for the focus under that one.
                ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(w) == kStateActive; }, 10000)) << title;
            }
            ASSERT_TRUE(PumpUntil([&] { return stacked() == titles; }, 20000))
                << count << ": " << tops.size() << " found: " << Join(stacked());
            // From the front to the back: every other shown window ahead.
            cost[pass] = move(c, 0, count - 1);
            // From the back to under the second: windows behind it stay.
            move(c, count - 1, 1);
        }
        if (!withWindowManager) {
            EXPECT_LE(cost[1], cost[0] + 2) << c.how << ": " << cost[0] << " requests with 3 shown";
        }
        for (SWindowRecord* w : shown) {
            UWindow::Dispose(w);
            windows.erase(std::find(windows.begin(), windows.end(), w));
        }
        shown.clear();
        titles.clear();
        tops.clear();
    }
}

} // namespace

namespace {
INSTANTIATE_TEST_SUITE_P(Desktops, X11DesktopTest, ::testing::Values(false, true), Name);

// The window layer's connection through a proxy that counts the server's replies.
struct X11RepliesTest : X11DesktopTest {
    void SetUp() override
    {
        throughProxy = true;
        X11DesktopTest::SetUp();
    }
    // Runs the loop until the connection has been still for a moment: what
    // the server and the window manager had to say about the last step said
    // and answered.
    bool Settle()
    {
        std::uint64_t seen = proxy->Traffic();
        auto stillSince = std::chrono::steady_clock::now();
        return PumpUntil([&] {
            if (proxy->Traffic() != seen) {
                seen = proxy->Traffic();
                stillSince = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - stillSince > std::chrono::milliseconds(300);
        }, 60000);
    }
};

// While another program has the focus, each window shown comes up in the
// background, and the program asks where the focus is: the server's
// replies to ten such shows (every round trip is one, and so is every
// answer asked for without waiting) are as many with a thousand windows
// shown as with ten, bare and under a window manager.
TEST_P(X11RepliesTest, ABackgroundShowCostsAsManyRepliesAtTheThousandthWindowAsAtTheTenth)
{
    ::Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
    const Window otherX = OtherProgramsWindow(other, 900, 700);
    ASSERT_TRUE(PumpUntil([&] {
        XSetInputFocus(other, otherX, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
        return display->IsOtherProgramFocused();
    }, 10000));
    if (GetParam()) {
        // No active window named: the window layer is left to find where
        // the focus is.
        ASSERT_TRUE(managersync::ForgetActiveWindow(other, otherX));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(display->IsOtherProgramFocused());
    }
    UWindow::UpdateStates();
    ASSERT_TRUE(UWindow::IsInBackground());

    std::vector<SWindowRecord*> shown;
    auto showUpTo = [&](std::size_t count) {
        while (shown.size() < count) {
            const Int32 at = Int32(shown.size() % 40) * 12;
            SWindowRecord* w = Make(kLayerDocument, {40 + at, 40 + at, 160 + at, 100 + at});
            UWindow::SetTitle(w, "Message"_pstr);
            UWindow::SetVisible(w, 1);
            shown.push_back(w);
            // A burst, read as it goes.
            if (shown.size() % 50 == 0)
                UApplication::ProcessMessages();
        }
    };
    auto tenMore = [&] {
        EXPECT_TRUE(Settle());
        const std::uint64_t before = proxy->Replies();
        showUpTo(shown.size() + 10);
        EXPECT_TRUE(Settle());
        return proxy->Replies() - before;
    };
    showUpTo(10);
    const std::uint64_t atTen = tenMore();
    showUpTo(1000);
    const std::uint64_t atThousand = tenMore();
    EXPECT_LE(atThousand, atTen) << "replies to ten shows, at 10 windows: " << atTen;
    EXPECT_GT(atThousand, 0u) << "the proxy counted nothing";

    // Shown, at the back, the other program keeping the focus.
    Window focus;
    int revert;
    XGetInputFocus(peer, &focus, &revert);
    EXPECT_EQ(focus, otherX);
    EXPECT_TRUE(UWindow::IsInBackground());
    for (SWindowRecord* w : {shown[10], shown.back()})
        EXPECT_EQ(UWindow::GetState(w), kStateInactive);
    XCloseDisplay(other);
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11RepliesTest, ::testing::Values(false, true), Name);
} // namespace
