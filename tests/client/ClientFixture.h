// The client's application object over a loop with a manual clock, a real
// test peer on loopback, and recording fakes in place of its windows.
#pragma once

#include "TempProgramFolder.h"

#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/UWindow.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/AgreementAnswer.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/ProgramWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

struct ClientTest : ::testing::Test, ManualLoop {
    TempProgramFolder programFolder; // first in, last out
    peer::MirolanServer server;
    std::uint16_t port = 0;
    CMyApplication* app = nullptr;
    FakeAlerts alerts;
    FakeToolbar toolbar;
    FakePublicChat publicChat;
    FakeUserListWin userList;
    FakeTasksWin tasksWin;
    ProgramWindows programWindows;

    void SetUp() override
    {
        programWindows.NoteFixtureWindows();
        UTransport::Init();
        // Each test is a program of its own: its window frame starts in the
        // foreground, not where the last test's program left it.
        UWindow::InitFrame();
        port = server.Start();
        app = new CMyApplication();
        gApp = app;
        UApplication::ResetQuitFlag();
        CAlertServices::Install(&alerts);
        AgreementAnswer::Install();
        app->toolbarWindow = &toolbar;
        app->publicChatWindow = &publicChat;
        app->userListWindow = &userList;
        app->tasksWindow = &tasksWin;
    }

    void TearDown() override
    {
        app->toolbarWindow = nullptr;
        app->publicChatWindow = nullptr;
        app->userListWindow = nullptr;
        app->tasksWindow = nullptr;
        while (CMyPrivateChatWin::GetFirst())
            delete CMyPrivateChatWin::GetFirst();
        delete app;
        app = nullptr;
        programWindows.DeleteTheRest();
        Drain();
        CAlertServices::Install(nullptr);
        AgreementAnswer::Uninstall();
        server.Stop();
        UWindow::EndFrame();
        UApplication::ResetQuitFlag();
    }

    // Moves time and handles the messages its expiries posted.
    void Advance(std::uint64_t ms)
    {
        ManualLoop::Advance(ms);
        UApplication::ProcessMessages();
    }

    // Connects to the peer and waits for the accepted handshake.
    void ConnectToPeer(const std::string& loginText = "", const std::string& passwordText = "")
    {
        auto address = P("127.0.0.1:" + std::to_string(port));
        auto l = P(loginText), pw = P(passwordText);
        app->Connect(address.data(), nullptr, l.data(), pw.data(), 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return app->IsConnected() && server.IsEstablished(0); }));
    }

    // Connects and lets the login road finish: the peer answers the login
    // as an old server, so the client asks for the user list at once.
    void LogInToPeer()
    {
        ConnectToPeer();
        ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn() && userList.users.setUsers > 0; }));
        PumpFor(10ms);
    }

    // An unasked transaction from the server, handled by the client.
    void Deliver(std::uint16_t type, peer::FieldList fields, const std::function<bool()>& done)
    {
        server.SendUnasked(type, std::move(fields));
        ASSERT_TRUE(PumpUntil(done)) << "transaction " << type;
    }
    // For handlers with no visible effect: a chat line behind it marks its handling.
    void DeliverAndSettle(std::uint16_t type, peer::FieldList fields)
    {
        server.SendUnasked(type, std::move(fields));
        auto before = publicChat.text.Text().size();
        server.SendUnasked(106, peer::FieldList().AddText(101, "#"));
        ASSERT_TRUE(PumpUntil([&] { return publicChat.text.Text().size() > before; }));
        publicChat.text.DeleteText(Uint32(before), 0xFFFFFFFF, false);
    }
};
