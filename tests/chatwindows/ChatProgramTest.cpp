// The built program against the demo's users, started with a mirolan://
// URL and preferences that show the public chat and Online Users, on a
// bare X server and under openbox, driven by X input: a line typed into the
// public chat with Return reaches the peer as 105 and Escape empties the
// field; Private Chat on a selected user opens the chat the peer made and a
// user dragged onto its list is invited (113); Ctrl-K, a server and Return
// connect anew. A line typed while the peer floods the chat reaches it
// before the flood ends; after the flood a typed line still goes out, and
// the windows as the test reads them back show the last line at
// the bottom of the chat, the selected row filled and the buttons dimmed
// once the server has gone. After chat lines and a private message of
// 65,535 CRs or other control bytes a typed line goes out within a second.
// Past the chat's limit (96 MiB of long lines; 2.2 GiB as a slow test) a
// typed line goes out during the flood and the newest lines are shown.
// Alt on the toolbar's Public Chat empties the chat; Control on Disconnect
// asks and disconnects with a message. With "Log Messages" on, a chat log
// that ends just below 4 GiB keeps its head and every line across the end
// of the program. The captures are kept as PNG in the build folder.
#include "tests/peer/DemoUsers.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/PngPixels.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;

// A window's content as the test's own X connection read it.
struct Shot {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    bool Ok() const { return !pixels.empty(); }
    // Outside the window reads as white.
    std::uint32_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0xFFFFFF
                                                           : pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    // The pixels of [left, right) x [top, bottom) for which the test holds.
    template <class Test>
    int Count(int left, int top, int right, int bottom, Test test) const
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

// Dark enough to be text.
bool Ink(std::uint32_t p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}
// A full colour, as an enabled icon has them (one channel well above
// another); a dimmed icon's are paler.
bool Coloured(std::uint32_t p)
{
    const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    return std::max(r, std::max(g, b)) - std::min(r, std::min(g, b)) > 115;
}
bool Filled(std::uint32_t p)
{
    return (p & 0xFFFFFF) != 0xFFFFFF;
}

struct ChatProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-chatprog-"};
    peer::DemoUsers users; // outlives the server that calls it
    peer::MirolanServer server;
    std::uint16_t port = 0;
    std::string chat, online;
    pid_t client = 0;
    bool logMessages = false; // the "Log Messages" option

    void SetUp() override
    {
        std::vector<std::string> tools = {"xdotool", "xwininfo", "convert"};
        if (GetParam())
            tools.push_back("openbox");
        const std::string skip = run.Prepare(tools);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        ASSERT_TRUE(run.StartDisplay()) << "no Xvfb that answers";
        if (GetParam()) {
            // A desktop that moves windows with the Super key leaves Alt-clicks
            // to the programs; openbox's own setting, with that one change.
            std::ifstream system("/etc/xdg/openbox/rc.xml");
            std::string config((std::istreambuf_iterator<char>(system)), std::istreambuf_iterator<char>());
            for (std::size_t at; (at = config.find("button=\"A-")) != std::string::npos;)
                config.replace(at, 10, "button=\"W-");
            if (!config.empty()) {
                fs::create_directories(run.top / ".config" / "openbox");
                std::ofstream(run.top / ".config" / "openbox" / "rc.xml") << config;
            }
            ASSERT_TRUE(run.StartOpenbox(kLimit)) << "openbox did not start\n" << run.Log("openbox.log");
        }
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
        run.Stop();
        server.Stop();
    }

    // Preferences that show the toolbar, the public chat and Online Users
    // (not the tasks), each where no other covers it: the record's window
    // bits and bounds, in the machine's order.
    void WritePreferences() const
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08 | 0x20;
        record.Rect(4, {64, 20, 560, 100});    // the toolbar
        record.Rect(52, {20, 400, 516, 520});  // the public chat
        record.Rect(84, {700, 150, 940, 370}); // Online Users
        record.bytes[213] = logMessages ? 0x01 : 0x00;
        record.Write(run.prog);
    }

    // The program logged in, its public chat and Online Users up.
    void StartLoggedIn()
    {
        WritePreferences();
        client = run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log",
                                  run.DisplayName());
        ASSERT_GT(client, 0);
        chat = WaitForWindowLike("^Chat \\(");
        ASSERT_FALSE(chat.empty()) << Log();
        online = run.WaitForWindow("Online Users", kLimit);
        ASSERT_FALSE(online.empty()) << Log();
        ASSERT_TRUE(server.WaitForRequest(300, kLimit)) << "the user list is asked for\n" << Log();
    }

    std::string Log() const { return run.Log("client.log"); }
    void X(const std::vector<std::string>& args) const { run.Tool(args); }
    void Key(const std::string& key) const { X({"xdotool", "key", key}); }
    void TypeText(const std::string& text) const { X({"xdotool", "type", "--delay", "20", text}); }
    void MouseTo(const std::string& window, int x, int y) const
    {
        X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    }
    void ClickAt(const std::string& window, int x, int y) const
    {
        MouseTo(window, x, y);
        X({"xdotool", "click", "1"});
    }
    // Moved and then waited for at its new place, framed or not.
    void MoveTo(const std::string& window, int x, int y) const
    {
        X({"xdotool", "windowmove", window, std::to_string(x), std::to_string(y)});
        EXPECT_TRUE(ProgramRun::WaitUntil([&] {
            int ox = 0, oy = 0;
            return run.Origin(window, ox, oy) && ox >= x && ox < x + 40 && oy >= y && oy < y + 60;
        }));
    }
    // Whether the window holds the X input focus itself.
    bool HoldsInput(const std::string& window) const
    {
        std::string out;
        run.Tool({"xdotool", "getwindowfocus"}, &out);
        return out.substr(0, out.find('\n')) == window;
    }
    // The first visible window whose name matches the pattern, waited for.
    std::string WaitForWindowLike(const std::string& pattern) const
    {
        std::string found;
        ProgramRun::WaitUntil([&] {
            const auto ids = run.Windows(pattern);
            found = ids.empty() ? "" : ids.front();
            return !found.empty();
        }, kLimit);
        return found;
    }
    // A chat line the peer received, waited for.
    bool WaitForLine(const std::string& text, std::uint32_t chatID = 0, std::chrono::milliseconds limit = kLimit)
    {
        return ProgramRun::WaitUntil([&] {
            for (auto& t : server.RequestsOfType(105))
                if (t.fields.Text(101) == text && t.fields.Integer(114).value_or(0) == chatID)
                    return true;
            return false;
        }, limit);
    }
    std::pair<int, int> SizeOf(const std::string& window) const
    {
        int w = 0, h = 0;
        run.Size(window, w, h);
        return {w, h};
    }
    // The window's content through the test's own connection, kept beside
    // the build.
    Shot Capture(const std::string& window, const std::string& name) const
    {
        Shot shot;
        X({"xdotool", "windowraise", window});
        WindowCapture capture(run.DisplayName());
        if (!capture.Grab(window, shot.pixels, shot.width, shot.height))
            shot.pixels.clear();
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (shot.Ok() && build)
            pngpixels::Write((fs::path(build) / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string(),
                             shot.pixels, shot.width, shot.height);
        return shot;
    }
};

TEST_P(ChatProgramTest, APersonChatsOpensAPrivateChatAndConnectsAnew)
{
    StartLoggedIn();
    if (HasFatalFailure())
        return;

    // The entry field lies at the bottom, under the chat text: typed, Return sends it.
    const auto [w, h] = SizeOf(chat);
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(run.Focus(chat));
    TypeText("hello there");
    Key("Return");
    ASSERT_TRUE(WaitForLine("hello there")) << Log();
    // Escape empties what was typed; the next line goes alone.
    TypeText("never sent");
    Key("Escape");
    TypeText("second");
    Key("Return");
    ASSERT_TRUE(WaitForLine("second")) << Log();
    for (auto& t : server.RequestsOfType(105))
        EXPECT_EQ(std::string::npos, t.fields.Text(101).find("never")) << t.fields.Text(101);

    // The second row (the demo host); Private Chat opens the chat the peer made.
    ClickAt(online, 60, 80);
    ClickAt(online, 15, 15);
    ASSERT_TRUE(server.WaitForRequest(112, kLimit)) << Log();
    const std::string privateChat = WaitForWindowLike("^Private Chat");
    ASSERT_FALSE(privateChat.empty()) << Log();
    MoveTo(privateChat, 20, 150);
    // Its list (360, 28, 560, 188) holds the user of the reply, drawn in its first row.
    EXPECT_TRUE(ProgramRun::WaitUntil(
        [&] { return Capture(privateChat, "chat-program").Count(400, 49, 540, 64, Ink) > 0; }, kLimit));

    // A user dragged from Online Users onto the chat's list is invited.
    const auto [pw, ph] = SizeOf(privateChat);
    ASSERT_GT(pw, 400);
    X({"xdotool", "windowraise", online});
    MouseTo(online, 60, 77);
    X({"xdotool", "mousedown", "1"});
    MouseTo(online, 66, 82);
    MouseTo(online, 90, 100);
    MouseTo(privateChat, pw - 100, 100);
    MouseTo(privateChat, pw - 90, 110);
    X({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !server.RequestsOfType(113).empty(); }, kLimit)) << Log();
    auto invites = server.RequestsOfType(113);
    ASSERT_EQ(1u, invites.size()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(2), invites[0].fields.Integer(103)) << "the dragged row's user";

    // Ctrl-K, a server, Tab, a login and Return connect anew.
    const std::size_t logins = server.RequestsOfType(107).size();
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(run.Focus(chat));
    Key("ctrl+k");
    const std::string connect = run.WaitForWindow("Connect", kLimit);
    ASSERT_FALSE(connect.empty()) << Log();
    ASSERT_TRUE(run.Focus(connect));
    TypeText("127.0.0.1:" + std::to_string(port));
    Key("Tab");
    TypeText("ann");
    Key("Return");
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return server.RequestsOfType(107).size() > logins; }, kLimit)) << Log();
    EXPECT_EQ(server.RequestsOfType(107).back().fields.Data(105), peer::Complement("ann"));
}

TEST_P(ChatProgramTest, ALineTypedDuringAFloodGoesOutAndAfterItTheChatStillTakesALine)
{
    StartLoggedIn();
    if (HasFatalFailure())
        return;
    const auto [w, h] = SizeOf(chat);
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(run.Focus(chat)) << Log();
    // Long lines of one row each, 70 bytes with their headers.
    int sent = 0;
    auto flood = [&](int count) {
        for (const int end = sent + count; sent < end; sent++) {
            std::string line = "\r Mira:  line " + std::to_string(sent) + " ";
            line.resize(44, 'x');
            server.SendUnasked(106, peer::FieldList().AddText(101, line));
        }
    };
    flood(100000);
    // A line typed during the flood reaches the peer while the flood goes
    // on: the peer's queue is kept filled until the line has come, up to
    // a million lines, which the program would read first if the flood
    // held it.
    const std::size_t connection = server.ConnectionCount() - 1;
    const auto typed = std::chrono::steady_clock::now();
    TypeText("during");
    Key("Return");
    auto arrived = [&] {
        for (auto& t : server.RequestsOfType(105))
            if (t.fields.Text(101) == "during")
                return true;
        return false;
    };
    bool inTime = false;
    while (!(inTime = arrived()) && sent < 1000000) {
        ASSERT_TRUE(server.WaitForUnsentBelow(connection, 1u << 20, 300000ms)) << Log();
        flood(10000);
    }
    EXPECT_TRUE(inTime) << "the typed line waited for the end of the flood\n" << Log();
    ASSERT_TRUE(WaitForLine("during", 0, 300000ms)) << Log();
    std::printf("the line typed during the flood reached the peer after %lld ms, %d lines sent\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - typed)
                                           .count()),
                sent);
    // More long lines behind the echo of the typed one, then a short one to end them.
    flood(1000);
    server.SendUnasked(106, peer::FieldList().AddText(101, "\r Mira:  end"));

    // The rows of the chat text (5, 5, w - 5, h - 51, inside its frame and
    // bar) from the bottom up, as runs of lines with ink: where each ends
    // and how far right it reaches.
    const int left = 8, right = w - 24, top = 7, bottom = h - 53;
    struct Row {
        int end, reach;
    };
    auto rows = [&](const Shot& s) {
        std::vector<Row> found;
        for (int y = bottom - 1; y >= top && found.size() < 3;) {
            while (y >= top && s.Count(left, y, right, y + 1, Ink) == 0)
                y--;
            const int end = y;
            int far = left;
            for (; y >= top && s.Count(left, y, right, y + 1, Ink) > 0; y--)
                for (int x = left; x < right; x++)
                    if (Ink(s.At(x, y)))
                        far = std::max(far, x);
            if (end > y)
                found.push_back({end, far - left});
        }
        return found;
    };
    auto shortRow = [](const Row& r) { return r.reach < 140; };
    auto longRow = [](const Row& r) { return r.reach > 200; };
    std::vector<Row> seen;
    auto showsAtTheBottom = [&](const std::vector<std::function<bool(const Row&)>>& expected) {
        seen = rows(Capture(chat, "chat-flood"));
        if (seen.size() < expected.size() || bottom - seen[0].end >= 24)
            return false;
        for (std::size_t i = 0; i < expected.size(); i++)
            if (!expected[i](seen[i]))
                return false;
        return true;
    };
    auto describe = [&] {
        std::string text;
        for (const Row& r : seen)
            text += " row ending " + std::to_string(bottom - r.end) + " px above the bottom reaching " +
                    std::to_string(r.reach) + " px;";
        return text;
    };
    // A line typed while the program works through them still goes out.
    // (Under openbox the program takes the focus itself, when it can.)
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return HoldsInput(chat) || (run.Focus(chat, 1000ms), false); },
                                      300000ms))
        << Log();
    TypeText("done");
    Key("Return");
    ASSERT_TRUE(WaitForLine("done", 0, 300000ms)) << Log();
    // The peer's echo of "done" comes after all it sent before: the
    // last row, at the bottom, under the short end and the long lines.
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return showsAtTheBottom({shortRow, shortRow, longRow}); }, kLimit))
        << describe();

    // A row selected in the active Online Users window is filled; the one
    // above it is not. Rows of 19 pixels begin under the tabs at 49.
    ClickAt(online, 60, 77);
    ASSERT_TRUE(run.Focus(online));
    int selectedFill = 0, otherFill = 0, enabledColour = 0;
    const bool selected = ProgramRun::WaitUntil([&] {
        const Shot s = Capture(online, "chat-users-selected");
        selectedFill = s.Count(100, 70, 180, 85, Filled);
        otherFill = s.Count(100, 51, 180, 66, Filled);
        enabledColour = s.Count(3, 3, 81, 27, Coloured);
        return selectedFill > 80 * 15 * 3 / 4 && otherFill < 80 * 15 / 4;
    }, kLimit);
    EXPECT_TRUE(selected) << selectedFill << " of the selected row's pixels filled, " << otherFill
                          << " of the row above";

    // The server goes: the three user buttons lose their colours.
    server.Stop();
    int dimmedColour = -1;
    const bool dimmed = ProgramRun::WaitUntil([&] {
        dimmedColour = Capture(online, "chat-users-disconnected").Count(3, 3, 81, 27, Coloured);
        return dimmedColour * 4 < enabledColour;
    }, kLimit);
    EXPECT_GT(enabledColour, 100) << "the buttons in colour while connected";
    EXPECT_TRUE(dimmed) << enabledColour << " coloured pixels before, " << dimmedColour << " after";
}

// Past the chat's limit (64 MiB of text, 96 MiB sent here in lines of
// 16,000 bytes) the program keeps taking lines: a line typed once the limit
// is passed goes out while the flood goes on, no alert holds the window
// (the typed lines would go to it), and the newest lines are the ones shown
// at the bottom. With MIROLAN_SLOW_TESTS set (MIROLAN_SLOW_TESTS=1 ctest -L
// slow in a Release build: chat_past_the_handle_limit) 2.2 GiB go, past the
// 2 GiB a text once failed at.
TEST_P(ChatProgramTest, AChatPastItsLimitKeepsTakingLinesAndAnswers)
{
    const bool slow = std::getenv("MIROLAN_SLOW_TESTS") != nullptr;
    const std::uint64_t total = slow ? (std::uint64_t(22) << 30) / 10 : std::uint64_t(96) << 20;
    constexpr std::uint64_t kPast = std::uint64_t(70) << 20; // past the 64 MiB limit
    StartLoggedIn();
    if (HasFatalFailure())
        return;
    const auto [w, h] = SizeOf(chat);
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(run.Focus(chat)) << Log();
    std::string words;
    while (words.size() < 16000)
        words += "word" + std::to_string(words.size() % 97) + " ";
    words.resize(16000);
    std::uint64_t sent = 0;
    int lines = 0;
    const std::size_t connection = server.ConnectionCount() - 1;
    auto flood = [&](std::uint64_t bytes) {
        for (const std::uint64_t end = sent + bytes; sent < end; ++lines) {
            std::string line = "\r Mira:  big " + std::to_string(lines) + " " + words;
            sent += line.size();
            server.SendUnasked(106, peer::FieldList().AddText(101, line));
            if (lines % 256 == 255) {
                ASSERT_TRUE(server.WaitForUnsentBelow(connection, 8u << 20, 300000ms)) << Log();
            }
        }
    };
    flood(kPast);
    if (HasFatalFailure())
        return;
    const auto typed = std::chrono::steady_clock::now();
    TypeText("past the limit");
    Key("Return");
    auto arrived = [&](const char* text) {
        for (auto& t : server.RequestsOfType(105))
            if (t.fields.Text(101) == text)
                return true;
        return false;
    };
    bool inTime = false;
    while (!(inTime = arrived("past the limit")) && sent < total) {
        flood(4u << 20);
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(inTime) << "the typed line waited for the end of the flood\n" << Log();
    ASSERT_TRUE(WaitForLine("past the limit", 0, 300000ms)) << Log();
    std::printf("the line typed past the limit reached the peer after %lld ms, %llu MiB sent\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed)
                        .count()),
                static_cast<unsigned long long>(sent >> 20));
    if (sent < total)
        flood(total - sent);
    if (HasFatalFailure())
        return;
    server.SendUnasked(106, peer::FieldList().AddText(101, "\r Mira:  end"));
    // Still answering at the end: the echo of "done" is the last row shown,
    // under the short end and the rows of the long lines.
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return HoldsInput(chat) || (run.Focus(chat, 1000ms), false); },
                                      300000ms))
        << Log();
    TypeText("done");
    Key("Return");
    ASSERT_TRUE(WaitForLine("done", 0, 300000ms)) << Log();
    const int left = 8, right = w - 24, top = 7, bottom = h - 53;
    std::vector<int> reach; // the rows of ink from the bottom up, how far right each reaches
    int lowest = 0;
    auto shown = [&] {
        const Shot s = Capture(chat, "chat-past-limit");
        reach.clear();
        lowest = 0;
        for (int y = bottom - 1; y >= top && reach.size() < 3;) {
            while (y >= top && s.Count(left, y, right, y + 1, Ink) == 0)
                y--;
            if (reach.empty())
                lowest = y;
            int far = left;
            const int end = y;
            for (; y >= top && s.Count(left, y, right, y + 1, Ink) > 0; y--)
                for (int x = left; x < right; x++)
                    if (Ink(s.At(x, y)))
                        far = std::max(far, x);
            if (end > y)
                reach.push_back(far - left);
        }
        return reach.size() == 3 && bottom - lowest < 24 && reach[0] < 140 && reach[1] < 140 && reach[2] > 200;
    };
    EXPECT_TRUE(ProgramRun::WaitUntil(shown, 300000ms))
        << "rows from the bottom reach " << (reach.size() > 0 ? reach[0] : -1) << ", "
        << (reach.size() > 1 ? reach[1] : -1) << ", " << (reach.size() > 2 ? reach[2] : -1) << " px; the lowest "
        << bottom - lowest << " px above the bottom";
}

TEST_P(ChatProgramTest, LinesOfControlBytesLeaveTheSessionAnswering)
{
    StartLoggedIn();
    if (HasFatalFailure())
        return;
    // A chat line of CRs, one of bytes the font gives no width, then a
    // private message of CRs: its window shows once the lines before it are
    // laid out.
    server.SendUnasked(106, peer::FieldList().AddText(101, std::string(65535, '\r')));
    server.SendUnasked(106, peer::FieldList().AddText(101, std::string(65535, '\x01')));
    server.SendUnasked(104, peer::FieldList().AddInteger(103, 5).AddText(102, "Mira").AddText(101, std::string(65535, '\r')));
    const std::string message = run.WaitForWindow("Private message from: Mira", kLimit);
    ASSERT_FALSE(message.empty()) << Log();

    // A line typed into the chat then goes out at once: well within a second
    // in a release build; the sanitizers on a loaded machine get three.
    const auto [w, h] = SizeOf(chat);
    X({"xdotool", "windowraise", chat});
    ClickAt(chat, w / 2, h - 25);
    ASSERT_TRUE(run.Focus(chat));
    TypeText("still here");
    Key("Return");
    EXPECT_TRUE(WaitForLine("still here", 0, 3000ms)) << Log();
    ASSERT_TRUE(WaitForLine("still here")) << Log();
    Capture(chat, "chat-control-bytes");
}

TEST_P(ChatProgramTest, AltClickEmptiesThePublicChatAndControlClickDisconnectsWithAMessage)
{
    StartLoggedIn();
    if (HasFatalFailure())
        return;
    const std::string toolbar = run.WaitForWindow("Mirolan Connect", kLimit);
    ASSERT_FALSE(toolbar.empty()) << Log();
    const auto [w, h] = SizeOf(chat);
    // The ink inside the chat text's frame: what an empty chat shows, then lines.
    auto chatInk = [&, w = w, h = h] { return Capture(chat, "chat-alt-click").Count(9, 9, w - 24, h - 53, Ink); };
    int empty = -1;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (empty = chatInk()) >= 0 && empty < 50; }, kLimit)) << empty;
    for (int i = 0; i < 5; i++)
        server.SendUnasked(106, peer::FieldList().AddText(101, "\r Mira:  line " + std::to_string(i)));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return chatInk() > empty + 50; }, kLimit)) << Log();

    // Alt held on the toolbar's Public Chat button (the fourth, 87 to 111).
    ASSERT_TRUE(run.Focus(toolbar));
    MouseTo(toolbar, 99, 16);
    X({"xdotool", "keydown", "alt", "click", "1", "keyup", "alt"});
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return chatInk() <= empty; }, kLimit)) << "the chat text emptied\n" << Log();

    // Control held on Disconnect (the right end of Online Users' strip) with
    // the demo host selected: the question of the message, then 110 option 2.
    ClickAt(online, 60, 80);
    ASSERT_TRUE(run.Focus(online));
    const auto [ow, oh] = SizeOf(online);
    (void)oh;
    MouseTo(online, ow - 15, 15);
    X({"xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    const std::string ask = run.WaitForWindow("Disconnect User", kLimit);
    ASSERT_FALSE(ask.empty()) << Log();
    ASSERT_TRUE(run.Focus(ask));
    Key("Return");
    ASSERT_TRUE(server.WaitForRequest(110, kLimit)) << Log();
    const auto sent = server.RequestsOfType(110);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::optional<std::uint32_t>(2), sent[0].fields.Integer(113)) << "disconnected with a message";
    EXPECT_EQ(std::optional<std::uint32_t>(2), sent[0].fields.Integer(103)) << "the selected row's user";
}

// A chat log that ends just below 4 GiB (sparse: the head, a hole, the
// closing tag) takes three lines across the 4 GiB mark and keeps every one of
// them, and its head, when the program is ended.
TEST_P(ChatProgramTest, AChatLogJustBelow4GiBKeepsEveryLineAcrossAQuit)
{
    constexpr std::uint64_t kTagAt = (std::uint64_t(1) << 32) - 210;
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ChatLog>\r\n";
    const fs::path path = run.prog / "Data" / "ChatLog.xml";
    std::ofstream(path, std::ios::binary) << head;
    fs::resize_file(path, kTagAt);
    std::ofstream(path, std::ios::binary | std::ios::app) << "</ChatLog>";
    logMessages = true;
    StartLoggedIn();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 3; i++)
        server.SendUnasked(106, peer::FieldList().AddText(101, "\r Mira:  line " + std::to_string(i) + " " +
                                                                   std::string(60, 'x')));
    auto tail = [&] {
        std::ifstream in(path, std::ios::binary);
        in.seekg(std::streamoff(kTagAt));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return tail().find("line 2") != std::string::npos; }, kLimit)) << Log();
    EXPECT_EQ(0, ProgramRun::EndProgram(client, kLimit)) << Log();

    std::string entries;
    for (int i = 0; i < 3; i++)
        entries += "<Chat at='[^']*' from='Mira'>\r\nline " + std::to_string(i) + " x{60}\r\n</Chat>\r\n\r\n";
    const std::string written = tail();
    EXPECT_TRUE(std::regex_match(written, std::regex(entries + "</ChatLog>"))) << written;
    EXPECT_EQ(kTagAt + written.size(), fs::file_size(path));
    std::ifstream in(path, std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(head, start);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, ChatProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "Bare"; });

} // namespace
