// A window's pixels as the X server holds them, read over a connection of
// the test's own (plain Xlib, kept out of the tests' headers, whose names
// its macros would break).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WindowCapture {
public:
    explicit WindowCapture(const std::string& display);
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // The window's content as 0x00RRGGBB, row by row, with its size; false
    // when the window is gone or not viewable.
    bool Grab(const std::string& window, std::vector<std::uint32_t>& pixels, int& width, int& height) const;

private:
    void* mDisplay = nullptr;
};
