// The client's task road end to end: a real CMyApplication with its session
// over loopback TCP to the test peer, on a main loop whose timers run on a
// manual clock, with recording stand-ins for the windows the road reaches
// (tasks, online users, public chat) and for the alerts.
#pragma once

#include "tests/support/AgreementAnswer.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyConnectTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/net/UTransactSession.h"
#include "tests/client/TempProgramFolder.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/ProgramWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace taskroad {

using namespace std::chrono_literals;

class TaskRoadTest : public ::testing::Test, public ManualLoop {
protected:
    void SetUp() override
    {
        programWindows.NoteFixtureWindows();
        static bool started = false;
        if (!started) {
            UApplication::Init();
            UTransport::Init();
            started = true;
        }
        CAlertServices::Install(&alerts);
        alerts.InstallErrorAlerts();
        AgreementAnswer::Install();
        app = new CMyApplication();
        gApp = app;
        app->tasksWindow = &tasksWin;
        app->userListWindow = &usersWin;
        app->publicChatWindow = &chatWin;
        app->options.soundBits = 0;
    }

    void TearDown() override
    {
        delete app;
        gApp = nullptr;
        programWindows.DeleteTheRest();
        server.Stop();
        UApplication::ProcessMessages();
        CAlertServices::Install(nullptr);
        FakeAlerts::RemoveErrorAlerts();
        AgreementAnswer::Uninstall();
    }

    // Starts the peer with the script (before anything connects).
    void StartServer()
    {
        peer::InstallLoginScript(server, script);
        port = server.Start();
    }

    // What the connect command leaves behind, then the connect task.
    void Connect(const std::string& login, const std::string& password, const std::string& name = "Test")
    {
        STransportAddress a{};
        a.type = kAddressTypeText;
        a.port = port;
        std::string host = "127.0.0.1";
        a.host.length = Uint8(host.size());
        UMemory::Copy(a.host.text, host.data(), Uint32(host.size()));
        app->serverAddress = a;
        app->serverPort = port;
        SetPstr(app->login, login);
        SetPstr(app->password, password);
        SetPstr(app->serverName, name);
        new CMyConnectTask();
    }

    // The nth request of the type, pumping the client while it is awaited.
    std::optional<peer::Transaction> Request(std::uint16_t type, size_t nth = 0,
                                            std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        if (!PumpUntil([&] { return server.RequestsOfType(type).size() > nth; }, limit))
            return std::nullopt;
        return server.RequestsOfType(type)[nth];
    }
    bool HasRequest(std::uint16_t type) const { return !server.RequestsOfType(type).empty(); }
    bool LoggedIn() const { return app->IsLoggedIn(); }
    // Connects and logs in through the whole road; for tests of what follows.
    void LogIn(const std::string& login = "guest", const std::string& password = "pw")
    {
        StartServer();
        Connect(login, password);
        if (script.serverVersion.value_or(0) >= 150) {
            ASSERT_TRUE(PumpUntil([this] { return app->agreementText != nullptr || app->noAgreement; }));
        }
        ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && !server.RequestsOfType(300).empty(); }));
        ASSERT_TRUE(PumpUntil([this] { return usersWin.users.setUsers > 0; }));
    }
    TempProgramFolder programFolder; // first in, last out
    peer::MirolanServer server;
    peer::LoginScript script;
    std::uint16_t port = 0;

    FakeAlerts alerts;
    FakeTasksWin tasksWin;
    FakeUserListWin usersWin;
    FakePublicChat chatWin;
    CMyApplication* app = nullptr;
    ProgramWindows programWindows;
};

} // namespace taskroad
