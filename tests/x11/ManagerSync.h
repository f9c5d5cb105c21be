// A test's own X connection waiting for the window manager to have handled
// what it was sent, and reading the root's properties: plain Xlib, included
// after gtest (its macros would break gtest's headers).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace managersync {

// Whether the root has the property now.
inline bool RootHas(::Display* dpy, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, property, False), 0, 1, False, AnyPropertyType,
                       &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return type != 0;
}

// The window manager has handled what came before now: it answers a
// request to configure a window it manages, asked after them, with a
// configure event of its own, even when nothing changes.
inline bool CaughtUp(::Display* dpy, ::Window window)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, window, &a))
        return false;
    XSelectInput(dpy, window, a.your_event_mask | StructureNotifyMask);
    XResizeWindow(dpy, window, unsigned(a.width), unsigned(a.height));
    XSync(dpy, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        XEvent ev;
        while (XCheckTypedWindowEvent(dpy, window, ConfigureNotify, &ev))
            if (ev.xconfigure.send_event)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        XSync(dpy, False);
    }
    return false;
}

// openbox names no active window until one of its windows has had the
// focus, and some window managers never do: the property taken away once
// the manager has done with the focus it saw given to the window, and seen
// to stay away.
inline bool ForgetActiveWindow(::Display* dpy, ::Window focused)
{
    for (int tries = 0; tries < 20; ++tries) {
        XDeleteProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False));
        if (CaughtUp(dpy, focused) && !RootHas(dpy, "_NET_ACTIVE_WINDOW"))
            return true;
    }
    return false;
}

} // namespace managersync
