// An application object over a manual loop, for the client's own windows
// on the off-screen display; no server.
#pragma once

#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/net/UTransport.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/OffscreenScreen.h"

#include <gtest/gtest.h>

#include <vector>

// Builds the application anew for each test and takes it down again.
struct SmallWindowTest : ::testing::Test, ManualLoop {
    CMyApplication* app = nullptr;
    FakeAlerts alerts;

    SRezFile* dataFile = nullptr; // the icons

    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        dataFile = URez::OpenFromPath(name);
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        UApplication::ResetQuitFlag();
        CAlertServices::Install(&alerts);
    }
    void TearDown() override
    {
        CAlertServices::Install(nullptr);
        // The windows are forgotten before the application is deleted, so that its destructor
        // finds none of them.
        app->toolbarWindow = nullptr;
        app->tasksWindow = nullptr;
        app->userListWindow = nullptr;
        app->hiddenWindows.Clear();
        delete app;
        gApp = nullptr;
        // Runs what is still posted after the application is gone but before the data file closes.
        ManualLoop::Drain();
        URez::Close(dataFile);
    }
    // Replaces the whole set: all bits are cleared first. Bit 0 is the top bit of the first byte,
    // so 10 sets 0x80 >> 2 = 0x20 in byte 1. Each number must be below eight times the size of
    // accessBits.
    void SetAccess(const std::vector<Uint32>& bits)
    {
        for (Uint8& b : app->accessBits)
            b = 0;
        for (Uint32 n : bits)
            app->accessBits[n / 8] |= Uint8(0x80 >> (n % 8));
    }
};
