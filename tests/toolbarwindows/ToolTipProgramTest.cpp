// The toolbar's tips in the real program on Xvfb, bare and under openbox:
// two programs started fresh side by side, each on its own server, one
// hovering Options then Servers, the other Servers then Options. Each
// second tip comes to be, pixel for pixel, the tip the other program showed
// for that button first: a tip hidden and shown again for another button
// draws its own name, not the one it was hidden with. The tips are kept as
// PNG in the build folder's screenshots.
#include <unistd.h>

#include "tests/support/PngPixels.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;

// The middle of a toolbar button, in the toolbar's content: a row of 24
// pixel buttons from 6 across, 27 apart, 4 down.
struct Button {
    const char* name;
    int index;
    int X() const { return 6 + 27 * index + 12; }
    static int Y() { return 4 + 12; }
};
constexpr Button kOptions{"Options", 0}, kServers{"Servers", 1};

struct Tip {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    bool operator==(const Tip& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

// One program, fresh, its toolbar up.
struct Program {
    ProgramRun run{"mirolan-tips-"};
    pid_t pid = 0;
    std::string toolbar;
    int x = 0, y = 0;
    std::unique_ptr<WindowCapture> capture;

    std::string Start(bool openbox)
    {
        if (std::string skip = run.Prepare({"xdotool", "xwininfo"}, openbox); !skip.empty())
            return skip;
        if (!run.StartDesktop(openbox))
            return "no desktop: " + run.Log("openbox.log");
        pid = run.StartProgram({}, "client.log", run.DisplayName());
        toolbar = run.WaitForWindow("Mirolan Connect", kLimit);
        if (toolbar.empty() || !run.Origin(toolbar, x, y))
            return "no toolbar: " + run.Log("client.log");
        capture = std::make_unique<WindowCapture>(run.DisplayName());
        return {};
    }
    // Onto the button, then a pixel across it, as a hand moves: the tip
    // follows a move inside the button, not the entry alone.
    void Hover(const Button& b) const
    {
        for (int dx : {-1, 0})
            run.Tool({"xdotool", "mousemove", std::to_string(x + b.X() + dx), std::to_string(y + Button::Y())});
    }
    // The tip's window: the program's one visible window without a name.
    std::string TipWindow() const
    {
        std::string out;
        run.Tool({"xdotool", "search", "--onlyvisible", "--classname", "^mirolan$"}, &out);
        std::istringstream lines(out);
        for (std::string id; std::getline(lines, id);) {
            std::string name;
            if (!id.empty() && run.Tool({"xdotool", "getwindowname", id}, &name) == 0 && (name.empty() || name == "\n"))
                return id;
        }
        return {};
    }
    bool Grab(Tip& tip) const
    {
        const std::string window = TipWindow();
        return !window.empty() && capture->Grab(window, tip.pixels, tip.width, tip.height) && !tip.pixels.empty();
    }
    // The tip once it is up and the same in two looks in a row.
    bool Settled(Tip& tip) const
    {
        Tip last;
        return ProgramRun::WaitUntil([&] {
            Tip now;
            if (!Grab(now))
                return false;
            const bool same = now == last;
            last = now;
            tip = now;
            return same;
        }, kLimit);
    }
    // Whether the tip comes to be the one expected.
    bool Becomes(const Tip& expected, Tip& seen) const
    {
        return ProgramRun::WaitUntil([&] { return Grab(seen) && seen == expected; }, 10000ms);
    }
};

void KeepTip(const Tip& tip, const std::string& name, bool openbox)
{
    const char* build = std::getenv("MIROLAN_BINARY_DIR");
    if (!build || tip.pixels.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(build) / "screenshots";
    std::filesystem::create_directories(folder);
    pngpixels::Write((folder / ("tip-" + name + (openbox ? "-openbox" : "-bare") + ".png")).string(), tip.pixels,
                     tip.width, tip.height);
}

struct ToolTipProgramTest : ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Desktops, ToolTipProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(ToolTipProgramTest, ASecondTipIsThatButtonsTipOnAFreshStart)
{
    Program first, second;
    for (Program* p : {&first, &second})
        if (const std::string skip = p->Start(GetParam()); !skip.empty())
            GTEST_SKIP() << skip;

    // Each program's first tip: the reference for its button.
    Tip options, servers;
    first.Hover(kOptions);
    second.Hover(kServers);
    ASSERT_TRUE(first.Settled(options)) << first.run.Log("client.log");
    ASSERT_TRUE(second.Settled(servers)) << second.run.Log("client.log");
    KeepTip(options, "options-first", GetParam());
    KeepTip(servers, "servers-first", GetParam());
    ASSERT_FALSE(options == servers) << "two buttons, one tip";

    // Then the other button: a narrower tip after a wider one, and a wider after a narrower.
    first.Hover(kServers);
    second.Hover(kOptions);
    Tip serversAfter, optionsAfter;
    const bool serversRight = first.Becomes(servers, serversAfter);
    const bool optionsRight = second.Becomes(options, optionsAfter);
    KeepTip(serversAfter, "servers-after-options", GetParam());
    KeepTip(optionsAfter, "options-after-servers", GetParam());
    EXPECT_TRUE(serversRight) << "Servers after Options: " << serversAfter.width << " x " << serversAfter.height
                              << " against " << servers.width << " x " << servers.height;
    EXPECT_TRUE(optionsRight) << "Options after Servers: " << optionsAfter.width << " x " << optionsAfter.height
                              << " against " << options.width << " x " << options.height;

    for (Program* p : {&first, &second})
        EXPECT_EQ(0, ProgramRun::EndProgram(p->pid, kLimit)) << p->run.Log("client.log");
}
