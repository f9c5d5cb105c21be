// A fixture that runs the global queue over a loop with a manual clock, so
// that timers fire exactly when a test moves time.
#pragma once

#include "framework/base/UApplication.h"
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <memory>

struct AppFixture : ::testing::Test {
    platform::clock::ManualClock clock{5000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);

    void SetUp() override
    {
        platform::SetMainLoop(loop.get());
        UApplication::Init();
        Drain();
        UApplication::ResetQuitFlag();
    }
    void TearDown() override
    {
        Drain();
        UApplication::ResetQuitFlag();
        platform::SetMainLoop(nullptr);
    }
    // Drops every queued message unhandled.
    static void Drain()
    {
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
    }
    // Moves time and lets the loop turn expiries into messages.
    void Advance(std::uint64_t ms)
    {
        clock.Advance(ms);
        loop->Pump(platform::PumpMode::DontWait);
    }
};
