// The tracker listing against the peer's tracker: a table of scripts (how
// blocks add up, what ends a listing and how its row and the tracker's
// status read then), refusals direct and through SOCKS, silence on the
// manual clock, the tracker's own port, and a server disconnect meanwhile.
#include "ClientFixture.h"

#include "client/tasks/CMyGetTrackServListTask.h"
#include "ServerListProbe.h"
#include "framework/base/UErrorText.h"
#include "framework/net/UTunnelTransport.h"
#include "tests/peer/SocksProxy.h"
#include "tests/peer/TunnelServer.h"
#include "tests/peer/TrackerServer.h"
#include "tests/support/RefusingPort.h"

namespace {

using peer::Bytes;
using peer::TrackerRecord;

TrackerRecord Server(int n) { return {{10, 0, 0, std::uint8_t(n)}, 5500, std::uint16_t(n), "S" + std::to_string(n), "about " + std::to_string(n)}; }

std::vector<TrackerRecord> Servers(int from, int count)
{
    std::vector<TrackerRecord> v;
    for (int i = 0; i < count; i++)
        v.push_back(Server(from + i));
    return v;
}

// The general error alert of the framework.
std::vector<std::string> gErrorAlerts;
void CaptureErrorAlert(const char*, const Uint8* text, Uint32 length)
{
    gErrorAlerts.emplace_back(reinterpret_cast<const char*>(text), length);
}

struct TrackerListingTest : ClientTest {
    peer::TrackerServer tracker;
    ServerListProbe list;
    std::uint16_t trackerPort = 0;

    void SetUp() override
    {
        ClientTest::SetUp();
        trackerPort = tracker.Start();
        app->serverList = &list.list;
        gErrorAlerts.clear();
        UError::SetAlertProc(&CaptureErrorAlert);
    }
    void TearDown() override
    {
        UError::SetAlertProc(nullptr);
        app->serverList = nullptr;
        ClientTest::TearDown();
        tracker.Stop();
    }
    CMyGetTrackServListTask* StartListing(const std::string& address, Uint16 id = 0x1234)
    {
        auto a = P(address), name = P("Main"), none = P("");
        return new CMyGetTrackServListTask(a.data(), name.data(), id, none.data(), none.data());
    }
    CMyGetTrackServListTask* StartListing() { return StartListing("127.0.0.1:" + std::to_string(trackerPort)); }
    // Runs until the task has left the task array (finished ones are reaped).
    bool RunToEnd(CMyTask* task)
    {
        if (!PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }))
            return false;
        if (app->IsTaskListed(task))
            Advance(kReapPeriod);
        return PumpUntil([&] { return !app->IsTaskListed(task); });
    }
    const FakeTaskList::Row& Row(CMyTask* t) { return tasksWin.list.rows[t]; }
};

// How each script ends: complete (row 10 of 10, status untouched), or
// stopped with the tracker's status "Closed" and an alert, rows kept.
TEST_F(TrackerListingTest, ScriptsOfBlocks)
{
    using peer::Block;
    using peer::ListBlock;
    using peer::TrackerReply;
    struct Case {
        const char* what;
        peer::TrackerServer::Script script;
        size_t rows;
        bool complete;
        const char* error = nullptr; // an error id in the general alert; else the network alert
    };
    auto script = [](Bytes reply, peer::WritePacing pacing = {}) {
        peer::TrackerServer::Script s;
        s.reply = std::move(reply);
        s.pacing = pacing;
        return s;
    };
    const Case cases[] = {
        {"several blocks add up", script(TrackerReply({ListBlock(5, Servers(1, 2)), ListBlock(5, Servers(3, 3))})), 5, true},
        {"another block type is skipped",
         script(TrackerReply({Block(7, Bytes(300, 0xAB)), ListBlock(2, Servers(1, 2)), Block(2, {})})), 2, true},
        {"0 announced: the first list block completes with its entries",
         script(TrackerReply({ListBlock(0, Servers(1, 1))})), 1, true},
        {"a list block of 2 bytes announces and adds nothing",
         script(TrackerReply({Block(1, {0, 2}), ListBlock(2, Servers(1, 2))})), 2, true},
        {"a list block of 3 bytes, then the close", script(TrackerReply({Block(1, {0, 2, 0})})), 0, false},
        {"one byte at a time", script(TrackerReply({ListBlock(3, Servers(1, 3))}), {0ms, 1, 0ms}), 3, true},
        {"close before the count keeps the rows", script(TrackerReply({ListBlock(9, Servers(1, 4))})), 4, false},
        {"malformed records: what can be read", script(TrackerReply({Block(1, {0, 2, 0, 0, 1, 2, 3})})), 0, false},
        {"version 2", script(TrackerReply({ListBlock(1, Servers(1, 1))}, 2)), 0, false, "ID 1/7"},
        {"wrong magic", script(TrackerReply({ListBlock(1, Servers(1, 1))}, 1, "MRRQ")), 0, false, "ID 1/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Clear();
        alerts.shown.clear();
        gErrorAlerts.clear();
        tracker.SetScript(c.script);
        CMyGetTrackServListTask* task = StartListing();
        EXPECT_EQ("Listing Tracker \"Main\"", Row(task).text);
        EXPECT_TRUE(app->IsTrackerListing(0x1234));
        const size_t connection = tracker.ConnectionCount();
        ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }));
        if (c.complete) {
            ASSERT_TRUE(app->IsTaskListed(task));
            EXPECT_EQ(10u, Row(task).done);
            EXPECT_EQ(10u, Row(task).total);
            EXPECT_FALSE(app->IsTrackerListing(0x1234));
        }
        ASSERT_TRUE(RunToEnd(task));
        PumpFor(10ms);
        EXPECT_EQ(Servers(1, int(c.rows)).size(), list.Rows().size());
        if (c.complete) {
            EXPECT_EQ("", list.TaskStatus());
            EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
        } else {
            EXPECT_EQ("Closed", list.TaskStatus());
            EXPECT_EQ(1u, alerts.shown.size() + gErrorAlerts.size());
            if (c.error) {
                ASSERT_EQ(1u, gErrorAlerts.size());
                EXPECT_NE(std::string::npos, gErrorAlerts[0].find(c.error)) << gErrorAlerts[0];
            } else {
                ASSERT_EQ(1u, alerts.shown.size());
                EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
            }
        }
        EXPECT_EQ(peer::ToBytes(std::string("MRRK\0\1", 6)), tracker.RawReceived(connection)) << "the request only";
    }
}

TEST_F(TrackerListingTest, RefusalsShowNoAlert)
{
    // A closed port.
    RefusingPort closed;
    const std::uint16_t closedPort = closed.port;
    CMyGetTrackServListTask* task = StartListing("127.0.0.1:" + std::to_string(closedPort));
    ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
    EXPECT_EQ("Tracker Main refused connection", Row(task).text);
    EXPECT_EQ(0u, Row(task).done);
    EXPECT_EQ(2u, Row(task).total);
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ("Refused", list.TaskStatus());

    // A SOCKS proxy that refuses.
    list.Clear();
    peer::SocksProxy proxy;
    std::uint16_t socksPort = proxy.Start();
    proxy.Refuse();
    std::string host = "127.0.0.1:" + std::to_string(socksPort);
    UTransport::MakeAddress(app->firewallAddress, host.data(), Uint32(host.size()), socksPort);
    task = StartListing();
    ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ("Refused", list.TaskStatus());
    ASSERT_EQ(1u, proxy.Requests().size());
    EXPECT_EQ(trackerPort, proxy.Requests()[0].port);
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
    EXPECT_EQ(0u, tracker.ConnectionCount());

    // A granting one reaches the tracker.
    proxy.Grant();
    tracker.SetReply(peer::TrackerReply({peer::ListBlock(1, Servers(1, 1))}));
    task = StartListing();
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ(1u, list.Rows().size());
}

TEST_F(TrackerListingTest, SilenceEndsTheListingOnTheLoopsClock)
{
    peer::TrackerServer::Script silent;
    silent.reply = peer::TrackerReply({peer::ListBlock(4, Servers(1, 2))});
    silent.closeAfter = false;
    tracker.SetScript(silent);
    CMyGetTrackServListTask* task = StartListing();
    ASSERT_TRUE(PumpUntil([&] { return list.Rows().size() == 2; }));
    Advance(CMyGetTrackServListTask::kSilenceLimit - 1);
    PumpFor(20ms);
    EXPECT_TRUE(app->IsTrackerListing(0x1234));
    Advance(1);
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ("Closed", list.TaskStatus());
    EXPECT_FALSE(app->IsTrackerListing(0x1234));
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
    EXPECT_TRUE(tracker.WaitForClosed(0));
}

TEST_F(TrackerListingTest, SixteenBitIdsAndOneListingPerTracker)
{
    peer::TrackerServer::Script slow;
    slow.reply = peer::TrackerReply({peer::ListBlock(1, Servers(1, 1))});
    slow.answer = false;
    tracker.SetScript(slow);
    CMyGetTrackServListTask* task = StartListing("127.0.0.1:" + std::to_string(trackerPort), 0x1234);
    EXPECT_EQ(0x1234, task->GetTrackerID());
    EXPECT_TRUE(app->IsTrackerListing(0x1234));
    EXPECT_FALSE(app->IsTrackerListing(0x0034));
    EXPECT_FALSE(app->IsTrackerListing(0x1235));
    char d[64];
    EXPECT_EQ("Listing tracker: Main...", std::string(d, task->GetDescription(d, sizeof d)));
    delete task;
    EXPECT_EQ("Closed", list.TaskStatus());
    EXPECT_FALSE(app->IsTrackerListing(0x1234));
}

// Without a ":port" the tracker's own port is used.
TEST_F(TrackerListingTest, TrackerPortWhenTheAddressNamesNone)
{
    peer::TrackerServer standard;
    try {
        standard.Start(CMyGetTrackServListTask::kTrackerPort);
    } catch (const std::exception&) {
        GTEST_SKIP() << "port 5498 is taken on this machine";
    }
    standard.SetReply(peer::TrackerReply({peer::ListBlock(2, Servers(1, 2))}));
    CMyGetTrackServListTask* task = StartListing("127.0.0.1");
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ(2u, list.Rows().size());
    EXPECT_EQ(1u, standard.ConnectionCount());
}

// The listing survives the end of the server connection.
TEST_F(TrackerListingTest, ServerDisconnectMeanwhile)
{
    LogInToPeer();
    peer::TrackerServer::Script late;
    late.reply = peer::TrackerReply({peer::ListBlock(3, Servers(1, 3))});
    late.pacing = {150ms, 0, 0ms};
    tracker.SetScript(late);
    CMyGetTrackServListTask* task = StartListing();
    ASSERT_TRUE(PumpUntil([&] { return tracker.RawReceived(0).size() >= 6; }));
    app->ResetSession();
    EXPECT_FALSE(app->IsConnected());
    EXPECT_TRUE(app->IsTaskListed(task));
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ(3u, list.Rows().size());
    EXPECT_EQ("", list.TaskStatus());
}

// The whole listing and the tracker's close are waiting before the client
// looks: every byte is read before the close counts, so the listing is complete.
TEST_F(TrackerListingTest, AllThenCloseAtOnceListsCompletely)
{
    tracker.SetReply(peer::TrackerReply({peer::ListBlock(6, Servers(1, 3)), peer::ListBlock(6, Servers(4, 3))}));
    CMyGetTrackServListTask* task = StartListing();
    ASSERT_TRUE(PumpUntil([&] { return tracker.RawReceived(0).size() >= 6; }));
    ASSERT_TRUE(tracker.WaitForClosed(0)); // the client's loop stands still meanwhile
    ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }));
    ASSERT_TRUE(app->IsTaskListed(task));
    EXPECT_EQ(6u, list.Rows().size());
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ("", list.TaskStatus());
    EXPECT_TRUE(alerts.shown.empty() && gErrorAlerts.empty());
}

// With the tunnel option the listing runs through the HTTP tunnel, here to
// the peer's tunnel end, which relays to the tracker.
TEST_F(TrackerListingTest, ThroughTheTunnel)
{
    unsetenv("http_proxy");
    UTransport::Init();
    app->options.optMore |= kOptMoreTunnel;
    peer::TunnelServer tunnel;
    tunnel.SetTarget(trackerPort);
    const std::uint16_t tunnelPort = tunnel.Start();
    tracker.SetReply(peer::TrackerReply({peer::ListBlock(2, Servers(1, 2))}));
    CMyGetTrackServListTask* task = StartListing("127.0.0.1:" + std::to_string(tunnelPort));
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ(2u, list.Rows().size());
    EXPECT_EQ("", list.TaskStatus());
    EXPECT_FALSE(tunnel.TunnelIds().empty());
    EXPECT_EQ(peer::ToBytes(std::string("MRRK\0\1", 6)), tracker.RawReceived(0));
    UTunnelTransport::QuitProc();
    tunnel.Stop();
}

} // namespace
