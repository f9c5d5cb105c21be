// The client's application object logged in to a test peer that serves real
// files from a temporary folder, over a loop with a manual clock; downloads
// go into a second temporary folder.
#pragma once

#include "tests/support/AgreementAnswer.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UAlert.h"
#include "tests/peer/TransferPeer.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Gives repeatable bytes: the same seed gives the same sequence whatever n is, so a shorter
// pattern is a prefix of a longer one, which the resume tests build on.
inline peer::Bytes Pattern(std::size_t n, unsigned seed = 1)
{
    peer::Bytes b(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after very few steps.
        b[i] = std::uint8_t(x >> 16);
    }
    return b;
}

struct TransferTest : ::testing::Test, ManualLoop {
    // Must stay declared before files, which is built from remote.path; members are initialised in
    // the order of declaration.
    TempFolder remote, local;
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;
    CMyApplication* app = nullptr;
    FakeAlerts alerts;

    void SetUp() override
    {
        UTransport::Init();
        alerts.InstallErrorAlerts();
        CAlertServices::Install(&alerts);
        AgreementAnswer::Install();
        // The reply has to be in place before Connect below, as the login runs against it.
        files.Server().OnRequest(107, peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)));
        port = files.Start();
        app = new CMyApplication();
        gApp = app;
        UApplication::ResetQuitFlag();
        auto address = P("127.0.0.1:" + std::to_string(port));
        auto empty = P("");
        app->Connect(address.data(), nullptr, empty.data(), empty.data(), 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn() && files.Server().RequestsOfType(300).size() == 1; }));
        // Lets the tasks of the login finish, so that tests counting unfinished tasks start from
        // zero.
        ASSERT_TRUE(PumpUntil([&] { return UnfinishedTasks() == 0; }));
        // Comes after the login has settled, so tests start from 190 whatever the login left in
        // that field.
        SetServerVersion(190);
    }

    void TearDown() override
    {
        // The application goes first, while the peer, the alerts and the loop it uses are still
        // there; Drain then handles what is left before the peer stops.
        delete app;
        app = nullptr;
        gApp = nullptr;
        Drain();
        files.Stop();
        // Clears the global pointer to alerts before that member is destroyed with the fixture.
        CAlertServices::Install(nullptr);
        AgreementAnswer::Uninstall();
        FakeAlerts::RemoveErrorAlerts();
        UApplication::ResetQuitFlag();
    }

    void SetServerVersion(Uint16 v) { app->serverVersion = v; }

    Uint32 UnfinishedTasks() const
    {
        Uint32 n = 0;
        // The task list counts from 1, which leaves index 0 free to mean "not in the list", as
        // Listed uses it.
        for (Uint32 i = 1; i <= app->tasks.GetCount(); i++)
            if (!static_cast<CMyTask*>(app->tasks.GetItem(i))->IsFinished())
                n++;
        return n;
    }
    bool Listed(CMyTask* task) const { return app->tasks.GetItemIndex(task) != 0; }

    // Transfers get longer than the loop's usual limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10000ms)
    {
        return ManualLoop::PumpUntil(done, limit);
    }
    // Moves time and handles the messages its expiries posted.
    void Advance(std::uint64_t ms)
    {
        ManualLoop::Advance(ms);
        UApplication::ProcessMessages();
    }

    // A reference to a path in the local folder (the caller disposes it).
    SFileRef* LocalRef(const std::string& rel) const
    {
        std::string p = local.At(rel);
        return UFileSys::NewRefFromPath(p.data(), Uint32(p.size()));
    }
};
