// A connection of the benchmark's own to the program's X server that counts
// the windows mapped on the root (frames under a window manager), reads the
// screen and covers it for a moment.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <string>
#include <vector>

namespace bench {

class MapWatch {
public:
    explicit MapWatch(const std::string& display) : mX(XOpenDisplay(display.c_str()))
    {
        if (mX) {
            XSelectInput(mX, DefaultRootWindow(mX), SubstructureNotifyMask);
            XSync(mX, False);
        }
    }
    ~MapWatch()
    {
        if (mX)
            XCloseDisplay(mX);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    bool Open() const { return mX != nullptr; }

    // Forgets the maps so far.
    void Reset()
    {
        XSync(mX, False);
        while (XPending(mX)) {
            XEvent e;
            XNextEvent(mX, &e);
        }
        mMapped = 0;
    }
    // Waits up to the limit for at least n maps since Reset; their count.
    std::size_t WaitFor(std::size_t n, double limitMs)
    {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
        while (mMapped < n && ms() < limitMs) {
            while (XPending(mX)) {
                XEvent e;
                XNextEvent(mX, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect)
                    mMapped++;
            }
            if (mMapped >= n)
                break;
            pollfd p{ConnectionNumber(mX), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return mMapped;
    }

    // The screen's pixels, empty when the server cannot give them.
    std::vector<std::uint32_t> Screen()
    {
        const Window root = DefaultRootWindow(mX);
        const int w = DisplayWidth(mX, DefaultScreen(mX)), h = DisplayHeight(mX, DefaultScreen(mX));
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(mX, root, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.reserve(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return pixels;
    }
    // Another client's black window over the whole screen, then gone.
    void CoverAndUncover()
    {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = BlackPixel(mX, DefaultScreen(mX));
        const Window over =
            XCreateWindow(mX, DefaultRootWindow(mX), 0, 0, unsigned(DisplayWidth(mX, DefaultScreen(mX))),
                          unsigned(DisplayHeight(mX, DefaultScreen(mX))), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(mX, over);
        XSync(mX, False);
        XDestroyWindow(mX, over);
        XSync(mX, False);
    }

private:
    Display* mX;
    std::size_t mMapped = 0;
};

} // namespace bench
