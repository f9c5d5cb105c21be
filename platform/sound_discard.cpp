// A device that plays every buffer in no time: the samples are dropped and
// the buffer is reported done at once. Tests use it to follow a sound from
// start to release without a sound card.
#include "platform/sound_worker.h"

namespace platform::sound {

namespace {

class DiscardOutput final : public WorkerOutput {
public:
    explicit DiscardOutput(EventLoop& loop) : WorkerOutput(loop) { Start(); }
    ~DiscardOutput() override { Close(); }

protected:
    void Play(const unsigned char*, std::size_t) override {}
};

} // namespace

std::unique_ptr<Output> OpenDiscard(const Format&, EventLoop& loop, std::int32_t& outError)
{
    outError = 0;
    return std::make_unique<DiscardOutput>(loop);
}

} // namespace platform::sound
