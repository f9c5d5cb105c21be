/*
 * Runs timers against a clock the tests move by hand. When a deadline passes during Advance, the
 * timer puts a message in the application's queue, and the receiver hears of it only when
 * ProcessMessages runs. The tests therefore look in two places: the number of messages queued and
 * what the receiver recorded.
 */
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UTimer.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Serves both as the timers' procedure and as the application's message handler, so ids holds
// timer and posted messages in one order of arrival. refs and ids grow together; for a timer
// message the ref is the timer itself.
struct Receiver {
    std::vector<void*> refs;
    std::vector<Uint32> ids;
    static void Proc(void* object, void* ref, Uint32 id, const void*, Uint32 size)
    {
        EXPECT_EQ(0u, size);
        static_cast<Receiver*>(object)->refs.push_back(ref);
        static_cast<Receiver*>(object)->ids.push_back(id);
    }
};

struct TimerTest : AppFixture {
    Receiver rec;
    void SetUp() override
    {
        AppFixture::SetUp();
        UApplication::SetMessageHandler(&Receiver::Proc, &rec);
    }
    Uint32 Queued() { return UMessageQueue::Count(UApplication::GetQueue(), kMsgTimer); }
};

} // namespace

TEST_F(TimerTest, OneShotFiresOnceAndRestarts)
{
    STimer* t = UTimer::StartNew(&Receiver::Proc, &rec, 500, false);
    EXPECT_TRUE(UTimer::IsRunning(t));
    Advance(499);
    EXPECT_EQ(0u, Queued());
    Advance(1);
    EXPECT_EQ(1u, Queued());
    // The timer stops at its expiry, before its message is handled.
    EXPECT_FALSE(UTimer::IsRunning(t));
    UApplication::ProcessMessages();
    ASSERT_EQ(1u, rec.refs.size());
    EXPECT_EQ(t, rec.refs[0]);
    EXPECT_EQ(Uint32(kMsgTimer), rec.ids[0]);
    Advance(5000);
    EXPECT_EQ(0u, Queued());

    UTimer::Start(t, 100, false);
    Advance(100);
    EXPECT_EQ(1u, Queued());
    // Dispose also takes back the message still waiting, so the receiver is not called for a timer
    // that is gone.
    UTimer::Dispose(t);
    EXPECT_EQ(0u, Queued());
}

TEST_F(TimerTest, RepeatingTimerMergesExpiriesWhileItsMessageWaits)
{
    STimer* t = UTimer::StartNew(&Receiver::Proc, &rec, 500, true);
    for (int i = 0; i < 4; ++i)
        Advance(500); // the receiver is busy for 2 s
    // Four expiries, at 500, 1000, 1500 and 2000, leave one message.
    EXPECT_EQ(1u, Queued());
    UApplication::ProcessMessages();
    EXPECT_EQ(1u, rec.refs.size());
    Advance(500);
    EXPECT_EQ(1u, Queued());
    EXPECT_TRUE(UTimer::IsRunning(t));

    UTimer::Stop(t); // a queued message stays
    EXPECT_FALSE(UTimer::IsRunning(t));
    Advance(1000);
    EXPECT_EQ(1u, Queued());
    UTimer::Dispose(t);
    EXPECT_EQ(0u, Queued());
}

TEST_F(TimerTest, DisposeRemovesOnlyItsOwnMessage)
{
    STimer* a = UTimer::New(&Receiver::Proc, &rec);
    STimer* b = UTimer::New(&Receiver::Proc, &rec);
    UTimer::Fire(a);
    UTimer::Fire(b);
    UTimer::Fire(a); // merges
    EXPECT_EQ(2u, Queued());
    EXPECT_FALSE(UTimer::IsRunning(a)); // Fire leaves it stopped
    UTimer::Dispose(a);
    UApplication::ProcessMessages();
    ASSERT_EQ(1u, rec.refs.size());
    EXPECT_EQ(b, rec.refs[0]);
    UTimer::Dispose(b);
    UTimer::Dispose(nullptr);
    UTimer::Stop(nullptr);
    UTimer::Fire(nullptr);
    // Stop, Fire and Dispose accept null, but Start raises an error.
    EXPECT_THROW(UTimer::Start(nullptr, 1, false), SError);
}

TEST_F(TimerTest, DefaultPriorityMessagesGoBeforeTimerMessages)
{
    STimer* t = UTimer::StartNew(&Receiver::Proc, &rec, 10, false);
    Advance(10);
    // Posted after the timer's message was queued, yet expected before it.
    UApplication::PostMessage(77, nullptr, 0, 0);
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<Uint32>({77, kMsgTimer}), rec.ids);
    UTimer::Dispose(t);
}

TEST_F(TimerTest, RestartMovesTheDeadline)
{
    STimer* t = UTimer::StartNew(&Receiver::Proc, &rec, 100, false);
    Advance(90);
    UTimer::Start(t, 100, false); // restarted: due at 190 from the start
    // At 110 the first deadline, 100, has passed, so an empty queue shows that the restart dropped
    // it.
    Advance(20);
    EXPECT_EQ(0u, Queued());
    Advance(80);
    EXPECT_EQ(1u, Queued());
    UTimer::Dispose(t);
}

// Among many running timers each expiry reaches its own timer alone, and a
// timer disposed between two expiries is heard of no more.
TEST_F(TimerTest, AmongManyTimersEachExpiryReachesItsOwn)
{
    std::vector<STimer*> timers;
    for (int i = 0; i < 1000; i++)
        timers.push_back(UTimer::StartNew(&Receiver::Proc, &rec, 100 + Uint32(i % 2) * 50, true));
    Advance(100); // the even ones
    UApplication::ProcessMessages();
    std::set<void*> even;
    for (std::size_t i = 0; i < timers.size(); i += 2)
        even.insert(timers[i]);
    EXPECT_EQ(even, std::set<void*>(rec.refs.begin(), rec.refs.end()));
    // The set shows who was called; the count shows that none was called twice.
    EXPECT_EQ(500u, rec.refs.size());
    rec.refs.clear();
    UTimer::Dispose(timers[1]);
    // Now at 150: the odd timers are due for the first time, the even ones not again until 200.
    // 500 odd ones less the disposed one make 499.
    Advance(50); // the odd ones, but the one disposed
    UApplication::ProcessMessages();
    EXPECT_EQ(499u, rec.refs.size());
    EXPECT_EQ(rec.refs.end(), std::find(rec.refs.begin(), rec.refs.end(), timers[1]));
    for (std::size_t i = 0; i < timers.size(); i++)
        if (i != 1)
            UTimer::Dispose(timers[i]);
}

// A disposed timer's record is taken by the next timer made; an expiry the
// old one left on a loop that is no longer the main one (so it was not
// dropped there) reaches neither.
TEST_F(TimerTest, AnExpiryLeftOnAFormerLoopReachesNoLaterTimer)
{
    // Declared before the loop that uses it, so it is destroyed after it.
    platform::clock::ManualClock formerClock(0);
    auto former = platform::CreatePollEventLoop(&formerClock);
    platform::SetMainLoop(former.get());
    // Started while the former loop is the main one, so its expiry is pending there.
    STimer* old = UTimer::StartNew(&Receiver::Proc, &rec, 100, false);
    platform::SetMainLoop(loop.get());
    UTimer::Dispose(old);
    std::vector<STimer*> later;
    for (int i = 0; i < 8; i++)
        later.push_back(UTimer::StartNew(&Receiver::Proc, &rec, 1000, false));
    // Only the former clock moves, so the later timers, started on the fixture's loop, are not yet
    // due.
    formerClock.Advance(100);
    former->Pump(platform::PumpMode::DontWait);
    EXPECT_EQ(0u, Queued());
    Advance(1000);
    UApplication::ProcessMessages();
    EXPECT_EQ(std::set<void*>(later.begin(), later.end()), std::set<void*>(rec.refs.begin(), rec.refs.end()));
    EXPECT_EQ(later.size(), rec.refs.size());
    for (STimer* t : later)
        UTimer::Dispose(t);
}
