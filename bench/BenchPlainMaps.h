// The X server's own part of a burst of windows: a plain Xlib client makes
// and shows the same windows as the program (its size, centred on the
// screen, one over the other), each painted, on top or at the back. What a
// window costs the server here grows with the windows it lies over,
// whatever the client: the floor under the program's own figure.
//  - Bare, a window on top takes the focus; one at the back is stacked
//    under the one before while still unmapped, so its map places it once.
//  - Under a window manager the windows carry the program's size hints (its
//    position, static gravity, a fixed size), so that the manager leaves
//    them where they are asked, and one at the back does not take the focus
//    and is lowered after its map, as the manager stacks its frame only
//    then. The time runs until every window is mapped.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Milliseconds a window for n windows of width x height, -1 without a
// display or when a managed burst is not all mapped within a minute.
inline double PlainMapsPerWindow(const std::string& display, std::size_t n, int width, int height, bool atBack,
                                 bool managed = false)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return -1;
    const int screen = DefaultScreen(x);
    const int left = (DisplayWidth(x, screen) - width) / 2, top = (DisplayHeight(x, screen) - height) / 2;
    const Atom userTime = XInternAtom(x, "_NET_WM_USER_TIME", False);
    std::vector<Window> windows;
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(x, screen);
    a.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask;
    for (std::size_t i = 0; i < n; i++) {
        const Window w = XCreateWindow(x, DefaultRootWindow(x), left, top, unsigned(width), unsigned(height), 1,
                                       CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
        if (managed) {
            XSizeHints size{};
            size.flags = PPosition | PWinGravity | PMinSize | PMaxSize;
            size.win_gravity = StaticGravity;
            size.min_width = size.max_width = width;
            size.min_height = size.max_height = height;
            XSetWMNormalHints(x, w, &size);
            XWMHints hints{};
            hints.flags = InputHint;
            hints.input = True;
            XSetWMHints(x, w, &hints);
            if (atBack) {
                const long never = 0; // not to be focused
                XChangeProperty(x, w, userTime, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&never), 1);
            }
        }
        windows.push_back(w);
    }
    XSync(x, False);
    std::size_t mapped = 0;
    auto handle = [&](XEvent& e) {
        if (e.type == MapNotify)
            mapped++;
        else if (managed && e.type == Expose && e.xexpose.count == 0)
            XFillRectangle(x, e.xexpose.window, DefaultGC(x, screen), 4, 4, unsigned(width - 8), unsigned(height - 8));
    };
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < n; i++) {
        if (atBack && i > 0 && !managed) {
            XWindowChanges c{};
            c.sibling = windows[i - 1];
            c.stack_mode = Below;
            XConfigureWindow(x, windows[i], CWSibling | CWStackMode, &c);
        }
        XMapWindow(x, windows[i]);
        if (atBack && managed)
            XLowerWindow(x, windows[i]);
        if (!atBack && !managed)
            XSetInputFocus(x, windows[i], RevertToParent, CurrentTime);
        // Bare, painted once as it is shown; framed, when the manager has
        // mapped it and it is exposed.
        if (!managed)
            XFillRectangle(x, windows[i], DefaultGC(x, screen), 4, 4, unsigned(width - 8), unsigned(height - 8));
        // As the program does: what the server says is read as it comes.
        XFlush(x);
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            handle(e);
        }
    }
    const auto end = t0 + std::chrono::minutes(1);
    while (mapped < n && std::chrono::steady_clock::now() < end) {
        if (!XPending(x)) {
            XSync(x, False);
            if (!XPending(x)) {
                pollfd p{ConnectionNumber(x), POLLIN, 0};
                ::poll(&p, 1, 50);
                continue;
            }
        }
        XEvent e;
        XNextEvent(x, &e);
        handle(e);
    }
    XSync(x, False);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    XCloseDisplay(x);
    return mapped < n ? -1 : ms / double(n);
}

} // namespace bench
