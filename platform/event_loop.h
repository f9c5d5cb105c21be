// The user-interface thread's one wait: file descriptors (the display
// connection, sockets, the sound worker's pipe...), timer deadlines, and a
// wake-up that any thread may trigger. The interface is small; the poll()
// implementation sits beside it in event_loop_poll.cpp.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

enum class PumpMode {
    WaitForEvents, // block until at least one event is handled (or Wake)
    DontWait,      // handle what is ready now and return
};

// Events of a watched file descriptor (bit set).
enum NotifierEvent : unsigned {
    kNotifyRead = 1,  // readable (or the peer closed: a read returns 0)
    kNotifyWrite = 2, // writable (a non-blocking connect has finished)
    kNotifyError = 4, // error or hang-up; always reported, never asked for
};

using TimerId = std::uint64_t;    // 0 is never a timer
using NotifierId = std::uint64_t; // 0 is never a notifier

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Pumps (waiting) until Quit; returns the code given to Quit.
    virtual int Run() = 0;
    // One pass: handles the posted callbacks, ready descriptors and due
    // timers; returns how many callbacks ran. WaitForEvents blocks until
    // something is ready or Wake is called. When callbacks throw, the others
    // of the pass still run and the first exception then leaves Pump.
    virtual std::size_t Pump(PumpMode mode) = 0;
    // Pump(WaitForEvents) that blocks at most maxWaitMs of real time,
    // whatever the loop's clock says (a manual clock never moves by itself).
    virtual std::size_t PumpWithin(std::uint64_t maxWaitMs) = 0;
    virtual void Quit(int code = 0) = 0;

    // Thread-safe: ends a blocking Pump as soon as possible.
    virtual void Wake() = 0;
    // Thread-safe: runs callback on the loop's thread during a later pump
    // (and wakes the loop). Callbacks run in posting order.
    virtual void Post(std::function<void()> callback) = 0;

    // Loop thread only. A timer fires periodMs after it is added and then
    // every periodMs while repeat is set; a one-shot timer is gone once it
    // has fired. Expiries missed while the loop was busy merge into one.
    virtual TimerId AddTimer(std::uint64_t periodMs, bool repeat, std::function<void()> callback) = 0;
    // Safe from inside any callback, the timer's own included. False when
    // the timer no longer exists.
    virtual bool RemoveTimer(TimerId id) = 0;
    virtual bool HasTimer(TimerId id) const = 0;

    // Loop thread only. Watches fd for the given events (kNotifyRead,
    // kNotifyWrite); the callback receives the events that happened. A
    // notifier removed inside a callback gets no further call, not even
    // for events reported in the same poll.
    virtual NotifierId AddNotifier(int fd, unsigned events, std::function<void(unsigned events)> callback) = 0;
    virtual void SetNotifierEvents(NotifierId id, unsigned events) = 0;
    virtual void RemoveNotifier(NotifierId id) = 0;

    virtual const clock::Clock& GetClock() const = 0;
};

// A poll() loop over an eventfd wake-up; clock null means the system clock.
// The clock must outlive the loop.
std::unique_ptr<EventLoop> CreatePollEventLoop(clock::Clock* clock = nullptr);

// The user-interface thread's loop, made on first use with the system clock.
EventLoop& MainLoop();
// Puts another loop in place of the main one (tests: a loop over a
// ManualClock); null returns to the default. The caller keeps ownership.
void SetMainLoop(EventLoop* loop);

} // namespace platform
