/*
 * Checks that threads started by the platform block SIGALRM, so that a timer's signal reaches the
 * thread that set it. One test reads the signal masks, the other fires real timers while workers
 * are busy; the signal handler tells the test through two atomics which thread it ran on.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/time.h>

namespace {

bool AlarmBlockedHere()
{
    // With a null set nothing is changed and the current mask is only read.
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGALRM) == 1;
}

std::atomic<pthread_t> gAlarmThread;
std::atomic<bool> gAlarmed{false};

void OnAlarm(int)
{
    // Stored before the flag, so that a test that sees the flag reads the thread of this round.
    gAlarmThread = pthread_self();
    gAlarmed = true;
}

} // namespace

TEST(PlatformThreads, WorkersBlockTheAlarmAndTheCallerKeepsItsMask)
{
    ASSERT_FALSE(AlarmBlockedHere());
    bool inStarted = false, inStart = false, inLibraryThread = false;
    platform::threads::Start([&] { inStarted = AlarmBlockedHere(); }).join();
    platform::threads::WithAlarmBlocked([&] {
        inStart = AlarmBlockedHere();
        // A new thread inherits the mask of the one that makes it, which covers threads the
        // platform did not start itself.
        std::thread([&] { inLibraryThread = AlarmBlockedHere(); }).join(); // made as a library makes its own
    });
    EXPECT_TRUE(inStarted);
    EXPECT_TRUE(inStart);
    EXPECT_TRUE(inLibraryThread);
    EXPECT_FALSE(AlarmBlockedHere()) << "the caller's mask is restored";
}

TEST(PlatformThreads, ATimerSignalReachesTheThreadThatSetItWhileWorkersRun)
{
    struct sigaction action {}, old {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(0, sigaction(SIGALRM, &action, &old));
    std::atomic<bool> stop{false};
    std::thread workers[3];
    for (auto& w : workers)
        w = platform::threads::Start([&] {
            while (!stop) {
            } // busy, so the kernel would pick it were the alarm open to it
        });
    for (int round = 0; round < 20; ++round) {
        gAlarmed = false;
        itimerval once{};
        // The interval stays zero, so the timer fires once, after 1 ms.
        once.it_value.tv_usec = 1000;
        ASSERT_EQ(0, setitimer(ITIMER_REAL, &once, nullptr));
        while (!gAlarmed) {
        } // whichever thread takes the signal sets the flag
        EXPECT_TRUE(pthread_equal(pthread_self(), gAlarmThread.load())) << "round " << round;
    }
    stop = true;
    for (auto& w : workers)
        w.join();
    sigaction(SIGALRM, &old, nullptr);
}
