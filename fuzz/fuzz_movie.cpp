// A movie from memory through the player's byte-source adapter: opened with
// the demuxer list and the nested-open refusal, and a few frames decoded and
// converted (to a small box, so a huge coded size costs no memory here).
#include "fuzz/FuzzReached.h"
#include "platform/event_loop.h"
#include "platform/movie_player.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto loop = platform::CreatePollEventLoop();
    static platform::clock::SystemClock clock;
    platform::movie::PlayerOptions options;
    options.paced = false;
    options.boxWidth = 64;
    options.boxHeight = 48;
    options.openSound = [](const platform::sound::Format&) { return nullptr; };
    auto player = platform::movie::StartPlayer(platform::movie::MemorySource(data, size), options, *loop, clock);
    if (!player)
        return 0;
    if (player->WaitOpen(2000)) {
        FuzzReached();
        platform::movie::Frame frame;
        for (int i = 0; i < 5 && player->WaitFrame(frame, 2000); i++) {
        }
    }
    player->Close();
    return 0;
}
