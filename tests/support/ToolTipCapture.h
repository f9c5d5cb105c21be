// The program's tool tip as the X server shows it, for the program tests:
// its window found (the program's one visible window without a name), its
// pixels read, and waited for until it holds still or equals a tip seen
// before. Kept as PNG in the build folder's screenshots.
#pragma once

#include "tests/support/PngPixels.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/WindowCapture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

struct ToolTipShot {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    bool operator==(const ToolTipShot& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

class ToolTipCapture {
public:
    explicit ToolTipCapture(const ProgramRun& run) : mRun(run), mCapture(run.DisplayName()) {}

    // Onto a point of the screen, then a pixel across, as a hand moves: the
    // tip follows a move inside a button, not the entry alone.
    void Hover(int x, int y) const
    {
        for (int dx : {-1, 0})
            mRun.Tool({"xdotool", "mousemove", std::to_string(x + dx), std::to_string(y)});
    }
    std::string Window() const
    {
        std::string out;
        mRun.Tool({"xdotool", "search", "--onlyvisible", "--classname", "^mirolan$"}, &out);
        std::istringstream lines(out);
        for (std::string id; std::getline(lines, id);) {
            std::string name;
            if (id.empty() || mRun.Tool({"xdotool", "getwindowname", id}, &name) != 0)
                continue;
            if (name.empty() || name == "\n")
                return id;
        }
        return {};
    }
    bool Grab(ToolTipShot& tip) const
    {
        const std::string window = Window();
        return !window.empty() && mCapture.Grab(window, tip.pixels, tip.width, tip.height) && !tip.pixels.empty();
    }
    // The tip once it is up and the same in two looks in a row.
    bool Settled(ToolTipShot& tip) const
    {
        ToolTipShot last;
        return ProgramRun::WaitUntil([&] {
            ToolTipShot now;
            if (!Grab(now))
                return false;
            const bool same = now == last;
            last = now;
            tip = now;
            return same;
        }, std::chrono::milliseconds(30000));
    }
    // Whether the tip comes to be the one expected; the last seen in seen.
    bool Becomes(const ToolTipShot& expected, ToolTipShot& seen) const
    {
        return ProgramRun::WaitUntil([&] { return Grab(seen) && seen == expected; }, std::chrono::milliseconds(10000));
    }
    static void Keep(const ToolTipShot& tip, const std::string& name)
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || tip.pixels.empty())
            return;
        const std::filesystem::path folder = std::filesystem::path(build) / "screenshots";
        std::filesystem::create_directories(folder);
        pngpixels::Write((folder / ("tip-" + name + ".png")).string(), tip.pixels, tip.width, tip.height);
    }

private:
    const ProgramRun& mRun;
    WindowCapture mCapture;
};
