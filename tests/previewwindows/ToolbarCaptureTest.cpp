// The toolbar "Mirolan Connect" as the real program shows it on a bare X
// server, captured and compared pixel for pixel with the same window drawn
// by this process on the off-screen display (both not connected, at the
// size of their first state change). The captures stay in the build folder.
#include "../smallwindows/SmallWindowFixture.h"
#include "ProgramOnX.h"

#include "client/app/MyAppFonts.h"
#include "client/windows/small/CMyBannerToolbarWin.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ToolbarCaptureTest : SmallWindowTest, ProgramOnX {
    platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    // A capture as 0x00RRGGBB pixels, row by row.
    std::vector<std::uint32_t> Pixels(const std::filesystem::path& png, int w, int h)
    {
        std::vector<std::uint32_t> out;
        FILE* pipe = ::popen(("convert '" + png.string() + "' -depth 8 rgb:-").c_str(), "r");
        if (!pipe)
            return out;
        std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
        const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
        ::pclose(pipe);
        if (got != rgb.size())
            return out;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            out.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
        return out;
    }
    void SavePng(const std::vector<std::uint32_t>& pixels, int w, int h, const std::filesystem::path& png)
    {
        const std::filesystem::path raw = top / "offscreen.rgb";
        {
            std::ofstream out(raw, std::ios::binary);
            for (std::uint32_t p : pixels) {
                const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
                out.write(rgb, 3);
            }
        }
        Sh("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 'rgb:" + raw.string() +
           "' '" + png.string() + "'");
    }
};

TEST_F(ToolbarCaptureTest, TheCaptureIsTheOffScreenDrawing)
{
    if (const std::string why = ProgramOnX::Start(false); !why.empty())
        GTEST_SKIP() << why;
    const pid_t pid = StartProgram({}, "client.log");
    const std::string window = WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(window.empty()) << Log("client.log");
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (SizeOf(window) != std::pair<int, int>{454, 50} && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ((std::pair<int, int>{454, 50}), SizeOf(window));
    // Drawn once it is the same in two captures in a row.
    const std::filesystem::path build = std::getenv("MIROLAN_BINARY_DIR");
    const std::filesystem::path shot = build / "toolbar-xvfb.png";
    std::vector<std::uint32_t> captured, again;
    const auto stableBy = std::chrono::steady_clock::now() + kLimit;
    do {
        captured = again;
        ASSERT_EQ(0, Sh("import -window " + window + " '" + shot.string() + "'"));
        again = Pixels(shot, 454, 50);
    } while ((captured.empty() || captured != again) && std::chrono::steady_clock::now() < stableBy);
    ASSERT_EQ(454u * 50u, captured.size());
    EXPECT_EQ(0, Stop(pid)) << Log("client.log");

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
    SavePng(drawn, 454, 50, build / "toolbar-offscreen.png");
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
