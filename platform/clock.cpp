/*
 * Reads the host's clocks through clock_gettime, turns wall-clock seconds into calendar fields and
 * text, and supplies the clock a test can move by hand. Deadlines share one background thread:
 * arming one puts it in a list under a common lock, the thread sleeps until the earliest due time,
 * raises the flag of whatever is due and takes it off the list. The flag alone is read without
 * that lock, which is why it is atomic. Calendar conversions all pass through one helper that
 * reports failure instead of giving half-filled fields. The manual clock changes its time under
 * its mutex and then calls its observers.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <thread>

namespace platform::clock {

// Whole milliseconds, with the rest cut off: 12 s and 345678901 ns give 12345.
std::uint64_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
}

// One thread for every deadline of the process: it sleeps until the
// earliest one armed, or for ever while none is. Never freed: it serves
// until the process ends, whatever the order statics go in.
struct DeadlineWatch {
    // Guards the fields below and also mDueNs and mWatched of every Deadline.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Deadline*> armed;
    std::int64_t wakeAtNs = 0; // when the thread next looks; 0: it waits for an arming
    bool started = false;

    static DeadlineWatch& Get()
    {
        static DeadlineWatch* watch = new DeadlineWatch;
        return *watch;
    }

    static std::int64_t NowNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    // Holds the mutex except while waiting, so the list cannot change during a scan.
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const std::int64_t now = NowNs();
            std::int64_t next = 0;
            // The index moves on only past an entry that stays. A due one is overwritten by the
            // last entry, which must then be looked at in the same slot.
            for (std::size_t i = 0; i < armed.size();) {
                Deadline* d = armed[i];
                if (d->mDueNs <= now) {
                    d->mPassed.store(true, std::memory_order_relaxed);
                    d->mWatched = false;
                    armed[i] = armed.back();
                    armed.pop_back();
                } else {
                    // Zero stands for "none yet", so it must not take part in the minimum: dues of
                    // 50 and 30 give 50, then 30.
                    next = next ? std::min(next, d->mDueNs) : d->mDueNs;
                    i++;
                }
            }
            wakeAtNs = next;
            // Either wait may return early, by a notify or for no reason; the loop then simply
            // scans again with a fresh time.
            if (!next)
                wake.wait(lock);
            else
                wake.wait_for(lock, std::chrono::nanoseconds(next - now));
        }
    }
};

Deadline::~Deadline()
{
    // The lock keeps the thread from touching this object while it goes away. If its due time was
    // the one the thread sleeps for, the thread wakes, finds nothing due and sleeps again.
    DeadlineWatch& watch = DeadlineWatch::Get();
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (mWatched)
        watch.armed.erase(std::find(watch.armed.begin(), watch.armed.end(), this));
}

void Deadline::Arm(std::uint64_t ms)
{
    DeadlineWatch& watch = DeadlineWatch::Get();
    const std::int64_t due = DeadlineWatch::NowNs() + std::int64_t(ms) * 1000000;
    bool earlier = false;
    {
        std::lock_guard<std::mutex> lock(watch.mutex);
        mDueNs = due;
        mPassed.store(false, std::memory_order_relaxed);
        // Arming again while still listed only moves the due time; a second entry would leave a
        // dangling pointer after the destructor erased one.
        if (!mWatched) {
            watch.armed.push_back(this);
            mWatched = true;
        }
        if (!watch.started) {
            watch.started = true;
            std::thread([&watch] { watch.Run(); }).detach();
        }
        // A thread that looks before the new due time finds it then: most
        // armings (a turn after a turn) wake nothing.
        earlier = watch.wakeAtNs == 0 || due < watch.wakeAtNs;
        // Recorded at once, so a later arming compares against this time and not the one the
        // thread last went to sleep with.
        if (earlier)
            watch.wakeAtNs = due;
    }
    if (earlier)
        watch.wake.notify_one();
}

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::int64_t WallSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t(ts.tv_sec);
}

std::int64_t WallMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {

// tm counts years from 1900 and months from 0: 104 and 0 become 2004 and 1.
void FromTm(const tm& t, long offset, int ms, CalendarTime& out)
{
    out.year = t.tm_year + 1900;
    out.month = t.tm_mon + 1;
    out.day = t.tm_mday;
    out.hour = t.tm_hour;
    out.minute = t.tm_min;
    out.second = t.tm_sec;
    out.millisecond = ms;
    out.weekday = t.tm_wday;
    out.yearDay = t.tm_yday;
    out.utcOffsetSeconds = offset;
}

bool Convert(std::int64_t seconds, int ms, bool local, CalendarTime& out)
{
    // The round trip catches seconds that a narrower time_t cannot hold. On any failure out stays
    // as it was.
    time_t t = time_t(seconds);
    if (std::int64_t(t) != seconds)
        return false;
    tm parts{};
    if (local) {
        if (!localtime_r(&t, &parts))
            return false;
        FromTm(parts, parts.tm_gmtoff, ms, out);
    } else {
        if (!gmtime_r(&t, &parts))
            return false;
        FromTm(parts, 0, ms, out);
    }
    return true;
}

} // namespace

bool ToLocal(std::int64_t epochSeconds, CalendarTime& out) { return Convert(epochSeconds, 0, true, out); }
bool ToUtc(std::int64_t epochSeconds, CalendarTime& out) { return Convert(epochSeconds, 0, false, out); }

CalendarTime LocalNow()
{
    // One reading supplies both parts, so they belong to the same moment: 1500 ms becomes second 1
    // and millisecond 500.
    std::int64_t ms = WallMilliseconds();
    CalendarTime out;
    Convert(ms / 1000, int(ms % 1000), true, out);
    return out;
}

CalendarTime UtcNow()
{
    std::int64_t ms = WallMilliseconds();
    CalendarTime out;
    Convert(ms / 1000, int(ms % 1000), false, out);
    return out;
}

long LocalUtcOffsetSeconds()
{
    CalendarTime now;
    if (!ToLocal(WallSeconds(), now))
        return 0;
    return now.utcOffsetSeconds;
}

std::string FormatCalendar(const CalendarTime& time, const char* pattern)
{
    tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_wday = time.weekday;
    parts.tm_yday = time.yearDay;
    parts.tm_isdst = -1;
    // Names are looked up by index: keep them inside their tables.
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_wday < 0 || parts.tm_wday > 6)
        return std::string();
    char buffer[256];
    std::size_t n = strftime(buffer, sizeof(buffer), pattern, &parts);
    return std::string(buffer, n);
}

SystemClock& SystemClock::Get()
{
    static SystemClock clock;
    return clock;
}

std::uint64_t ManualClock::NowMs() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mNow;
}

// Ids count up from 1 and are not used again after a removal.
int ManualClock::AddObserver(std::function<void()> onChange)
{
    std::lock_guard<std::mutex> lock(mMutex);
    int id = mNextObserver++;
    mObservers.emplace_back(id, std::move(onChange));
    return id;
}

void ManualClock::RemoveObserver(int id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mObservers.begin(); it != mObservers.end(); ++it) {
        if (it->first == id) {
            mObservers.erase(it);
            return;
        }
    }
}

// The inner block releases the mutex before Notify, which locks it again.
void ManualClock::Advance(std::uint64_t ms)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mNow += ms;
    }
    Notify();
}

// May also move time backwards, and notifies even when the value is unchanged.
void ManualClock::Set(std::uint64_t ms)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mNow = ms;
    }
    Notify();
}

void ManualClock::Notify()
{
    // Observers only wake their loops, so calling them under the lock is
    // safe and keeps a loop from being removed while it is being woken.
    std::lock_guard<std::mutex> lock(mMutex);
    // An observer must not call back into this clock, not even NowMs: the mutex is held here and
    // is not recursive.
    for (auto& entry : mObservers)
        entry.second();
}

} // namespace platform::clock
