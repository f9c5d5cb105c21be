// A full redraw of a 1920 x 1080 window on a private Xvfb: invalidate,
// message 4, BeginDraw with its fill, one fill of the whole rect, EndDraw and
// a round trip; beside the plain way of putting the same pixels there: fill
// a shared-memory image of that size with pixman, XShmPutImage it and make a
// round trip.
// Rounds alternate; the window layer may take at most 1.5 times the plain
// path. Also the time from an expose made by another client to the pixels
// being on the server again: the other client paints over the window,
// clears it with exposures and reads the window's middle pixel back until
// it is no longer its paint (the display puts its last image again, no
// draw; a window without one draws), its read-backs counted in. Every wait
// has a deadline. With --openbox the window is framed and managed by
// openbox on the same server (the plain path draws on the second screen,
// which openbox leaves alone).
#include "bench/BenchOpenbox.h"
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/event_loop.h"
#include "platform/graphics/reference.h"
#include "tests/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr Int32 kWidth = 1920, kHeight = 1080;
constexpr int kRounds = 31;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

int gDraws = 0;
Uint32 gColor = 0;

void WindowProc(void*, void* ref, Uint32 id, const void*, Uint32)
{
    if (id != kMsgDraw)
        return;
    auto* w = static_cast<SWindowRecord*>(ref);
    SRect r;
    if (!UWindow::GetUpdateRect(w, r))
        return;
    SGraphicsContext* ctx = UWindow::BeginDraw(w, r);
    gColor = (gColor + 0x010203) & 0xFFFFFF;
    UGraphics::SetColor(ctx, {Uint16((gColor >> 16) * 257), Uint16(((gColor >> 8) & 0xFF) * 257),
                              Uint16((gColor & 0xFF) * 257)});
    UGraphics::FillRect(ctx, r);
    UWindow::EndDraw(w);
    ++gDraws;
}

// A draw comes within a few milliseconds; false when it has not in 10 s.
bool PumpUntilDrawn(int draws)
{
    return bench::PumpUntil(&platform::MainLoop(), [&] { return gDraws >= draws; }, std::chrono::seconds(10));
}

// The window's middle pixel as the server holds it, read by another client.
Uint32 MiddlePixel(::Display* dpy, Window window)
{
    XImage* image = XGetImage(dpy, window, kWidth / 2, kHeight / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const Uint32 pixel = Uint32(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// The plain path: one shared image, one window, no framework.
struct PlainPath {
    ::Display* dpy;
    Window window;
    GC gc;
    XShmSegmentInfo shm{};
    XImage* image;
    std::unique_ptr<platform::graphics::Surface> surface;
    Uint32 color = 0;
    explicit PlainPath(::Display* d) : dpy(d)
    {
        const int screen = DefaultScreen(dpy);
        window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
        XMapWindow(dpy, window);
        gc = XCreateGC(dpy, window, 0, nullptr);
        image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)), ZPixmap, nullptr,
                                &shm, kWidth, kHeight);
        shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(dpy, &shm);
        XSync(dpy, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
        surface = platform::graphics::Surface::Wrap(reinterpret_cast<platform::graphics::Pixel*>(image->data), kWidth,
                                                    kHeight, image->bytes_per_line);
    }
    ~PlainPath()
    {
        surface.reset();
        XShmDetach(dpy, &shm);
        shmdt(shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        XFreeGC(dpy, gc);
        XDestroyWindow(dpy, window);
        XSync(dpy, False);
    }
    void Round()
    {
        color = (color + 0x010203) & 0xFFFFFF;
        // The same pixman fill the canvas ends in, without the canvas.
        platform::graphics::reference::Fill(*surface, {0, 0, kWidth, kHeight}, color);
        XShmPutImage(dpy, window, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
        XSync(dpy, False);
    }
};

// The window titled so, below the root, through a window manager's frame.
Window FindTitled(::Display* dpy, Window under, const std::string& title, int depth = 0)
{
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, under, &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* name = nullptr;
        if (XGetWindowProperty(dpy, children[i], XInternAtom(dpy, "_NET_WM_NAME", False), 0, 64, False,
                               AnyPropertyType, &type, &format, &items, &after, &name) == Success &&
            name && format == 8 && std::string(reinterpret_cast<char*>(name), items) == title)
            found = children[i];
        if (name)
            XFree(name);
        if (!found && depth < 3)
            found = FindTitled(dpy, children[i], title, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    const bool underOpenbox = argc > 1 && std::string(argv[1]) == "--openbox";
    // The plain path draws on a second screen, so neither window hides the other.
    XvfbServer server({"2048x1200x24", "2048x1200x24"});
    if (!server.Start()) {
        std::printf("bench_display: Xvfb is not installed; nothing measured\n");
        return 0;
    }
    bench::Openbox openbox;
    if (underOpenbox && !openbox.Start(server.Name() + ".0")) {
        std::printf("bench_display: openbox did not start\n");
        return 1;
    }
    std::string error;
    auto display = platform::display::OpenX11(server.Name().c_str(), error);
    ::Display* plainDpy = XOpenDisplay((server.Name() + ".1").c_str());
    if (!display || !plainDpy) {
        std::printf("bench_display: %s\n", error.c_str());
        return 1;
    }
    UApplication::Init();
    UGraphics::Init();
    UWindow::SetDisplay(display.get());
    UWindow::InitFrame();
    SWindowRecord* w = UWindow::New({1, 1, 1 + kWidth, 1 + kHeight}, kLayerDocument, 0, 0, nullptr);
    UWindow::SetMessageProc(w, &WindowProc, nullptr);
    UWindow::SetTitle(w, "Bench"_pstr);
    UWindow::SetVisible(w, 1);
    bench::Stage("the first draw", std::chrono::seconds(30));
    if (!PumpUntilDrawn(1)) {
        std::printf("bench_display: FAILED: the window shown was not drawn within 10 s\n");
        return 1;
    }
    display->Sync();
    auto plainPath = std::make_unique<PlainPath>(plainDpy);
    PlainPath& plain = *plainPath;

    bench::Stage("the redraws", std::chrono::seconds(60));
    bool drawn = true;
    const bench::Rounds rounds = bench::Alternate(
        kRounds, [&](int) { return bench::Measure([&] { plain.Round(); }); },
        [&](int) {
            return bench::Measure([&] {
                UWindow::Invalidate(w);
                drawn = PumpUntilDrawn(gDraws + 1) && drawn;
                display->Sync();
            });
        });
    if (!drawn) {
        std::printf("bench_display: FAILED: an invalidated window was not drawn within 10 s\n");
        return 1;
    }
    bench::Stage("the exposes", std::chrono::seconds(60));
    std::vector<double> expose;
    const int drawsBefore = gDraws;
    const Window ourX = FindTitled(plainDpy, RootWindow(plainDpy, 0), "Bench");
    GC other = ourX ? XCreateGC(plainDpy, ourX, 0, nullptr) : nullptr;
    for (int round = 0; round < kRounds && ourX; ++round) {
        const Uint32 paint = ~gColor & 0xFFFFFF;
        XSetForeground(plainDpy, other, paint);
        XFillRectangle(plainDpy, ourX, other, 0, 0, kWidth, kHeight);
        if (MiddlePixel(plainDpy, ourX) != paint) {
            std::printf("bench_display: FAILED: the other client's paint did not reach the window\n");
            return 1;
        }
        const auto t0 = Clock::now();
        XClearArea(plainDpy, ourX, 0, 0, 0, 0, True);
        XFlush(plainDpy);
        // Our own requests done first, so the read back sees what they put.
        const bool back = bench::PumpUntil(
            &platform::MainLoop(),
            [&] {
                display->Sync();
                return MiddlePixel(plainDpy, ourX) != paint;
            },
            std::chrono::seconds(10));
        if (!back) {
            std::printf("bench_display: FAILED: an exposed window's pixels were not back within 10 s\n");
            return 1;
        }
        expose.push_back(Ms(t0, Clock::now()));
    }
    if (other)
        XFreeGC(plainDpy, other);
    std::printf("full redraw of a %d x %d window, %d rounds%s:\n", kWidth, kHeight, kRounds,
                underOpenbox ? ", under openbox" : "");
    bench::PrintSide("plain fill + put + sync", rounds.base);
    bench::PrintSide("the window layer", rounds.ours);
    const bool met = bench::Target("time ratio", bench::RatioOf(rounds, bench::Ratio::Time), bench::Ratio::Time, 1.5);
    if (!ourX)
        std::printf("  the window was not found by its title: no expose measured\n");
    if (!expose.empty()) {
        const bench::Spread e = bench::SpreadOf(expose);
        std::printf("  %-24s %9.2f ms (%.2f .. %.2f), %d of %zu drawn, the rest put again\n", "expose to pixels",
                    e.median, e.low, e.high, gDraws - drawsBefore, expose.size());
    }
    plainPath.reset();
    UWindow::Dispose(w);
    UWindow::EndFrame();
    UWindow::SetDisplay(nullptr);
    display.reset();
    XCloseDisplay(plainDpy);
    return bench::Verdict(met);
}
