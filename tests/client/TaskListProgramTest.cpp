// The built program on Xvfb, bare and under openbox, refusing private
// messages and chats, logged in to a peer too old to refuse for its users,
// which sends 12,000 private messages and 12,000 chat invitations in one go.
// Each becomes a refusal task (no Tasks window shown), whose request the
// peer either never answers or answers at once. Every refusal must go out
// once, as the refusal of its kind, and a line typed into the public chat
// after the last one must reach the peer: the piled-up tasks must not hold
// the program.
#include "client/tasks/CMySendPrivMsgTask.h"
#include "framework/net/UTransactIDs.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <tuple>

using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 60000ms;
constexpr std::size_t kEach = 12000;

// (under openbox, refusals answered)
struct TaskListProgramTest : ::testing::TestWithParam<std::tuple<bool, bool>> {
    ProgramRun run{"mirolan-refusals-", {"1280x1024x24"}};
    std::atomic<std::size_t> refusals{0}, rejections{0};
    peer::MirolanServer server;
    std::uint16_t port = 0;

    bool Openbox() const { return std::get<0>(GetParam()); }
    bool Answered() const { return std::get<1>(GetParam()); }

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool"}, Openbox());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDisplay())
            GTEST_SKIP() << "no Xvfb";
        peer::LoginScript script;
        script.serverVersion = 149; // below the servers that refuse for their users
        peer::InstallLoginScript(server, script);
        // Counted as they come: a wait that looks through the record at each
        // arrival would cost the peer more than the flood costs the program.
        server.OnRequest(kTranSendPrivateMessage, [this](const peer::Transaction&) {
            refusals++;
            return Answered() ? peer::Reply::Ok() : peer::Reply::Ignore();
        });
        server.OnRequest(kTranRejectChatInvite, [this](const peer::Transaction&) {
            rejections++;
            return peer::Reply::Ignore();
        });
        server.SetRecordSent(false);
        port = server.Start();
        if (Openbox()) {
            ASSERT_TRUE(run.StartOpenbox(kLimit)) << "openbox did not start\n" << run.Log("openbox.log");
        }
    }
    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }

    // The toolbar and the public chat shown; private messages and chats refused.
    void WritePreferences() const
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08;
        record.Rect(4, {64, 20, 560, 100});
        record.Rect(52, {20, 600, 516, 720});
        record.bytes[212] = char(0x20 | 0x40);
        record.Write(run.prog);
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, TaskListProgramTest,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(false, true)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Openbox" : "BareX") +
                                    (std::get<1>(info.param) ? "Answered" : "NeverAnswered");
                         });

} // namespace

TEST_P(TaskListProgramTest, AFloodOfRefusalsAllGoOutAndTheProgramAnswers)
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

    peer::Bytes flood = peer::WindowBurstStream(peer::WindowBurst::PrivateMessages, kEach);
    const peer::Bytes invitations = peer::WindowBurstStream(peer::WindowBurst::ChatInvitations, kEach, kEach);
    flood.insert(flood.end(), invitations.begin(), invitations.end());
    server.SendRaw(server.Handshakes().size() - 1, flood);

    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return refusals >= 2 * kEach && rejections >= kEach; }, kLimit))
        << refusals << " refusals, " << rejections << " invitations declined\n"
        << run.Log("client.log");
    const std::string line = "typed after the refusals";
    run.Tool({"xdotool", "type", "--delay", "0", line});
    run.Tool({"xdotool", "key", "Return"});
    EXPECT_TRUE(server.WaitForRequestWhere(
        [&](const peer::Transaction& t) { return t.header.type == kTranChatSend && t.fields.Text(kFieldData) == line; }, kLimit))
        << run.Log("client.log");

    // Each once, to its user, in the flood's order: the refused messages (2),
    // then the refused chats (3).
    const auto sent = server.RequestsOfType(kTranSendPrivateMessage);
    ASSERT_EQ(2 * kEach, sent.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < sent.size(); i++)
        if (sent[i].fields.Integer(kFieldUserId).value_or(0) != 2 ||
            sent[i].fields.Integer(kFieldOptions).value_or(0) != (i < kEach ? Uint32(kPrivMsgRefused) : Uint32(kPrivMsgChatRefused)))
            ++wrong;
    EXPECT_EQ(0u, wrong);
    EXPECT_EQ(kEach, server.RequestsOfType(kTranRejectChatInvite).size());
    EXPECT_EQ(ProgramRun::EndProgram(pid, kLimit), 0) << run.Log("client.log");
}
