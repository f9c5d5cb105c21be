// A worker thread with an overridable life: OnStart, then Step again and
// again while running is set and no stop is asked, then OnFinish.
//
// The thread is made at construction and held at a gate until the first
// Resume, so a subclass finishes its own construction first. An owner ends
// the loop (clears running or calls Stop) and waits for IsFinished before
// destroying the object; the destructor joins the thread, and a thread that
// never ran is let through the gate without running anything.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Orvix {

class CThread {
public:
    // Priorities are the host's business here and are not set.
    explicit CThread(std::uint8_t priority = 1);
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // A running thread cannot be held on this host: throws operation 3.
    // Before the first Resume the thread is held already and nothing happens.
    virtual void Suspend();
    // Lets the thread start; later calls do nothing.
    virtual void Resume();
    virtual void Stop() { mStopRequested.store(true, std::memory_order_release); }

    bool IsFinished() const { return mFinished.load(std::memory_order_acquire); }
    // The exit code: the last Step result, or 0xFFFFFFFF after an exception.
    std::uint32_t ExitCode() const { return mExitCode.load(std::memory_order_acquire); }
    std::thread::id Identifier() const { return mIdentifier; }

    static void Sleep(std::uint32_t milliseconds);

protected:
    virtual std::int32_t Run();
    virtual void OnStart() {}
    virtual std::int32_t Step() = 0;
    virtual void OnFinish(std::int32_t result) {}

    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }
    void SetRunning(bool running) { mRunning.store(running, std::memory_order_release); }
    bool IsStopRequested() const { return mStopRequested.load(std::memory_order_acquire); }

private:
    enum class Gate { Closed, Run, Abandon };
    static void ThreadProc(CThread* thread);
    void Open(Gate how);

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mFinished{false};
    std::atomic<std::uint32_t> mExitCode{0};
    std::mutex mGateMutex;
    std::condition_variable mGateChanged;
    Gate mGate = Gate::Closed;
    std::thread mThread;
    std::thread::id mIdentifier;
};

} // namespace Orvix
