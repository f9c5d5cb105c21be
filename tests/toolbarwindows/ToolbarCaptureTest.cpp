// The toolbar "Mirolan Connect" as the real program shows it on a bare X
// server, captured and compared pixel for pixel with the same window drawn
// by this process on the off-screen display (both not connected, at the
// size of their first state change). The captures stay in the build folder.
#include "tests/smallwindows/SmallWindowFixture.h"
#include "tests/support/PngPixels.h"
#include "tests/support/ProgramRun.h"

#include "client/app/MyAppFonts.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"

#include <string>
#include <vector>

namespace {

struct ToolbarCaptureTest : SmallWindowTest {
    ProgramRun run;
    platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
};

TEST_F(ToolbarCaptureTest, TheCaptureIsTheOffScreenDrawing)
{
    if (const std::string why = run.Prepare({"xdotool", "import", "convert"}); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(run.StartDisplay()) << "no Xvfb";
    const pid_t pid = run.StartProgram({}, "client.log", run.DisplayName());
    const std::string window = run.WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(window.empty()) << run.Log("client.log");
    int w = 0, h = 0;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Size(window, w, h) && w == 454 && h == 50; },
                                      std::chrono::milliseconds(30000)))
        << w << " x " << h;
    // Drawn once it is the same in two captures in a row.
    const std::filesystem::path build = std::getenv("MIROLAN_BINARY_DIR");
    const std::filesystem::path shot = build / "toolbar-xvfb.png";
    std::vector<std::uint32_t> captured, again;
    const auto stableBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(30000);
    do {
        captured = again;
        ASSERT_TRUE(run.Capture(window, shot));
        again = pngpixels::Read(shot.string(), 454, 50);
    } while ((captured.empty() || captured != again) && std::chrono::steady_clock::now() < stableBy);
    ASSERT_EQ(454u * 50u, captured.size());
    EXPECT_EQ(0, ProgramRun::EndProgram(pid)) << run.Log("client.log");

    // The same window here, off screen, with the fonts the start-up makes.
    MyAppFonts::Create();
    SRect place{};
    app->OpenToolbarWindow(place);
    CMyBannerToolbarWin* toolbar = app->toolbarWindow;
    ASSERT_TRUE(PumpUntil([&] {
        SRect r;
        toolbar->GetBounds(r);
        return r.right - r.left == 454 && r.bottom - r.top == 50;
    }));
    PumpFor(std::chrono::milliseconds(50));
    std::vector<std::uint32_t> drawn;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 454; ++x)
            drawn.push_back(Display().ReadPixel(toolbar->GetRecord()->window, x, y) & 0xFFFFFF);
    pngpixels::Write((build / "toolbar-offscreen.png").string(), drawn, 454, 50);
    int differ = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < 454 * 50; ++i)
        if (drawn[i] != captured[i] && differ++ == 0) {
            firstX = i % 454;
            firstY = i / 454;
        }
    EXPECT_EQ(0, differ) << "first at " << firstX << "," << firstY
                         << "; see toolbar-xvfb.png and toolbar-offscreen.png in the build folder";
    delete toolbar;
    MyAppFonts::Dispose();
}

} // namespace
