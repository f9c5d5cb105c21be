// The client's application object over a loop with a manual clock, a real
// test peer on loopback, and recording fakes in place of its windows.
#pragma once

#include "ClientFakes.h"
#include "TempProgramFolder.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UTransactSession.h"
#include "platform/event_loop.h"
#include "tests/peer/MirolanServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

inline std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}

struct ClientTest : ::testing::Test {
    TempProgramFolder programFolder; // first in, last out
    platform::clock::ManualClock clock{5000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    std::thread waker;
    std::atomic<bool> stopWaker{false};
    peer::MirolanServer server;
    std::uint16_t port = 0;
    CMyApplication* app = nullptr;
    FakeAlerts alerts;
    FakeToolbar toolbar;
    FakePublicChat publicChat;
    FakeUserListWin userList;
    FakeTasksWin tasksWin;

    void SetUp() override
    {
        platform::SetMainLoop(loop.get());
        waker = std::thread([this] {
            // The manual clock never moves by itself: bound every wait in real time.
            while (!stopWaker) {
                std::this_thread::sleep_for(2ms);
                loop->Wake();
            }
        });
        UTransport::Init();
        port = server.Start();
        app = new CMyApplication();
        gApp = app;
        UApplication::ResetQuitFlag();
        CAlertServices::Install(&alerts);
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
        for (CWindow* w = CWindow::GetFirstWindow(); w;) {
            CWindow* next = w->GetNextWindow();
            if (dynamic_cast<CMyChatInviteWin*>(w))
                delete w;
            w = next;
        }
        CMyChatInviteWin::SetMaker(nullptr);
        delete app;
        app = nullptr;
        Drain();
        CAlertServices::Install(nullptr);
        server.Stop();
        stopWaker = true;
        waker.join();
        UApplication::ResetQuitFlag();
        platform::SetMainLoop(nullptr);
    }

    static void Drain()
    {
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
    }

    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            UApplication::ProcessMessages();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            loop->Pump(platform::PumpMode::WaitForEvents);
        }
    }
    // Lets whatever is under way settle for a while.
    void PumpFor(std::chrono::milliseconds d) { PumpUntil([] { return false; }, d); }

    void Advance(std::uint64_t ms)
    {
        clock.Advance(ms);
        loop->Pump(platform::PumpMode::DontWait);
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
        auto before = publicChat.text.text.size();
        server.SendUnasked(106, peer::FieldList().AddText(101, "#"));
        ASSERT_TRUE(PumpUntil([&] { return publicChat.text.text.size() > before; }));
        publicChat.text.text.resize(before);
    }
};
