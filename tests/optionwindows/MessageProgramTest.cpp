// The built program on Xvfb, on a bare server and under openbox, driven by
// X input against the test peer: a private message arrives, r answers it,
// the typed answer goes out with keypad Enter quoting the message (108 with
// 214) and the answer to it shows the grey quotation; Ctrl-S opens the
// board and a post the server pushes lands on top; Ctrl-F1 opens Options,
// where a typed size and a colour picked in the program's chooser are saved
// into the preferences' font record at byte 505. Screenshots are kept
// beside the build as PNG files.
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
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
#include <vector>

// Runs the real program as a child process while the peer server lives inside the test. SetUp
// builds a private folder tree and starts the X server, the peer and, for one of the two runs,
// openbox; the test then acts through xdotool and looks through window titles, requests,
// screenshots and the preferences file. Since the program runs on its own time, results are mostly
// polled for, up to kLimit. Spawn notes the children, and TearDown stops them before the servers
// they use.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;
const std::string kGreeting = "Hello from the peer.";

// The parameter chooses the desktop: true runs under openbox, false on the bare X server.
struct MessageProgramTest : ::testing::TestWithParam<bool> {
    TempFolder temp{"mirolan-messages-"};
    fs::path top, prog, build;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    XvfbServer x{{"1280x900x24"}};
    // Held apart from `children` so that the window manager is stopped after the program and the
    // peer. Zero means that none was started.
    pid_t windowManager = 0;
    std::vector<pid_t> children;

    void SetUp() override
    {
        // A missing program or tool skips the test instead of failing it; from the folder checks
        // on, problems are failures.
        const char* b = std::getenv("MIROLAN_BINARY_DIR");
        if (!b || !fs::exists(fs::path(b) / "bin" / "mirolan"))
            GTEST_SKIP() << "the program is not built";
        build = b;
        if (!x.Start())
            GTEST_SKIP() << "no Xvfb";
        // `command -v` is a shell builtin, which works here because Run hands its line to a shell.
        if (Run("xdotool version") != 0 || Run("command -v import") != 0 || Run("command -v convert") != 0)
            GTEST_SKIP() << "no xdotool or ImageMagick";
        if (GetParam() && Run("command -v openbox") != 0)
            GTEST_SKIP() << "no openbox";
        top = temp.path;
        ASSERT_FALSE(top.empty());
        // The program runs from a copy with its own Data folder, so the preferences it saves land
        // in the temporary tree, where Prefs reads them.
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        // XDG_RUNTIME_DIR is expected to be open to its owner alone.
        fs::permissions(top / "run", fs::perms::owner_all);
        fs::copy_file(build / "bin" / "mirolan", prog / "mirolan");
        fs::copy_file(build / "bin" / "Data" / "mlc19.dat", prog / "Data" / "mlc19.dat");

        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Test Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        peer::DemoMessages::Options o;
        o.board = "The fetched board.\r";
        o.greeting = kGreeting;
        o.greetingDelay = 300ms;
        peer::DemoMessages(o).Install(server);
        port = server.Start();
        if (GetParam()) {
            ASSERT_TRUE(StartOpenbox());
        }
    }
    // This also runs after a skip or a failure in SetUp, when some of the parts were not started;
    // hence the checks on the process ids. The X server goes last because the others are its
    // clients.
    void TearDown() override
    {
        // With WNOHANG, waitpid returns 0 while the child still runs. One that has already ended
        // is collected by that same call and gets no signal, so a reused process id cannot be hit.
        for (pid_t pid : children)
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        server.Stop();
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
        }
        x.Stop();
    }

    // Gives the command's exit code, or -1 when it could not be started or was ended by a signal.
    // Error output is merged into `out`, so a caller that reads the text should look at the code
    // first.
    int Run(const std::string& command, std::string* out = nullptr) const
    {
        const std::string line = "DISPLAY=" + x.Name() + " " + command + " 2>&1";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            return -1;
        std::string text;
        char buffer[256];
        // Reads to the end of the output before pclose, so a command with much to say is not stuck
        // on a full pipe. Lines longer than the buffer arrive in pieces and are joined again.
        while (std::fgets(buffer, sizeof(buffer), pipe))
            text += buffer;
        const int status = ::pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts a program with its output in a log file and returns its process id, or 0 on failure.
    // The child sees the variables passed in and the few named below, not the rest of the test's
    // environment, so the user's own HOME or DISPLAY does not leak in.
    pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log)
    {
        std::vector<std::string> argv = args, envv = env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    envv.push_back(v);
        }
        // These arrays point into the strings of argv and envv, which must not change from here
        // until the spawn. Both need a closing null.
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
        // Error output is pointed at descriptor 1 after that has become the log; in the other
        // order it would go to the test's own output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        // The p variant searches PATH, which is needed for a bare name such as openbox.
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
            // A running window manager announces itself through this root property. The text is
            // checked as well as the exit code, so an answer without a window does not count as
            // ready.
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
    // The ids of the visible windows whose title matches a regular expression, or an empty list
    // when the search fails or finds nothing. The pattern stands in single quotes on a shell line,
    // so it cannot contain one.
    std::vector<std::string> Windows(const std::string& pattern) const
    {
        std::string out;
        std::vector<std::string> ids;
        if (Run("xdotool search --onlyvisible --name '" + pattern + "'", &out) != 0)
            return ids;
        // One id per line; empty lines are dropped, and a last line without a newline still
        // counts.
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
    // Tests the condition before looking at the clock, so it runs at least once. The time is not
    // checked during a call, so a slow condition can overrun the limit.
    template <class Pred>
    static bool WaitFor(Pred done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    // Waits for a window with exactly this title and returns its id, or an empty string at the
    // time limit. The name becomes part of a regular expression, so brackets in it must be escaped
    // by the caller. `besides` lists ids to pass over, which tells a new window from an older one
    // with the same title.
    std::string WaitForWindow(const std::string& name, const std::vector<std::string>& besides = {}) const
    {
        std::string found;
        WaitFor([&] {
            for (const std::string& id : Windows("^" + name + "$"))
                if (std::find(besides.begin(), besides.end(), id) == besides.end()) {
                    found = id;
                    return true;
                }
            return false;
        });
        return found;
    }
    // Real input (XTEST) into a window that has the focus and the pointer.
    void Keys(const std::string& window, const std::string& keys) const
    {
        // Strokes are separated by spaces: "ctrl+a BackSpace 1 4" is four of them. --sync waits
        // until the focus has moved, so the first stroke is not lost to another window.
        Run("xdotool mousemove --window " + window + " 60 60 windowfocus --sync " + window + " key --delay 30 " +
            keys);
    }
    void Type(const std::string& window, const std::string& text) const
    {
        Run("xdotool mousemove --window " + window + " 60 60 windowfocus --sync " + window +
            " type --delay 30 '" + text + "'");
    }
    // The coordinates are relative to the window's corner. The parameter x hides the X server
    // member of that name, which Run reaches by itself.
    void Click(const std::string& window, int x, int y) const
    {
        Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
    }
    fs::path Shot(const std::string& name) const
    {
        // The two desktops get different file names, so one run does not overwrite the other's
        // pictures.
        const fs::path out = build / ("optionwindows-" + name + (GetParam() ? "-openbox.png" : ".png"));
        Run("import -window root '" + out.string() + "'");
        return out;
    }
    // Pixels of exactly the colour inside a window's rect, from a screenshot of it.
    long Count(const std::string& window, const std::string& colour) const
    {
        const fs::path shot = top / "window.png";
        Run("import -window " + window + " '" + shot.string() + "'");
        std::string out;
        // Paints everything but the colour black and the colour itself white, so the mean
        // brightness is the share of matching pixels. In a 100 by 100 window 20 matches give a
        // mean of 0.002, and times 10000 that is 20 again.
        Run("convert '" + shot.string() + "' -fill black +opaque '" + colour + "' -fill white -opaque '" + colour +
                "' -format '%[fx:round(mean*w*h)]' info:",
            &out);
        // Text that is not a number counts as 0, so a failed screenshot looks like no match and a
        // caller that polls just tries again.
        return std::atol(out.c_str());
    }
    // A file that does not exist yet gives an empty vector, so callers check the size before they
    // index.
    std::vector<unsigned char> Prefs() const
    {
        std::ifstream in(prog / "Data" / "Mirolan Prefs", std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, MessageProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(MessageProgramTest, AnswerAMessageReadTheBoardAndSaveAColour)
{
    // The link carries the login and the peer's port, so the program connects without the connect
    // window. The home and XDG folders lie in the temporary tree, which keeps real settings out of
    // the run.
    Spawn({(prog / "mirolan").string(), "mirolan://guest@127.0.0.1:" + std::to_string(port)},
          {"DISPLAY=" + x.Name(), "HOME=" + (top / "home").string(),
           "XDG_DATA_HOME=" + (top / "home" / "data").string(),
           "XDG_CONFIG_HOME=" + (top / "home" / "config").string(), "XDG_RUNTIME_DIR=" + (top / "run").string()},
          top / "client.log");

    // The greeting, answered with r, a typed text and keypad Enter.
    const std::string received = WaitForWindow("Private message from: Mira");
    ASSERT_FALSE(received.empty()) << Log("client.log");
    std::this_thread::sleep_for(600ms); // "Reply..." is live at once; let "Dismiss" come too, as a reader would
    Keys(received, "r");
    const std::string dialog = WaitForWindow("Send Message");
    ASSERT_FALSE(dialog.empty()) << Log("client.log");
    Type(dialog, "Thanks for the welcome");
    Keys(dialog, "KP_Enter");
    auto sent = server.WaitForRequest(108, kLimit);
    ASSERT_TRUE(sent) << Log("client.log");
    EXPECT_EQ("Thanks for the welcome", sent->fields.Text(101));
    EXPECT_EQ(kGreeting, sent->fields.Text(214));
    EXPECT_EQ(1u, sent->fields.Integer(113).value_or(0));
    ASSERT_TRUE(WaitFor([&] { return Windows("^Send Message$").empty(); }));
    // The peer's answer quotes it, in grey above the reply.
    const std::string answer = WaitForWindow("Private message from: Mira", {received});
    ASSERT_FALSE(answer.empty()) << Log("client.log");
    ASSERT_TRUE(WaitFor([&] {
        auto all = Windows("^Private message from: Mira$");
        return std::find(all.begin(), all.end(), received) == all.end();
    })) << "the answered window goes";
    // Raised first, because a window lying over this one could hide the pixels that the screenshot
    // counts.
    Run("xdotool windowraise " + answer);
    // Polled because the text is drawn some time after the window appears. Just the exact grey
    // counts, not the blended edges of letters, so the threshold is low.
    EXPECT_TRUE(WaitFor([&] { return Count(answer, "#7F7F7F") > 20; })) << "grey quotation";
    Shot("answer");

    // Ctrl-S: the board, fetched; a post the server pushes lands on top.
    const std::string toolbar = WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty());
    Keys(toolbar, "ctrl+s");
    const std::string board = WaitForWindow("Msg Board \\(Test Peer\\)");
    ASSERT_FALSE(board.empty()) << Log("client.log");
    // The post is pushed once the program's request for the board has reached the peer, not
    // before.
    ASSERT_TRUE(server.WaitForRequest(101, kLimit));
    server.SendUnasked(102, peer::FieldList().AddText(101, "A fresh post on top.\r"));
    std::this_thread::sleep_for(300ms);
    Run("xdotool windowraise " + board);
    Shot("board");

    // Ctrl-F1: Options; the Display tab, size 14 for public chat and red text.
    Keys(toolbar, "ctrl+F1");
    const std::string options = WaitForWindow("Options");
    ASSERT_FALSE(options.empty()) << Log("client.log");
    Click(options, 153, 18); // the Display tab
    std::this_thread::sleep_for(200ms);
    Click(options, 196, 74); // the public chat size field
    // Selects the old size and deletes it before typing, so the field holds 14 and not digits
    // added to what was there.
    Keys(options, "ctrl+a BackSpace 1 4");
    Click(options, 273, 74); // its text colour
    const std::string chooser = WaitForWindow("Color");
    ASSERT_FALSE(chooser.empty()) << Log("client.log");
    Click(chooser, 21, 79); // red
    Shot("chooser");
    Click(chooser, 392, 273); // OK
    ASSERT_TRUE(WaitFor([&] { return Windows("^Color$").empty(); }));
    EXPECT_FALSE(Windows("^Options$").empty()) << "the chooser's answer does not end Options";
    Shot("options");
    Click(options, 249, 311); // Save
    ASSERT_TRUE(WaitFor([&] { return Windows("^Options$").empty(); }));
    // The public chat font record: text colour, back colour, size (native order).
    std::vector<unsigned char> record;
    // The file is read again until it shows the new values, as the window may be gone before the
    // saving is visible here. From byte 505 come six bytes of text colour and six of back colour,
    // which puts the size at 517 and 518; 519 bytes are thus the least that hold the record.
    ASSERT_TRUE(WaitFor([&] {
        record = Prefs();
        return record.size() >= 519 && record[505] == 0xFF && record[517] == 14;
    })) << (record.size() >= 519 ? int(record[505]) : -1);
    // Red as the chooser gives it: each 8-bit channel v as v x 257, so both bytes alike.
    EXPECT_EQ(0xFF, record[506]);
    // Bytes 507 to 510 are the green and blue channels, two bytes each. A channel of 5 is stored
    // as 5 x 257 = 1285, or 0x0505, so its bytes match; any small value passes, as the chooser's
    // red need not be pure.
    for (int i = 507; i < 511; i += 2) {
        EXPECT_EQ(record[i], record[i + 1]) << i;
        EXPECT_LT(record[i], 0x10) << i;
    }
}
