// Time from the host: a monotonic millisecond tick for timers and the
// calendar time of the wall clock, local or universal, with the zone offset.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform::clock {

// Milliseconds since an arbitrary start (boot), never going backwards.
std::uint64_t MonotonicMs();

// The processor time the calling thread has used, in seconds.
double ThreadCpuSeconds();

// A flag that goes up once a span of the monotonic clock has passed since
// it was armed, raised by a thread of the clock's own: a loop that asks
// after every item reads it for the price of a load, where a reading of the
// clock costs 10-30 ns (the processor's counter alone 12 on a virtual
// machine). It goes up late by what the host takes to wake that thread.
class Deadline {
public:
    Deadline() = default;
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    // Down now, up once ms milliseconds have passed; arming again moves it.
    void Arm(std::uint64_t ms);
    bool Passed() const { return mPassed.load(std::memory_order_relaxed); }

private:
    friend struct DeadlineWatch;
    std::atomic<bool> mPassed{true};
    std::int64_t mDueNs = 0; // on the monotonic clock; kept under the watch's lock
    bool mWatched = false;   // in the watch's list; likewise
};

// A broken-down wall-clock time.
struct CalendarTime {
    int year = 0;          // full year, e.g. 2004
    int month = 0;         // 1..12
    int day = 0;           // 1..31
    int hour = 0;          // 0..23
    int minute = 0;        // 0..59
    int second = 0;        // 0..60 (a leap second may show as 60)
    int millisecond = 0;   // 0..999
    int weekday = 0;       // 0 Sunday .. 6 Saturday
    int yearDay = 0;       // 0..365
    long utcOffsetSeconds = 0; // local minus universal time; 0 for universal time
};

// Seconds and milliseconds since 1970-01-01 00:00:00 UTC.
std::int64_t WallSeconds();
std::int64_t WallMilliseconds();

CalendarTime LocalNow();
CalendarTime UtcNow();
// A moment given as seconds since the epoch, in local or universal time.
// False when the host cannot represent it.
bool ToLocal(std::int64_t epochSeconds, CalendarTime& out);
bool ToUtc(std::int64_t epochSeconds, CalendarTime& out);
// Local time minus universal time now, in seconds.
long LocalUtcOffsetSeconds();

// The time as text through the host's strftime (its locale's names and
// formats); empty when the result would be empty or longer than 255 bytes.
std::string FormatCalendar(const CalendarTime& time, const char* pattern);

// The clock the event loop measures its timer deadlines with. The system
// clock is the monotonic tick; tests put a ManualClock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() const = 0;
    // A clock that only moves when told to: a loop waiting on it must not
    // sleep in real time for a timer, it waits for Advance to wake it.
    virtual bool IsManual() const { return false; }
    // Called (from any thread) whenever a manual clock moves; the id
    // removes it again.
    virtual int AddObserver(std::function<void()> onChange) { return 0; }
    virtual void RemoveObserver(int id) {}
};

class SystemClock final : public Clock {
public:
    std::uint64_t NowMs() const override { return MonotonicMs(); }
    static SystemClock& Get();
};

// A clock for tests: time stands still until Advance or Set. Moving it wakes
// every loop that uses it, so due timers fire on that loop's next pump.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 1000) : mNow(startMs) {}
    std::uint64_t NowMs() const override;
    bool IsManual() const override { return true; }
    int AddObserver(std::function<void()> onChange) override;
    void RemoveObserver(int id) override;
    void Advance(std::uint64_t ms);
    void Set(std::uint64_t ms);

private:
    void Notify();
    mutable std::mutex mMutex;
    std::uint64_t mNow;
    int mNextObserver = 1;
    std::vector<std::pair<int, std::function<void()>>> mObservers;
};

} // namespace platform::clock
