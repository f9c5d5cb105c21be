// The deadline every benchmark runs under: a stage that stops moving (an
// event that never comes, a peer that never answers) fails the benchmark
// with its name instead of hanging it.
#pragma once

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace bench {

// Every benchmark runs under one watchdog from its start: each stage it
// names with Stage, and each side of a round of Alternate, must end within
// its limit; a benchmark that names no stage must end within kWhole. Past
// it the watchdog prints the stage, ends the processes the benchmark
// started (an X server, a window manager, the program), removes the
// temporary folders and exits 1.
class Watchdog {
public:
    // Long enough for the longest benchmark that keeps its own deadlines.
    static constexpr std::chrono::seconds kWhole{1800};
    static constexpr std::chrono::seconds kStage{300};
    static constexpr std::chrono::seconds kRound{300};

    Watchdog() : mThread([this] { Run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mWake.notify_one();
        mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A new stage, its limit counted from now.
    void Stage(std::string what, std::chrono::seconds limit)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStage = std::move(what);
        mRound.clear();
        mStageLimit = mLimit = limit;
        mSince = std::chrono::steady_clock::now();
        mWake.notify_one();
    }
    // A side of a round of the stage, its limit counted from now; an empty
    // name ends the rounds, the stage's limit again from now.
    void Round(std::string what)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRound = std::move(what);
        mLimit = mRound.empty() ? mStageLimit : std::min(mStageLimit, kRound);
        mSince = std::chrono::steady_clock::now();
        mWake.notify_one();
    }
    void Keep(const std::string& folder)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.insert(folder);
    }
    void Forget(const std::string& folder)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.erase(folder);
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mDone) {
            const auto due = mSince + mLimit;
            if (std::chrono::steady_clock::now() >= due)
                Expire();
            mWake.wait_until(lock, due);
        }
    }

    // Called with the lock held; the main thread is stuck, so nothing it
    // holds is unwound: what outlives the process is ended here.
    [[noreturn]] void Expire()
    {
        std::printf("%s: FAILED: %s%s%s did not end within %lld s\n", program_invocation_short_name, mStage.c_str(),
                    mRound.empty() ? "" : ", ", mRound.c_str(), static_cast<long long>(mLimit.count()));
        std::fflush(stdout);
        std::error_code ignored;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
            std::ifstream children(task.path() / "children");
            for (long pid = 0; children >> pid;)
                if (pid > 0)
                    ::kill(pid_t(pid), SIGTERM);
        }
        for (const std::string& folder : mFolders)
            std::filesystem::remove_all(folder, ignored);
        std::_Exit(1);
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::string mStage = "the benchmark";
    std::string mRound;
    std::chrono::seconds mStageLimit = kWhole;
    std::chrono::seconds mLimit = kWhole;
    std::chrono::steady_clock::time_point mSince = std::chrono::steady_clock::now();
    std::set<std::string> mFolders;
    bool mDone = false;
    std::thread mThread; // last: it starts once the rest is set
};

inline Watchdog gWatchdog;

// What the benchmark does from now on, for the watchdog: it fails once this
// takes longer than limit.
inline void Stage(std::string what, std::chrono::seconds limit = Watchdog::kStage)
{
    gWatchdog.Stage(std::move(what), limit);
}

} // namespace bench
