/*
 * Runs a worker thread whose start is held at a gate. The constructor starts ThreadProc, which
 * waits until Open moves mGate from Closed to Run or Abandon. Resume leads on to OnStart and Run;
 * destruction without a Resume abandons the wait and joins the thread.
 */
#include "streaming/library/CThread.h"

#include "platform/threads.h"
#include "streaming/library/CThreadException.h"
#include "streaming/library/CThreadRegistry.h"
#include "streaming/library/OSErrorTable.h"

#include <chrono>
#include <system_error>

namespace Orvix {

CThread::CThread(std::uint8_t priority)
{
    try {
        mThread = platform::threads::Start([this] { ThreadProc(this); });
    } catch (const std::system_error& e) {
        throw CThreadException(kCodeThreadFailed, std::uint32_t(e.code().value()), 0);
    } catch (...) {
        throw CThreadException(kCodeThreadFailed, 0, 0);
    }
    mIdentifier = mThread.get_id();
    mRunning.store(true, std::memory_order_release);
    try {
        CThreadRegistry::Instance().Register(this);
    } catch (...) {
        // Destroying a joinable std::thread calls std::terminate, so the held thread is let out
        // and joined before the throw.
        Open(Gate::Abandon);
        mThread.join();
        throw CThreadException(kCodeThreadFailed, 0, 0);
    }
}

CThread::~CThread()
{
    CThreadRegistry::Instance().Unregister(this);
    Open(Gate::Abandon);
    if (mThread.joinable())
        mThread.join();
}

void CThread::Open(Gate how)
{
    {
        std::lock_guard<std::mutex> lock(mGateMutex);
        // The first opening wins: after a Resume, the destructor's Abandon changes nothing, and
        // its join waits for the thread's work to end.
        if (mGate != Gate::Closed)
            return;
        mGate = how;
    }
    mGateChanged.notify_all();
}

void CThread::Suspend()
{
    std::lock_guard<std::mutex> lock(mGateMutex);
    if (mGate != Gate::Closed)
        throw CThreadException(kCodeFailed, 0, 3);
}

void CThread::Resume() { Open(Gate::Run); }

void CThread::Sleep(std::uint32_t milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int32_t CThread::Run()
{
    // Stays 0 when a stop was asked before the first Step.
    std::int32_t result = 0;
    while (IsRunning() && !IsStopRequested())
        result = Step();
    return result;
}

void CThread::ThreadProc(CThread* thread)
{
    {
        std::unique_lock<std::mutex> lock(thread->mGateMutex);
        thread->mGateChanged.wait(lock, [&] { return thread->mGate != Gate::Closed; });
        if (thread->mGate == Gate::Abandon)
            return;
    }
    std::int32_t result = 0;
    try {
        thread->OnStart();
        result = thread->Run();
    } catch (...) {
        // An exception leaving the thread's function would end the process, so it becomes an exit
        // code.
        thread->mExitCode.store(0xFFFFFFFFu, std::memory_order_release);
        thread->mFinished.store(true, std::memory_order_release);
        return;
    }
    // A stopped thread skips OnFinish but still reports its last Step result.
    if (!thread->IsStopRequested()) {
        try {
            thread->OnFinish(result);
        } catch (...) {
        }
    }
    // Stored before mFinished, so whoever sees IsFinished true also reads the final exit code.
    thread->mExitCode.store(std::uint32_t(result), std::memory_order_release);
    thread->mFinished.store(true, std::memory_order_release);
}

} // namespace Orvix
