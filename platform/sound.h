// PCM playback. Each output plays the buffers written to it, in order, on a
// worker thread of its own; when a buffer has played, its done callback runs
// on the event loop's thread. No device means no output and an error number,
// never a crash: the framework then plays nothing.
#pragma once

#include "platform/clock.h"
#include "platform/event_loop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::sound {

struct Format {
    unsigned channels = 0;
    unsigned sampleRate = 0;     // frames per second
    unsigned bytesPerSample = 0; // 1: unsigned 8-bit, 2: signed 16-bit little-endian
};

class Output {
public:
    virtual ~Output() = default;
    // Queues a buffer; data must stay valid until done runs (on loop's
    // thread) or the output is closed. done is never called after Close.
    virtual void Write(const void* data, std::size_t size, std::function<void()> done) = 0;
    // Stops at once and drops what is still queued; waits for the worker.
    virtual void Close() = 0;
    // Frames heard so far (any thread): what a movie keeps its pictures to.
    virtual std::uint64_t FramesPlayed() const = 0;
};

enum class Backend {
    Alsa,    // the default device through ALSA
    Discard, // plays in no time and throws the samples away (tests)
    None,    // no device at all
};

// Which backend new outputs use; Alsa unless changed (None when the build
// has no ALSA).
void SetBackend(Backend backend);
Backend GetBackend();

// With a clock, discard outputs opened afterwards play in the clock's time
// (a test's manual clock paces them); null: in no time.
void SetDiscardClock(const clock::Clock* clock);

// Opens an output; null with a host error number (errno meaning) when
// there is no device or it refuses the format.
std::unique_ptr<Output> Open(const Format& format, EventLoop& loop, std::int32_t& outError);

// Backends, one file each.
std::unique_ptr<Output> OpenAlsa(const Format& format, EventLoop& loop, std::int32_t& outError);
std::unique_ptr<Output> OpenDiscard(const Format& format, EventLoop& loop, std::int32_t& outError);

} // namespace platform::sound
