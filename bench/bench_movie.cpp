// The movie player decoding and converting a 1080p clip of 10 s (made at
// bench time with the ffmpeg tool), unpaced, taking every frame in canvas
// pixels, against the tool itself converting the same file to bgr0 into
// /dev/null with the same decoder. Target: at most 1.2 x the tool's time.
// The tool runs as a process (its start-up counts against it).
#include "BenchRounds.h"

#include "platform/event_loop.h"
#include "platform/movie_player.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRounds = 5;
constexpr double kTarget = 1.2;

bool Run(const std::string& args)
{
    return std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " </dev/null").c_str()) == 0;
}

} // namespace

int main()
{
    bench::TempFolder dir("movie");
    const std::string clip = dir.Path() + "/clip.mov";
    if (!Run("-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=10 -c:v mpeg4 -q:v 4 -g 25 '" + clip + "'")) {
        std::printf("bench_movie: the ffmpeg tool could not make the clip\n");
        return 1;
    }
    auto loop = platform::CreatePollEventLoop();
    platform::clock::SystemClock clock;
    int frames = 0;
    bool ok = true;
    bench::Rounds r = bench::Alternate(
        kRounds,
        [&](int) {
            return bench::Measure([&] {
                ok &= Run("-i '" + clip + "' -f rawvideo -pix_fmt bgr0 -sws_flags bicubic /dev/null");
            });
        },
        [&](int) {
            return bench::Measure([&] {
                platform::movie::PlayerOptions options;
                options.paced = false;
                options.openSound = [](const platform::sound::Format&) { return nullptr; };
                auto player =
                    platform::movie::StartPlayer(platform::movie::OpenFileSource(clip), options, *loop, clock);
                if (!player || !player->WaitOpen(30000)) {
                    ok = false;
                    return;
                }
                platform::movie::Frame frame;
                frames = 0;
                while (player->WaitFrame(frame, 30000))
                    frames++;
            });
        });
    if (!ok || frames != 250) {
        std::printf("bench_movie: decoding failed (%d frames)\n", frames);
        return 1;
    }
    std::printf("bench_movie: 1920 x 1080, 250 frames of mpeg4 to 0x00RRGGBB\n");
    bench::PrintSide("ffmpeg tool to bgr0", r.base);
    bench::PrintSide("player, unpaced", r.ours);
    bench::Spread s = bench::RatioOf(r, bench::Ratio::Time);
    return bench::Verdict(bench::Target("player / tool", s, bench::Ratio::Time, kTarget));
}
