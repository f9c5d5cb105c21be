// The built program against the demo's users, on a bare X server and under
// openbox, driven by X input: a line typed into the public chat with Return
// reaches the peer as 105 and Escape empties the field; Private Chat on a
// selected user opens the chat the peer made and a user dragged onto its
// list is invited (113); Ctrl-K, a server and Return connect anew. The
// captures are kept as PNG in the build folder.
#include "tests/peer/DemoUsers.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;

struct ChatProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-chatprog-"};
    peer::DemoUsers users; // outlives the server that calls it
    peer::MirolanServer server;
    std::uint16_t port = 0;
    std::string chat, online;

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

    // The program logged in, its public chat and Online Users up, each
    // moved where the other does not cover it.
    void StartLoggedIn()
    {
        ASSERT_GT(run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port)}, "client.log",
                                   run.DisplayName()),
                  0);
        chat = WaitForWindowLike("^Chat \\(");
        ASSERT_FALSE(chat.empty()) << Log();
        online = run.WaitForWindow("Online Users", kLimit);
        ASSERT_FALSE(online.empty()) << Log();
        ASSERT_TRUE(server.WaitForRequest(300, kLimit)) << "the user list is asked for\n" << Log();
        MoveTo(chat, 20, 400);
        MoveTo(online, 700, 150);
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
    // The screen through the test's own connection, kept beside the build.
    ScreenCapture Capture(const std::string& name) const
    {
        ScreenCapture shot(run.DisplayName());
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (shot.Ok() && build)
            shot.SavePng(fs::path(build) / (name + (GetParam() ? "-openbox" : "-bare") + ".png"));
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
    MoveTo(privateChat, 20, 20);
    Capture("chat-program");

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

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, ChatProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "Bare"; });

} // namespace
