// The real program on a private Xvfb, driven by xdotool: preferences that
// show the Servers window with a tracker at the peer's tracker; Refresh and
// a search word (the window compared with its reference picture); "Add
// Tracker" with an Account and a password; a double click that connects;
// after SIGTERM the block holds both trackers without passwords and the file
// store (no session bus) the password, mode 0600; Ctrl+D saving the
// connected server as a bookmark through the program's save dialog; one
// click into the search field of the window while another one is active.
#include "tests/peer/DemoTracker.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The tracker's address holds a free port: masked on both sides.
const std::string kTrackerAddress = "rectangle 270,70 444,88";

// Run on a bare server and under openbox.
struct ServersProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-servers-", {"1280x900x24"}};
    fs::path top, prog;
    peer::MirolanServer server;
    peer::TrackerServer tracker;
    std::uint16_t port = 0, trackerPort = 0;
    pid_t client = 0;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool", "xwininfo", "import", "compare"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        top = run.top;
        prog = run.prog;
        ASSERT_TRUE(run.StartDesktop(GetParam())) << "no display, or openbox did not start\n" << run.Log("openbox.log");
        port = server.Start();
        tracker.SetReply(peer::DemoTrackerReply(port));
        trackerPort = tracker.Start();
        peer::WriteDemoPrefs((prog / "Data" / "Mirolan Prefs").string(), trackerPort);
    }
    void TearDown() override
    {
        run.Stop();
        tracker.Stop();
        server.Stop();
    }

    // No session bus: the passwords go to the file store.
    void StartProgram()
    {
        client = run.StartProgram({}, "client.log", run.DisplayName());
        ASSERT_NE(0, client);
    }

    // Until it holds the focus: the toolbar comes up too and may hold it,
    // the user turns to this one.
    bool Managed(const std::string& window) { return run.Focus(window); }
    // Clicks Refresh until the tracker hears it: a click that came before the
    // window was ready for it is lost on a loaded machine.
    bool Refresh(int x, int y)
    {
        for (int i = 0; i < 10; ++i) {
            run.Click(x + 69, y + 15);
            if (ProgramRun::WaitUntil([&] { return tracker.ConnectionCount() >= 1; }, 4000ms))
                return true;
        }
        return false;
    }
    // The program started, its Servers window turned to and refreshed from
    // the tracker: the window and its origin, or empty.
    std::string RefreshedServers(int& x, int& y)
    {
        StartProgram();
        std::string servers;
        if (!ProgramRun::WaitUntil([&] { return !(servers = run.Window("Servers")).empty(); })) {
            ADD_FAILURE() << "no Servers window\n" << run.Log("client.log");
            return {};
        }
        if (!Managed(servers) || !run.Origin(servers, x, y) || !Refresh(x, y)) {
            ADD_FAILURE() << "the Servers window is not turned to or not refreshed";
            return {};
        }
        return servers;
    }
    std::vector<std::uint8_t> Prefs()
    {
        std::ifstream in(prog / "Data" / "Mirolan Prefs", std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }
};

} // namespace

TEST_P(ServersProgramTest, TrackersListsSearchAddTrackerAndConnect)
{
    // Refresh lists the tracker's servers; "game" leaves one of them
    int x = 0, y = 0;
    const std::string servers = RefreshedServers(x, y);
    ASSERT_FALSE(servers.empty());
    run.Click(x + 240, y + 15);
    run.Tool({"xdotool", "type", "--delay", "40", "game"});
    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "serverwindows" / "reference" / "servers-search.png";
    long difference = -1;
    EXPECT_TRUE(run.LooksLike(servers, reference, "servers-search-actual.png", difference, kTrackerAddress))
        << difference << " pixels differ; the picture is in the temporary folder";
    run.Tool({"xdotool", "key", "ctrl+a", "BackSpace", "Return"});

    // Add Tracker: name, address, Account and a password, Save
    run.Click(x + 42, y + 15);
    std::string editor;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(editor = run.Window("New Account")).empty(); }));
    ASSERT_TRUE(Managed(editor));
    int ex = 0, ey = 0;
    ASSERT_TRUE(run.Origin(editor, ex, ey));
    run.Click(ex + 170, ey + 34);
    run.Tool({"xdotool", "type", "--delay", "20", "Second"});
    run.Click(ex + 170, ey + 64);
    run.Tool({"xdotool", "type", "--delay", "20", "second.example"});
    run.Click(ex + 16, ey + 97);  // expand
    run.Click(ex + 30, ey + 164); // Account
    run.Click(ex + 170, ey + 196);
    run.Tool({"xdotool", "type", "--delay", "20", "me"});
    run.Click(ex + 170, ey + 226);
    run.Tool({"xdotool", "type", "--delay", "20", "hunter2"});
    run.Click(ex + 130, ey + 267); // Save
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("New Account").empty(); }));

    // a double click on the demo server's row connects to it
    run.Click(x + 100, y + 98, 2);
    EXPECT_TRUE(server.WaitForRequest(107, 20000ms).has_value());

    ::kill(client, SIGTERM);
    int status = 0;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return ::waitpid(client, &status, WNOHANG) == client; }));
    client = 0;
    const std::vector<std::uint8_t> prefs = Prefs();
    ASSERT_GT(prefs.size(), 784u + 30);
    const std::uint8_t* block = prefs.data() + 784;
    EXPECT_EQ(3, block[3]);
    EXPECT_EQ(2u, std::uint32_t(block[26] << 24 | block[27] << 16 | block[28] << 8 | block[29]));
    const std::string text(prefs.begin() + 784, prefs.end());
    EXPECT_NE(std::string::npos, text.find("second.example"));
    EXPECT_EQ(std::string::npos, text.find("hunter2")) << "no password in the preferences";
    const fs::path store = top / "home" / "data" / "mirolan" / "tracker-passwords";
    ASSERT_TRUE(fs::exists(store));
    struct stat st;
    ASSERT_EQ(0, ::stat(store.c_str(), &st));
    EXPECT_EQ(0600u, unsigned(st.st_mode & 0777));
    std::ifstream in(store, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(std::string::npos, kept.find("hunter2"));
    EXPECT_NE(std::string::npos, kept.find("second.example"));
}

// The user comes back to the Servers window from another of the program's
// windows with one click into the search field: that click focuses the field
// although the window becomes active only after it, and the typed word
// reaches the field.
TEST_P(ServersProgramTest, FirstClickIntoAnInactiveWindowFocusesTheSearchField)
{
    StartProgram();
    std::string servers, toolbar;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(servers = run.Window("Servers")).empty(); })) << run.Log("client.log");
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(toolbar = run.Window("Mirolan Connect")).empty(); }));
    ASSERT_TRUE(Managed(servers));
    int x = 0, y = 0;
    ASSERT_TRUE(run.Origin(servers, x, y));
    ASSERT_TRUE(Refresh(x, y));
    ASSERT_TRUE(Managed(toolbar));

    run.Click(x + 240, y + 15);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        std::string out;
        run.Tool({"xdotool", GetParam() ? "getactivewindow" : "getwindowfocus"}, &out);
        return out.substr(0, out.find('\n')) == servers;
    }));
    run.Tool({"xdotool", "type", "--delay", "40", "game"});
    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "serverwindows" / "reference" / "servers-search.png";
    long difference = -1;
    EXPECT_TRUE(run.LooksLike(servers, reference, "servers-first-click-actual.png", difference, kTrackerAddress))
        << difference << " pixels differ; the picture is in the temporary folder";
}

// Ctrl+D while connected: the program's save dialog in "Bookmarks" proposes
// the server's name, Return saves the server (owner only) and the Servers
// window lists it beside the bookmark that was there.
TEST_P(ServersProgramTest, CtrlDSavesTheServerAsABookmark)
{
    // a bookmark from before: the format's 460 bytes, big-endian
    fs::create_directories(prog / "Bookmarks");
    std::string home(460, '\0');
    home.replace(0, 6, std::string("MRsc\0\1", 6));
    const std::string homeAddress = "10.0.0.1";
    home[203] = char(homeAddress.size());
    home.replace(204, homeAddress.size(), homeAddress);
    std::ofstream(prog / "Bookmarks" / "Home.mbm", std::ios::binary) << home;

    int x = 0, y = 0;
    const std::string servers = RefreshedServers(x, y);
    ASSERT_FALSE(servers.empty());
    // the demo server's row, below the bookmarks
    run.Click(x + 100, y + 116, 2);
    ASSERT_TRUE(server.WaitForRequest(107, 20000ms).has_value());
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms).has_value()) << "logged in";

    // The windows the login opens may take the focus: the user turns back to
    // Servers (on a bare server too, where nothing activates windows).
    ASSERT_TRUE(Managed(servers));
    run.Tool({"xdotool", "mousemove", std::to_string(x + 200), std::to_string(y + 200), "key", "ctrl+d"});
    std::string dialog;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(dialog = run.Window("Save Bookmark As:")).empty(); }));
    ASSERT_TRUE(Managed(dialog));
    run.Keep(dialog, "bookmark-dialog");
    run.Tool({"xdotool", "key", "Return"});
    const fs::path saved = prog / "Bookmarks" / "Mirolan Peer.mbm";
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) == 460; }));
    struct stat st;
    ASSERT_EQ(0, ::stat(saved.c_str(), &st));
    EXPECT_EQ(0600u, unsigned(st.st_mode & 0777));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(460u, bytes.size());
    EXPECT_EQ(address.size(), size_t(std::uint8_t(bytes[202]) << 8 | std::uint8_t(bytes[203])));
    EXPECT_EQ(address, bytes.substr(204, address.size()));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("Save Bookmark As:").empty(); }));
    run.Keep(servers, "bookmarks");
}

INSTANTIATE_TEST_SUITE_P(Display, ServersProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });
