// A device that throws the samples away. Without a clock every buffer plays
// in no time and is reported done at once, so tests follow a sound from start
// to release without a sound card; with one (SetDiscardClock) the frames count
// as heard as that clock moves, which paces a movie on a manual clock.
#include "platform/sound_worker.h"

#include <algorithm>
#include <atomic>

namespace platform::sound {

namespace {

std::atomic<const clock::Clock*> gDiscardClock{nullptr};

class DiscardOutput final : public WorkerOutput {
public:
    DiscardOutput(EventLoop& loop, const Format& format, const clock::Clock* clock)
        : WorkerOutput(loop), mFrameBytes(std::size_t(format.channels) * format.bytesPerSample),
          mRate(format.sampleRate), mClock(clock), mStartMs(clock ? clock->NowMs() : 0)
    {
        Start();
    }
    ~DiscardOutput() override { Close(); }

    std::uint64_t FramesPlayed() const override
    {
        std::uint64_t written = mWritten;
        if (!mClock)
            return written;
        std::uint64_t now = mClock->NowMs();
        std::uint64_t elapsed = now > mStartMs ? now - mStartMs : 0;
        return std::min(written, elapsed * mRate / 1000);
    }

protected:
    void Play(const unsigned char*, std::size_t size) override { mWritten += size / mFrameBytes; }

private:
    std::size_t mFrameBytes;
    std::uint64_t mRate;
    const clock::Clock* mClock;
    std::uint64_t mStartMs;
    std::atomic<std::uint64_t> mWritten{0};
};

} // namespace

void SetDiscardClock(const clock::Clock* clock)
{
    gDiscardClock = clock;
}

std::unique_ptr<Output> OpenDiscard(const Format& format, EventLoop& loop, std::int32_t& outError)
{
    outError = 0;
    return std::make_unique<DiscardOutput>(loop, format, gDiscardClock.load());
}

} // namespace platform::sound
