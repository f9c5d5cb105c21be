// What the benchmarks that run the application against the test peer share:
// the framework queue and the loop pumped until a condition holds, a Pascal
// string made from a std::string, a big file for the transfers, and the
// paints pumped once as the loop does between events.
#pragma once

#include "framework/base/UApplication.h"
#include "platform/event_loop.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Handles what the framework queue holds, then waits on the loop; false when
// the limit passes first, also when nothing comes to wake the loop.
inline bool PumpUntil(platform::EventLoop* loop, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        UApplication::ProcessMessages();
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        loop->PumpWithin(std::uint64_t(left) + 1);
    }
}

// out becomes s with its length byte in front; the result points into out.
inline Uint8* P(std::string& out, const std::string& s)
{
    out.assign(1, char(s.size()));
    out += s;
    return reinterpret_cast<Uint8*>(out.data());
}

// A file of megabytes MiB of a fixed pattern, for a transfer to carry.
inline void WritePatternFile(const std::string& path, std::uint64_t megabytes)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); i++)
        block[i] = char(i * 131 + 7);
    for (std::uint64_t i = 0; i < megabytes; i++)
        out.write(block.data(), std::streamsize(block.size()));
}

// What the loop does between events: the posted paints, then the messages.
inline void PumpPaints()
{
    platform::MainLoop().Pump(platform::PumpMode::DontWait);
    UApplication::ProcessMessages();
}

} // namespace bench
