// The off-screen display's delivery of queued input across main loops: a
// test's loop may go with a delivery still waiting in it, and the next
// test's loop may be made at the same address.
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A loop that always lies at the address of its storage.
struct PlacedLoop final : platform::EventLoop {
    std::unique_ptr<platform::EventLoop> inner = platform::CreatePollEventLoop();
    int Run() override { return inner->Run(); }
    std::size_t Pump(platform::PumpMode mode) override { return inner->Pump(mode); }
    std::size_t PumpWithin(std::uint64_t maxWaitMs) override { return inner->PumpWithin(maxWaitMs); }
    void Quit(int code) override { inner->Quit(code); }
    void Wake() override { inner->Wake(); }
    void Post(std::function<void()> callback) override { inner->Post(std::move(callback)); }
    platform::TimerId AddTimer(std::uint64_t periodMs, bool repeat, std::function<void()> callback) override
    {
        return inner->AddTimer(periodMs, repeat, std::move(callback));
    }
    bool RemoveTimer(platform::TimerId id) override { return inner->RemoveTimer(id); }
    bool HasTimer(platform::TimerId id) const override { return inner->HasTimer(id); }
    platform::NotifierId AddNotifier(int fd, unsigned events, std::function<void(unsigned)> callback) override
    {
        return inner->AddNotifier(fd, events, std::move(callback));
    }
    void SetNotifierEvents(platform::NotifierId id, unsigned events) override { inner->SetNotifierEvents(id, events); }
    void RemoveNotifier(platform::NotifierId id) override { inner->RemoveNotifier(id); }
    const platform::clock::Clock& GetClock() const override { return inner->GetClock(); }
};

} // namespace

TEST(OffscreenDisplayTest, InputLeftByALoopThatWentReachesTheNextMadeInItsPlace)
{
    platform::display::OffscreenDisplay display;
    int delivered = 0;
    display.SetEventHandler([&](const platform::display::Event&) { ++delivered; });
    platform::display::WindowSpec spec;
    spec.content = {0, 0, 100, 100};
    const platform::display::WindowId window = display.CreateWindow(spec);

    std::optional<PlacedLoop> loop;
    loop.emplace();
    platform::SetMainLoop(&*loop);
    display.Move(window, 10, 10); // its delivery waits in this loop, which never turns
    loop.reset();
    loop.emplace();
    platform::SetMainLoop(&*loop);
    display.Move(window, 20, 20);
    for (int i = 0; i < 100 && display.HasPendingEvents(); i++)
        loop->Pump(platform::PumpMode::DontWait);
    EXPECT_FALSE(display.HasPendingEvents());
    EXPECT_EQ(2, delivered) << "both moves, the older first";
    platform::SetMainLoop(nullptr);
}
