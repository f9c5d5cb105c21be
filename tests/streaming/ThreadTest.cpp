/*
 * Takes threads through their life: held after construction, released by Resume, stepped until
 * told to stop, then finished. Counter records which hooks ran and with what result, and the test
 * thread reads those records after WaitFinished. The remaining tests cover what depends on the
 * current thread: the registry's lookup, the re-entrant mutex and the wrangler a new listener
 * binds to.
 */
#include "StreamingTestSupport.h"

#include "streaming/library/CListener.h"
#include "streaming/library/CMessageWrangler.h"
#include "streaming/library/CMutexLocker.h"
#include "streaming/library/CThread.h"
#include "streaming/library/CThreadException.h"
#include "streaming/library/CThreadRegistry.h"

#include <atomic>
#include <stdexcept>

using namespace Orvix;

namespace {

// Counts its calls; Step ends the loop after `steps` steps, or throws.
class Counter : public CThread {
public:
    explicit Counter(int steps, bool throwInStep = false) : mSteps(steps), mThrow(throwInStep) {}
    ~Counter() override = default;

    // Atomic because the thread writes them while the test may read them. A finishResult of -1
    // means that OnFinish has not run.
    std::atomic<int> starts{0}, stepsRun{0}, finishes{0}, finishResult{-1};
    std::atomic<CThread*> foundSelf{nullptr};

protected:
    void OnStart() override
    {
        starts++;
        foundSelf = CThreadRegistry::Instance().FindCurrent();
    }
    // Clearing the running flag does not cut the current step short; its return value still
    // becomes the result. With three steps the values are 41, 42 and 43, and OnFinish gets 43. A
    // throwing step leaves before the flag is touched.
    std::int32_t Step() override
    {
        int n = ++stepsRun;
        if (mThrow)
            throw std::runtime_error("step failed");
        if (n >= mSteps)
            SetRunning(false);
        return 40 + n;
    }
    void OnFinish(std::int32_t result) override
    {
        finishes++;
        finishResult = result;
    }

private:
    int mSteps;
    bool mThrow;
};

// Polls until the thread is done. The thread must have been resumed first, since a held one never
// finishes and this would loop without end.
void WaitFinished(CThread& t)
{
    while (!t.IsFinished())
        CThread::Sleep(1);
}

TEST(CThread, NeverResumedNeverRuns)
{
    streamingtest::Watchdog dog;
    auto t = std::make_unique<Counter>(1);
    // Gives a thread that wrongly started by itself time to show it.
    CThread::Sleep(50);
    EXPECT_EQ(t->starts, 0);
    EXPECT_FALSE(t->IsFinished());
    t->Suspend(); // still held: nothing to do
    t.reset();    // opens the gate without running OnStart, and joins
}

TEST(CThread, RunsItsStepsAndFinishesWithTheLastResult)
{
    streamingtest::Watchdog dog;
    Counter t(3);
    t.Resume();
    t.Resume(); // a second Resume changes nothing
    WaitFinished(t);
    EXPECT_EQ(t.starts, 1);
    EXPECT_EQ(t.stepsRun, 3);
    EXPECT_EQ(t.finishes, 1);
    EXPECT_EQ(t.finishResult, 43);
    EXPECT_EQ(t.ExitCode(), 43u);
    EXPECT_EQ(t.foundSelf.load(), &t);
}

TEST(CThread, StopBeforeResumeRunsNoStepAndNoFinish)
{
    streamingtest::Watchdog dog;
    Counter t(3);
    // Stopping first does not cancel the start: OnStart still runs once, but the loop is never
    // entered, so there is no result to pass to OnFinish and the exit code stays 0.
    t.Stop();
    t.Resume();
    WaitFinished(t);
    EXPECT_EQ(t.starts, 1);
    EXPECT_EQ(t.stepsRun, 0);
    EXPECT_EQ(t.finishes, 0);
    EXPECT_EQ(t.ExitCode(), 0u);
}

TEST(CThread, AThrowingStepEndsTheThreadQuietly)
{
    streamingtest::Watchdog dog;
    Counter t(3, true);
    t.Resume();
    WaitFinished(t);
    EXPECT_EQ(t.stepsRun, 1);
    EXPECT_EQ(t.finishes, 0);
    // The exception stays inside the thread and shows up as exit code -1, read here as unsigned.
    EXPECT_EQ(t.ExitCode(), 0xFFFFFFFFu);
}

TEST(CThread, SuspendOfARunningThreadThrowsOperation3)
{
    streamingtest::Watchdog dog;
    // With a single step the thread may already be done when Suspend is called. It must throw
    // either way, as the gate has been opened.
    Counter t(1);
    t.Resume();
    try {
        t.Suspend();
        FAIL();
    } catch (const CThreadException& e) {
        EXPECT_EQ(e.Operation(), 3);
    }
    WaitFinished(t);
}

TEST(CThreadRegistry, FindsOnlyLiveThreadsOfItsOwn)
{
    streamingtest::Watchdog dog;
    EXPECT_EQ(CThreadRegistry::Instance().FindCurrent(), nullptr);
    std::thread::id id;
    {
        Counter t(1);
        id = t.Identifier();
        t.Resume();
        WaitFinished(t);
        EXPECT_EQ(t.foundSelf.load(), &t);
    }
    // a plain thread is unknown, and the destroyed object is no longer mapped
    std::thread([] { EXPECT_EQ(CThreadRegistry::Instance().FindCurrent(), nullptr); }).join();
}

TEST(CMutex, IsReentrantAndHeldUntilTheLastUnlock)
{
    streamingtest::Watchdog dog;
    CMutex m;
    std::atomic<bool> got{false};
    m.Lock();
    m.Lock();
    std::thread other([&] {
        CMutexLocker lock(&m);
        got = true;
    });
    // One of two locks is released, so the other thread must stay blocked through the pause. The
    // second Unlock lets it in.
    m.Unlock();
    CThread::Sleep(50);
    EXPECT_FALSE(got);
    m.Unlock();
    other.join();
    EXPECT_TRUE(got);
}

// A thread object that is also a wrangler: listeners made on its thread bind to it.
class WranglerThread : public CThread, public CMessageWrangler {
public:
    std::atomic<CMessageWrangler*> bound{nullptr};

protected:
    void OnStart() override
    {
        // Constructed inside OnStart and therefore on the new thread, which is what decides the
        // wrangler it binds to.
        class Plain : public CListener {
            void ListenToMessage(const CMessage&) override {}
        } listener;
        bound = listener.Wrangler();
    }
    std::int32_t Step() override
    {
        SetRunning(false);
        return 0;
    }
};

TEST(CListener, BindsToTheWranglerOfItsThread)
{
    streamingtest::Watchdog dog;
    WranglerThread t;
    t.Resume();
    WaitFinished(t);
    // The cast picks the wrangler part of the object, whose address can differ from that of its
    // CThread part.
    EXPECT_EQ(t.bound.load(), static_cast<CMessageWrangler*>(&t));
    class Plain : public CListener {
        void ListenToMessage(const CMessage&) override {}
    } here;
    EXPECT_EQ(here.Wrangler(), nullptr);
}

} // namespace
