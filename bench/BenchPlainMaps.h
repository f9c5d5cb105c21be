// The X server's own part of a burst of windows: a plain Xlib client makes
// and shows the same windows as the program (its size, centred on the
// screen, one over the other), each painted once, on top and focused or
// stacked at the back before its map. What a window costs the server here
// grows with the windows it lies over, whatever the client: the floor under
// the program's own figure.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Milliseconds a window for n windows of width x height, -1 without a display.
inline double PlainMapsPerWindow(const std::string& display, std::size_t n, int width, int height, bool atBack)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return -1;
    const int screen = DefaultScreen(x);
    const int left = (DisplayWidth(x, screen) - width) / 2, top = (DisplayHeight(x, screen) - height) / 2;
    std::vector<Window> windows;
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(x, screen);
    a.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask;
    for (std::size_t i = 0; i < n; i++)
        windows.push_back(XCreateWindow(x, DefaultRootWindow(x), left, top, unsigned(width), unsigned(height), 1,
                                        CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a));
    XSync(x, False);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < n; i++) {
        if (atBack && i > 0) {
            XWindowChanges c{};
            c.sibling = windows[i - 1];
            c.stack_mode = Below;
            XConfigureWindow(x, windows[i], CWSibling | CWStackMode, &c);
        }
        XMapWindow(x, windows[i]);
        if (!atBack)
            XSetInputFocus(x, windows[i], RevertToParent, CurrentTime);
        XFillRectangle(x, windows[i], DefaultGC(x, screen), 4, 4, unsigned(width - 8), unsigned(height - 8));
        // As the program does: what the server says is read as it comes.
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
        }
    }
    XSync(x, False);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    XCloseDisplay(x);
    return ms / double(n);
}

} // namespace bench
