// The built program on Xvfb, bare and under openbox, against a peer that
// sends 480 private messages in one go (well inside one turn's bytes), each
// shown at the back as the preferences ask. A line typed into the public
// chat once the first message window is up must reach the server while the
// burst is still being shown: the burst must not hold the keys until its
// last window. SIGTERM then ends the program with status 0.
#include "framework/net/UTransactIDs.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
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

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDisplay())
            GTEST_SKIP() << "no Xvfb";
        peer::LoginScript script;
        script.serverVersion = 190;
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
