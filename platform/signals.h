// The requests to end the program that come as signals (SIGINT, SIGTERM),
// and the file-size limit's signal, which must not end it.
// The handler does nothing but write the signal's number to a pipe; the
// loop reads it and calls back on its own thread, where the program may do
// anything (post its quit request, save its state).
#pragma once

#include "platform/event_loop.h"

#include <functional>

namespace platform::signals {

// Starts watching on loop (once per process; again after StopWatching).
// Returns 0 or the host's error number.
int WatchTermination(EventLoop& loop, std::function<void(int signal)> onSignal);
// Restores the default actions and closes the pipe.
void StopWatching();

// A write past the file-size limit (ulimit -f) fails with EFBIG, reported as
// any other disk error, instead of SIGXFSZ ending the program. Programs
// started from here get the default action back.
void IgnoreFileSizeLimit();

} // namespace platform::signals
