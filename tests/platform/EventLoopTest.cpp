#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

struct LoopFixture : ::testing::Test {
    clock::ManualClock clock{1000};
    std::unique_ptr<EventLoop> loop = CreatePollEventLoop(&clock);
};

struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fd)); }
    ~SocketPair()
    {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
};

// From another thread: waits, bounded, until the thread is asleep in poll(),
// the wait that a wake-up, a post or a clock's advance has to end.
bool WaitUntilPolling(pid_t thread)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        long number = -1;
        if (in >> number && (number == SYS_poll || number == SYS_ppoll))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

TEST_F(LoopFixture, OneShotAndRepeatingTimersFollowTheClock)
{
    std::vector<char> fired;
    loop->AddTimer(100, false, [&] { fired.push_back('o'); });
    TimerId rep = loop->AddTimer(50, true, [&] { fired.push_back('r'); });

    EXPECT_EQ(0u, loop->Pump(PumpMode::DontWait));
    clock.Advance(49);
    loop->Pump(PumpMode::DontWait);
    EXPECT_TRUE(fired.empty());

    clock.Advance(1); // 50: the repeating one
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(std::vector<char>({'r'}), fired);

    clock.Advance(50); // 100: both, in deadline order (set order on ties)
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(std::vector<char>({'r', 'o', 'r'}), fired);

    // Missed periods merge into one expiry.
    fired.clear();
    clock.Advance(500);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(std::vector<char>({'r'}), fired);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(1u, fired.size());

    EXPECT_TRUE(loop->RemoveTimer(rep));
    EXPECT_FALSE(loop->RemoveTimer(rep));
    clock.Advance(1000);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(1u, fired.size());
}

TEST_F(LoopFixture, TimersRemovedInsideCallbacksDoNotFire)
{
    int a = 0, b = 0;
    TimerId tb = 0;
    TimerId ta = loop->AddTimer(10, true, [&] {
        ++a;
        loop->RemoveTimer(tb);
        loop->RemoveTimer(ta); // its own
    });
    tb = loop->AddTimer(10, false, [&] { ++b; });
    clock.Advance(10);
    loop->Pump(PumpMode::DontWait);
    clock.Advance(100);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(1, a);
    EXPECT_EQ(0, b);
    EXPECT_FALSE(loop->HasTimer(ta));
}

// Thousands of timers removed long before their time (requests answered at
// once) leave the ones kept firing as before: in deadline order, ties in the
// order set, a repeating one on its period, and none removed.
TEST_F(LoopFixture, TimersKeptAmongThousandsRemovedFireInTheirOrder)
{
    std::vector<int> fired;
    std::vector<TimerId> gone;
    TimerId repeating = loop->AddTimer(300, true, [&] { fired.push_back(-1); });
    for (int i = 0; i < 5000; i++) {
        const int n = i;
        const TimerId id = loop->AddTimer(200000 - std::uint64_t(i % 3) * 1000, false, [&fired, n] { fired.push_back(n); });
        if (i % 1000 != 999)
            gone.push_back(id);
    }
    for (TimerId id : gone)
        EXPECT_TRUE(loop->RemoveTimer(id));
    for (int i = 0; i < 3; i++)
        loop->AddTimer(200000 - 1000, false, [&fired, i] { fired.push_back(10000 + i); });
    clock.Advance(300);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(std::vector<int>({-1}), fired);
    EXPECT_TRUE(loop->RemoveTimer(repeating));
    fired.clear();
    clock.Advance(200000);
    loop->Pump(PumpMode::DontWait);
    // 999 % 3 == 0 and 3999 % 3 == 0 fall due at 200,000; 1999 and 4999
    // (% 3 == 1) at 199,000 with the three set after them; 2999 at 198,000.
    EXPECT_EQ(std::vector<int>({2999, 1999, 4999, 10000, 10001, 10002, 999, 3999}), fired);
}

TEST_F(LoopFixture, AdvanceWakesABlockingPumpOnAManualClock)
{
    int fired = 0;
    loop->AddTimer(1000, false, [&] { ++fired; });
    const pid_t pumping = gettid();
    std::thread mover([&] {
        EXPECT_TRUE(WaitUntilPolling(pumping));
        clock.Advance(1000);
    });
    while (fired == 0)
        loop->Pump(PumpMode::WaitForEvents);
    mover.join();
    EXPECT_EQ(1, fired);
}

TEST_F(LoopFixture, PumpWithinEndsAtItsRealTimeBoundAndStillServesEvents)
{
    // A timer far ahead on the manual clock never ends this wait by itself.
    int fired = 0;
    loop->AddTimer(60000, false, [&] { ++fired; });
    EXPECT_EQ(0u, loop->PumpWithin(5));
    EXPECT_EQ(0, fired);

    // Within the bound, a ready descriptor, a posted callback and a due
    // timer are handled as by a waiting Pump.
    SocketPair pair;
    unsigned seen = 0;
    loop->AddNotifier(pair.fd[0], kNotifyRead, [&](unsigned events) {
        seen |= events;
        char c;
        EXPECT_EQ(1, read(pair.fd[0], &c, 1));
    });
    ASSERT_EQ(1, write(pair.fd[1], "x", 1));
    EXPECT_EQ(1u, loop->PumpWithin(10000));
    EXPECT_TRUE(seen & kNotifyRead);
    bool ran = false;
    loop->Post([&] { ran = true; });
    EXPECT_EQ(1u, loop->PumpWithin(10000));
    EXPECT_TRUE(ran);
    clock.Advance(60000);
    loop->PumpWithin(10000);
    EXPECT_EQ(1, fired);
}

TEST(EventLoop, RealClockTimerEndsTheWait)
{
    auto loop = CreatePollEventLoop();
    bool fired = false;
    auto start = std::chrono::steady_clock::now();
    loop->AddTimer(20, false, [&] { fired = true; });
    while (!fired)
        loop->Pump(PumpMode::WaitForEvents);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}

TEST_F(LoopFixture, WakeAndPostFromAnotherThreadEndABlockingWait)
{
    std::atomic<bool> ran{false};
    std::thread::id where;
    const pid_t pumping = gettid();
    std::thread poster([&] {
        EXPECT_TRUE(WaitUntilPolling(pumping));
        loop->Post([&] {
            where = std::this_thread::get_id();
            ran = true;
        });
    });
    while (!ran)
        loop->Pump(PumpMode::WaitForEvents);
    poster.join();
    EXPECT_EQ(std::this_thread::get_id(), where);

    // A bare wake-up ends the wait with nothing handled.
    std::thread waker([&] {
        EXPECT_TRUE(WaitUntilPolling(pumping));
        loop->Wake();
    });
    EXPECT_EQ(0u, loop->Pump(PumpMode::WaitForEvents));
    waker.join();
}

TEST_F(LoopFixture, RunEndsWithQuit)
{
    loop->Post([&] { loop->Quit(7); });
    EXPECT_EQ(7, loop->Run());
}

TEST_F(LoopFixture, NotifiersReportReadWriteAndHangUp)
{
    SocketPair sp;
    std::vector<unsigned> seen;
    NotifierId id = loop->AddNotifier(sp.fd[0], kNotifyRead, [&](unsigned ev) {
        seen.push_back(ev);
        char buf[16];
        if (ev & kNotifyRead)
            (void)read(sp.fd[0], buf, sizeof(buf));
    });
    loop->Pump(PumpMode::DontWait);
    EXPECT_TRUE(seen.empty());

    ASSERT_EQ(1, write(sp.fd[1], "x", 1));
    loop->Pump(PumpMode::WaitForEvents);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(unsigned(kNotifyRead), seen[0]);

    // Writable when asked for.
    loop->SetNotifierEvents(id, kNotifyWrite);
    loop->Pump(PumpMode::DontWait);
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[1] & kNotifyWrite);

    // Paused: nothing, even with data waiting.
    loop->SetNotifierEvents(id, 0);
    ASSERT_EQ(1, write(sp.fd[1], "y", 1));
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(2u, seen.size());

    // The peer closes: a reader is told to read (and sees the end).
    loop->SetNotifierEvents(id, kNotifyRead);
    close(sp.fd[1]);
    sp.fd[1] = -1;
    loop->Pump(PumpMode::DontWait);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[2] & kNotifyRead);
    loop->RemoveNotifier(id);
}

TEST_F(LoopFixture, NotifierRemovedInsideACallbackGetsNoMoreCalls)
{
    SocketPair a, b;
    int callsA = 0, callsB = 0;
    NotifierId idA = 0, idB = 0;
    // Whichever runs first removes both; the other must not be called.
    idA = loop->AddNotifier(a.fd[0], kNotifyRead, [&](unsigned) {
        ++callsA;
        loop->RemoveNotifier(idA);
        loop->RemoveNotifier(idB);
    });
    idB = loop->AddNotifier(b.fd[0], kNotifyRead, [&](unsigned) {
        ++callsB;
        loop->RemoveNotifier(idA);
        loop->RemoveNotifier(idB);
    });
    ASSERT_EQ(1, write(a.fd[1], "x", 1));
    ASSERT_EQ(1, write(b.fd[1], "x", 1));
    loop->Pump(PumpMode::DontWait);
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(1, callsA + callsB);
}

TEST(Clock, MonotonicAndCalendar)
{
    auto a = clock::MonotonicMs();
    auto b = clock::MonotonicMs();
    EXPECT_LE(a, b);

    clock::CalendarTime utc;
    ASSERT_TRUE(clock::ToUtc(951782400, utc)); // 2000-02-29 00:00:00 UTC
    EXPECT_EQ(2000, utc.year);
    EXPECT_EQ(2, utc.month);
    EXPECT_EQ(29, utc.day);
    EXPECT_EQ(2, utc.weekday); // Tuesday
    EXPECT_EQ(0, utc.utcOffsetSeconds);

    // The local time is the universal one moved by the zone's offset.
    auto daysFromCivil = [](long y, long m, long d) {
        y -= m <= 2;
        long era = (y >= 0 ? y : y - 399) / 400;
        long yoe = y - era * 400;
        long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    for (std::int64_t t : {std::int64_t(951782400), clock::WallSeconds()}) {
        clock::CalendarTime local;
        ASSERT_TRUE(clock::ToLocal(t, local));
        std::int64_t asUtc = daysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                             local.minute * 60 + local.second;
        EXPECT_EQ(local.utcOffsetSeconds, asUtc - t);
    }
}

TEST_F(LoopFixture, AThrowingCallbackLosesNothingElse)
{
    int ran = 0;
    loop->AddTimer(10, false, [&] { throw 1; });
    loop->AddTimer(10, false, [&] { ++ran; });
    loop->Post([&] { throw 2; });
    loop->Post([&] { ++ran; });
    clock.Advance(10);
    EXPECT_THROW(loop->Pump(PumpMode::DontWait), int);
    EXPECT_EQ(2, ran);
    EXPECT_EQ(0u, loop->Pump(PumpMode::DontWait)); // nothing left behind
}
