/*
 * Reads a window's pixels over a separate X connection and turns them into 0x00RRGGBB, whatever
 * channel masks the image has. The constructor opens the connection, Grab checks the window and
 * fetches its image, and Channel scales each colour with the offset and width that Shift finds.
 */
#include "tests/support/WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// A window that went meanwhile is an answer, not the end of the test.
int IgnoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

// The offset of a mask's lowest bit and the mask's width.
void Shift(unsigned long mask, int& shift, int& bits)
{
    shift = bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}

// Scales a channel to 0..255: mask 0xF800 gives shift 11 and 5 bits, so a value of 16 becomes 16 *
// 255 / 31 = 131.
std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0, bits = 0;
    Shift(mask, shift, bits);
    // An empty mask would make the divisor below zero.
    if (bits == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> shift;
    return std::uint32_t(value * 255 / ((1ul << bits) - 1));
}

} // namespace

WindowCapture::WindowCapture(const std::string& display)
{
    mDisplay = XOpenDisplay(display.c_str());
    // Xlib's default handler ends the process on a protocol error. The handler is process-wide and
    // stays set after this object goes.
    if (mDisplay)
        XSetErrorHandler(&IgnoreErrors);
}

WindowCapture::~WindowCapture()
{
    if (mDisplay)
        XCloseDisplay(static_cast<::Display*>(mDisplay));
}

bool WindowCapture::Grab(const std::string& window, std::vector<std::uint32_t>& pixels, int& width,
                         int& height) const
{
    auto* display = static_cast<::Display*>(mDisplay);
    if (!display)
        return false;
    const ::Window id = ::Window(std::strtoul(window.c_str(), nullptr, 10));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, id, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    // Written only once the image is there, so a failed grab leaves the caller's values alone.
    width = attributes.width;
    height = attributes.height;
    pixels.clear();
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back(Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
                             Channel(p, image->blue_mask));
        }
    XDestroyImage(image);
    return true;
}
