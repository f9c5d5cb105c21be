// Helpers of the streaming tests: a watchdog for tests with threads and a
// fresh temporary folder per test.
#pragma once

#include "streaming/library/CString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace streamingtest {

// Ends the test program when a test hangs instead of letting CTest time out
// without saying where.
class Watchdog {
public:
    // Only a hang reaches the limit; a loaded machine must not.
    explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(120))
        : mThread([this, limit] {
              std::unique_lock<std::mutex> lock(mMutex);
              // The predicate ignores spurious wake-ups and also sees a stop that was set before
              // the wait began. The result is false only when the limit has passed with mStopped
              // still unset.
              if (!mDone.wait_for(lock, limit, [this] { return mStopped; })) {
                  std::fprintf(stderr, "watchdog: %s hung\n",
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // Without the lock, the notification could fall between the thread's check of mStopped
            // and its wait and be lost; the join would then last until the limit.
            std::lock_guard<std::mutex> lock(mMutex);
            mStopped = true;
        }
        mDone.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mStopped = false;
    // Declared last because the thread starts during construction and uses the three members above
    // at once.
    std::thread mThread;
};

class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        // There is no current test outside a running one, so create a TempFolder within a test
        // body or fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mPath = std::filesystem::temp_directory_path() /
                ("streaming-" + std::string(info->name()) + "-" + std::to_string(rd()));
        // The name of a parameterized test contains a slash, as in OpenCreatesEmptiesOrKeeps/0, so
        // more than one level may have to be created.
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        // Errors go into ec because a destructor must not throw. Owner rights are restored first,
        // since a folder without them cannot be emptied.
        std::error_code ec;
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(mPath, ec);
    }
    std::string Path(const std::string& name) const { return (mPath / name).string(); }
    Orvix::CString Ref(const std::string& name) const { return Orvix::CString(Path(name).c_str()); }

private:
    std::filesystem::path mPath;
};

inline std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives a marker text, so a comparison fails with a readable
    // value.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace streamingtest
