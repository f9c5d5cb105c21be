/*
 * Checks the format and hands each new output to the chosen backend. The choice is one atomic read
 * when an output is opened, so changing it leaves open outputs alone.
 */
#include "platform/sound.h"

#include <atomic>
#include <cerrno>

namespace platform::sound {

namespace {
#ifdef MIROLAN_HAVE_ALSA
std::atomic<Backend> gBackend{Backend::Alsa};
#else
std::atomic<Backend> gBackend{Backend::None};
#endif
} // namespace

void SetBackend(Backend backend)
{
#ifndef MIROLAN_HAVE_ALSA
    // Open has no Alsa case in such a build; storing None lets GetBackend tell the truth.
    if (backend == Backend::Alsa)
        backend = Backend::None;
#endif
    gBackend = backend;
}

Backend GetBackend()
{
    return gBackend;
}

std::unique_ptr<Output> Open(const Format& format, EventLoop& loop, std::int32_t& outError)
{
    outError = 0;
    if (format.channels == 0 || format.sampleRate == 0 || (format.bytesPerSample != 1 && format.bytesPerSample != 2)) {
        outError = EINVAL;
        return nullptr;
    }
    switch (gBackend.load()) {
#ifdef MIROLAN_HAVE_ALSA
    case Backend::Alsa:
        return OpenAlsa(format, loop, outError);
#endif
    case Backend::Discard:
        return OpenDiscard(format, loop, outError);
    default:
        // None ends here.
        outError = ENODEV;
        return nullptr;
    }
}

} // namespace platform::sound
