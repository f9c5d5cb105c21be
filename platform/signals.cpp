/*
 * Carries SIGINT and SIGTERM from the signal handler to the event loop through a non-blocking
 * pipe. OnSignal writes one byte, the loop's notifier calls Drain, and Drain passes each byte to
 * the callback. The state is global because a signal handler takes no context, hence one watch at
 * a time.
 */
#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::signals {

namespace {

int gPipe[2] = {-1, -1};
EventLoop* gLoop = nullptr;
NotifierId gNotifier = 0;
std::function<void(int)> gCallback;
struct sigaction gOld[2];
const int kSignals[2] = {SIGINT, SIGTERM};

void OnSignal(int signal)
{
    // write may change errno under the code the signal interrupted.
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full pipe already holds a request.
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

void Drain(unsigned)
{
    unsigned char bytes[16];
    // Reads until the non-blocking pipe is empty; a blocking one would hang the loop here.
    for (;;) {
        ssize_t n = ::read(gPipe[0], bytes, sizeof(bytes));
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            if (gCallback)
                gCallback(bytes[i]);
    }
}

} // namespace

int WatchTermination(EventLoop& loop, std::function<void(int)> onSignal)
{
    if (gPipe[0] >= 0)
        return EBUSY;
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        int e = errno;
        gPipe[0] = gPipe[1] = -1;
        return e;
    }
    gCallback = std::move(onSignal);
    gLoop = &loop;
    gNotifier = loop.AddNotifier(gPipe[0], kNotifyRead, Drain);
    // The handlers come last, once the pipe and its reader exist.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &action, &gOld[i]);
    return 0;
}

void StopWatching()
{
    if (gPipe[0] < 0)
        return;
    // The old actions return first, so that no handler writes to a closed pipe.
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &gOld[i], nullptr);
    if (gLoop && gNotifier)
        gLoop->RemoveNotifier(gNotifier);
    gLoop = nullptr;
    gNotifier = 0;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gCallback = nullptr;
}

void IgnoreFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace platform::signals
