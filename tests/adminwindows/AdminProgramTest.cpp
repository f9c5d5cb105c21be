// The real program on a private Xvfb, logged in to the peer (server 190,
// rights 2 and 14 to 17), driven by xdotool on a bare server and under openbox:
// Ctrl-L opens "Mirolan Administrator" (compared with its reference
// picture), a click on a right's box and Save with the confirmation's
// Return make the peer receive the change list; Ctrl-O, a login and Return
// open the account's "Edit Account" window from the peer's 352 reply, and
// Cancel closes it; a new account typed into the window's dialog is saved.
// MIROLAN_KEEP_SHOTS=folder keeps the captures.
#include "tests/peer/AccountTable.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct AdminProgramTest : ::testing::TestWithParam<bool> {
    TempFolder temp{"mirolan-admin-"};
    fs::path top, prog;
    XvfbServer xvfb{{"1280x900x24"}};
    peer::MirolanServer server;
    peer::AccountTable accounts{{{"Ann", "ann", "pw", {0x80}}, {"Bob", "bob", "", {0, 0x40}}}};
    std::uint16_t port = 0;
    pid_t client = 0, windowManager = 0;

    void SetUp() override
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        if (!Has("xdotool") || !Has("xwininfo") || !Has("import") || !Has("compare"))
            GTEST_SKIP() << "xdotool, xwininfo and ImageMagick are needed";
        if (GetParam() && !Has("openbox"))
            GTEST_SKIP() << "openbox is needed";
        top = temp.path;
        ASSERT_TRUE(xvfb.Start());
        if (GetParam())
            StartWindowManager();
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        fs::permissions(top / "run", fs::perms::owner_all);
        fs::copy_file(fs::path(build) / "bin" / "mirolan", prog / "mirolan");
        fs::copy_file(fs::path(build) / "bin" / "Data" / "mlc19.dat", prog / "Data" / "mlc19.dat");
        peer::LoginScript login;
        login.serverVersion = 190;
        login.serverName = "Accounts";
        login.noAgreement = true;
        // The account rights, and "Can Download Files" (2) so that its box,
        // the first, can be changed.
        std::array<std::uint8_t, 8> rights{};
        rights[0] = 0x20; // 2
        rights[1] = 0x03; // 14, 15
        rights[2] = 0xC0; // 16, 17
        login.access = rights;
        peer::InstallLoginScript(server, login);
        accounts.Install(server);
        port = server.Start();
    }
    void TearDown() override
    {
        if (client > 0 && ::waitpid(client, nullptr, WNOHANG) == 0) {
            ::kill(client, SIGKILL);
            ::waitpid(client, nullptr, 0);
        }
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
        }
        server.Stop();
        xvfb.Stop();
    }

    static bool Has(const std::string& program)
    {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (::access((dir + "/" + program).c_str(), X_OK) == 0)
                return true;
        return false;
    }
    std::vector<std::string> Environment(bool forProgram)
    {
        std::vector<std::string> env = {"DISPLAY=" + xvfb.Name(), "HOME=" + (top / "home").string()};
        if (forProgram) {
            env.push_back("XDG_DATA_HOME=" + (top / "home" / "data").string());
            env.push_back("XDG_CONFIG_HOME=" + (top / "home" / "config").string());
            env.push_back("XDG_RUNTIME_DIR=" + (top / "run").string());
        }
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("PATH=", 0) == 0 ||
                (forProgram && (v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("UBSAN_OPTIONS=", 0) == 0)))
                env.push_back(v);
        }
        return env;
    }
    pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& out)
    {
        std::vector<char*> a, e;
        for (auto& s : args)
            a.push_back(s.data());
        a.push_back(nullptr);
        std::vector<std::string> copy = env;
        for (auto& s : copy)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : 0;
    }
    int Run(std::vector<std::string> args, std::string* output = nullptr)
    {
        const std::string out = (top / "tool.out").string();
        const pid_t pid = Spawn(std::move(args), Environment(false), out);
        if (!pid)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (output) {
            std::ifstream in(out);
            *output = std::string((std::istreambuf_iterator<char>(in)), {});
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void StartWindowManager()
    {
        windowManager = Spawn({"openbox", "--sm-disable"}, Environment(false), "/dev/null");
        ASSERT_GT(windowManager, 0);
        ASSERT_TRUE(WaitUntil([&] {
            std::string out;
            Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out);
            return out.find("window id") != std::string::npos;
        }));
    }
    template <class F>
    static bool WaitUntil(F done, std::chrono::milliseconds limit = 20000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    std::string WindowNamed(const std::string& name)
    {
        std::string out;
        Run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &out);
        return out.substr(0, out.find('\n'));
    }
    bool Origin(const std::string& window, int& x, int& y)
    {
        std::string out;
        if (Run({"xwininfo", "-id", window}, &out) != 0)
            return false;
        std::istringstream in(out);
        std::string line;
        bool gotX = false, gotY = false;
        while (std::getline(in, line)) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            if (line.find("Absolute upper-left X") != std::string::npos)
                x = std::stoi(line.substr(colon + 1)), gotX = true;
            if (line.find("Absolute upper-left Y") != std::string::npos)
                y = std::stoi(line.substr(colon + 1)), gotY = true;
        }
        return gotX && gotY;
    }
    bool Focused(const std::string& window)
    {
        return WaitUntil([&] {
            Run({"xdotool", GetParam() ? "windowactivate" : "windowfocus", window});
            std::string out;
            Run({"xdotool", GetParam() ? "getactivewindow" : "getwindowfocus"}, &out);
            return out.substr(0, out.find('\n')) == window;
        });
    }
    void Click(int x, int y)
    {
        Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Keep(const std::string& window, const std::string& name)
    {
        if (const char* keep = std::getenv("MIROLAN_KEEP_SHOTS"))
            Run({"import", "-window", window,
                 (fs::path(keep) / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string()});
    }
    long Difference(const std::string& window, const fs::path& reference)
    {
        const std::string shot = (top / "shot.png").string();
        if (Run({"import", "-window", window, shot}) != 0)
            return -1;
        std::string out;
        Run({"sh", "-c", "compare -metric AE -fuzz 8% '" + shot + "' '" + reference.string() + "' null: 2>&1"}, &out);
        try {
            return std::stol(out);
        } catch (...) {
            return -1;
        }
    }
};

} // namespace

TEST_P(AdminProgramTest, AdministerSaveAndOpenAnAccount)
{
    client = Spawn({(prog / "mirolan").string(), "mirolan://admin:secret@127.0.0.1:" + std::to_string(port)},
                   Environment(true), (top / "client.log").string());
    ASSERT_GT(client, 0);
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms).has_value()) << "logged in";
    std::string toolbar;
    ASSERT_TRUE(WaitUntil([&] { return !(toolbar = WindowNamed("Mirolan Connect")).empty(); }));
    ASSERT_TRUE(Focused(toolbar));
    Run({"xdotool", "key", "ctrl+l"});
    std::string admin;
    ASSERT_TRUE(WaitUntil([&] { return !(admin = WindowNamed("Mirolan Administrator")).empty(); }));
    ASSERT_TRUE(server.WaitForRequest(348, 1000ms).has_value());
    ASSERT_TRUE(Focused(admin));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(admin, x, y));

    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "adminwindows" / "reference" / "administrator.png";
    long difference = -1;
    const bool same = WaitUntil([&] { return (difference = Difference(admin, reference)) >= 0 && difference < 100; },
                                10000ms);
    if (!same)
        fs::copy_file(top / "shot.png", fs::temp_directory_path() / "administrator-actual.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_TRUE(same) << difference << " pixels differ; the picture is in the temporary folder";
    Keep(admin, "administrator");

    // The root is selected: "Can Download Files" for every account, then
    // Save and the confirmation's Return.
    Click(x + 313, y + 65);
    Click(x + 305, y + 401);
    std::string question;
    ASSERT_TRUE(WaitUntil([&] { return !(question = WindowNamed("Save")).empty(); }));
    ASSERT_TRUE(Focused(question));
    Run({"xdotool", "key", "Return"});
    auto saved = server.WaitForRequest(349, 20000ms);
    ASSERT_TRUE(saved.has_value());
    peer::FieldList expected;
    expected.Add(101, peer::FieldList()
                          .Add(101, peer::Complement("ann"))
                          .Add(105, peer::Complement("ann"))
                          .Add(106, peer::Bytes{0})
                          .AddText(102, "Ann")
                          .Add(110, peer::Bytes{0xA0, 0, 0, 0, 0, 0, 0, 0})
                          .Encode());
    expected.Add(101, peer::FieldList()
                          .Add(101, peer::Complement("bob"))
                          .Add(105, peer::Complement("bob"))
                          .AddText(102, "Bob")
                          .Add(110, peer::Bytes{0x20, 0x40, 0, 0, 0, 0, 0, 0})
                          .Encode());
    EXPECT_EQ(expected.Encode(), saved->data);
    ASSERT_TRUE(WaitUntil([&] { return accounts.Find("bob") && accounts.Find("bob")->access[0] == 0x20; }));

    // Ctrl-O, a login and Return: the account in its editor; Cancel closes it.
    ASSERT_TRUE(Focused(admin));
    Run({"xdotool", "key", "ctrl+o"});
    std::string open;
    ASSERT_TRUE(WaitUntil([&] { return !(open = WindowNamed("Open Account")).empty(); }));
    ASSERT_TRUE(Focused(open));
    Run({"xdotool", "type", "--delay", "40", "bob"});
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(server.WaitForRequest(352, 20000ms).has_value());
    std::string editor;
    ASSERT_TRUE(WaitUntil([&] { return !(editor = WindowNamed("Edit Account")).empty(); }));
    ASSERT_TRUE(Focused(editor));
    Keep(editor, "edit-account");
    int ex = 0, ey = 0;
    ASSERT_TRUE(Origin(editor, ex, ey));
    Click(ex + 175, ey + 363);
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed("Edit Account").empty(); }));
    EXPECT_TRUE(server.RequestsOfType(353).empty());

    // New Account in the administrator window: a name and a login typed
    // into its dialog, Return; then Save sends the creation.
    ASSERT_TRUE(Focused(admin));
    Click(x + 15, y + 15);
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = WindowNamed("New Account")).empty(); }));
    ASSERT_TRUE(Focused(dialog));
    int dx = 0, dy = 0;
    ASSERT_TRUE(Origin(dialog, dx, dy));
    Run({"xdotool", "type", "--delay", "40", "Eve"});
    Click(dx + 200, dy + 63);
    Run({"xdotool", "type", "--delay", "40", "eve"});
    Keep(dialog, "new-account");
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("New Account").empty(); }));
    ASSERT_TRUE(Focused(admin));
    Click(x + 305, y + 401);
    ASSERT_TRUE(WaitUntil([&] { return !(question = WindowNamed("Save")).empty(); }));
    ASSERT_TRUE(Focused(question));
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return accounts.Find("eve").has_value(); }));
    EXPECT_EQ("Eve", accounts.Find("eve")->name);
    EXPECT_EQ(20u, accounts.Find("eve")->password.size()) << "the dialog's fresh password";
}

INSTANTIATE_TEST_SUITE_P(Display, AdminProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });
