// The built program on a real X server, on a bare one and under openbox,
// driven by X input against the test peer: "Build Data" offers the peer,
// the prompt's "Connect" is clicked, the login goes out and the agreed
// request follows at once (the peer has no agreement); a private notice
// from the peer is an alert, compared with its reference picture and closed
// with Return; a notice without text shows nothing.
#include "tests/peer/LoginScript.h"
#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// A Pascal text in a 64-byte slot, as "Build Data" keeps its texts.
void PutText(std::string& out, const std::string& text)
{
    std::string slot(64, '\0');
    slot[0] = char(text.size());
    slot.replace(1, text.size(), text);
    out += slot;
}

// "Build Data" that offers one server at start-up.
std::string BuildDataOffering(const std::string& name, const std::string& address)
{
    std::string bytes = "mrag";
    bytes += std::string("\x00\x01", 2);
    bytes += std::string(10, '\0');
    bytes += std::string("\x00\x01\x00\x00", 4); // flag, auto-connect
    bytes += std::string(4, '\0');                // value
    PutText(bytes, "Test Build");
    PutText(bytes, name);
    PutText(bytes, address);
    bytes += std::string("\x00\x00\x00\x01", 4);
    PutText(bytes, "Local Tracker");
    PutText(bytes, "127.0.0.1");
    return bytes;
}

struct ProgramDesktopTest : ::testing::TestWithParam<bool> {
    TempFolder temp{"mirolan-desktop-"};
    fs::path top, prog, binary, source;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    XvfbServer x{{"1024x768x24"}};
    pid_t windowManager = 0;
    std::vector<pid_t> children;

    void SetUp() override
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        const char* sourceDir = std::getenv("MIROLAN_SOURCE_DIR");
        if (!build || !sourceDir || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        source = sourceDir;
        if (!x.Start())
            GTEST_SKIP() << "no Xvfb";
        if (Run("xdotool version") != 0 || Run("command -v import") != 0 || Run("command -v compare") != 0)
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
        fs::path data = fs::path(build) / "bin" / "Data" / "mlc19.dat";
        if (fs::exists(data))
            fs::copy_file(data, prog / "Data" / "mlc19.dat");

        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Test Peer";
        script.noAgreement = true;
        script.users = {{1, 414, 0, "unnamed"}, {5, 128, 2, "Admin"}};
        peer::InstallLoginScript(server, script);
        port = server.Start();

        if (GetParam()) {
            ASSERT_TRUE(StartOpenbox()) << "openbox did not start";
        }
    }

    void TearDown() override
    {
        for (pid_t pid : children) {
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        server.Stop();
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
        }
        x.Stop();
    }

    // A shell command with the private display; its exit status, its output in *out.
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

    pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log)
    {
        std::vector<std::string> argv = args, envv = env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    envv.push_back(v);
        }
        std::vector<char*> a, e;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : envv)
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
        children.pop_back(); // ended in TearDown after the program
        // Up once it names itself on the root window.
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string out;
            if (Run("xprop -root _NET_SUPPORTING_WM_CHECK", &out) == 0 && out.find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The program with its own home and runtime folder, on the display or off screen.
    pid_t StartProgram(bool onScreen, const std::string& logName)
    {
        return Spawn({binary.string()},
                     {"HOME=" + (top / "home").string(), "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                      "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                      "XDG_RUNTIME_DIR=" + (top / "run").string(),
                      onScreen ? "DISPLAY=" + x.Name() : "MIROLAN_DISPLAY=offscreen"},
                     top / logName);
    }

    static int WaitExit(pid_t pid, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
    }

    std::string Log(const std::string& name) const
    {
        std::ifstream in(top / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The visible windows of exactly that name.
    std::vector<std::string> Windows(const std::string& name) const
    {
        std::string out;
        std::vector<std::string> ids;
        if (Run("xdotool search --onlyvisible --name '^" + name + "$'", &out) != 0)
            return ids;
        for (std::size_t at = 0; at < out.size();) {
            std::size_t end = out.find('\n', at);
            if (end == std::string::npos)
                end = out.size();
            if (end > at)
                ids.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return ids;
    }
    std::string WaitForWindow(const std::string& name) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        do {
            auto ids = Windows(name);
            if (!ids.empty())
                return ids.front();
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }
    bool WaitUntilGone(const std::string& name, std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            if (Windows(name).empty())
                return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Acts on the window until it goes, as a user would whose first try
    // came before the window was ready for it.
    bool ActUntilGone(const std::string& name, const std::string& action) const
    {
        for (int i = 0; i < 15; ++i) {
            Run(action);
            if (WaitUntilGone(name, 2000ms))
                return true;
        }
        return false;
    }
    // Width and height of a window, from xdotool.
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
    // Differing pixels between the window's picture and the reference (-1: no comparison).
    long DifferenceFromReference(const std::string& window, const std::string& reference)
    {
        const std::string suffix = GetParam() ? "-openbox.png" : ".png";
        const fs::path shot = fs::path(std::getenv("MIROLAN_BINARY_DIR")) / (reference + suffix);
        if (Run("import -window " + window + " '" + shot.string() + "'") != 0)
            return -1;
        std::string out;
        Run("compare -metric AE '" + (source / "tests/process/reference" / (reference + ".png")).string() + "' '" +
                shot.string() + "' null:",
            &out);
        return out.empty() || !std::isdigit(static_cast<unsigned char>(out[0])) ? -1 : std::atol(out.c_str());
    }

    std::uint32_t SendNotice(std::uint16_t option, const std::string& from, const std::string& text)
    {
        peer::FieldList f;
        f.AddInteger(103, 5).AddText(102, from).AddInteger(113, option);
        if (!text.empty())
            f.AddText(101, text);
        return server.SendUnasked(104, f);
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramDesktopTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(ProgramDesktopTest, TheOfferedServerConnectsAndItsNoticesShowAsAlerts)
{
    // A first run leaves the preferences; only a client that has them offers the server.
    pid_t first = StartProgram(false, "first.log");
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!fs::exists(top / "run" / "mirolan.sock") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(0, ::kill(first, SIGTERM));
    ASSERT_EQ(0, WaitExit(first, kLimit)) << Log("first.log");
    ASSERT_TRUE(fs::exists(prog / "Data" / "Mirolan Prefs")) << Log("first.log");
    {
        std::ofstream out(prog / "Data" / "Build Data", std::ios::binary);
        out << BuildDataOffering("Test Peer", "127.0.0.1:" + std::to_string(port));
    }

    pid_t pid = StartProgram(true, "client.log");
    const std::string prompt = WaitForWindow("Connect");
    ASSERT_FALSE(prompt.empty()) << "the offer is asked\n" << Log("client.log");
    EXPECT_TRUE(server.Requests().empty()) << "nothing sent before the answer";
    // "Connect" is the default button, bottom right.
    const auto [w, h] = SizeOf(prompt);
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 40);
    ASSERT_TRUE(ActUntilGone("Connect", "xdotool mousemove --window " + prompt + " " + std::to_string(w - 56) + " " +
                                            std::to_string(h - 22) + " click 1"));

    auto login = server.WaitForRequest(107, kLimit);
    ASSERT_TRUE(login) << Log("client.log");
    // The offer names no login: only the client's version goes out.
    EXPECT_EQ(login->data, peer::FieldList().Add(160, {0x00, 0xBE}).Encode()) << peer::Describe(login->fields);
    auto agreed = server.WaitForRequest(121, kLimit);
    ASSERT_TRUE(agreed) << "no agreement: agreed at once\n" << Log("client.log");
    std::vector<std::uint16_t> ids;
    for (const auto& f : agreed->fields.Fields())
        ids.push_back(f.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{102, 104, 113})) << peer::Describe(agreed->fields);
    EXPECT_EQ("unnamed", agreed->fields.Text(102));

    // A notice (option 3) is an alert naming its sender.
    SendNotice(3, "Admin", "The server restarts in five minutes.");
    const std::string alert = WaitForWindow("Private message from: Admin");
    ASSERT_FALSE(alert.empty()) << Log("client.log");
    EXPECT_EQ(0, DifferenceFromReference(alert, "private-message-alert"))
        << "the alert differs from tests/process/reference/private-message-alert.png";
    ASSERT_TRUE(ActUntilGone("Private message from: Admin",
                             "xdotool windowfocus --sync " + alert + " key Return"));

    // A notice without text shows nothing: the one sent behind it is the next window.
    SendNotice(2, "Admin", "");
    SendNotice(3, "Marker", "After the empty one.");
    const std::string marker = WaitForWindow("Private message from: Marker");
    ASSERT_FALSE(marker.empty()) << Log("client.log");
    EXPECT_TRUE(Windows("Private message from: Admin").empty());
    ASSERT_TRUE(ActUntilGone("Private message from: Marker",
                             "xdotool windowfocus --sync " + marker + " key Return"));

    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    EXPECT_EQ(0, WaitExit(pid, kLimit)) << Log("client.log");
}
