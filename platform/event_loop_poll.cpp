// The event loop over poll(): one eventfd for wake-ups and posted callbacks,
// the watched descriptors, and a heap of timer deadlines whose nearest one
// bounds the wait.
#include "platform/event_loop.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <poll.h>
#include <queue>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

class PollEventLoop final : public EventLoop {
public:
    explicit PollEventLoop(clock::Clock* clock);
    ~PollEventLoop() override;

    int Run() override;
    std::size_t Pump(PumpMode mode) override;
    std::size_t PumpWithin(std::uint64_t maxWaitMs) override;
    void Quit(int code) override;
    void Wake() override;
    void Post(std::function<void()> callback) override;
    TimerId AddTimer(std::uint64_t periodMs, bool repeat, std::function<void()> callback) override;
    bool RemoveTimer(TimerId id) override;
    bool HasTimer(TimerId id) const override { return mTimers.count(id) != 0; }
    NotifierId AddNotifier(int fd, unsigned events, std::function<void(unsigned)> callback) override;
    void SetNotifierEvents(NotifierId id, unsigned events) override;
    void RemoveNotifier(NotifierId id) override;
    const clock::Clock& GetClock() const override { return *mClock; }

private:
    struct Timer {
        std::uint64_t period;
        bool repeat;
        std::uint64_t due;
        std::uint64_t generation; // matches the heap entry that is current
        // Held in place: a timer made for every request of a flood costs
        // no block of its own when its callback is small; a pass that runs
        // it takes a copy, which outlives the timer's removal.
        std::function<void()> callback;
    };
    struct Deadline {
        std::uint64_t due;
        std::uint64_t sequence; // equal deadlines fire in the order set
        TimerId id;
        std::uint64_t generation;
        bool operator>(const Deadline& o) const
        {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };
    // The deadlines, nearest first. A removed timer's entry stays behind and
    // is skipped when it comes up; once such entries outnumber the timers,
    // they go in one pass, so that a flood of requests answered long before
    // their time-outs leaves no heap of thousands behind for that long.
    struct Deadlines : std::priority_queue<Deadline, std::vector<Deadline>, std::greater<Deadline>> {
        template <typename Stale>
        void Prune(Stale stale)
        {
            c.erase(std::remove_if(c.begin(), c.end(), stale), c.end());
            std::make_heap(c.begin(), c.end(), comp);
        }
    };
    struct Notifier {
        int fd;
        unsigned events;
        std::shared_ptr<std::function<void(unsigned)>> callback;
    };

    // Runs one callback; an exception is kept until the pass is over, so
    // that one failing callback neither loses nor stalls the others.
    template <typename F>
    void Call(F&& f)
    {
        try {
            f();
        } catch (...) {
            if (!mFailure)
                mFailure = std::current_exception();
        }
    }
    std::size_t RunPosted();
    std::size_t RunDueTimers();
    void Schedule(TimerId id, Timer& timer, std::uint64_t due);
    std::size_t PumpPass(bool wait, int limitMs);
    int TimeoutMs();
    void DrainWake();

    clock::Clock* mClock;
    int mClockObserver = 0;
    int mWakeFd = -1;
    bool mQuit = false;
    std::exception_ptr mFailure;
    int mQuitCode = 0;

    std::mutex mPostMutex;
    std::deque<std::function<void()>> mPosted;

    TimerId mNextTimer = 1;
    std::uint64_t mSequence = 0;
    std::unordered_map<TimerId, Timer> mTimers;
    Deadlines mDeadlines;

    NotifierId mNextNotifier = 1;
    std::map<NotifierId, Notifier> mNotifiers;
    std::vector<pollfd> mPollFds;
    std::vector<NotifierId> mPollIds;
};

PollEventLoop::PollEventLoop(clock::Clock* clock)
    : mClock(clock ? clock : &clock::SystemClock::Get())
{
    mWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mClock->IsManual())
        mClockObserver = mClock->AddObserver([this] { Wake(); });
}

PollEventLoop::~PollEventLoop()
{
    if (mClockObserver)
        mClock->RemoveObserver(mClockObserver);
    if (mWakeFd >= 0)
        close(mWakeFd);
}

int PollEventLoop::Run()
{
    mQuit = false;
    while (!mQuit)
        Pump(PumpMode::WaitForEvents);
    return mQuitCode;
}

void PollEventLoop::Quit(int code)
{
    mQuit = true;
    mQuitCode = code;
    Wake();
}

void PollEventLoop::Wake()
{
    if (mWakeFd < 0)
        return;
    std::uint64_t one = 1;
    // A full counter already means "woken"; nothing else can go wrong here.
    ssize_t n = write(mWakeFd, &one, sizeof(one));
    (void)n;
}

void PollEventLoop::Post(std::function<void()> callback)
{
    {
        std::lock_guard<std::mutex> lock(mPostMutex);
        mPosted.push_back(std::move(callback));
    }
    Wake();
}

void PollEventLoop::DrainWake()
{
    std::uint64_t count;
    while (read(mWakeFd, &count, sizeof(count)) > 0) {
    }
}

std::size_t PollEventLoop::RunPosted()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mPostMutex);
        batch.swap(mPosted);
    }
    for (auto& f : batch) {
        if (f)
            Call(f);
    }
    return batch.size();
}

void PollEventLoop::Schedule(TimerId id, Timer& timer, std::uint64_t due)
{
    timer.due = due;
    timer.generation = ++mSequence;
    mDeadlines.push({due, mSequence, id, timer.generation});
}

TimerId PollEventLoop::AddTimer(std::uint64_t periodMs, bool repeat, std::function<void()> callback)
{
    TimerId id = mNextTimer++;
    Timer& timer = mTimers[id];
    timer.period = periodMs;
    timer.repeat = repeat;
    timer.callback = std::move(callback);
    Schedule(id, timer, mClock->NowMs() + periodMs);
    return id;
}

bool PollEventLoop::RemoveTimer(TimerId id)
{
    if (mTimers.erase(id) == 0)
        return false;
    if (mDeadlines.size() > 2 * mTimers.size() + 64) {
        mDeadlines.Prune([this](const Deadline& d) {
            auto it = mTimers.find(d.id);
            return it == mTimers.end() || it->second.generation != d.generation;
        });
    }
    return true;
}

std::size_t PollEventLoop::RunDueTimers()
{
    std::uint64_t now = mClock->NowMs();
    // Take what is due now first: a callback that adds a timer of period 0
    // must not keep this pass going for ever.
    std::vector<std::pair<TimerId, std::function<void()>>> due;
    while (!mDeadlines.empty() && mDeadlines.top().due <= now) {
        Deadline d = mDeadlines.top();
        mDeadlines.pop();
        auto it = mTimers.find(d.id);
        if (it == mTimers.end() || it->second.generation != d.generation)
            continue;
        Timer& timer = it->second;
        // A one-shot timer's callback is not needed again.
        std::function<void()> callback = timer.repeat ? timer.callback : std::move(timer.callback);
        if (timer.repeat) {
            // Expiries missed while the loop was busy merge into this one.
            std::uint64_t next = timer.due + timer.period;
            if (next <= now)
                next = now + (timer.period ? timer.period : 1);
            Schedule(d.id, timer, next);
        } else {
            timer.generation = 0; // no deadline left; erased when it fires
        }
        due.emplace_back(d.id, std::move(callback));
    }
    std::size_t ran = 0;
    for (auto& [id, callback] : due) {
        auto it = mTimers.find(id);
        if (it == mTimers.end())
            continue; // removed by an earlier callback of this pass
        if (!it->second.repeat)
            mTimers.erase(it);
        Call(callback);
        ++ran;
    }
    return ran;
}

int PollEventLoop::TimeoutMs()
{
    while (!mDeadlines.empty()) {
        const Deadline& d = mDeadlines.top();
        auto it = mTimers.find(d.id);
        if (it != mTimers.end() && it->second.generation == d.generation)
            break;
        mDeadlines.pop();
    }
    if (mDeadlines.empty())
        return -1;
    std::uint64_t now = mClock->NowMs();
    std::uint64_t due = mDeadlines.top().due;
    if (due <= now)
        return 0;
    if (mClock->IsManual())
        return -1; // only Advance (which wakes us) can make it due
    std::uint64_t wait = due - now;
    return wait > std::uint64_t(INT_MAX) ? INT_MAX : int(wait);
}

NotifierId PollEventLoop::AddNotifier(int fd, unsigned events, std::function<void(unsigned)> callback)
{
    NotifierId id = mNextNotifier++;
    mNotifiers[id] = {fd, events & (kNotifyRead | kNotifyWrite),
                      std::make_shared<std::function<void(unsigned)>>(std::move(callback))};
    return id;
}

void PollEventLoop::SetNotifierEvents(NotifierId id, unsigned events)
{
    auto it = mNotifiers.find(id);
    if (it != mNotifiers.end())
        it->second.events = events & (kNotifyRead | kNotifyWrite);
}

void PollEventLoop::RemoveNotifier(NotifierId id)
{
    mNotifiers.erase(id);
}

std::size_t PollEventLoop::Pump(PumpMode mode)
{
    return PumpPass(mode == PumpMode::WaitForEvents, -1);
}

std::size_t PollEventLoop::PumpWithin(std::uint64_t maxWaitMs)
{
    return PumpPass(true, int(std::min<std::uint64_t>(maxWaitMs, INT_MAX)));
}

// One pass; limitMs bounds the wait in real time (-1: no bound).
std::size_t PollEventLoop::PumpPass(bool wait, int limitMs)
{
    std::size_t handled = RunPosted();

    mPollFds.clear();
    mPollIds.clear();
    mPollFds.push_back({mWakeFd, POLLIN, 0});
    mPollIds.push_back(0);
    for (const auto& [id, n] : mNotifiers) {
        // A paused descriptor is left out: its hang-up would spin the loop.
        if (n.events == 0)
            continue;
        short want = 0;
        if (n.events & kNotifyRead)
            want |= POLLIN;
        if (n.events & kNotifyWrite)
            want |= POLLOUT;
        mPollFds.push_back({n.fd, want, 0});
        mPollIds.push_back(id);
    }

    int timeout = 0;
    if (wait && handled == 0) {
        timeout = TimeoutMs();
        if (limitMs >= 0 && (timeout < 0 || timeout > limitMs))
            timeout = limitMs;
    }
    int ready = poll(mPollFds.data(), mPollFds.size(), timeout);
    if (ready < 0 && errno != EINTR)
        ready = 0;

    if (ready > 0) {
        if (mPollFds[0].revents)
            DrainWake();
        // Copy: callbacks may add or remove notifiers, which reuses mPollFds.
        std::vector<std::pair<NotifierId, short>> fired;
        for (std::size_t i = 1; i < mPollFds.size(); ++i) {
            if (mPollFds[i].revents)
                fired.emplace_back(mPollIds[i], mPollFds[i].revents);
        }
        for (auto [id, revents] : fired) {
            auto it = mNotifiers.find(id);
            if (it == mNotifiers.end())
                continue; // removed by an earlier callback of this pass
            unsigned events = 0;
            if (revents & (POLLIN | POLLPRI))
                events |= kNotifyRead;
            if (revents & POLLOUT)
                events |= kNotifyWrite;
            if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
                events |= kNotifyError;
                // A reader learns of the hang-up by reading 0 bytes.
                if (it->second.events & kNotifyRead)
                    events |= kNotifyRead;
            }
            auto callback = it->second.callback; // survives its own removal
            Call([&] { (*callback)(events); });
            ++handled;
        }
    }

    handled += RunDueTimers();
    handled += RunPosted();
    if (mFailure) {
        // Every callback of the pass has run; now the first failure goes on.
        std::exception_ptr failure = mFailure;
        mFailure = nullptr;
        std::rethrow_exception(failure);
    }
    return handled;
}

} // namespace

std::unique_ptr<EventLoop> CreatePollEventLoop(clock::Clock* clock)
{
    return std::make_unique<PollEventLoop>(clock);
}

} // namespace platform
