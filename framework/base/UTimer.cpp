#include "framework/base/UTimer.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include "platform/event_loop.h"

#include <algorithm>
#include <vector>

// One timer; the record itself is the ref of its messages.
struct STimer {
    platform::TimerId timerId; // the loop's timer while running; 0 when stopped
    platform::EventLoop* loop; // the loop that runs it
    TMessageProc proc;
    void* object;
    Uint64 start;              // names the Start the loop's timer came from; 0 when stopped
    Uint32 slot;
    Uint8 oneShot;
};

namespace {

// The timers not yet disposed, by slot: the loop's callback names its timer
// by slot and start, found alive in one step whatever the number of timers
// (a window each in a burst, a request each in a flood), and a disposed
// timer's slot is taken by the next one made.
struct SLive {
    std::vector<STimer*> slots;
    std::vector<Uint32> free;
    Uint64 starts = 0;
};

SLive& Live()
{
    static SLive live;
    return live;
}

void Queue(STimer* timer)
{
    try {
        UApplication::ReplaceMessage(kMsgTimer, nullptr, 0, kTimerMessagePriority, timer->proc, timer->object, timer);
    } catch (...) {
    }
}

// The loop calls this with the slot and the start it expired under: a timer
// since disposed, stopped, or started again (on this loop or another) is not
// this one.
void TimerProc(Uint32 slot, Uint64 start)
{
    SLive& live = Live();
    STimer* timer = slot < live.slots.size() ? live.slots[slot] : nullptr;
    if (!timer || timer->start != start)
        return;
    Queue(timer);
    if (timer->oneShot) {
        timer->timerId = 0; // the loop has already dropped a one-shot timer
        timer->start = 0;
    }
}

void Kill(STimer* timer)
{
    // A loop that is no longer the main one may be gone (a loop replaced
    // under a test): only the main loop is asked to drop the timer.
    if (timer->timerId && timer->loop == &platform::MainLoop())
        timer->loop->RemoveTimer(timer->timerId);
    timer->timerId = 0;
    timer->start = 0;
}

} // namespace

void UTimer::Init()
{
}

STimer* UTimer::New(TMessageProc proc, void* object)
{
    SLive& live = Live();
    if (live.free.empty()) {
        // Room for the slot and for its return, so that Dispose cannot fail;
        // doubled, so that a burst of timers costs each the same.
        const std::size_t room = std::max<std::size_t>(64, live.slots.size() * 2);
        if (live.slots.size() == live.slots.capacity())
            live.slots.reserve(room);
        if (live.free.capacity() < live.slots.size() + 1)
            live.free.reserve(room);
        live.slots.push_back(nullptr);
        live.free.push_back(Uint32(live.slots.size() - 1));
    }
    auto* timer = static_cast<STimer*>(UMemory::NewClear(sizeof(STimer)));
    timer->proc = proc;
    timer->object = object;
    timer->slot = live.free.back();
    live.free.pop_back();
    live.slots[timer->slot] = timer;
    return timer;
}

STimer* UTimer::StartNew(TMessageProc proc, void* object, Uint32 periodMs, bool repeat)
{
    STimer* timer = New(proc, object);
    try {
        Start(timer, periodMs, repeat);
    } catch (...) {
        Dispose(timer);
        throw;
    }
    return timer;
}

void UTimer::Start(STimer* timer, Uint32 periodMs, bool repeat)
{
    FailNil(timer);
    Kill(timer);
    timer->oneShot = repeat ? 0 : 1;
    platform::EventLoop& loop = platform::MainLoop();
    try {
        const Uint64 start = ++Live().starts;
        const Uint32 slot = timer->slot;
        timer->timerId = loop.AddTimer(periodMs, repeat, [slot, start] { TimerProc(slot, start); });
        timer->loop = &loop;
        timer->start = start;
    } catch (...) {
        timer->timerId = 0;
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
}

void UTimer::Stop(STimer* timer)
{
    if (timer)
        Kill(timer);
}

bool UTimer::IsRunning(STimer* timer)
{
    FailNil(timer);
    return timer->timerId != 0;
}

void UTimer::Fire(STimer* timer)
{
    if (timer)
        Queue(timer);
}

void UTimer::Dispose(STimer* timer)
{
    if (!timer)
        return;
    Kill(timer);
    SLive& live = Live();
    live.slots[timer->slot] = nullptr;
    live.free.push_back(timer->slot);
    try {
        if (UApplication::GetQueue())
            UApplication::FlushMessages(timer->proc, timer->object, timer);
    } catch (...) {
    }
    UMemory::Dispose(timer);
}
