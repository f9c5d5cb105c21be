/*
 * Chooses the interface thread's loop: a borrowed replacement if one is set, else an owned default
 * that outlasts such swaps.
 */
#include "platform/event_loop.h"

namespace platform {

namespace {
std::unique_ptr<EventLoop> gDefaultLoop;
EventLoop* gMainLoop = nullptr;
} // namespace

EventLoop& MainLoop()
{
    if (gMainLoop)
        return *gMainLoop;
    if (!gDefaultLoop)
        gDefaultLoop = CreatePollEventLoop(nullptr);
    return *gDefaultLoop;
}

void SetMainLoop(EventLoop* loop)
{
    gMainLoop = loop;
}

} // namespace platform
