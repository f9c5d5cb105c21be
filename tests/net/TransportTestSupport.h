// Shared by the transport tests: a recorder of transport messages and a pump
// that runs the event loop and the framework queue until a condition holds.
#pragma once

#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace transport_test {

struct SRecorder {
    std::vector<Uint32> ids;
    std::vector<void*> refs;

    static void Proc(void* object, void* ref, Uint32 id, const void*, Uint32)
    {
        SRecorder* r = static_cast<SRecorder*>(object);
        r->ids.push_back(id);
        r->refs.push_back(ref);
    }
    size_t Count(Uint32 id) const
    {
        size_t n = 0;
        for (Uint32 i : ids)
            n += i == id;
        return n;
    }
    bool Has(Uint32 id) const { return Count(id) != 0; }
};

// Runs loop passes until pred holds or the time is up (real time).
// The bound only ends a wait that failed; a loaded machine may take long.
inline bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 30000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    platform::EventLoop& loop = platform::MainLoop();
    // A loop over a manual clock has no real-time timer to bound its wait.
    bool manual = loop.GetClock().IsManual();
    platform::TimerId tick = manual ? 0 : loop.AddTimer(10, true, [] {});
    bool ok = false;
    for (;;) {
        UApplication::ProcessMessages();
        if (pred()) {
            ok = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline)
            break;
        if (manual)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            loop.Pump(platform::PumpMode::WaitForEvents);
    }
    if (tick)
        loop.RemoveTimer(tick);
    return ok;
}

// Runs loop passes for a while (to see that nothing more happens).
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

inline Uint32 TextAddress(STransportAddress& a, const std::string& text, Uint16 port = 0)
{
    return UTransport::MakeAddress(a, text.data(), Uint32(text.size()), port);
}

inline Uint32 LoopbackAddress(STransportAddress& a, Uint16 port)
{
    const Uint8 bytes[4] = {127, 0, 0, 1};
    Uint32 ipv4;
    std::memcpy(&ipv4, bytes, 4);
    return UTransport::MakeAddress(a, ipv4, port);
}

template <class F>
bool FailsWith(F f, Int16 errClass, Int16 code)
{
    try {
        f();
    } catch (const SError& e) {
        return e.errClass == errClass && e.code == code;
    }
    return false;
}

} // namespace transport_test
