// Timers that never call their owner directly: an expiry posts (or replaces)
// message 2 at priority -20 for the timer's procedure and object, with the
// timer as ref, so a timer has at most one message waiting.
#pragma once

#include "framework/base/UMessageQueue.h"

struct STimer;

namespace UTimer {

void Init();
STimer* New(TMessageProc proc, void* object);
STimer* StartNew(TMessageProc proc, void* object, Uint32 periodMs, bool repeat);
// (Re)starts; repeat false makes it a one-shot timer. Null: 1/2.
void Start(STimer* timer, Uint32 periodMs, bool repeat);
// Stops; a message already queued stays. Null or stopped: nothing.
void Stop(STimer* timer);
bool IsRunning(STimer* timer);
// Queues the timer's message now, without touching its schedule.
void Fire(STimer* timer);
// Stops it, flushes its queued message and frees it. Null: nothing.
void Dispose(STimer* timer);

} // namespace UTimer
