#include "ClientFixture.h"

#include "client/windows/options/CMyLoginWin.h"
#include "framework/views/CPasswordTextView.h"
#include "tests/support/DialogScript.h"
#include "client/windows/chat/CMyOldNewsWin.h"

#include "client/tasks/CMyConnectTask.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UTimer.h"
#include "framework/ui/SHitRecord.h"
#include "tests/support/RefusingPort.h"

namespace {

Uint16 RowsFinished(const FakeTaskList& list)
{
    Uint16 n = 0;
    for (auto& [task, row] : list.rows)
        n += row.finished;
    return n;
}

} // namespace

TEST_F(ClientTest, ConnectTaskShakesHandsAndIsReapedLater)
{
    ConnectToPeer();
    auto handshakes = server.Handshakes();
    ASSERT_EQ(1u, handshakes.size());
    EXPECT_TRUE(handshakes[0].valid);
    EXPECT_EQ(0x4D49524Fu, handshakes[0].protocol);
    EXPECT_EQ(1, handshakes[0].subVersion);
    EXPECT_EQ(2, handshakes[0].version);
    EXPECT_TRUE(toolbar.visible[kCmdDisconnect]); // the connecting state
    EXPECT_EQ(Uint32(port), app->serverPort);

    // The finished row stays until the reap timer, 500 ms later.
    ASSERT_EQ("Connecting to Server...", tasksWin.list.added.at(0));
    PumpFor(20ms);
    CMyConnectTask* connect = nullptr;
    for (auto& [task, row] : tasksWin.list.rows)
        if (row.text == "Connecting to Server...") {
            connect = dynamic_cast<CMyConnectTask*>(task);
            EXPECT_EQ(3u, row.done);
            EXPECT_EQ(3u, row.total);
        }
    ASSERT_NE(nullptr, connect);
    EXPECT_TRUE(connect->IsFinished());
    char description[8];
    EXPECT_EQ(8u, connect->GetDescription(description, sizeof(description))); // cut at the maximum
    EXPECT_EQ("Connecti", std::string(description, 8));
    EXPECT_GE(RowsFinished(tasksWin.list), 1);
    Advance(499);
    EXPECT_TRUE(app->IsTaskListed(connect));
    Advance(1);
    EXPECT_FALSE(app->IsTaskListed(connect));
    EXPECT_NE(nullptr, app->session); // a finished connect task leaves the session alone
}

TEST_F(ClientTest, RefusedHandshakeShowsOnlyTheRefusal)
{
    server.SetHandshakeAnswer(peer::HandshakeAnswer::Error(3));
    auto address = P("127.0.0.1:" + std::to_string(port));
    app->Connect(address.data(), nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty() && app->session == nullptr; }));
    PumpFor(30ms);
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ(kAlertConnectRefused, alerts.shown[0].id);
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(0u, app->tasks.GetCount());
    EXPECT_FALSE(toolbar.visible[kCmdDisconnect]); // back to the disconnected state
}

TEST_F(ClientTest, FailedConnectShowsTheNetworkAlertAndDropsTheSession)
{
    RefusingPort nobody; // nothing listens there
    auto address = P("127.0.0.1:" + std::to_string(nobody.port));
    app->Connect(address.data(), nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
    EXPECT_FALSE(alerts.shown[0].text.empty());
    EXPECT_EQ(nullptr, app->session);
    EXPECT_EQ(0u, app->tasks.GetCount());
}

TEST_F(ClientTest, KillingTheConnectTaskBeforeTheHandshakeDisconnects)
{
    server.SetHandshakeAnswer(peer::HandshakeAnswer::Silent());
    auto address = P("127.0.0.1:" + std::to_string(port));
    app->Connect(address.data(), nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return server.Handshakes().size() == 1; }));
    ASSERT_EQ(1u, app->tasks.GetCount());
    tasksWin.selected = static_cast<CMyTask*>(app->tasks.GetItem(1));
    app->DoKillSelectedTask();
    EXPECT_EQ(0u, app->tasks.GetCount());
    EXPECT_EQ(nullptr, app->session);
    EXPECT_FALSE(app->IsConnected());
}

TEST_F(ClientTest, KeepAliveFiresAfterThreeMinutesOfSilence)
{
    LogInToPeer();
    ASSERT_TRUE(UTimer::IsRunning(app->keepAliveTimer)); // armed by the traffic
    app->serverVersion = 185;
    Advance(179000);
    // Traffic restarts the period.
    server.SendUnasked(106, peer::FieldList().AddText(101, "hi"));
    ASSERT_TRUE(PumpUntil([&] { return publicChat.text.Text() == "hi"; }));
    Advance(179000);
    PumpFor(20ms);
    EXPECT_TRUE(server.RequestsOfType(500).empty());
    Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(500).size() == 1; }));
    EXPECT_TRUE(server.RequestsOfType(500)[0].fields.Empty());
    PumpFor(20ms); // the reply, which restarts the period

    // Older servers are asked for the user list instead.
    app->serverVersion = 184;
    const size_t lists = server.RequestsOfType(300).size();
    Advance(180000);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(300).size() == lists + 1; }));
    EXPECT_TRUE(server.RequestsOfType(500).size() == 1);

    // Not logged in: nothing.
    app->state &= Uint8(~kStateLoggedIn);
    app->KeepAlive();
    PumpFor(20ms);
    EXPECT_EQ(lists + 1, server.RequestsOfType(300).size());
}

TEST_F(ClientTest, LostConnectionDispatchesWhatCameThenResets)
{
    LogInToPeer();
    app->msgBoardWindow = new CMyOldNewsWin(nullptr);
    server.SendUnasked(106, peer::FieldList().AddText(101, "last words"));
    server.Close(0, true);
    ASSERT_TRUE(PumpUntil([&] { return app->session == nullptr; }));
    EXPECT_EQ("last words", publicChat.text.Text());
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(nullptr, app->msgBoardWindow); // the server's windows went with it
    EXPECT_TRUE(userList.users.notConnected);
    // The reset's line, or the task step's rewrite of it.
    EXPECT_NE(std::string::npos, Str(toolbar.GetConnectedInfo()->GetConnectionText()).find("Not Connected"));
    EXPECT_EQ(0, app->serverName[0]);
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ(kAlertConnectionLost, alerts.shown.back().id);
}

TEST_F(ClientTest, ResetWithoutSessionStillClearsAndShowsNotConnected)
{
    auto name = P("Somewhere");
    app->SetServerName(name.data());
    EXPECT_EQ("Chat (Somewhere)", TitleOf(publicChat));
    app->accessBits[0] = 0xFF;
    app->ResetSession();
    EXPECT_EQ(0, app->accessBits[0]);
    EXPECT_EQ("Public Chat", TitleOf(publicChat));
    EXPECT_EQ("Not Connected", Str(toolbar.GetConnectedInfo()->GetConnectionText()));
    EXPECT_EQ(1, userList.disabled);
}

TEST_F(ClientTest, AMirolanLinkGivenAtStartUpConnectsWithItsLogin)
{
    // The path waits for the login, which is never answered here: a reply
    // would open the path and forget it.
    server.OnRequest(107, peer::Reply::Ignore());
    std::string url = "mirolan://guest:secret@127.0.0.1:" + std::to_string(port) + "/Files/Uploads";
    UApplication::SetCommandLine(url.data(), Uint32(url.size()));
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected() && server.IsEstablished(0); }));
    EXPECT_EQ("guest", Str(app->login));
    EXPECT_EQ("secret", Str(app->password));
    EXPECT_EQ(Uint32(port), app->serverPort);
    ASSERT_NE(nullptr, app->startupPath); // kept for after the login
    EXPECT_EQ("Files/Uploads", std::string(reinterpret_cast<char*>(app->startupPath), app->startupPathLength));
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(107).empty(); }));
    auto login = server.RequestsOfType(107)[0];
    EXPECT_EQ(peer::FieldList()
                  .Add(105, peer::Complement("guest"))
                  .Add(106, peer::Complement("secret"))
                  .Add(160, {0x00, 0xBE})
                  .Encode(),
              login.data)
        << peer::Describe(login.fields);
    // Still kept: the login has had no reply.
    ASSERT_NE(nullptr, app->startupPath);
}

TEST_F(ClientTest, ALinkWithThePasswordToBeTypedDoesNotConnect)
{
    std::string url = "mirolan://guest:!!!@127.0.0.1:" + std::to_string(port);
    // The connect window asks for the password: filled from the link, the
    // focus in Password; cancelled here.
    DialogScript user;
    int made = 0;
    std::string filled;
    bool passwordFocused = false;
    user.Then([&](CWindow& w) {
        auto& login = static_cast<CMyLoginWin&>(w);
        Uint8 a[256], l[256], p[256];
        login.GetFields(a, l, p);
        filled = Str(a) + "|" + Str(l) + "|" + Str(p);
        passwordFocused = login.GetFocusedField() == 3;
    });
    user.PlayEach<CMyLoginWin>(&made);
    app->OpenURL(url.data(), Uint32(url.size()));
    user.Clear();
    EXPECT_EQ(1, made);
    EXPECT_EQ("127.0.0.1:" + std::to_string(port) + "|guest|", filled);
    EXPECT_TRUE(passwordFocused);
    EXPECT_EQ(0u, app->tasks.GetCount());
    std::string other = "http://example.com/";
    app->OpenURL(other.data(), Uint32(other.size()));
    EXPECT_EQ(0u, app->tasks.GetCount());
}

TEST_F(ClientTest, ALinkWithThePasswordToBeTypedKeepsItsFolderForAfterTheLogin)
{
    // The login is never answered here: a reply would open the path and forget it.
    server.OnRequest(107, peer::Reply::Ignore());
    std::string url = "mirolan://guest:!!!@127.0.0.1:" + std::to_string(port) + "/Files/Uploads";
    DialogScript user;
    int made = 0;
    auto typed = P("secret");
    user.Then([&](CWindow& w) { static_cast<CMyLoginWin&>(w).SetFields(nullptr, nullptr, typed.data()); })
        .Press(CMyLoginWin::kHitConnect);
    user.PlayEach<CMyLoginWin>(&made);
    app->OpenURL(url.data(), Uint32(url.size()));
    user.Clear();
    EXPECT_EQ(1, made);
    ASSERT_NE(nullptr, app->startupPath) << "Connect keeps the link's folder";
    EXPECT_EQ("Files/Uploads", std::string(reinterpret_cast<char*>(app->startupPath), app->startupPathLength));
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(107).empty(); }));
    EXPECT_EQ(peer::Complement("secret"), server.RequestsOfType(107)[0].fields.Data(106));
    ASSERT_NE(nullptr, app->startupPath);
}

TEST_F(ClientTest, ConnectTakesTheHostAndPortApart)
{
    struct Case { const char* address; const char* host; Uint32 port; Uint16 wirePort; bool tunnel; };
    const Case cases[] = {
        {"mirolan://example.org:6000", "example.org", 6000, 6000, false},
        {"example.org", "example.org", 5500, 5500, false},
        {"example.org:6000", "example.org", 6000, 6002, true},
    };
    for (const Case& c : cases) {
        app->options.optMore = c.tunnel ? kOptMoreTunnel : 0;
        auto a = P(c.address);
        app->Connect(a.data(), nullptr, nullptr, nullptr, 0, 0);
        EXPECT_EQ(c.host, std::string(reinterpret_cast<char*>(app->serverAddress.host.text), app->serverAddress.host.length));
        EXPECT_EQ(c.port, app->serverPort) << c.address;
        EXPECT_EQ(c.wirePort, app->serverAddress.port) << c.address;
        EXPECT_EQ(c.host, Str(app->serverName));
        app->ResetSession();
    }
}

TEST_F(ClientTest, PendingConnectIsReplayedOnce)
{
    auto address = P("127.0.0.1:" + std::to_string(port));
    auto name = P("Peer");
    app->SavePendingConnect(address.data(), name.data(), nullptr, nullptr, 0);
    UApplication::PostMessage(kMsgRunPendingConnect, nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected(); }));
    EXPECT_EQ("Peer", Str(app->serverName));
    EXPECT_EQ(0, app->pendingConnect.address[0]);
    // Without a pending request it disconnects.
    app->RunPendingConnect();
    EXPECT_FALSE(app->IsConnected());
    EXPECT_NE(std::string::npos, publicChat.text.Text().find("\rDisconnected at "));
}

namespace {

std::vector<SKeyCommand> gKeys;
struct KeyRecorder : CUIServices {
    void SetKeyCommands(const SKeyCommand* table, Uint32 count, TMessageProc, void*) override
    {
        gKeys.assign(table, table + count);
    }
};

} // namespace

TEST_F(ClientTest, KeyBindingsAreInstalledInTableOrder)
{
    KeyRecorder recorder;
    CUIServices::Install(&recorder);
    delete app;
    app = new CMyApplication();
    gApp = app;
    app->toolbarWindow = &toolbar;
    app->publicChatWindow = &publicChat;
    app->userListWindow = &userList;
    app->tasksWindow = &tasksWin;
    CUIServices::Install(nullptr);
    ASSERT_EQ(35u, gKeys.size());
    EXPECT_EQ(kCmdOptions, gKeys[0].command);
    EXPECT_EQ(0x8001, gKeys[0].flags);
    EXPECT_EQ(kCmdCloseFileWindows, gKeys[17].command); // Ctrl+Alt+F before Ctrl+F
    EXPECT_EQ(3, gKeys[17].flags);
    EXPECT_EQ(kCmdFiles, gKeys[25].command);
    EXPECT_EQ(kCmdCloseWindow, gKeys[19].command);
    EXPECT_EQ(0x8002, gKeys[19].flags);
    EXPECT_EQ(kCmdAdminAccounts, gKeys[32].command);
    EXPECT_EQ('l', gKeys[32].key);
    // Server information and Save Bookmark have no other control.
    EXPECT_EQ(kCmdServerInfo, gKeys[33].command);
    EXPECT_EQ('i', gKeys[33].key);
    EXPECT_EQ(1, gKeys[33].flags);
    EXPECT_EQ(kCmdSaveBookmark, gKeys[34].command);
    EXPECT_EQ('d', gKeys[34].key);
    EXPECT_EQ(1, gKeys[34].flags);
}

#include "client/app/CMyBookmarkFile.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "tests/peer/RawServer.h"
#include "tests/peer/SocksProxy.h"

#include <cstdlib>
#include <filesystem>

TEST_F(ClientTest, SessionAndTransfersGoThroughTheFirewall)
{
    peer::SocksProxy proxy;
    proxy.Grant();
    std::uint16_t socksPort = proxy.Start();
    const char kHost[] = "127.0.0.1";
    app->firewallAddress.type = kAddressTypeText;
    app->firewallAddress.port = socksPort;
    app->firewallAddress.host.length = sizeof(kHost) - 1;
    std::copy_n(kHost, sizeof(kHost) - 1, app->firewallAddress.host.text);
    ConnectToPeer();
    ASSERT_EQ(1u, proxy.Requests().size());
    EXPECT_EQ(port, proxy.Requests()[0].port);
    EXPECT_EQ(0x7F000001u, proxy.Requests()[0].address);

    TTransport transfer = app->NewTransferConnection();
    ASSERT_TRUE(PumpUntil([&] { return proxy.Requests().size() == 2; }));
    EXPECT_EQ(port + 1, proxy.Requests()[1].port);
    UTransport::Dispose(transfer);
}

TEST_F(ClientTest, TransferConnectionsGoToTheNextPort)
{
    peer::RawServer raw;
    std::uint16_t rawPort = raw.Start();
    auto address = P("127.0.0.1:" + std::to_string(rawPort - 1));
    app->Connect(address.data(), nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(Uint32(rawPort - 1), app->serverPort);
    TTransport transfer = app->NewTransferConnection();
    EXPECT_TRUE(PumpUntil([&] { return raw.WaitForConnections(1, peer::Millis(0)); }));
    UTransport::Dispose(transfer);
    app->ResetSession();
}

TEST_F(ClientTest, BookmarkFilesConnectAndOtherDocumentsCannotBeOpened)
{
    TempFolder temp("mirolan-app");
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    auto refTo = [&](const std::string& name) {
        std::string path = folder + "/" + name;
        return UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    };
    SFileRef* bookmark = refTo("Peer.mbm");
    auto address = P("127.0.0.1:" + std::to_string(port)), l = P("guest"), pw = P("pw");
    CMyBookmarkFile::Write(bookmark, address.data(), l.data(), pw.data());
    app->OpenDocument(bookmark);
    UFileSys::Dispose(bookmark);
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected(); }));
    EXPECT_EQ("guest", Str(app->login));
    EXPECT_EQ("Peer.mbm", Str(app->serverName));

    SFileRef* other = refTo("notes.txt");
    app->OpenDocument(other);
    UFileSys::Dispose(other);
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(kAlertCannotOpen, alerts.shown.back().id);
    EXPECT_EQ("notes.txt", alerts.shown.back().text);
}

TEST_F(ClientTest, ErrorsReachTheUserByClass)
{
    static std::string errorAlert;
    UError::SetAlertProc([](const char* caption, const Uint8*, Uint32) { errorAlert = caption; });
    struct Case { Int16 errClass; Int16 code; bool silent; Int16 alert; bool errorBox; };
    const Case cases[] = {
        {kErrorClassNetwork, 104, false, kAlertNetworkError, false},
        {kErrorClassNetwork, 104, true, 0, false},
        {kErrorClassGeneral, kErrorFailed, false, 0, true},
        {kErrorClassGeneral, kErrorFailed, true, 0, false},
    };
    for (const Case& c : cases) {
        alerts.shown.clear();
        errorAlert.clear();
        SError e;
        e.InitFull(c.errClass, c.code, __FILE__, __LINE__, 0, c.silent);
        app->HandleError(&e);
        EXPECT_EQ(c.alert != 0, !alerts.shown.empty()) << c.errClass << c.silent;
        if (c.alert) {
            EXPECT_EQ(c.alert, alerts.shown[0].id);
            EXPECT_FALSE(alerts.shown[0].text.empty());
        }
        EXPECT_EQ(c.errorBox, errorAlert == "ERROR");
    }
    UError::SetAlertProc(nullptr);
}

TEST_F(ClientTest, AlertsWaitWhileTheToolbarIsMinimised)
{
    SetCollapsed(toolbar, true);
    auto title = P("Server Message"), text = P("later");
    app->ShowAlert(title.data(), text.data(), 1002, 1);
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_TRUE(alerts.shown[0].modeless);
    // Key commands are ignored while minimised; view hits still work.
    tasksWin.SetVisible(0);
    app->HandleKeyCommand(kCmdTasks, nullptr);
    EXPECT_FALSE(tasksWin.IsVisible());
    SHitRecord hit;
    hit.id = kCmdTasks;
    hit.type = kHitAction;
    app->HandleViewHit(nullptr, &hit);
    EXPECT_TRUE(tasksWin.IsVisible());
    SetCollapsed(toolbar, false);
    publicChat.SetVisible(0);
    app->HandleMenuCommand(0, 309); // menu 131, item 9: the public chat
    EXPECT_TRUE(publicChat.IsVisible());
}

TEST_F(ClientTest, KillDownloadNeedsANewEnoughServer)
{
    Uint32 ref = 5;
    app->state = kStateConnected | kStateLoggedIn;
    app->serverVersion = 181;
    app->HandleMessage(nullptr, kMsgKillDownload, &ref, sizeof(ref));
    EXPECT_EQ(0u, app->tasks.GetCount());
    app->state = 0;
}
