// One movie being played: a thread of its own opens it from a byte source,
// demuxes, decodes, converts pictures to the canvas's 0x00RRGGBB at the
// movie box's size and keeps two or three of them queued; its sound goes to a
// platform/sound output. The clock is the sound's (frames heard), else the
// given clock's. The user-interface thread asks for the frame that is due.
#pragma once

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/movie_source.h"
#include "platform/sound.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::movie {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // rows top first, width * height
    std::int64_t timeMs = 0;           // on the movie's time line
};

struct Info {
    int naturalWidth = 0; // 0 x 0: no picture (sound only)
    int naturalHeight = 0;
    std::int64_t durationMs = 0; // 0 when unknown
    bool hasSound = false;
    unsigned soundRate = 0;
    unsigned soundChannels = 0;
};

enum class PlayerState { Opening, Open, Failed };

struct PlayerOptions {
    // Paced: sound plays at its rate and only a due frame is taken. Unpaced
    // (tests, benchmarks): decoding runs as fast as frames are taken.
    bool paced = true;
    bool looping = false;
    // The size pictures are converted to from the first; 0 x 0: the natural size.
    int boxWidth = 0, boxHeight = 0;
    // Where sound goes; by default platform::sound::Open on the loop.
    std::function<std::unique_ptr<sound::Output>(const sound::Format&)> openSound;
};

class Player {
public:
    virtual ~Player() = default;

    virtual PlayerState State() const = 0;
    // Why the open failed, a line of text for the log.
    virtual std::string FailureText() const = 0;
    // Waits at most timeoutMs (real time) for the open to end; true when open.
    virtual bool WaitOpen(int timeoutMs) = 0;
    // Valid once open.
    virtual Info GetInfo() const = 0;

    // The size pictures decoded from now on are converted to; 0 x 0: the
    // natural size. Frames already queued keep theirs.
    virtual void SetBox(int width, int height) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetLooping(bool looping) = 0;
    // Moves to timeMs; what is queued is dropped, playback goes on from there.
    virtual void Seek(std::int64_t timeMs) = 0;
    // The clock: where playback is now, in movie time.
    virtual std::int64_t CurrentTimeMs() const = 0;
    // True at the end (not looping) or when reading failed.
    virtual bool Ended() const = 0;

    // The newest frame due by the clock, dropping older ones; false when none.
    virtual bool TakeDueFrame(Frame& out) = 0;
    // The next frame in order, whatever the clock says; false after timeoutMs
    // or at the end.
    virtual bool WaitFrame(Frame& out, int timeoutMs) = 0;

    // Nested opens the demuxer asked for and was refused (a playlist, an
    // external reference): they never reach a file or the network.
    virtual int RefusedNestedOpens() const = 0;

    // Cancels the reads, stops and joins the thread; idempotent.
    virtual void Close() = 0;
};

// Starts a player on its thread; it opens the source there. Null when the
// build has no movie library (the none backend).
std::unique_ptr<Player> StartPlayer(std::unique_ptr<ByteSource> source, const PlayerOptions& options,
                                    EventLoop& loop, const clock::Clock& clock);

// True when the build has a movie library.
bool HaveMovieLibrary();

} // namespace platform::movie
