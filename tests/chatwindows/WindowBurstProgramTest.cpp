// The built program on Xvfb, bare and under openbox, against a peer that
// sends 480 private messages in one go (well inside one turn's bytes), each
// shown at the back as the preferences ask. A line typed into the public
// chat once the first message window is up must reach the server while the
// burst is still being shown: the burst must not hold the keys until its
// last window. SIGTERM then ends the program with status 0.
// While another program has the focus, 300 then 3,000 private messages in
// one go, each shown in the background: every one is logged, and the
// program answers a chat invitation sent after each flood (refused by the
// preferences) at most forty times as long after the large flood's last
// byte as after the small one's, and under openbox within 5 s (in a build
// without the sanitizers).
#include "framework/net/UTransactIDs.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

// after gtest: Xlib's macros (None, Bool) would break its templates
#include "tests/x11/ManagerSync.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 60000ms;
constexpr std::size_t kBurst = 480;
const std::string kMessageTitle = "^Private message from: Mira$";

struct WindowBurstProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-burst-", {"1280x1024x24"}};
    peer::ChatRooms rooms{{1, 128, 0, "guest"}, {{2, 414, 0, "Mira"}}};
    std::unique_ptr<peer::DemoMessages> messages;
    peer::MirolanServer server;
    std::uint16_t port = 0;
    std::uint16_t serverVersion = 190;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDisplay())
            GTEST_SKIP() << "no Xvfb";
        peer::LoginScript script;
        script.serverVersion = serverVersion;
        script.serverName = "Burst Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(server, script);
        peer::DemoMessages::Options o;
        o.greetingDelay = 0ms;
        o.grantRights = true;
        messages = std::make_unique<peer::DemoMessages>(o);
        messages->Install(server);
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

    // The toolbar and the public chat shown, private messages at the back.
    void WritePreferences() const
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08;
        record.Rect(4, {64, 20, 560, 100});
        record.Rect(52, {20, 600, 516, 720});
        record.bytes[212] = char(0x01 | 0x02 | 0x04); // messages at the back, queued transfers, joins shown
        record.Write(run.prog);
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, WindowBurstProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

// A server before the one that refuses for its users: the program answers
// a chat invitation itself when its preferences refuse them.
struct BackgroundBurstProgramTest : WindowBurstProgramTest {
    BackgroundBurstProgramTest() { serverVersion = 150; }
};

INSTANTIATE_TEST_SUITE_P(Desktops, BackgroundBurstProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

// Another program's window, mapped on top and given the focus.
struct OtherProgram {
    ::Display* x = nullptr;
    ::Window window = 0;
    explicit OtherProgram(const std::string& display) : x(XOpenDisplay(display.c_str()))
    {
        if (!x)
            return;
        window = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 500, 300, 200, 0, 0, 0xFFFFFF);
        XStoreName(x, window, "Other");
        XMapRaised(x, window);
        XSync(x, False);
    }
    ~OtherProgram()
    {
        if (x)
            XCloseDisplay(x);
    }
    bool Viewable() const
    {
        XWindowAttributes a{};
        return XGetWindowAttributes(x, window, &a) && a.map_state == IsViewable;
    }
    bool HasFocus() const
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus == window;
    }
};

} // namespace

TEST_P(WindowBurstProgramTest, ALineTypedDuringABurstOfWindowsGoesOutBeforeTheBurstsEnd)
{
    WritePreferences();
    const pid_t pid =
        run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_GT(pid, 0);
    std::string chat;
    ProgramRun::WaitUntil([&] {
        const auto ids = run.Windows("^Chat \\(");
        chat = ids.empty() ? "" : ids.front();
        return !chat.empty();
    }, kLimit);
    ASSERT_FALSE(chat.empty()) << run.Log("client.log");
    ASSERT_TRUE(server.WaitForRequest(kTranGetUserList, kLimit)) << run.Log("client.log");
    ASSERT_TRUE(run.FocusChatEntry(chat));

    server.SendRaw(server.Handshakes().size() - 1, peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, kBurst));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !run.Windows(kMessageTitle).empty(); }, kLimit))
        << run.Log("client.log");
    // The message windows at the back take no focus: the keys go to the chat.
    const std::string line = "typed during the burst";
    run.Tool({"xdotool", "type", "--delay", "0", line});
    run.Tool({"xdotool", "key", "Return"});
    const auto sent = server.WaitForRequestWhere(
        [&](const peer::Transaction& t) { return t.header.type == 105 && t.fields.Text(101) == line; }, kLimit);
    ASSERT_TRUE(sent) << run.Log("client.log");
    const std::size_t shownWhenSent = run.Windows(kMessageTitle).size();
    EXPECT_LT(shownWhenSent, kBurst) << "the typed line waited for the whole burst";

    // The desktop ends it in the middle of the burst.
    EXPECT_EQ(ProgramRun::EndProgram(pid, kLimit), 0) << run.Log("client.log");
}

TEST_P(BackgroundBurstProgramTest, ThreeThousandMessagesInTheBackgroundAreLoggedAndAProbeIsAnsweredWithin5s)
{
    constexpr std::size_t kMessages = 3000;
    PrefsRecord record;
    record.bytes[2] = 0x01 | 0x08;
    record.Rect(4, {64, 20, 560, 100});
    record.Rect(52, {20, 600, 516, 720});
    record.bytes[212] = 0x40; // private chat refused
    record.bytes[213] = 0x01; // messages logged
    record.Write(run.prog);
    const pid_t pid =
        run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !run.Windows("^Chat \\(").empty(); }, kLimit))
        << run.Log("client.log");
    ASSERT_TRUE(server.WaitForRequest(kTranGetUserList, kLimit)) << run.Log("client.log");

    // The user turns to another program.
    OtherProgram other(run.DisplayName());
    ASSERT_NE(other.x, nullptr);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return other.Viewable(); }, kLimit));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        XSetInputFocus(other.x, other.window, RevertToPointerRoot, CurrentTime);
        XSync(other.x, False);
        return other.HasFocus();
    }, kLimit));
    // No active window named: the program is left to find where the focus is.
    if (GetParam()) {
        ASSERT_TRUE(managersync::ForgetActiveWindow(other.x, other.window));
    }

    // A flood, then a chat invitation, refused by the program once it has
    // shown every message before it: how long after the flood's last byte.
    const std::size_t connection = server.Handshakes().size() - 1;
    auto flood = [&](std::size_t count, std::size_t first, std::uint32_t probe) {
        server.SendRaw(connection, peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, count, first));
        server.SendUnasked(kTranInviteToChat,
                           peer::FieldList().AddInteger(kFieldChatId, probe).AddU16(kFieldUserId, 2).AddText(
                               kFieldUserName, "Mira"),
                           long(connection));
        EXPECT_TRUE(server.WaitForUnsentBelow(connection, 1, kLimit));
        const auto lastByte = std::chrono::steady_clock::now();
        const auto refused = server.WaitForRequestWhere(
            [&](const peer::Transaction& t) {
                return t.header.type == kTranRejectChatInvite && t.fields.Integer(kFieldChatId) == probe;
            },
            kLimit);
        EXPECT_TRUE(refused) << run.Log("client.log");
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastByte);
    };
    constexpr std::size_t kFirst = kMessages / 10;
    const auto first = flood(kFirst, kMessages, 76);
    const auto answeredIn = flood(kMessages, 0, 77);
    if (HasFatalFailure())
        return;
    // Each window costs the program the same, whatever the number shown
    // before it: ten times the messages take at most forty times as long
    // (the X server's own work for a window grows with the windows it
    // holds, as bench_window_burst's plain client shows; a cost that grows
    // with them in the program makes it hundreds of times).
    EXPECT_LE(answeredIn.count(), 40 * std::max<long long>(first.count(), 50))
        << kFirst << " messages answered in " << first.count() << " ms, " << kMessages << " in "
        << answeredIn.count() << " ms";
#if !defined(__SANITIZE_ADDRESS__)
    // Under a window manager, built as users have it (the sanitizers' build
    // is several times slower). Bare, the flood's time is the X server's
    // own growth with the windows it holds, as long before the program's
    // show in the background asked nothing about them.
    if (GetParam()) {
        EXPECT_LE(answeredIn.count(), 5000) << "the probe answered " << answeredIn.count() << " ms after the flood";
    }
#endif
    EXPECT_TRUE(other.HasFocus()) << "a message window took the focus";

    // Every message in the log, each once.
    const std::filesystem::path log = run.prog / "Data" / "ChatLog.xml";
    std::size_t logged = 0;
    auto count = [&] {
        std::ifstream in(log, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        logged = 0;
        for (std::size_t at = 0; (at = text.find(peer::WindowBurstText(0).substr(0, 6), at)) != std::string::npos; at++)
            logged++;
        return logged;
    };
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return count() == kMessages + kFirst; }, kLimit)) << logged << " logged";
    run.Keep("root", "background-burst");
    EXPECT_EQ(ProgramRun::EndProgram(pid, kLimit), 0) << run.Log("client.log");
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i : {std::size_t(0), kMessages / 2, kMessages - 1, kMessages + kFirst - 1})
        EXPECT_NE(text.find(peer::WindowBurstText(i) + "\r"), std::string::npos) << i;
}
