// The real program on a private Xvfb against the peer's real folder, driven
// by xdotool, on a bare server and under openbox: a start-up URL opens its
// folder's window with the item selected and downloads it byte for byte; a
// double click opens a folder in the same window, Go Back goes back, typed
// letters select a row that Return then downloads; in the list layout
// Backspace goes up a folder as Go Back does. Screenshots of the window are
// kept as PNG beside the build.
#include "tests/peer/TransferPeer.h"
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Rows of the files window: the first row's middle below the content's top,
// and the row pitch.
constexpr int kFirstRowY = 58, kRowPitch = 19, kNameX = 60;

struct FilesProgramTest : ::testing::TestWithParam<bool> {
    TempFolder temp{"mirolan-files-"};
    TempFolder remote{"mirolan-files-remote-"};
    fs::path top, prog;
    XvfbServer xvfb{{"1280x900x24"}};
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;
    pid_t client = 0;
    pid_t windowManager = 0;

    void SetUp() override
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        if (!Has("xdotool") || !Has("xwininfo") || !Has("import"))
            GTEST_SKIP() << "xdotool, xwininfo and ImageMagick are needed";
        if (GetParam() && !Has("openbox"))
            GTEST_SKIP() << "openbox is needed";
        top = temp.path;
        ASSERT_FALSE(top.empty());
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
        Write("dir/Item.txt", Pattern(300000));
        Write("dir/Readme", "read me");
        Write("dir/Sub/inner.txt", "inner");
        port = files.Start();
        // every right, so that the toolbar and the downloads work
        files.Server().OnRequest(107, [](const peer::Transaction&) {
            peer::Message access;
            access.type = 354;
            access.fields.Add(110, peer::Bytes(8, 0xFF));
            return peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)).Then(std::move(access));
        });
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
        files.Stop();
        xvfb.Stop();
    }

    // A preferences record of the current version that asks for the list
    // layout of the files windows (a first start gives the tree).
    void WriteListLayoutPrefs()
    {
        std::string record(784, '\0');
        record[0] = 7; // the version, low byte first
        std::ofstream(prog / "Data" / "Mirolan Prefs", std::ios::binary) << record;
    }
    static std::string Pattern(std::size_t n)
    {
        std::string s(n, 0);
        std::uint32_t x = 7;
        for (char& c : s) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 16);
        }
        return s;
    }
    void Write(const std::string& rel, const std::string& text)
    {
        remote.Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string Downloaded(const std::string& name)
    {
        std::ifstream in(prog / "Downloads" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The window's picture kept as PNG beside the build.
    void Keep(const std::string& window, const std::string& name)
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        const fs::path folder = fs::path(build) / "screenshots";
        fs::create_directories(folder);
        Run({"import", "-window", window, (folder / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string()});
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
        std::vector<std::string> env = {"DISPLAY=" + xvfb.Name()};
        if (forProgram) {
            // no session bus: the passwords go to the file store
            env.push_back("HOME=" + (top / "home").string());
            env.push_back("XDG_DATA_HOME=" + (top / "home" / "data").string());
            env.push_back("XDG_CONFIG_HOME=" + (top / "home" / "config").string());
            env.push_back("XDG_RUNTIME_DIR=" + (top / "run").string());
        }
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("PATH=", 0) == 0 || (forProgram && (v.rfind("ASAN_OPTIONS=", 0) == 0 ||
                                                            v.rfind("UBSAN_OPTIONS=", 0) == 0)))
                env.push_back(v);
        }
        return env;
    }

    // Runs a tool against the private display; its output, and its status.
    int Run(std::vector<std::string> args, std::string* output = nullptr)
    {
        const std::string out = (top / "tool.out").string();
        std::vector<std::string> env = Environment(false);
        std::vector<char*> a, e;
        for (auto& s : args)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (output) {
            std::ifstream in(out);
            *output = std::string((std::istreambuf_iterator<char>(in)), {});
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void StartProgram(const std::string& url)
    {
        std::vector<std::string> env = Environment(true);
        const std::string binary = (prog / "mirolan").string();
        std::vector<char*> a = {const_cast<char*>(binary.c_str()), const_cast<char*>(url.c_str()), nullptr}, e;
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (top / "client.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(0, posix_spawn(&client, binary.c_str(), &actions, nullptr, a.data(), e.data()));
        posix_spawn_file_actions_destroy(&actions);
    }

    // openbox on the display, waited for until it manages the screen.
    void StartWindowManager()
    {
        std::vector<std::string> env = Environment(false);
        env.push_back("HOME=" + (top / "home").string());
        std::vector<char*> a = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr}, e;
        for (auto& v : env)
            e.push_back(v.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(0, posix_spawnp(&windowManager, "openbox", &actions, nullptr, a.data(), e.data()));
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_TRUE(WaitUntil([&] {
            std::string out;
            Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out);
            return out.find("window id") != std::string::npos;
        }));
    }

    // Waits (bounded) until the condition holds.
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

    // What the program printed, for a failure's message.
    std::string ClientLog() const
    {
        std::ifstream in(top / "client.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string WindowNamed(const std::string& name)
    {
        std::string out;
        Run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &out);
        return out.substr(0, out.find('\n'));
    }
    // The window's content origin on the screen (framed or not).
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
    // Under a window manager: until it has placed and focused the window.
    bool Managed(const std::string& window)
    {
        // the toolbar comes up too and may hold the focus: the user turns to this one
        if (!GetParam())
            return WaitUntil([&] {
                Run({"xdotool", "windowfocus", "--sync", window});
                std::string out;
                Run({"xdotool", "getwindowfocus"}, &out);
                return out.substr(0, out.find('\n')) == window;
            });
        return WaitUntil([&] {
            Run({"xdotool", "windowactivate", window});
            std::string out;
            Run({"xdotool", "getactivewindow"}, &out);
            return out.substr(0, out.find('\n')) == window;
        });
    }
    void Click(int x, int y, int repeat = 1)
    {
        Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(repeat), "--delay", "60", "1"});
    }
};

} // namespace

TEST_P(FilesProgramTest, StartupUrlFolderWindowsAndDownloads)
{
    StartProgram("mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/dir/Item.txt");
    // The folder's window with the item, and the item in the downloads folder.
    std::string win;
    ASSERT_TRUE(WaitUntil([&] { return !(win = WindowNamed("dir")).empty(); })) << ClientLog();
    ASSERT_TRUE(WaitUntil([&] { return Downloaded("Item.txt") == Pattern(300000); }));
    EXPECT_FALSE(fs::exists(prog / "Downloads" / "Item.txt.mpf"));
    Keep(win, "files-startup");
    ASSERT_TRUE(Managed(win));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(win, x, y));

    // A double click on the folder row (Item.txt, Readme, Sub): the same window.
    const std::size_t lists = files.Server().RequestsOfType(200).size();
    Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(WaitUntil([&] { return !WindowNamed("Sub").empty(); }));
    EXPECT_EQ(lists + 1, files.Server().RequestsOfType(200).size());
    EXPECT_TRUE(WindowNamed("dir").empty()) << "the window went on to the folder";

    // Go Back: back to dir, in the same window.
    Click(x + 15, y + 15);
    ASSERT_TRUE(WaitUntil([&] { return !WindowNamed("dir").empty(); }));

    // "rea" selects Readme; Return downloads it.
    ASSERT_TRUE(Managed(win));
    Run({"xdotool", "type", "--delay", "60", "rea"});
    ASSERT_TRUE(WaitUntil([&] {
        Run({"xdotool", "key", "Return"});
        return WaitUntil([&] { return Downloaded("Readme") == "read me"; }, 1500ms);
    }));
    Keep(win, "files-readme");
}

TEST_P(FilesProgramTest, ListWindowBackspaceAndGoBackGoUpAFolder)
{
    WriteListLayoutPrefs();
    StartProgram("mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/dir/Item.txt");
    std::string win;
    ASSERT_TRUE(WaitUntil([&] { return !(win = WindowNamed("dir")).empty(); })) << ClientLog();
    ASSERT_TRUE(WaitUntil([&] { return Downloaded("Item.txt") == Pattern(300000); }));
    ASSERT_TRUE(Managed(win));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(win, x, y));

    // Into Sub (Item.txt, Readme, Sub), then Backspace: up to dir, in the same
    // window; one press, one folder.
    Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Sub") == win; }));
    ASSERT_TRUE(Managed(win));
    Run({"xdotool", "key", "BackSpace"});
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("dir") == win; })) << "Backspace went up a folder";
    EXPECT_TRUE(WindowNamed("Sub").empty());
    Keep(win, "files-list-backspace");

    // Into Sub again, then Go Back: back to dir, in the same window.
    Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Sub") == win; }));
    Click(x + 15, y + 15);
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("dir") == win; }));
    EXPECT_TRUE(WindowNamed("Sub").empty());
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, FilesProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });
