// The built program on Xvfb, on a bare server and under openbox, driven by
// X input against the test peer: a private message arrives, r answers it,
// the typed answer goes out with keypad Enter quoting the message (108 with
// 214) and the answer to it shows the grey quotation; Ctrl-F4 in front of it
// opens a private chat with its sender (112); Ctrl-S opens the
// board and a post the server pushes lands on top; Ctrl-F1 opens Options,
// where a typed size and a colour picked in the program's chooser are saved
// into the preferences' font record at byte 505. Screenshots are kept
// beside the build as PNG files.
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;
const std::string kGreeting = "Hello from the peer.";

struct MessageProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-messages-", {"1280x900x24"}};
    fs::path top, prog, build;
    peer::ChatRooms rooms{{1, 128, 0, "guest"}, {{2, 414, 0, "Mira"}}}; // outlives the server that calls it
    peer::MirolanServer server;
    std::uint16_t port = 0;

    void SetUp() override
    {
        std::vector<std::string> tools = {"xdotool", "import", "convert"};
        if (GetParam())
            tools.push_back("openbox");
        const std::string skip = run.Prepare(tools);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        build = std::getenv("MIROLAN_BINARY_DIR");
        if (!run.StartDisplay())
            GTEST_SKIP() << "no Xvfb";
        top = run.top;
        prog = run.prog;

        peer::LoginScript script;
        script.serverVersion = 190;
        script.serverName = "Test Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        peer::DemoMessages::Options o;
        o.board = "The fetched board.\r";
        o.greeting = kGreeting;
        o.greetingDelay = 300ms;
        o.grantRights = true;
        peer::DemoMessages(o).Install(server);
        rooms.Install(server);
        port = server.Start();
        if (GetParam()) {
            ASSERT_TRUE(run.StartOpenbox(kLimit)) << "openbox did not start\n" << run.Log("openbox.log");
        }
    }
    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }

    int Run(const std::string& command, std::string* out = nullptr) const { return run.Shell(command, out); }
    std::string Log(const std::string& name) const { return run.Log(name); }
    std::vector<std::string> Windows(const std::string& pattern) const { return run.Windows(pattern); }
    template <class Pred>
    static bool WaitFor(Pred done)
    {
        return ProgramRun::WaitUntil(done, kLimit);
    }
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
        Run("xdotool mousemove --window " + window + " 60 60 windowfocus --sync " + window + " key --delay 30 " +
            keys);
    }
    void Type(const std::string& window, const std::string& text) const
    {
        Run("xdotool mousemove --window " + window + " 60 60 windowfocus --sync " + window +
            " type --delay 30 '" + text + "'");
    }
    void Click(const std::string& window, int x, int y) const
    {
        Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
    }
    fs::path Shot(const std::string& name) const
    {
        const fs::path out = build / ("chatwindows-" + name + (GetParam() ? "-openbox.png" : ".png"));
        Run("import -window root '" + out.string() + "'");
        return out;
    }
    // Pixels of exactly the colour (not black) inside a window, or inside the
    // part of it given as WxH+X+Y, from a screenshot of it.
    long Count(const std::string& window, const std::string& colour, const std::string& part = "") const
    {
        return Measure(window, part, "-fill black +opaque '" + colour + "' -fill white -opaque '" + colour + "'");
    }
    // Pixels darker than a quarter grey (black, and the dark edge of smoothed text) in that part.
    long Dark(const std::string& window, const std::string& part) const
    {
        return Measure(window, part, "-colorspace Gray -threshold 25% -negate");
    }
    long Measure(const std::string& window, const std::string& part, const std::string& toWhite) const
    {
        const fs::path shot = top / "window.png";
        Run("import -window " + window + " '" + shot.string() + "'");
        std::string out;
        Run("convert '" + shot.string() + "'" + (part.empty() ? "" : " -crop " + part + " +repage") + " " + toWhite +
                " -format '%[fx:round(mean*w*h)]' info:",
            &out);
        return std::atol(out.c_str());
    }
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
    ASSERT_GT(run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName()),
              0);

    // The greeting, answered with r, a typed text and keypad Enter.
    const std::string received = WaitForWindow("Private message from: Mira");
    ASSERT_FALSE(received.empty()) << Log("client.log");
    // "Reply..." is live at once; r is pressed once "Dismiss" is live too, as a reader would:
    // on its drawn face the label turns from grey to black half a second after the window shows.
    const std::string dismissLabel = "40x12+238+134";
    ASSERT_TRUE(WaitFor([&] { return Count(received, "#C0C0C0", dismissLabel) > 200 && Dark(received, dismissLabel) > 5; }))
        << "Dismiss enabled";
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
    Run("xdotool windowraise " + answer);
    EXPECT_TRUE(WaitFor([&] { return Count(answer, "#7F7F7F") > 20; })) << "grey quotation";
    Shot("answer");

    // Ctrl-F4 with the received message in front: a private chat with its sender.
    Keys(answer, "ctrl+F4");
    auto invite = server.WaitForRequest(112, kLimit);
    ASSERT_TRUE(invite) << Log("client.log");
    EXPECT_EQ(2u, invite->fields.Integer(103).value_or(0));
    const std::string chat = WaitForWindow("Private Chat");
    ASSERT_FALSE(chat.empty()) << Log("client.log");
    Shot("sender-chat");
    Keys(chat, "ctrl+w");
    ASSERT_TRUE(server.WaitForRequest(116, kLimit)) << "left again";
    ASSERT_TRUE(WaitFor([&] { return Windows("^Private Chat$").empty(); }));

    // Ctrl-S: the board, fetched; a post the server pushes lands on top.
    const std::string toolbar = WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty());
    Keys(toolbar, "ctrl+s");
    const std::string board = WaitForWindow("Msg Board \\(Test Peer\\)");
    ASSERT_FALSE(board.empty()) << Log("client.log");
    ASSERT_TRUE(server.WaitForRequest(101, kLimit));
    // The text's first line, then its second: the fetched board, then the post above it
    // (read from the screen, so the board is raised above the toolbar first).
    Run("xdotool windowraise " + board);
    const std::string firstLine = "340x13+2+31", secondLine = "340x13+2+46";
    ASSERT_TRUE(WaitFor([&] { return Dark(board, firstLine) > 0 && Dark(board, secondLine) == 0; }))
        << "the fetched board shows";
    server.SendUnasked(102, peer::FieldList().AddText(101, "A fresh post on top.\r"));
    EXPECT_TRUE(WaitFor([&] { return Dark(board, secondLine) > 0; })) << "the post lands on top";
    Run("xdotool windowraise " + board);
    Shot("board");

    // Ctrl-F1: Options; the Display tab, size 14 for public chat and red text.
    Keys(toolbar, "ctrl+F1");
    const std::string options = WaitForWindow("Options");
    ASSERT_FALSE(options.empty()) << Log("client.log");
    Click(options, 153, 18); // the Display tab
    // Its public chat row: the size field white, the text colour's swatch black.
    ASSERT_TRUE(WaitFor([&] {
        return Count(options, "#FFFFFF", "6x6+212+71") == 36 && Dark(options, "6x6+270+71") == 36;
    })) << "the Display tab shows";
    Click(options, 196, 74); // the public chat size field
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
    // The chooser's modal loop may still be ending when its window goes, and
    // a click then meets a blocked window: Save is clicked again until Options goes.
    bool saved = false;
    for (int i = 0; i < 6 && !saved; ++i) {
        if (!Windows("^Options$").empty())
            Click(options, 249, 311); // Save
        saved = ProgramRun::WaitUntil([&] { return Windows("^Options$").empty(); }, 5000ms);
    }
    ASSERT_TRUE(saved);
    // The public chat font record: text colour, back colour, size (native order).
    std::vector<unsigned char> record;
    ASSERT_TRUE(WaitFor([&] {
        record = Prefs();
        return record.size() >= 519 && record[505] == 0xFF && record[517] == 14;
    })) << (record.size() >= 519 ? int(record[505]) : -1);
    // Red as the chooser gives it: each 8-bit channel v as v x 257, so both bytes alike.
    EXPECT_EQ(0xFF, record[506]);
    for (int i = 507; i < 511; i += 2) {
        EXPECT_EQ(record[i], record[i + 1]) << i;
        EXPECT_LT(record[i], 0x10) << i;
    }
}
