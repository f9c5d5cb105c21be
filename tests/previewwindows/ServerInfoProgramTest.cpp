// The built program on a real X server, bare and under openbox, against the
// test peer: once logged in, the peer announces a banner on its web server;
// Ctrl+I on the toolbar opens the server information window at the
// picture's size, whose capture shows the picture's two bands; closing it
// (the frame's close or Ctrl+W) ends nothing else.
#include "ProgramOnX.h"

#include "tests/peer/DemoServerBanner.h"
#include "tests/peer/LoginScript.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = ProgramOnX::kLimit;

struct ServerInfoProgramTest : ::testing::TestWithParam<bool>, ProgramOnX {
    peer::MirolanServer server;
    peer::HttpServer http;
    std::uint16_t port = 0;

    void SetUp() override
    {
        if (const std::string why = ProgramOnX::Start(GetParam()); !why.empty())
            GTEST_SKIP() << why;
        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Banner Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        http.Start();
        peer::InstallDemoServerBanner(server, http);
        port = server.Start();
    }
    void TearDown() override
    {
        server.Stop();
        http.Stop();
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, ServerInfoProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(ServerInfoProgramTest, CtrlIShowsTheServersBannerAtItsSize)
{
    const pid_t pid = StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log");
    ASSERT_GT(pid, 0);
    const std::string toolbar = WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty()) << Log("client.log");
    ASSERT_TRUE(http.WaitForRequest("/server-banner.bmp", kLimit)) << "the announced banner is fetched\n"
                                                                     << Log("client.log");

    // The fetch may still be storing it: Ctrl+I until the window comes.
    std::string info;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (info.empty() && std::chrono::steady_clock::now() < deadline) {
        Sh("xdotool windowactivate --sync " + toolbar + " key --window " + toolbar + " ctrl+i");
        Sh("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
        for (int i = 0; i < 25 && info.empty(); ++i) {
            std::string out;
            if (Sh("xdotool search --onlyvisible --name '^Banner Peer$'", &out) == 0 && !out.empty())
                info = out.substr(0, out.find('\n'));
            else
                std::this_thread::sleep_for(20ms);
        }
    }
    ASSERT_FALSE(info.empty()) << "no server information window\n" << Log("client.log");
    const auto [w, h] = SizeOf(info);
    EXPECT_EQ(peer::kServerBannerWidth + 15, w);
    EXPECT_EQ(peer::kServerBannerHeight + 15, h);

    // The capture shows the picture: its dark band over its light one.
    const std::filesystem::path shot = std::filesystem::path(std::getenv("MIROLAN_BINARY_DIR")) /
                          (std::string("server-info") + (GetParam() ? "-openbox.png" : ".png"));
    ASSERT_EQ(0, Sh("import -window " + info + " '" + shot.string() + "'"));
    char dark[8];
    std::snprintf(dark, sizeof dark, "%06X", unsigned(peer::kServerBannerColour));
    EXPECT_EQ(dark, PixelOf(shot, 20, 10));
    EXPECT_EQ(dark, PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight / 2 - 3));
    EXPECT_EQ("F0D080", PixelOf(shot, 20, peer::kServerBannerHeight / 2 + 3));
    EXPECT_EQ("F0D080", PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight - 10));

    // Asked again, the same window comes forward: still one.
    Sh("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
    std::string all;
    Sh("xdotool search --onlyvisible --name '^Banner Peer$'", &all);
    EXPECT_EQ(1, std::count(all.begin(), all.end(), '\n')) << all;

    // Ctrl+W closes it, and only it.
    const auto closeBy = std::chrono::steady_clock::now() + kLimit;
    while (!Gone("Banner Peer") && std::chrono::steady_clock::now() < closeBy) {
        Sh("xdotool windowfocus --sync " + info + " key ctrl+w");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(Gone("Banner Peer"));
    EXPECT_FALSE(Gone("Mirolan Connect"));

    EXPECT_EQ(0, Stop(pid)) << Log("client.log");
}
