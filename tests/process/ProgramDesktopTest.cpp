// The built program on a real X server, on a bare one and under openbox,
// driven by X input against the test peer: "Build Data" offers the peer,
// the prompt's "Connect" is clicked, the login goes out and the agreed
// request follows at once (the peer has no agreement); a private notice
// from the peer is an alert, compared with its reference picture and closed
// with Return; a notice without text shows nothing. SIGTERM while such an
// alert is up ends the program at once, its preferences written.
#include "tests/peer/LoginScript.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    ProgramRun run{"mirolan-desktop-", {"1024x768x24"}};
    fs::path top, prog, binary, source;
    peer::MirolanServer server;
    std::uint16_t port = 0;

    void SetUp() override
    {
        const char* sourceDir = std::getenv("MIROLAN_SOURCE_DIR");
        const std::string skip = run.Prepare({"xdotool", "import", "compare"});
        if (!skip.empty() || !sourceDir)
            GTEST_SKIP() << (skip.empty() ? "no source folder" : skip);
        source = sourceDir;
        if (!run.StartDisplay())
            GTEST_SKIP() << "no Xvfb";
        top = run.top;
        prog = run.prog;
        binary = run.binary;

        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Test Peer";
        script.noAgreement = true;
        script.users = {{1, 414, 0, "unnamed"}, {5, 128, 2, "Admin"}};
        peer::InstallLoginScript(server, script);
        port = server.Start();

        if (GetParam()) {
            ASSERT_TRUE(run.StartOpenbox()) << "openbox did not start";
        }
    }

    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }

    // A shell command with the private display; its exit status, its output in *out.
    int Run(const std::string& command, std::string* out = nullptr) const { return run.Shell(command, out); }

    // The program on the display or off screen.
    pid_t StartProgram(bool onScreen, const std::string& logName)
    {
        return run.StartProgram({}, logName, onScreen ? run.DisplayName() : std::string());
    }

    static int WaitExit(pid_t pid, std::chrono::milliseconds limit) { return ProgramRun::WaitExit(pid, limit); }
    std::string Log(const std::string& name) const { return run.Log(name); }

    std::vector<std::string> Windows(const std::string& name) const { return run.Windows("^" + name + "$"); }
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
        return run.Difference(window, source / "tests/process/reference" / (reference + ".png"),
                              fs::path(std::getenv("MIROLAN_BINARY_DIR")) / (reference + suffix));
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

TEST_P(ProgramDesktopTest, SigtermWithAnAlertUpExitsAtOnceAndWritesThePreferences)
{
    pid_t pid = run.StartProgram({"mirolan://127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_TRUE(server.WaitForRequest(121, kLimit)) << "logged in and agreed\n" << Log("client.log");
    SendNotice(3, "Admin", "Nobody answers this one.");
    ASSERT_FALSE(WaitForWindow("Private message from: Admin").empty()) << Log("client.log");
    // what the start wrote goes: only the quit can write it again
    const fs::path prefs = prog / "Data" / "Mirolan Prefs";
    fs::remove(prefs);
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    const auto sent = std::chrono::steady_clock::now();
    const int status = WaitExit(pid, 1000ms);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_EQ(0, status) << "within 1 s of SIGTERM (took " << took.count() << " ms)\n" << Log("client.log");
    if (status < 0) {
        EXPECT_EQ(0, WaitExit(pid, 10000ms)) << "ended later\n" << Log("client.log");
    }
    EXPECT_TRUE(fs::exists(prefs)) << Log("client.log");
}
