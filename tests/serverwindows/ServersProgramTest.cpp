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
        std::vector<std::string> tools = {"xdotool", "xwininfo", "import", "compare"};
        if (GetParam())
            tools.push_back("openbox");
        const std::string skip = run.Prepare(tools);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        top = run.top;
        prog = run.prog;
        ASSERT_TRUE(run.StartDisplay());
        if (GetParam()) {
            ASSERT_TRUE(run.StartOpenbox()) << "openbox did not start\n" << run.Log("openbox.log");
        }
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

    // Runs a tool against the private display; its output, and its status.
    int Run(std::vector<std::string> args, std::string* output = nullptr) { return run.Tool(args, output); }

    // No session bus: the passwords go to the file store.
    void StartProgram()
    {
        client = run.StartProgram({}, "client.log", run.DisplayName());
        ASSERT_NE(0, client);
    }

    // Waits (bounded) until the condition holds.
    template <class F>
    static bool WaitUntil(F done, std::chrono::milliseconds limit = 20000ms)
    {
        return ProgramRun::WaitUntil(done, limit);
    }

    std::string WindowNamed(const std::string& name) { return run.Window(name); }
    bool Origin(const std::string& window, int& x, int& y) { return run.Origin(window, x, y); }
    // Until it holds the focus: the toolbar comes up too and may hold it,
    // the user turns to this one.
    bool Managed(const std::string& window) { return run.Focus(window); }
    // Clicks Refresh until the tracker hears it: a click that came before the
    // window was ready for it is lost on a loaded machine.
    bool Refresh(int x, int y)
    {
        for (int i = 0; i < 10; ++i) {
            Click(x + 69, y + 15);
            if (WaitUntil([&] { return tracker.ConnectionCount() >= 1; }, 4000ms))
                return true;
        }
        return false;
    }
    void Click(int x, int y, int repeat = 1)
    {
        Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(repeat), "--delay", "60", "1"});
    }
    // How many pixels of the window differ from the reference picture.
    long Difference(const std::string& window, const fs::path& reference)
    {
        const std::string shot = (top / "servers.png").string();
        if (Run({"import", "-window", window, shot}) != 0)
            return -1;
        // compare writes the count to stderr
        std::string out;
        // the tracker's address holds a free port: masked on both sides
        std::vector<std::string> args = {"sh", "-c",
                                         "convert '" + shot + "' -fill black -draw 'rectangle 270,70 444,88' '" + shot +
                                             "' && compare -metric AE -fuzz 8% '" + shot + "' '" + reference.string() +
                                             "' null: 2>&1"};
        Run(args, &out);
        try {
            return std::stol(out);
        } catch (...) {
            return -1;
        }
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
    StartProgram();
    std::string servers;
    ASSERT_TRUE(WaitUntil([&] { return !(servers = WindowNamed("Servers")).empty(); })) << run.Log("client.log");
    ASSERT_TRUE(Managed(servers));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(servers, x, y));

    // Refresh lists the tracker's servers; "game" leaves one of them
    ASSERT_TRUE(Refresh(x, y));
    Click(x + 240, y + 15);
    Run({"xdotool", "type", "--delay", "40", "game"});
    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "serverwindows" / "reference" / "servers-search.png";
    long difference = -1;
    const bool same = WaitUntil([&] { return (difference = Difference(servers, reference)) >= 0 && difference < 100; },
                                10000ms);
    if (!same)
        fs::copy_file(top / "servers.png", fs::temp_directory_path() / "servers-search-actual.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_TRUE(same) << difference << " pixels differ; the picture is in the temporary folder";
    Run({"xdotool", "key", "ctrl+a", "BackSpace", "Return"});

    // Add Tracker: name, address, Account and a password, Save
    Click(x + 42, y + 15);
    std::string editor;
    ASSERT_TRUE(WaitUntil([&] { return !(editor = WindowNamed("New Account")).empty(); }));
    ASSERT_TRUE(Managed(editor));
    int ex = 0, ey = 0;
    ASSERT_TRUE(Origin(editor, ex, ey));
    Click(ex + 170, ey + 34);
    Run({"xdotool", "type", "--delay", "20", "Second"});
    Click(ex + 170, ey + 64);
    Run({"xdotool", "type", "--delay", "20", "second.example"});
    Click(ex + 16, ey + 97);  // expand
    Click(ex + 30, ey + 164); // Account
    Click(ex + 170, ey + 196);
    Run({"xdotool", "type", "--delay", "20", "me"});
    Click(ex + 170, ey + 226);
    Run({"xdotool", "type", "--delay", "20", "hunter2"});
    Click(ex + 130, ey + 267); // Save
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("New Account").empty(); }));

    // a double click on the demo server's row connects to it
    Click(x + 100, y + 98, 2);
    EXPECT_TRUE(server.WaitForRequest(107, 20000ms).has_value());

    ::kill(client, SIGTERM);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(client, &status, WNOHANG) == client; }));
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
    ASSERT_TRUE(WaitUntil([&] { return !(servers = WindowNamed("Servers")).empty(); })) << run.Log("client.log");
    ASSERT_TRUE(WaitUntil([&] { return !(toolbar = WindowNamed("Mirolan Connect")).empty(); }));
    ASSERT_TRUE(Managed(servers));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(servers, x, y));
    ASSERT_TRUE(Refresh(x, y));
    ASSERT_TRUE(Managed(toolbar));

    Click(x + 240, y + 15);
    ASSERT_TRUE(WaitUntil([&] {
        std::string out;
        Run({"xdotool", GetParam() ? "getactivewindow" : "getwindowfocus"}, &out);
        return out.substr(0, out.find('\n')) == servers;
    }));
    Run({"xdotool", "type", "--delay", "40", "game"});
    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "serverwindows" / "reference" / "servers-search.png";
    long difference = -1;
    const bool same = WaitUntil([&] { return (difference = Difference(servers, reference)) >= 0 && difference < 100; },
                                10000ms);
    if (!same)
        fs::copy_file(top / "servers.png", fs::temp_directory_path() / "servers-first-click-actual.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_TRUE(same) << difference << " pixels differ; the picture is in the temporary folder";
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

    StartProgram();
    std::string servers;
    ASSERT_TRUE(WaitUntil([&] { return !(servers = WindowNamed("Servers")).empty(); })) << run.Log("client.log");
    ASSERT_TRUE(Managed(servers));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(servers, x, y));
    ASSERT_TRUE(Refresh(x, y));
    // the demo server's row, below the bookmarks
    Click(x + 100, y + 116, 2);
    ASSERT_TRUE(server.WaitForRequest(107, 20000ms).has_value());
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms).has_value()) << "logged in";

    // The windows the login opens may take the focus: the user turns back to
    // Servers (on a bare server too, where nothing activates windows).
    ASSERT_TRUE(Managed(servers));
    Run({"xdotool", "mousemove", std::to_string(x + 200), std::to_string(y + 200), "key", "ctrl+d"});
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = WindowNamed("Save Bookmark As:")).empty(); }));
    ASSERT_TRUE(Managed(dialog));
    const char* keep = std::getenv("MIROLAN_KEEP_SHOTS");
    if (keep)
        Run({"import", "-window", dialog, (fs::path(keep) / "bookmark-dialog.png").string()});
    Run({"xdotool", "key", "Return"});
    const fs::path saved = prog / "Bookmarks" / "Mirolan Peer.mbm";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) == 460; }));
    struct stat st;
    ASSERT_EQ(0, ::stat(saved.c_str(), &st));
    EXPECT_EQ(0600u, unsigned(st.st_mode & 0777));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(460u, bytes.size());
    EXPECT_EQ(address.size(), size_t(std::uint8_t(bytes[202]) << 8 | std::uint8_t(bytes[203])));
    EXPECT_EQ(address, bytes.substr(204, address.size()));
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Save Bookmark As:").empty(); }));
    if (keep)
        Run({"import", "-window", servers, (fs::path(keep) / (std::string("bookmarks-") +
                                                               (GetParam() ? "openbox" : "bare") + ".png")).string()});
}

INSTANTIATE_TEST_SUITE_P(Display, ServersProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });
