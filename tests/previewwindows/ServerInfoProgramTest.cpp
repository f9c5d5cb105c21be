// The built program on a real X server, bare and under openbox, against the
// test peer: once logged in, the peer announces a banner on its web server;
// Ctrl+I on the toolbar opens the server information window at the
// picture's size, whose capture shows the picture's two bands; closing it
// (the frame's close or Ctrl+W) ends nothing else; Ctrl+F12 opens the hidden
// commands' window, whose typed word and Return reach the peer.
#include "tests/peer/DemoServerBanner.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace std::chrono_literals;
constexpr std::chrono::milliseconds kLimit{30000};

struct ServerInfoProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run;
    peer::MirolanServer server;
    peer::HttpServer http;
    std::uint16_t port = 0;

    void SetUp() override
    {
        const std::string why = run.Prepare({"xdotool", "xwininfo", "import", "convert"}, GetParam());
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(run.StartDesktop(GetParam())) << "no Xvfb, or openbox did not start\n" << run.Log("openbox.log");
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
        run.Stop();
        server.Stop();
        http.Stop();
    }
    int Sh(const std::string& command, std::string* out = nullptr) const { return run.Shell(command, out); }
    bool Gone(const std::string& name) const { return run.Gone(name); }
    std::string Log(const std::string& name) const { return run.Log(name); }
};

INSTANTIATE_TEST_SUITE_P(Desktops, ServerInfoProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(ServerInfoProgramTest, CtrlIShowsTheServersBannerAtItsSize)
{
    const pid_t pid =
        run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_GT(pid, 0);
    const std::string toolbar = run.WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty()) << Log("client.log");
    ASSERT_TRUE(http.WaitForRequest("/server-banner.bmp", kLimit)) << "the announced banner is fetched\n"
                                                                     << Log("client.log");

    // The fetch may still be storing it: Ctrl+I until the window comes.
    std::string info;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (info.empty() && std::chrono::steady_clock::now() < deadline) {
        Sh("xdotool windowactivate --sync " + toolbar + " key --window " + toolbar + " ctrl+i");
        Sh("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
        info = run.WaitForWindow("Banner Peer", 500ms);
    }
    ASSERT_FALSE(info.empty()) << "no server information window\n" << Log("client.log");
    int w = 0, h = 0;
    ASSERT_TRUE(run.Size(info, w, h));
    EXPECT_EQ(peer::kServerBannerWidth + 15, w);
    EXPECT_EQ(peer::kServerBannerHeight + 15, h);

    // The capture shows the picture: its dark band over its light one.
    const std::filesystem::path shot = std::filesystem::path(std::getenv("MIROLAN_BINARY_DIR")) /
                          (std::string("server-info") + (GetParam() ? "-openbox.png" : ".png"));
    ASSERT_TRUE(run.Capture(info, shot));
    char dark[8];
    std::snprintf(dark, sizeof dark, "%06X", unsigned(peer::kServerBannerColour));
    EXPECT_EQ(dark, run.PixelOf(shot, 20, 10));
    EXPECT_EQ(dark, run.PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight / 2 - 3));
    EXPECT_EQ("F0D080", run.PixelOf(shot, 20, peer::kServerBannerHeight / 2 + 3));
    EXPECT_EQ("F0D080", run.PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight - 10));

    // Asked again, the same window comes forward: still one.
    Sh("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
    EXPECT_EQ(1u, run.Windows("^Banner Peer$").size());

    // Ctrl+W closes it, and only it.
    const auto closeBy = std::chrono::steady_clock::now() + kLimit;
    while (!Gone("Banner Peer") && std::chrono::steady_clock::now() < closeBy) {
        Sh("xdotool windowfocus --sync " + info + " key ctrl+w");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(Gone("Banner Peer"));
    EXPECT_FALSE(Gone("Mirolan Connect"));

    // Ctrl+F12 opens the hidden commands' window; a word typed into its
    // first field and Return send what the word stands for: nothing
    // uploaded, the leech rating's emote ends in the degree sign.
    // On a loaded machine a key may reach the window before it stands where
    // it is drawn: a lost word only beeps, so the whole step is tried again.
    const std::string line = "announces a LEECH RATING of >>>> \xB0";
    std::optional<peer::Transaction> sent;
    const auto secretBy = std::chrono::steady_clock::now() + kLimit;
    while (!sent && std::chrono::steady_clock::now() < secretBy) {
        std::string secret;
        while (secret.empty() && std::chrono::steady_clock::now() < secretBy) {
            Sh("xdotool windowfocus --sync " + toolbar + " key ctrl+F12");
            secret = run.WaitForWindow("Secret", 500ms);
        }
        ASSERT_FALSE(secret.empty()) << "no Secret window\n" << Log("client.log");
        // Under openbox the window manager gives the focus.
        Sh((GetParam() ? "xdotool windowactivate --sync " : "xdotool windowfocus --sync ") + secret);
        // The content's origin on the screen, framed or not.
        int x = 0, y = 0;
        ASSERT_TRUE(run.Origin(secret, x, y));
        // A click into the first field puts the typing there.
        Sh("xdotool mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 23) + " click 1");
        Sh("xdotool type --delay 40 leechrating");
        // Execute closes the window: Return until it does.
        for (int i = 0; i < 20 && !Gone("Secret"); ++i) {
            Sh("xdotool key Return");
            for (int j = 0; j < 25 && !Gone("Secret"); ++j)
                std::this_thread::sleep_for(20ms);
        }
        sent = server.WaitForRequest(105, 2000ms);
    }
    ASSERT_TRUE(sent) << "no chat line from the Secret window\n" << Log("client.log");
    EXPECT_EQ(peer::FieldList().AddInteger(109, 1).Add(101, peer::Bytes(line.begin(), line.end())).Encode(),
              sent->data);
    EXPECT_TRUE(Gone("Secret")) << "Execute closed the window";

    EXPECT_EQ(0, ProgramRun::EndProgram(pid)) << Log("client.log");
}
