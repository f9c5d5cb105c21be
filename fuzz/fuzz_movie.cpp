// A movie from memory through the player's byte-source adapter: opened with
// the demuxer list and the nested-open refusal, and a few frames decoded and
// converted (to a small box, so a huge coded size costs no memory here).
// Then once more paced, by a clock of the target's own that jumps a day on:
// played to its end, which a movie without pictures or a sound device (there
// is none here) reaches only by that clock.
#include "fuzz/FuzzReached.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/movie_player.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint64_t kDayMs = 24 * 60 * 60 * 1000;

// A paced movie without pictures, and without a sound device to follow,
// ends only when the clock passes its end.
const FuzzMustRun kMustRun{"EndedByTheClock"};

[[gnu::noinline]] void EndedByTheClock()
{
    FuzzReached();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto loop = platform::CreatePollEventLoop();
    static platform::clock::SystemClock systemClock;
    platform::movie::PlayerOptions options;
    options.paced = false;
    options.boxWidth = 64;
    options.boxHeight = 48;
    options.openSound = [](const platform::sound::Format&) { return nullptr; };
    auto player = platform::movie::StartPlayer(platform::movie::MemorySource(data, size), options, *loop, systemClock);
    if (!player)
        return 0;
    const bool open = player->WaitOpen(2000);
    if (open) {
        FuzzReached();
        platform::movie::Frame frame;
        for (int i = 0; i < 5 && player->WaitFrame(frame, 2000); i++) {
        }
    }
    player->Close();
    if (!open)
        return 0;

    platform::clock::ManualClock clock;
    options.paced = true;
    auto paced = platform::movie::StartPlayer(platform::movie::MemorySource(data, size), options, *loop, clock);
    if (!paced || !paced->WaitOpen(2000)) {
        if (paced)
            paced->Close();
        return 0;
    }
    paced->Play();
    clock.Advance(kDayMs);
    // Every frame is due now; the end wakes the wait, the last frame taken.
    platform::movie::Frame frame;
    for (int i = 0; i < 64 && !paced->Ended() && paced->WaitFrame(frame, 2000); i++) {
    }
    if (paced->Ended() && paced->GetInfo().naturalWidth == 0)
        EndedByTheClock();
    paced->Close();
    return 0;
}
