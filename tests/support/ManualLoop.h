// The main loop of a test: its timers run on a manual clock, so they fire
// exactly when the test moves time, while sockets, posted callbacks and the
// test peer's threads are served in real time. Every wait of the loop is
// bounded in real time, so a condition another thread makes true is seen
// without anyone waking the loop.
#pragma once

#include "framework/base/UApplication.h"
#include "framework/base/UMessageQueue.h"
#include "platform/event_loop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class ManualLoop {
public:
    // Installs itself as the main loop until it is destroyed.
    explicit ManualLoop(std::uint64_t startMs = 5000) : clock(startMs), loop(platform::CreatePollEventLoop(&clock))
    {
        platform::SetMainLoop(loop.get());
    }
    ~ManualLoop() { platform::SetMainLoop(nullptr); }
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    // Turns the loop and the framework queue until done holds; false when
    // limit (real time) passed first.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            UApplication::ProcessMessages();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            loop->PumpWithin(kSliceMs);
        }
    }
    // Lets whatever is under way settle for a while.
    void PumpFor(std::chrono::milliseconds d)
    {
        PumpUntil([] { return false; }, d);
    }

    // Moves time and lets the loop turn expiries into framework messages.
    void Advance(std::uint64_t ms)
    {
        clock.Advance(ms);
        loop->Pump(platform::PumpMode::DontWait);
    }

    // Drops every queued framework message unhandled.
    static void Drain()
    {
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
    }

    platform::clock::ManualClock clock;
    std::unique_ptr<platform::EventLoop> loop;

private:
    // How long one wait may block: short enough that another thread's change
    // is seen at once.
    static constexpr std::uint64_t kSliceMs = 2;
};
