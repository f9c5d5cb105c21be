/*
 * Creates threads while SIGALRM is blocked in the creator, because a new thread inherits its
 * creator's signal mask.
 */
#include "platform/threads.h"

#include <csignal>
#include <pthread.h>

namespace platform::threads {

void WithAlarmBlocked(const std::function<void()>& start)
{
    sigset_t alarm, saved;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &saved);
    // Puts the caller's mask back even when start throws, as std::thread does when it cannot
    // create a thread.
    struct Restore {
        const sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{saved};
    start();
}

std::thread Start(std::function<void()> body)
{
    std::thread thread;
    WithAlarmBlocked([&] { thread = std::thread(std::move(body)); });
    return thread;
}

} // namespace platform::threads
