// The connect window, Connect's reading of an address, and what Connect
// refuses before it touches a running connection.
#include "CommandFixture.h"

#include "client/app/commands/MyConnectAddress.h"

#include <cstring>

namespace {

// Addresses are tested at two levels. The ConnectAddress tests call Parse directly and need no
// client, while the fixture's tests go through Connect or the connect window and look at alerts,
// chat text and connection state. An address that Parse refuses ends in the network error alert
// and leaves a running connection as it was. Connecting finishes later than the call that starts
// it, so tests that need the connection pump until both sides report it.
struct ConnectCommandTest : CommandTest {};

// The host is a length-prefixed string: "host" is stored as the byte 4 followed by its four
// letters.
std::string Host(const SMyConnectAddress& a)
{
    return std::string(reinterpret_cast<const char*>(a.host + 1), a.host[0]);
}

} // namespace

// The last colon separates the port, so "host:1:2" gives port 2. An empty port or one of only
// zeros, up to five digits, becomes 5500. Six digits are refused whatever their value: "000001"
// fails although "1" is accepted.
TEST(ConnectAddress, HostAndPortAsTheUserMeantThem)
{
    struct Case {
        const char* text;
        bool tunnel;
        const char* host; // null: refused
        Uint32 port;
        // Equal to port without a tunnel and port + 2 with one. The sum must still fit in 16 bits:
        // 65533 becomes 65535 and passes, while 65534 would become 65536 and is refused.
        Uint16 wirePort;
    };
    const Case cases[] = {
        {"mirolan://host:5501", false, "host", 5501, 5501},
        {"MIROLAN:host", false, "host", 5500, 5500},
        {"mirolan:/host", false, "host", 5500, 5500},
        {"mirolan:///host", false, "/host", 5500, 5500}, // a third slash is the host's
        {"xyz mirolan://host", false, "host", 5500, 5500},
        {"host", false, "host", 5500, 5500},
        {"host:0", false, "host", 5500, 5500},
        {"host:", false, "host", 5500, 5500},
        {"host:00000", false, "host", 5500, 5500},
        {"host:1:2", false, "host", 2, 2},
        {"host/x", false, "host/x", 5500, 5500},
        {"host/x:6000", false, "host/x", 6000, 6000},
        {"host:6000/files/x", false, nullptr, 0, 0}, // no port
        {"host:1", false, "host", 1, 1},
        {"host:65535", false, "host", 65535, 65535},
        {"host:6000", true, "host", 6000, 6002},
        {"host:65533", true, "host", 65533, 65535},
        {"0:", false, "0", 5500, 5500},
        {"host:55x", false, nullptr, 0, 0},
        {"host:65536", false, nullptr, 0, 0},
        {"host:65534", true, nullptr, 0, 0},
        {"host:123456", false, nullptr, 0, 0},
        {"host:000001", false, nullptr, 0, 0},
        {"host:-1", false, nullptr, 0, 0},
        {"host: 80", false, nullptr, 0, 0},
        {":5500", false, nullptr, 0, 0},
        {"", false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SMyConnectAddress out;
        // A value no row expects, so any write to the output during a refusal shows up.
        out.port = 77;
        const bool ok = MyConnectAddress::Parse(reinterpret_cast<const Uint8*>(c.text), Uint32(strlen(c.text)),
                                                c.tunnel, 0, out);
        // Checks both directions: a row with a null host must be refused and every other row
        // accepted.
        ASSERT_EQ(c.host != nullptr, ok);
        if (!ok) {
            EXPECT_EQ(77u, out.port) << "a refusal leaves the output alone";
            continue;
        }
        EXPECT_EQ(c.host, Host(out));
        EXPECT_EQ(c.port, out.port);
        EXPECT_EQ(c.wirePort, out.wirePort);
    }
}

TEST(ConnectAddress, ZeroIsThisMachine)
{
    const Uint8 own[4] = {10, 1, 2, 3};
    Uint32 local;
    std::memcpy(&local, own, 4);
    struct Case { const char* text; Uint32 local; const char* host; Uint32 port; };
    const Case cases[] = {
        {"0", 0, "0.0.0.0", 5500},
        {"0", local, "10.1.2.3", 5500},
        {"0:6001", local, "10.1.2.3", 6001},
        {"mirolan://0:6001", 0, "0.0.0.0", 6001},
    };
    for (const Case& c : cases) {
        SMyConnectAddress out;
        ASSERT_TRUE(MyConnectAddress::Parse(reinterpret_cast<const Uint8*>(c.text), Uint32(strlen(c.text)), false,
                                            c.local, out)) << c.text;
        EXPECT_EQ(c.host, Host(out)) << c.text;
        EXPECT_EQ(c.port, out.port) << c.text;
    }
}

TEST_F(ConnectCommandTest, AnUnusableAddressIsRefusedAndCutsNoConnection)
{
    LogInToPeer();
    auto bad = P("h:55x");
    app->Connect(bad.data(), nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ((std::vector<Int16>{kAlertNetworkError}), ordered.Resources());
    EXPECT_TRUE(app->IsLoggedIn());
    // A disconnect writes this line to the chat, so its absence shows that the address was judged
    // before the old connection was touched.
    EXPECT_EQ(std::string::npos, publicChat.text.Text().find("Disconnected at"));
    // The refused address has not replaced the stored one either.
    EXPECT_EQ(port, app->serverAddress.port);
}

TEST_F(ConnectCommandTest, TheConnectWindowStaysForAnUnusableAddressThenConnects)
{
    const std::string good = "127.0.0.1:" + std::to_string(port);
    int bells = 0;
    // The steps run later, inside Hit, and capture by reference, so good and bells have to be
    // declared before the script. The bad address comes first; the next step waits for its alert,
    // which shows the window outlives the refusal. The good address is then typed into that same
    // window.
    LoginUser::script
        .Then([](CWindow& w) { LoginUser::Fill(w, "h:55x"); })
        .Press(CMyLoginWin::kHitEdited)
        .Press(CMyLoginWin::kHitConnect)
        .Then([&](CWindow&) {
            // A second connect command while the window is up only beeps.
            bells = Bells();
            // Called from within the running window, this has to come back without opening
            // another; the count of one window below confirms it.
            app->ShowConnectWin(nullptr, nullptr, nullptr, 0);
        }, [&] { return ordered.shown.size() == 1; })
        .Then([&](CWindow& w) { LoginUser::Fill(w, good, "guest", std::string(31, 'p')); })
        .Press(CMyLoginWin::kHitConnect);
    Hit(nullptr, kCmdConnect);
    EXPECT_TRUE(LoginUser::script.Finished());
    EXPECT_EQ(1, LoginUser::made);
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_EQ((std::vector<Int16>{kAlertNetworkError}), ordered.Resources());
    EXPECT_FALSE(IsWindowOpen<CMyLoginWin>());
    EXPECT_EQ("guest", Str(app->login));
    // All 31 characters of the password are kept.
    EXPECT_EQ(std::string(31, 'p'), Str(app->password));
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected() && server.IsEstablished(0); }));
    auto login = server.WaitForRequest(107);
    ASSERT_TRUE(login);
    // The login name travels complemented, not as plain text.
    EXPECT_EQ(login->fields.Data(105), peer::Complement("guest"));
}

TEST_F(ConnectCommandTest, TheWindowIsFilledOnlyWithAGivenAddressAndCancelDoesNothing)
{
    auto address = P("example.org:6000"), user = P("user");
    LoginUser::script.Press(CMyLoginWin::kHitSave).Press(CMyLoginWin::kHitCancel);
    app->ShowConnectWin(address.data(), user.data(), nullptr, 0);
    // The same user name as before but no address; the window opens all the same, which makes two.
    app->ShowConnectWin(nullptr, user.data(), nullptr, 0);
    EXPECT_EQ(2, LoginUser::made);
    EXPECT_FALSE(app->IsConnected());
    // Stronger than not being connected, which would also hold while an attempt was still under
    // way.
    EXPECT_EQ(nullptr, app->session);
    EXPECT_TRUE(ordered.shown.empty());
}

TEST_F(ConnectCommandTest, ConnectingWhileConnectedWritesTheLineThenClearsTheChat)
{
    LogInToPeer();
    publicChat.text.Set("earlier lines");
    // A second peer with its own port, so the stored port tells which server the client is using.
    peer::MirolanServer second;
    const auto secondPort = second.Start();
    auto address = P("mirolan://127.0.0.1:" + std::to_string(secondPort)), name = P("Second");
    std::string lineSeen;
    app->Connect(address.data(), name.data(), nullptr, nullptr, 0, 1);
    EXPECT_TRUE(ordered.shown.empty()) << "no transfers: no confirmation";
    // The earlier lines are gone as soon as Connect returns, before the new connection is up.
    EXPECT_EQ("", publicChat.text.Text());
    EXPECT_EQ("Second", Str(app->serverName));
    EXPECT_EQ(secondPort, app->serverAddress.port);
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected() && second.IsEstablished(0); }));
    app->Disconnect();
    // Position 0 matters: the line opens the text, so nothing from the first connection was left
    // in front of it.
    EXPECT_EQ(0u, publicChat.text.Text().find("\rDisconnected at "));
    second.Stop();
}
