// The built program on a bare X server against the demo's users, driven by
// X input: a line typed into the public chat with Return reaches the peer
// as 105 and Escape empties the field; Private Chat on a selected user opens
// the chat the peer made and a user dragged onto its list is invited (113);
// Ctrl-K, a server and Return connect anew. The
// screen is kept as PNG in the build folder.
#include "tests/peer/DemoUsers.h"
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
#include <optional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;

struct ChatProgramTest : ::testing::Test {
    TempFolder temp{"mirolan-chatprog-"};
    fs::path top, prog, build;
    peer::DemoUsers users; // outlives the server that calls it
    peer::MirolanServer server;
    std::uint16_t port = 0;
    XvfbServer x{{"1024x768x24"}};
    pid_t program = 0;

    void SetUp() override
    {
        const char* b = std::getenv("MIROLAN_BINARY_DIR");
        if (!b || !fs::exists(fs::path(b) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        build = b;
        // A display number another server took in the same moment answers
        // no one: a server of our own that answers, tried a few times.
        bool answers = false;
        for (int tries = 0; tries < 5 && !answers; ++tries) {
            x.Stop();
            if (!x.Start())
                GTEST_SKIP() << "no Xvfb";
            answers = Run("xdotool getdisplaygeometry") == 0;
        }
        if (Run("xdotool version") != 0 || Run("command -v import") != 0)
            GTEST_SKIP() << "no xdotool or ImageMagick";
        ASSERT_TRUE(answers) << "no Xvfb that answers";
        top = temp.path;
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        fs::permissions(top / "run", fs::perms::owner_all);
        fs::copy_file(build / "bin" / "mirolan", prog / "mirolan");
        if (fs::exists(build / "bin" / "Data" / "mlc19.dat"))
            fs::copy_file(build / "bin" / "Data" / "mlc19.dat", prog / "Data" / "mlc19.dat");
        peer::LoginScript script;
        script.serverName = "Chat Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        peer::DemoUsers::InstallRights(server);
        users.Install(server);
        port = server.Start();
    }
    void TearDown() override
    {
        if (program > 0 && ::waitpid(program, nullptr, WNOHANG) == 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        server.Stop();
        x.Stop();
    }

    int Run(const std::string& command, std::string* out = nullptr) const
    {
        FILE* pipe = ::popen(("DISPLAY=" + x.Name() + " " + command + " 2>&1").c_str(), "r");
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

    void Start(const std::string& url)
    {
        std::vector<std::string> args = {(prog / "mirolan").string(), url};
        std::vector<std::string> env = {"HOME=" + (top / "home").string(),
                                        "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                                        "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (top / "run").string(), "DISPLAY=" + x.Name()};
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    env.push_back(v);
        }
        std::vector<char*> a, e;
        for (auto& s : args)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (top / "client.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(0, posix_spawnp(&program, a[0], &actions, nullptr, a.data(), e.data()));
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string Log() const
    {
        std::ifstream in(top / "client.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The first visible window whose name matches the pattern, waited for.
    std::string WaitForWindow(const std::string& pattern) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        do {
            std::string out;
            if (Run("xdotool search --onlyvisible --name '" + pattern + "'", &out) == 0 && !out.empty())
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }
    // A chat line the peer received, waited for.
    bool WaitForLine(const std::string& text, std::uint32_t chatID = 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        do {
            for (auto& t : server.RequestsOfType(105))
                if (t.fields.Text(101) == text && t.fields.Integer(114).value_or(0) == chatID)
                    return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Clicks at a point of the window, then types and presses keys.
    void ClickAndType(const std::string& window, int x0, int y0, const std::string& text)
    {
        Run("xdotool mousemove --window " + window + " " + std::to_string(x0) + " " + std::to_string(y0) +
            " click 1");
        if (!text.empty())
            Run("xdotool type --delay 20 '" + text + "'");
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
    void Shot(const std::string& name) const
    {
        Run("import -window root '" + (build / (name + ".png")).string() + "'");
    }
};

TEST_F(ChatProgramTest, APersonChatsOpensAPrivateChatAndConnectsAnew)
{
    Start("mirolan://guest@127.0.0.1:" + std::to_string(port));
    const std::string chat = WaitForWindow("^Chat \\(");
    ASSERT_FALSE(chat.empty()) << Log();
    const std::string online = WaitForWindow("^Online Users$");
    ASSERT_FALSE(online.empty()) << Log();
    ASSERT_TRUE(server.WaitForRequest(300, kLimit)) << "the user list is asked for\n" << Log();

    // The entry field lies at the bottom, under the chat text: typed, Return sends it.
    const auto [w, h] = SizeOf(chat);
    ClickAndType(chat, w / 2, h - 25, "hello there");
    Run("xdotool key Return");
    ASSERT_TRUE(WaitForLine("hello there")) << Log();
    // Escape empties what was typed; the next line goes alone.
    Run("xdotool type --delay 20 'never sent'");
    Run("xdotool key Escape");
    Run("xdotool type --delay 20 'second'");
    Run("xdotool key Return");
    ASSERT_TRUE(WaitForLine("second")) << Log();
    for (auto& t : server.RequestsOfType(105))
        EXPECT_EQ(std::string::npos, t.fields.Text(101).find("never")) << t.fields.Text(101);

    // The second row (the demo host); Private Chat opens the chat the peer made.
    ClickAndType(online, 60, 80, "");
    Run("xdotool mousemove --window " + online + " 15 15 click 1");
    ASSERT_TRUE(server.WaitForRequest(112, kLimit)) << Log();
    const std::string privateChat = WaitForWindow("^Private Chat");
    ASSERT_FALSE(privateChat.empty()) << Log();
    Shot("chat-program");

    // A user dragged from Online Users onto the chat's list is invited.
    const auto [pw, ph] = SizeOf(privateChat);
    ASSERT_GT(pw, 400);
    Run("xdotool mousemove --window " + online + " 60 77 mousedown 1");
    Run("xdotool mousemove --window " + online + " 66 82");
    Run("xdotool mousemove --window " + online + " 90 100");
    Run("xdotool mousemove --window " + privateChat + " " + std::to_string(pw - 100) + " 100");
    Run("xdotool mousemove --window " + privateChat + " " + std::to_string(pw - 90) + " 110 mouseup 1");
    const auto dropped = std::chrono::steady_clock::now() + kLimit;
    while (server.RequestsOfType(113).empty() && std::chrono::steady_clock::now() < dropped)
        std::this_thread::sleep_for(20ms);
    auto invites = server.RequestsOfType(113);
    ASSERT_EQ(1u, invites.size()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(2), invites[0].fields.Integer(103)) << "the dragged row's user";

    // Ctrl-K, a server, Tab, a login and Return connect anew.
    const std::size_t logins = server.RequestsOfType(107).size();
    ClickAndType(chat, w / 2, h - 25, "");
    Run("xdotool key ctrl+k");
    const std::string connect = WaitForWindow("^Connect$");
    ASSERT_FALSE(connect.empty()) << Log();
    Run("xdotool type --delay 20 '127.0.0.1:" + std::to_string(port) + "'");
    Run("xdotool key Tab");
    Run("xdotool type --delay 20 'ann'");
    Run("xdotool key Return");
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (server.RequestsOfType(107).size() == logins && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    auto all = server.RequestsOfType(107);
    ASSERT_GT(all.size(), logins) << Log();
    EXPECT_EQ(all.back().fields.Data(105), peer::Complement("ann"));
}

} // namespace
