// The toolbar's tips in the real program on Xvfb, bare and under openbox:
// two programs started fresh side by side, each on its own server, one
// hovering Options then Servers, the other Servers then Options. Each
// second tip comes to be, pixel for pixel, the tip the other program showed
// for that button first: a tip hidden and shown again for another button
// draws its own name, not the one it was hidden with. The tips are kept as
// PNG in the build folder's screenshots.
#include <unistd.h>

#include "tests/support/ToolTipCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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
constexpr Button kOptions{"options", 0}, kServers{"servers", 1};

// One program, fresh, its toolbar up.
struct Program {
    ProgramRun run{"mirolan-tips-"};
    pid_t pid = 0;
    int x = 0, y = 0;
    std::unique_ptr<ToolTipCapture> tips;

    std::string Start(bool openbox)
    {
        if (std::string skip = run.Prepare({"xdotool", "xwininfo"}, openbox); !skip.empty())
            return skip;
        if (!run.StartDesktop(openbox))
            return "no desktop: " + run.Log("openbox.log");
        pid = run.StartProgram({}, "client.log", run.DisplayName());
        const std::string toolbar = run.WaitForWindow("Mirolan Connect", kLimit);
        if (toolbar.empty() || !run.Origin(toolbar, x, y))
            return "no toolbar: " + run.Log("client.log");
        tips = std::make_unique<ToolTipCapture>(run);
        return {};
    }
    void Hover(const Button& b) const { tips->Hover(x + b.X(), y + Button::Y()); }
};

struct ToolTipProgramTest : ::testing::TestWithParam<bool> {
    std::string Name(const std::string& what) const { return what + (GetParam() ? "-openbox" : "-bare"); }
};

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
    ToolTipShot options, servers;
    first.Hover(kOptions);
    second.Hover(kServers);
    ASSERT_TRUE(first.tips->Settled(options)) << first.run.Log("client.log");
    ASSERT_TRUE(second.tips->Settled(servers)) << second.run.Log("client.log");
    ToolTipCapture::Keep(options, Name("options-first"));
    ToolTipCapture::Keep(servers, Name("servers-first"));
    ASSERT_FALSE(options == servers) << "two buttons, one tip";

    // Then the other button: as wide a tip after another, either way round.
    first.Hover(kServers);
    second.Hover(kOptions);
    ToolTipShot serversAfter, optionsAfter;
    const bool serversRight = first.tips->Becomes(servers, serversAfter);
    const bool optionsRight = second.tips->Becomes(options, optionsAfter);
    ToolTipCapture::Keep(serversAfter, Name("servers-after-options"));
    ToolTipCapture::Keep(optionsAfter, Name("options-after-servers"));
    EXPECT_TRUE(serversRight) << "Servers after Options: " << serversAfter.width << " x " << serversAfter.height
                              << " against " << servers.width << " x " << servers.height;
    EXPECT_TRUE(optionsRight) << "Options after Servers: " << optionsAfter.width << " x " << optionsAfter.height
                              << " against " << options.width << " x " << options.height;

    for (Program* p : {&first, &second})
        EXPECT_EQ(0, ProgramRun::EndProgram(p->pid, kLimit)) << p->run.Log("client.log");
}
