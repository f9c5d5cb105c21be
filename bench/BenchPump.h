// What the benchmarks that run the application against the test peer share:
// the framework queue and the loop pumped until a condition holds, and a
// Pascal string made from a std::string.
#pragma once

#include "framework/base/UApplication.h"
#include "platform/event_loop.h"

#include <chrono>
#include <functional>
#include <string>

namespace bench {

// Handles what the framework queue holds, then waits on the loop; false when
// the limit passes first.
inline bool PumpUntil(platform::EventLoop* loop, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        UApplication::ProcessMessages();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop->Pump(platform::PumpMode::WaitForEvents);
    }
}

// out becomes s with its length byte in front; the result points into out.
inline Uint8* P(std::string& out, const std::string& s)
{
    out.assign(1, char(s.size()));
    out += s;
    return reinterpret_cast<Uint8*>(out.data());
}

} // namespace bench
