#include "tests/newsprogram/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

ScreenCapture::ScreenCapture(const std::string& display) : mDisplay(XOpenDisplay(display.c_str())) {}

ScreenCapture::~ScreenCapture()
{
    if (mDisplay)
        XCloseDisplay(static_cast<Display*>(mDisplay));
}

ScreenPicture ScreenCapture::Grab(int left, int top, int width, int height) const
{
    ScreenPicture p;
    Display* display = static_cast<Display*>(mDisplay);
    if (!display)
        return p;
    const int screen = DefaultScreen(display);
    const int sw = DisplayWidth(display, screen), sh = DisplayHeight(display, screen);
    if (left < 0)
        width += left, left = 0;
    if (top < 0)
        height += top, top = 0;
    if (left + width > sw)
        width = sw - left;
    if (top + height > sh)
        height = sh - top;
    if (width <= 0 || height <= 0)
        return p;
    XSync(display, False);
    XImage* image =
        XGetImage(display, RootWindow(display, screen), left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return p;
    p.left = left, p.top = top, p.width = width, p.height = height;
    p.rgb.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb[std::size_t(y) * width + x] = std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}
