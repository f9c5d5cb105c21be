// Threads beside the user-interface thread. They keep SIGALRM blocked: a
// process's timer signal then always reaches the thread that set the timer
// (the interface thread, or a test's or fuzzer's own), never a worker.
#pragma once

#include <functional>
#include <thread>

namespace platform::threads {

// A thread running body, with the alarm signal blocked.
std::thread Start(std::function<void()> body);
// Runs start on the calling thread with the alarm signal blocked, so that
// every thread it starts (a library's own ones too) inherits the block.
void WithAlarmBlocked(const std::function<void()>& start);

} // namespace platform::threads
