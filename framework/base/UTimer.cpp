#include "framework/base/UTimer.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include "platform/event_loop.h"

#include <memory>
#include <unordered_set>

// One timer; the record itself is the ref of its messages.
struct STimer {
    platform::TimerId timerId; // the loop's timer while running; 0 when stopped
    platform::EventLoop* loop; // the loop that runs it
    TMessageProc proc;
    void* object;
    Uint8 oneShot;
};

namespace {

// The timers not yet disposed: the loop's callback names its timer, found
// alive here whatever the number of timers (a window each, in a burst).
std::unordered_set<STimer*>& Live()
{
    static std::unordered_set<STimer*> live;
    return live;
}

void Queue(STimer* timer)
{
    try {
        UApplication::ReplaceMessage(kMsgTimer, nullptr, 0, kTimerMessagePriority, timer->proc, timer->object, timer);
    } catch (...) {
    }
}

// The loop calls this with the timer and the id it expired under: a timer
// since disposed, or started again under another id, is not this one (ids
// are the loop's own, so the loop is part of the key).
void TimerProc(STimer* timer, platform::EventLoop* loop, platform::TimerId id)
{
    if (!Live().count(timer) || timer->timerId != id || timer->loop != loop)
        return;
    Queue(timer);
    if (timer->oneShot)
        timer->timerId = 0; // the loop has already dropped a one-shot timer
}

void Kill(STimer* timer)
{
    // A loop that is no longer the main one may be gone (a loop replaced
    // under a test): only the main loop is asked to drop the timer.
    if (timer->timerId && timer->loop == &platform::MainLoop())
        timer->loop->RemoveTimer(timer->timerId);
    timer->timerId = 0;
}

} // namespace

void UTimer::Init()
{
}

STimer* UTimer::New(TMessageProc proc, void* object)
{
    auto* timer = static_cast<STimer*>(UMemory::NewClear(sizeof(STimer)));
    timer->proc = proc;
    timer->object = object;
    try {
        Live().insert(timer);
    } catch (...) {
        UMemory::Dispose(timer);
        throw;
    }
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
        auto id = std::make_shared<platform::TimerId>(0);
        platform::EventLoop* where = &loop;
        *id = loop.AddTimer(periodMs, repeat, [timer, where, id] { TimerProc(timer, where, *id); });
        timer->timerId = *id;
        timer->loop = &loop;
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
    Live().erase(timer);
    try {
        if (UApplication::GetQueue())
            UApplication::FlushMessages(timer->proc, timer->object, timer);
    } catch (...) {
    }
    UMemory::Dispose(timer);
}
