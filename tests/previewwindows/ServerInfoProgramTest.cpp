// The built program on a real X server, bare and under openbox, against the
// test peer: once logged in, the peer announces a banner on its web server;
// Ctrl+I on the toolbar opens the server information window at the
// picture's size, whose capture shows the picture's two bands; closing it
// (the frame's close or Ctrl+W) ends nothing else.
#include "tests/peer/DemoServerBanner.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;

struct ServerInfoProgramTest : ::testing::TestWithParam<bool> {
    TempFolder temp{"mirolan-serverinfo-"};
    fs::path top, prog, binary;
    peer::MirolanServer server;
    peer::HttpServer http;
    std::uint16_t port = 0;
    XvfbServer x{{"1024x768x24"}};
    pid_t windowManager = 0;
    std::vector<pid_t> children;

    void SetUp() override
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        if (!x.Start())
            GTEST_SKIP() << "no Xvfb";
        if (Run("xdotool version") != 0 || Run("command -v import") != 0 || Run("command -v convert") != 0)
            GTEST_SKIP() << "no xdotool or ImageMagick";
        top = temp.path;
        ASSERT_FALSE(top.empty());
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        fs::permissions(top / "run", fs::perms::owner_all);
        binary = prog / "mirolan";
        fs::copy_file(fs::path(build) / "bin" / "mirolan", binary);
        const fs::path data = fs::path(build) / "bin" / "Data" / "mlc19.dat";
        if (fs::exists(data))
            fs::copy_file(data, prog / "Data" / "mlc19.dat");

        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Banner Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        http.Start();
        peer::InstallDemoServerBanner(server, http);
        port = server.Start();
        if (GetParam()) {
            ASSERT_TRUE(StartOpenbox()) << "openbox did not start";
        }
    }
    void TearDown() override
    {
        for (pid_t pid : children)
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        server.Stop();
        http.Stop();
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
        }
        x.Stop();
    }
    int Run(const std::string& command, std::string* out = nullptr) const
    {
        const std::string line = "DISPLAY=" + x.Name() + " " + command + " 2>&1";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            return -1;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            text += buffer;
        const int status = ::pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t Spawn(const std::vector<std::string>& args, std::vector<std::string> env, const fs::path& log)
    {
        std::vector<std::string> argv = args;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    env.push_back(v);
        }
        std::vector<char*> a, e;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string path = log.string();
        posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(0, rc) << args[0];
        if (rc == 0)
            children.push_back(pid);
        return rc == 0 ? pid : 0;
    }
    bool StartOpenbox()
    {
        windowManager = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x.Name(), "HOME=" + top.string()},
                              top / "openbox.log");
        children.pop_back();
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string out;
            if (Run("xprop -root _NET_SUPPORTING_WM_CHECK", &out) == 0 && out.find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    std::string Log(const std::string& name) const
    {
        std::ifstream in(top / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string WaitForWindow(const std::string& name) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        do {
            std::string out;
            if (Run("xdotool search --onlyvisible --name '^" + name + "$'", &out) == 0 && !out.empty())
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }
    bool Gone(const std::string& name) const
    {
        std::string out;
        return Run("xdotool search --onlyvisible --name '^" + name + "$'", &out) != 0 || out.empty();
    }
    std::pair<int, int> SizeOf(const std::string& window) const
    {
        std::string out;
        Run("xdotool getwindowgeometry --shell " + window, &out);
        auto value = [&](const std::string& key) {
            const auto at = out.find(key + "=");
            return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + key.size() + 1);
        };
        return {value("WIDTH"), value("HEIGHT")};
    }
    // The colour of one pixel of a capture, as "RRGGBB".
    std::string PixelOf(const fs::path& shot, int px, int py) const
    {
        std::string out;
        Run("convert '" + shot.string() + "' -format '%[hex:p{" + std::to_string(px) + "," + std::to_string(py) +
                "}]' info:",
            &out);
        return out.substr(0, 6);
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, ServerInfoProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(ServerInfoProgramTest, CtrlIShowsTheServersBannerAtItsSize)
{
    const pid_t pid = Spawn({binary.string(), "mirolan://guest@127.0.0.1:" + std::to_string(port)},
                            {"DISPLAY=" + x.Name(), "HOME=" + (top / "home").string(),
                             "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                             "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                             "XDG_RUNTIME_DIR=" + (top / "run").string()},
                            top / "client.log");
    ASSERT_GT(pid, 0);
    const std::string toolbar = WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty()) << Log("client.log");
    ASSERT_TRUE(http.WaitForRequest("/server-banner.bmp", kLimit)) << "the announced banner is fetched\n"
                                                                     << Log("client.log");

    // The fetch may still be storing it: Ctrl+I until the window comes.
    std::string info;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (info.empty() && std::chrono::steady_clock::now() < deadline) {
        Run("xdotool windowactivate --sync " + toolbar + " key --window " + toolbar + " ctrl+i");
        Run("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
        for (int i = 0; i < 25 && info.empty(); ++i) {
            std::string out;
            if (Run("xdotool search --onlyvisible --name '^Banner Peer$'", &out) == 0 && !out.empty())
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
    const fs::path shot = fs::path(std::getenv("MIROLAN_BINARY_DIR")) /
                          (std::string("server-info") + (GetParam() ? "-openbox.png" : ".png"));
    ASSERT_EQ(0, Run("import -window " + info + " '" + shot.string() + "'"));
    char dark[8];
    std::snprintf(dark, sizeof dark, "%06X", unsigned(peer::kServerBannerColour));
    EXPECT_EQ(dark, PixelOf(shot, 20, 10));
    EXPECT_EQ(dark, PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight / 2 - 3));
    EXPECT_EQ("F0D080", PixelOf(shot, 20, peer::kServerBannerHeight / 2 + 3));
    EXPECT_EQ("F0D080", PixelOf(shot, peer::kServerBannerWidth - 30, peer::kServerBannerHeight - 10));

    // Asked again, the same window comes forward: still one.
    Run("xdotool windowfocus --sync " + toolbar + " key ctrl+i");
    std::string all;
    Run("xdotool search --onlyvisible --name '^Banner Peer$'", &all);
    EXPECT_EQ(1, std::count(all.begin(), all.end(), '\n')) << all;

    // Ctrl+W closes it, and only it.
    const auto closeBy = std::chrono::steady_clock::now() + kLimit;
    while (!Gone("Banner Peer") && std::chrono::steady_clock::now() < closeBy) {
        Run("xdotool windowfocus --sync " + info + " key ctrl+w");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(Gone("Banner Peer"));
    EXPECT_FALSE(Gone("Mirolan Connect"));

    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    int status = 0;
    const auto exitBy = std::chrono::steady_clock::now() + kLimit;
    while (::waitpid(pid, &status, WNOHANG) != pid && std::chrono::steady_clock::now() < exitBy)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(WIFEXITED(status)) << Log("client.log");
}
