// The built program as a user starts it: from a copy of its folder (so that
// its "Data" folder is a temporary one), with a mirolan:// URL, against the
// test peer; stopped with SIGTERM, it quits as its Quit command would and
// leaves its preferences behind. A second start with a URL hands the URL to
// the running client and ends.
#include "tests/peer/DemoScript.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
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

struct ProgramTest : ::testing::Test {
    ProgramRun run{"mirolan-program-"};
    fs::path top, prog, binary;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    std::string xDisplay; // set: the program shows its windows there

    void SetUp() override
    {
        const std::string skip = run.Prepare();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        top = run.top;
        prog = run.prog;
        binary = run.binary;
        peer::InstallDemoScript(server);
        port = server.Start();
    }

    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }

    // Starts the program with its own home, desktop data and runtime folder.
    pid_t Start(const std::vector<std::string>& args, const std::string& logName, const std::string& runtime = "run",
                const std::vector<std::string>& moreEnv = {})
    {
        const pid_t pid = run.StartProgram(args, logName, xDisplay, runtime, moreEnv);
        EXPECT_NE(0, pid);
        return pid;
    }

    static int WaitExit(pid_t pid, std::chrono::milliseconds limit) { return ProgramRun::WaitExit(pid, limit); }
    std::string Log(const std::string& name) { return run.Log(name); }

    // A shell command's status and output (stderr too); 127 when it is missing.
    static int Tool(const std::string& command, std::string& out)
    {
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        if (!pipe)
            return -1;
        out.clear();
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The first start listens once it has taken its folder.
    bool WaitForListener(const std::string& runtime = "run")
    {
        auto deadline = std::chrono::steady_clock::now() + 60000ms;
        while (!fs::exists(top / runtime / "mirolan.sock") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return fs::exists(top / runtime / "mirolan.sock");
    }

    std::string Url() const { return "mirolan://127.0.0.1:" + std::to_string(port); }
};

} // namespace

TEST_F(ProgramTest, StartsWithAUrlLogsInAndSavesItsStateOnSigterm)
{
    pid_t pid = Start({Url()}, "client.log");
    ASSERT_TRUE(server.WaitForRequest(107, 20000ms)) << Log("client.log");
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms)) << "logged in and asking for the users\n" << Log("client.log");
    EXPECT_FALSE(fs::exists(prog / "Data" / "Mirolan Prefs"));

    // The desktop entry names the icon the start put in the user's icon theme,
    // a picture any reader takes at each size.
    std::ifstream entry(top / "home" / "data" / "applications" / "mirolan.desktop");
    const std::string entryText((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    EXPECT_NE(entryText.find("\nIcon=mirolan\n"), std::string::npos) << entryText;
    for (const char* side : {"16", "32"}) {
        const fs::path icon = top / "home" / "data" / "icons" / "hicolor" / (std::string(side) + "x" + side) / "apps" /
                              "mirolan.png";
        ASSERT_TRUE(fs::exists(icon)) << icon;
        std::string said;
        if (Tool("identify -format '%m %wx%h %[opaque]' '" + icon.string() + "'", said) == 0) {
            EXPECT_EQ(said, std::string("PNG ") + side + "x" + side + " false") << icon; // some pixels see-through
        }
    }

    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    EXPECT_EQ(0, WaitExit(pid, 20000ms)) << Log("client.log");

    // start-up made the news read history, empty
    EXPECT_EQ(14592u, fs::file_size(prog / "Data" / "News History"));

    std::ifstream in(prog / "Data" / "Mirolan Prefs", std::ios::binary);
    ASSERT_TRUE(in) << Log("client.log");
    std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(prefs.size(), 784u);
    EXPECT_EQ(7, prefs[0]);
    EXPECT_EQ(0, prefs[1]);
}

// The first start on a fresh home registers its document types and
// refreshes the desktop's MIME database once (two refreshes at once on one
// folder print "Failed to rename ..."); nothing but the program's own lines
// reaches the terminal, and on this start it has none to say. The refresh
// is the installed one, noted by a wrapper ahead of it on the PATH.
TEST_F(ProgramTest, TheFirstStartRefreshesTheMimeDatabaseOnceAndPrintsNothing)
{
    std::string real;
    if (Tool("command -v update-mime-database", real) != 0 || real.empty())
        GTEST_SKIP() << "no update-mime-database";
    real.erase(real.find_last_not_of('\n') + 1);
    const fs::path tools = top / "tools", notes = top / "refreshes";
    fs::create_directories(tools);
    {
        std::ofstream wrapper(tools / "update-mime-database");
        wrapper << "#!/bin/sh\necho start >> '" << notes.string() << "'\n'" << real << "' \"$@\"\nstatus=$?\necho end >> '"
                << notes.string() << "'\nexit $status\n";
    }
    fs::permissions(tools / "update-mime-database", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    pid_t pid = Start({Url()}, "client.log", "run", {"PATH=" + tools.string() + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms)) << Log("client.log");
    auto count = [&](const std::string& word) {
        std::ifstream in(notes);
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            n += line == word;
        return n;
    };
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return count("end") > 0; }, 60000ms)) << "refreshed at all";
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    EXPECT_EQ(0, WaitExit(pid, 20000ms)) << Log("client.log");
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return count("end") == count("start"); }, 60000ms));
    EXPECT_EQ(1, count("start"));
    EXPECT_EQ("", Log("client.log"));
    EXPECT_TRUE(fs::exists(top / "home" / "data" / "mime" / "application" / "x-mirolan-mbm.xml"));
    EXPECT_TRUE(fs::exists(top / "home" / "data" / "mime" / "application" / "x-mirolan-mpf.xml"));
}

TEST_F(ProgramTest, SecondStartHandsItsUrlToTheRunningClient)
{
    pid_t first = Start({}, "first.log");
    ASSERT_TRUE(WaitForListener()) << Log("first.log");

    pid_t second = Start({Url()}, "second.log");
    EXPECT_EQ(0, WaitExit(second, 60000ms)) << Log("second.log");
    ASSERT_TRUE(server.WaitForRequest(107, 20000ms)) << "the running client connected\n" << Log("first.log");
    EXPECT_EQ(1u, server.Handshakes().size());

    ASSERT_EQ(0, ::kill(first, SIGINT));
    EXPECT_EQ(0, WaitExit(first, 20000ms)) << Log("first.log");
}

// Two starts at once, the second with a link: whichever takes the folder
// runs, the other hands its link over or ends; the link is opened once.
TEST_F(ProgramTest, TwoStartsAtOnceLeaveOneClientThatOpensTheLinkOnce)
{
    pid_t plain = Start({}, "plain.log");
    pid_t linked = Start({Url()}, "linked.log");
    ASSERT_TRUE(server.WaitForRequest(107, 60000ms)) << Log("plain.log") << Log("linked.log");
    int plainExit = -1, linkedExit = -1;
    auto deadline = std::chrono::steady_clock::now() + 60000ms;
    while (plainExit < 0 && linkedExit < 0 && std::chrono::steady_clock::now() < deadline) {
        plainExit = WaitExit(plain, 0ms);
        linkedExit = WaitExit(linked, 0ms);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(plainExit >= 0 || linkedExit >= 0) << Log("plain.log") << Log("linked.log");
    pid_t runs = plainExit >= 0 ? linked : plain;
    if (plainExit >= 0)
        EXPECT_EQ(1, plainExit) << "no link, and the folder taken\n" << Log("plain.log");
    else
        EXPECT_EQ(0, linkedExit) << "the link handed over\n" << Log("linked.log");
    EXPECT_EQ(-1, WaitExit(runs, 0ms));
    EXPECT_EQ(1u, server.Handshakes().size());

    ASSERT_EQ(0, ::kill(runs, SIGTERM));
    EXPECT_EQ(0, WaitExit(runs, 20000ms)) << Log("plain.log") << Log("linked.log");
    EXPECT_EQ(1u, server.Handshakes().size());
}

// One client owns the "Data" folder; a start that cannot hand its link over
// or finds the folder taken says so and ends with status 1, the folder untouched.
TEST_F(ProgramTest, ASecondClientNeverSharesTheDataFolder)
{
    pid_t first = Start({}, "first.log");
    ASSERT_TRUE(WaitForListener()) << Log("first.log");

    const std::string shared = (top / "shared").string();
    const std::string sharedFolder = shared + "/mirolan-" + std::to_string(::getuid());
    struct {
        const char* what;
        std::vector<std::string> args;
        std::string runtime; // where the second start looks for a running client
        std::vector<std::string> env;
        std::string message;
    } cases[] = {
        {"no link", {}, "run", {}, "Another Mirolan client is already running with the folder"},
        // the holder listens elsewhere: the link waits its bounded time, then
        // says that nothing answered, not that the holder refused
        {"nobody to take the link", {Url()}, "elsewhere", {},
         "Nothing answered at \"" + (top / "elsewhere" / "mirolan.sock").string() + "\" to take the link"},
        // no session folder, and the private one open to others: no socket there
        {"no private place", {Url()}, "", {"TMPDIR=" + shared},
         "The link cannot reach the Mirolan client that is already running: the folder \"" + sharedFolder +
             "\" is not this user's alone."},
    };
    fs::create_directories(top / "elsewhere");
    fs::permissions(top / "elsewhere", fs::perms::owner_all);
    fs::create_directories(sharedFolder);
    fs::permissions(sharedFolder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    for (auto& c : cases) {
        pid_t second = Start(c.args, "second.log", c.runtime, c.env);
        EXPECT_EQ(1, WaitExit(second, 60000ms)) << c.what << "\n" << Log("second.log");
        EXPECT_NE(std::string::npos, Log("second.log").find(c.message)) << c.what << "\n" << Log("second.log");
        EXPECT_EQ(std::string::npos, Log("second.log").find("did not take the link")) << c.what;
    }
    EXPECT_TRUE(server.Handshakes().empty());
    EXPECT_EQ(-1, WaitExit(first, 0ms)) << "the first client runs on\n" << Log("first.log");

    ASSERT_EQ(0, ::kill(first, SIGTERM));
    EXPECT_EQ(0, WaitExit(first, 20000ms)) << Log("first.log");
    // the folder is free again
    pid_t again = Start({}, "again.log");
    ASSERT_TRUE(WaitForListener()) << Log("again.log");
    ASSERT_EQ(0, ::kill(again, SIGTERM));
    EXPECT_EQ(0, WaitExit(again, 20000ms)) << Log("again.log");
}

// A client that finds no private place for the links of later starts runs
// on and says why, rather than failing them in silence.
TEST_F(ProgramTest, AClientWithoutAPlaceForLinksSaysSo)
{
    const std::string shared = (top / "shared").string();
    const std::string folder = shared + "/mirolan-" + std::to_string(::getuid());
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    pid_t pid = Start({}, "client.log", "", {"TMPDIR=" + shared});
    const std::string expected =
        "Links opened later will not reach this client: the folder \"" + folder + "\" is not this user's alone.";
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return Log("client.log").find(expected) != std::string::npos; }, 60000ms))
        << Log("client.log");
    EXPECT_FALSE(fs::exists(folder + "/mirolan.sock"));
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    EXPECT_EQ(0, WaitExit(pid, 20000ms)) << Log("client.log");
}

TEST_F(ProgramTest, ALostConnectionIsReportedInWordsOnTheTerminal)
{
    pid_t pid = Start({Url()}, "client.log");
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms)) << Log("client.log");
    server.Close(0, true);
    const std::string expected = "Connection Closed: The connection to the server was lost.\n";
    auto deadline = std::chrono::steady_clock::now() + 20000ms;
    while (Log("client.log").find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(std::string::npos, Log("client.log").find(expected)) << Log("client.log");
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    EXPECT_EQ(0, WaitExit(pid, 20000ms)) << Log("client.log");
}

TEST_F(ProgramTest, ANewsHistoryThatCannotBeHadStopsTheStart)
{
    fs::create_directories(prog / "Data" / "News History" / "inside");
    pid_t pid = Start({}, "client.log");
    EXPECT_EQ(1, WaitExit(pid, 20000ms)) << Log("client.log");
    EXPECT_NE(std::string::npos, Log("client.log").find("ERROR: ")) << Log("client.log");
    EXPECT_TRUE(fs::exists(prog / "Data" / "News History" / "inside"));
}

namespace {

// Runs a command with the private display, its output captured; the exit status.
int RunOn(const std::string& display, const std::string& command, std::string* output = nullptr)
{
    const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        text += buffer;
    const int status = ::pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The id of the first visible window of that exact name, polled until it shows.
std::string WaitForWindow(const std::string& display, const std::string& name, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::string out;
        if (RunOn(display, "xdotool search --onlyvisible --name '^" + name + "$'", &out) == 0 && !out.empty())
            return out.substr(0, out.find('\n'));
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return "";
}

bool WaitUntilGone(const std::string& display, const std::string& name, std::chrono::milliseconds limit);

// Types keys into the window until it goes, as a user would whose first key
// came before the window was ready for it.
bool AnswerUntilGone(const std::string& display, const std::string& window, const std::string& name,
                     const std::string& keys)
{
    for (int i = 0; i < 50; ++i) {
        RunOn(display, "xdotool windowfocus --sync " + window + " key " + keys);
        if (WaitUntilGone(display, name, 400ms))
            return true;
    }
    return false;
}

// Clicks the window at x, y (its content's coordinates) until it goes.
bool ClickUntilGone(const std::string& display, const std::string& window, const std::string& name, int x, int y)
{
    for (int i = 0; i < 50; ++i) {
        RunOn(display, "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                           " click 1");
        if (WaitUntilGone(display, name, 400ms))
            return true;
    }
    return false;
}

// Clicks the window's point until a window of that name shows (a click
// the program took while another window was coming to the front is lost):
// the window shown, or empty.
std::string ClickUntilShown(const std::string& display, const std::string& window, int x, int y,
                            const std::string& name)
{
    for (int i = 0; i < 4; ++i) {
        RunOn(display, "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                           " click 1");
        const std::string shown = WaitForWindow(display, name, 5000ms);
        if (!shown.empty())
            return shown;
    }
    return {};
}

// The window's content width and height, or 0 x 0.
std::pair<int, int> WindowSize(const std::string& display, const std::string& window)
{
    std::string out;
    int w = 0, h = 0;
    if (RunOn(display, "xdotool getwindowgeometry " + window, &out) == 0) {
        const auto at = out.find("Geometry: ");
        if (at != std::string::npos)
            std::sscanf(out.c_str() + at, "Geometry: %dx%d", &w, &h);
    }
    return {w, h};
}

bool WaitUntilGone(const std::string& display, const std::string& name, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::string out;
        if (RunOn(display, "xdotool search --onlyvisible --name '^" + name + "$'", &out) != 0 || out.empty())
            return true;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace

// The real program on a bare X server and under openbox, driven by X input:
// the toolbar comes up connected, the agreement is answered, the Tasks
// button shows the Tasks window, and Quit asks first: Escape keeps the
// program, Return ends it.
struct OnScreenTest : ProgramTest, ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Desktops, OnScreenTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

TEST_P(OnScreenTest, TheToolbarComesUpAndQuitAsksFirst)
{
    if (!run.StartDisplay())
        GTEST_SKIP() << "no Xvfb";
    const XvfbServer& x = run.x;
    if (RunOn(x.Name(), "xdotool version") != 0)
        GTEST_SKIP() << "no xdotool";
    if (GetParam()) {
        if (RunOn(x.Name(), "command -v openbox") != 0)
            GTEST_SKIP() << "no openbox";
        ASSERT_TRUE(run.StartOpenbox()) << "openbox did not start";
    }
    xDisplay = x.Name();
    pid_t pid = Start({Url()}, "client.log");
    const std::string toolbar = WaitForWindow(x.Name(), "Mirolan Connect", 20000ms);
    ASSERT_FALSE(toolbar.empty()) << Log("client.log");
    ASSERT_TRUE(server.WaitForRequest(107, 20000ms)) << Log("client.log");

    // The agreement waits for its answer: Return does nothing (Agree is no
    // default button); Agree, under the short text, agrees.
    const std::string agreement = WaitForWindow(x.Name(), "Agreement", 20000ms);
    ASSERT_FALSE(agreement.empty()) << Log("client.log");
    const char* buildDir = std::getenv("MIROLAN_BINARY_DIR");
    const std::string agreementShot =
        std::string(buildDir) + (GetParam() ? "/agreement-on-screen-openbox.png" : "/agreement-on-screen.png");
    EXPECT_EQ(0, RunOn(x.Name(), "import -window " + agreement + " '" + agreementShot + "'"));
    // The peer's banner, 200 x 40 of one colour, centred under the notice
    // (its frame from x 113 and y 62): inside it only the picture's colour.
    std::string colours;
    EXPECT_EQ(0, RunOn(x.Name(), "convert '" + agreementShot + "' -crop 196x36+117+66 -format %c histogram:info:-",
                       &colours));
    EXPECT_EQ(1, std::count(colours.begin(), colours.end(), '\n')) << colours;
    EXPECT_NE(std::string::npos, colours.find("#2080C0")) << colours;
    RunOn(x.Name(), "xdotool windowfocus --sync " + agreement + " key Return");
    EXPECT_FALSE(WaitUntilGone(x.Name(), "Agreement", 300ms)) << "Return is not Agree";
    const auto [aw, ah] = WindowSize(x.Name(), agreement);
    ASSERT_GT(ah, 100);
    // Agree is 72 x 24, 14 below the text, the text area 50 above the bottom.
    ASSERT_TRUE(ClickUntilGone(x.Name(), agreement, "Agreement", aw / 2, ah - 76));
    ASSERT_TRUE(server.WaitForRequest(121, 20000ms)) << "the peer sees the agreement taken\n" << Log("client.log");

    const char* build = std::getenv("MIROLAN_BINARY_DIR");
    const std::string shot =
        std::string(build) + (GetParam() ? "/toolbar-on-screen-openbox.png" : "/toolbar-on-screen.png");
    EXPECT_EQ(0, RunOn(x.Name(), "import -window " + toolbar + " '" + shot + "'")) << "captured as " << shot;

    // The Tasks button, eighth in the row, at {195, 4, 219, 28}.
    ASSERT_FALSE(WaitForWindow(x.Name(), "Tasks \\(127\\.0\\.0\\.1\\)", 20000ms).empty())
        << "the saved state shows the Tasks window at start";
    if (GetParam()) {
        // Closed through the window manager it hides; the Tasks button brings it back.
        RunOn(x.Name(), "wmctrl -c 'Tasks (127.0.0.1)'");
        ASSERT_TRUE(WaitUntilGone(x.Name(), "Tasks \\(127\\.0\\.0\\.1\\)", 20000ms));
    }
    RunOn(x.Name(), "xdotool mousemove --window " + toolbar + " 207 16 click 1");
    EXPECT_FALSE(WaitForWindow(x.Name(), "Tasks \\(127\\.0\\.0\\.1\\)", 20000ms).empty())
        << "the Tasks button shows the Tasks window";

    // Quit (at {425, 4, 449, 28}) asks; Escape keeps the program running.
    // The Tasks window the button brought up takes the focus: the user turns
    // back to the toolbar first.
    ASSERT_TRUE(run.Focus(toolbar));
    std::string confirm = ClickUntilShown(x.Name(), toolbar, 437, 16, "Confirm Quit");
    ASSERT_FALSE(confirm.empty()) << Log("client.log");
    ASSERT_TRUE(AnswerUntilGone(x.Name(), confirm, "Confirm Quit", "Escape"));
    EXPECT_EQ(-1, WaitExit(pid, 200ms)) << "still running after Cancel";

    ASSERT_TRUE(run.Focus(toolbar));
    confirm = ClickUntilShown(x.Name(), toolbar, 437, 16, "Confirm Quit");
    ASSERT_FALSE(confirm.empty()) << Log("client.log");
    EXPECT_TRUE(AnswerUntilGone(x.Name(), confirm, "Confirm Quit", "Return"));
    EXPECT_EQ(0, WaitExit(pid, 20000ms)) << Log("client.log");
}
