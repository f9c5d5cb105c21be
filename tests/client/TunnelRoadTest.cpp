// The login road through the HTTP tunnel: with the tunnel option the connect
// command aims at the server's port + 2, the session runs over the tunnel
// transport to the peer's tunnel end, which relays to the Mirolan server;
// transfer connections aim at port + 3, through a tunnel of their own.
#include "tests/client/TaskRoadFixture.h"

#include "framework/net/UTunnelTransport.h"
#include "tests/peer/RawServer.h"
#include "tests/peer/TunnelServer.h"

#include <cstdlib>
#include <memory>

using namespace taskroad;
using peer::Bytes;
using peer::FieldList;

namespace {

class TunnelRoadTest : public TaskRoadTest {
protected:
    void SetUp() override
    {
        unsetenv("http_proxy");
        TaskRoadTest::SetUp();
        UTransport::Init(); // the tunnel module's timer on this test's loop
        app->options.optMore |= kOptMoreTunnel;
    }
    void TearDown() override
    {
        delete app;
        app = nullptr;
        gApp = nullptr;
        UTunnelTransport::QuitProc(); // the given-up connections leave with this loop
        for (peer::TunnelServer* t : {sessionTunnel.get(), transferTunnel.get()})
            if (t) {
                t->Stop();
                EXPECT_TRUE(t->Problems().empty()) << t->Problems().front();
            }
        TaskRoadTest::TearDown();
    }

    // The session's tunnel end and, on the port just above it (the server's
    // port + 3 when the session's is + 2), the transfers' one.
    void StartTunnels(std::uint16_t transferTarget)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto session = std::make_unique<peer::TunnelServer>();
            auto transfer = std::make_unique<peer::TunnelServer>();
            session->SetTarget(port);
            transfer->SetTarget(transferTarget);
            const std::uint16_t p = session->Start();
            if (p < 3 || p == 65535)
                continue;
            try {
                transfer->Start(std::uint16_t(p + 1));
            } catch (const std::exception&) {
                continue; // taken: another pair
            }
            sessionTunnel = std::move(session);
            transferTunnel = std::move(transfer);
            return;
        }
        FAIL() << "no two neighbouring ports";
    }

    // The connect command with the address as the user gives it.
    void ConnectCommand(const std::string& address, const std::string& login, const std::string& password)
    {
        Uint8 a[256], l[33], p[33];
        SetPstr(a, address);
        SetPstr(l, login);
        SetPstr(p, password);
        app->Connect(a, nullptr, l, p, 0, 0);
    }

    std::unique_ptr<peer::TunnelServer> sessionTunnel, transferTunnel;
};

} // namespace

TEST_F(TunnelRoadTest, LogsInThroughTheTunnelAndTransfersAimAtPortPlusThree)
{
    script.serverVersion = 190;
    script.users = {{1, 414, 0, "one"}, {2, 128, 2, "two"}};
    StartServer();
    peer::RawServer far; // what the transfer tunnel relays to
    const std::uint16_t farPort = far.Start();
    StartTunnels(farPort);
    const std::uint16_t tunnelPort = sessionTunnel->Port();
    const std::uint16_t serverPort = std::uint16_t(tunnelPort - 2);

    ConnectCommand("127.0.0.1:" + std::to_string(serverPort), "guest", "pw");
    EXPECT_EQ(app->serverPort, serverPort);
    EXPECT_EQ(app->serverAddress.port, tunnelPort);

    auto login = Request(107);
    ASSERT_TRUE(login);
    ASSERT_EQ(server.Handshakes().size(), 1u);
    EXPECT_EQ(server.Handshakes()[0].raw, (Bytes{'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2}));
    EXPECT_EQ(login->header.isReply, 0);
    EXPECT_EQ(login->header.flags, 0);
    EXPECT_EQ(login->data, FieldList()
                               .Add(105, peer::Complement("guest"))
                               .Add(106, peer::Complement("pw"))
                               .Add(160, {0x00, 0xBE})
                               .Encode())
        << peer::Describe(login->fields);

    // The agreement follows the reply; its window is answered Agree:
    // 121, then the user list.
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && usersWin.users.rows.size() == 2; }));
    std::vector<std::uint16_t> types;
    for (const peer::Transaction& t : server.Requests())
        types.push_back(t.Type());
    EXPECT_EQ(types, (std::vector<std::uint16_t>{107, 121, 300}));
    EXPECT_EQ(app->serverVersion, 190);
    EXPECT_EQ("Welcome to the test server.", AgreementAnswer::text);
    EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(server.Problems().empty());

    // One tunnel, POST and GET, both naming the tunnel's port.
    ASSERT_EQ(sessionTunnel->TunnelIds().size(), 1u);
    std::vector<peer::TunnelRequest> requests = sessionTunnel->Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(tunnelPort);
    for (const peer::TunnelRequest& r : requests)
        EXPECT_NE(std::find(r.headerLines.begin(), r.headerLines.end(), host), r.headerLines.end()) << r.method;

    // A transfer connection: a tunnel of its own at the server's port + 3.
    TTransport transfer = app->NewTransferConnection();
    ASSERT_TRUE(PumpUntil([&] { return transferTunnel->Requests().size() >= 2; }));
    ASSERT_TRUE(PumpUntil([&] { return far.WaitForConnections(1, peer::Millis(0)); }));
    requests = transferTunnel->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].tunnelId, requests[1].tunnelId);
    EXPECT_NE(requests[0].tunnelId, sessionTunnel->TunnelIds()[0]);
    const std::string transferHost = "Host: 127.0.0.1:" + std::to_string(serverPort + 3);
    for (const peer::TunnelRequest& r : requests) {
        EXPECT_EQ(r.target.rfind("http://127.0.0.1:" + std::to_string(serverPort + 3) + "/", 0), 0u) << r.target;
        EXPECT_NE(std::find(r.headerLines.begin(), r.headerLines.end(), transferHost), r.headerLines.end()) << r.method;
    }
    ASSERT_TRUE(PumpUntil([&] { return UTransport::IsConnected(transfer); }));
    UTransport::Dispose(transfer);
    // The session went on untouched.
    EXPECT_TRUE(app->IsConnected());
    EXPECT_EQ(sessionTunnel->Requests().size(), 2u);
}

// The session's downstream dropped after the login: the road goes on, the
// keep-alive of a 190 server (500) gets its reply through the new GET.
TEST_F(TunnelRoadTest, KeepAliveAfterTheDownstreamWasReopened)
{
    script.serverVersion = 190;
    script.noAgreement = true;
    StartServer();
    peer::RawServer far;
    StartTunnels(far.Start());
    ConnectCommand("127.0.0.1:" + std::to_string(sessionTunnel->Port() - 2), "guest", "pw");
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && HasRequest(300); }));
    ASSERT_TRUE(PumpUntil([this] { return usersWin.users.setUsers > 0; }));

    sessionTunnel->DropDownstream();
    ASSERT_TRUE(PumpUntil([&] { return sessionTunnel->Requests().size() == 3; }));
    EXPECT_EQ(sessionTunnel->Requests()[2].method, "GET");
    PumpFor(20ms);
    // The tunnel's idle fillers are not the session's traffic: they do not
    // put the keep-alive off.
    const size_t framesBefore = sessionTunnel->Frames().size();
    for (int i = 0; i < 4; ++i) {
        Advance(kTunnelIdleInterval);
        PumpFor(10ms);
    }
    Advance(kKeepAlivePeriod - 4 * kTunnelIdleInterval - 1000);
    PumpFor(30ms);
    EXPECT_GE(sessionTunnel->Frames().size(), framesBefore + 4);
    EXPECT_FALSE(HasRequest(500));
    Advance(1000);
    auto keepAlive = Request(500);
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(keepAlive->data, FieldList().Encode());
    PumpFor(50ms);
    EXPECT_TRUE(app->IsConnected());
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(server.Handshakes().size(), 1u);
    EXPECT_TRUE(alerts.shown.empty());
}

// A tunnel end whose reply never finishes its header: the connect step gives
// up after the tunnel's 30 s with an alert, and the connection is reset.
TEST_F(TunnelRoadTest, TunnelThatNeverComesUpEndsTheConnectStep)
{
    StartServer();
    peer::RawServer far;
    StartTunnels(far.Start());
    sessionTunnel->SetReplyHead("HTTP/1.0 200 OK\r\n");
    ConnectCommand("127.0.0.1:" + std::to_string(sessionTunnel->Port() - 2), "guest", "pw");
    ASSERT_TRUE(PumpUntil([&] { return sessionTunnel->Requests().size() == 2; }));
    PumpFor(20ms);
    Advance(kTunnelConnectTimeout - 1);
    PumpFor(30ms);
    EXPECT_NE(app->session, nullptr);
    EXPECT_TRUE(alerts.shown.empty());
    Advance(1);
    ASSERT_TRUE(PumpUntil([this] { return app->session == nullptr; }));
    EXPECT_FALSE(app->IsConnected());
    EXPECT_TRUE(alerts.HasResource(kAlertNetworkError));
    EXPECT_TRUE(server.Handshakes().empty());
}
