// Playback through ALSA's default device. Samples go out in slices of about
// 50 ms so that a Close is heard within one slice.
#include "platform/sound_worker.h"
#include "platform/threads.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <mutex>

namespace platform::sound {

namespace {

// ALSA reports a missing card on stderr by itself; the program only cares
// whether a device opened.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput final : public WorkerOutput {
public:
    AlsaOutput(EventLoop& loop, snd_pcm_t* pcm, std::size_t frameBytes, std::size_t sliceFrames)
        : WorkerOutput(loop), mPcm(pcm), mFrameBytes(frameBytes), mSliceFrames(sliceFrames)
    {
        Start();
    }
    ~AlsaOutput() override
    {
        Close();
        snd_pcm_close(mPcm);
    }

protected:
    void Play(const unsigned char* data, std::size_t size) override
    {
        snd_pcm_uframes_t frames = size / mFrameBytes;
        while (frames > 0 && !Stopping()) {
            snd_pcm_uframes_t slice = frames < mSliceFrames ? frames : mSliceFrames;
            snd_pcm_sframes_t n = snd_pcm_writei(mPcm, data, slice);
            if (n < 0) {
                if (snd_pcm_recover(mPcm, int(n), 1) < 0)
                    return; // the device went away: the rest is not heard
                continue;
            }
            data += std::size_t(n) * mFrameBytes;
            frames -= snd_pcm_uframes_t(n);
            mWritten += std::uint64_t(n);
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(mPcm, &delay) < 0 || delay < 0)
                delay = 0;
            std::uint64_t queued = std::uint64_t(delay) < mWritten ? std::uint64_t(delay) : mWritten;
            SetFramesPlayed(mWritten - queued);
        }
    }
    void Drain() override
    {
        snd_pcm_drain(mPcm);
        snd_pcm_prepare(mPcm);
        SetFramesPlayed(mWritten);
    }
    void Finish() override { snd_pcm_drop(mPcm); }

private:
    snd_pcm_t* mPcm;
    std::size_t mFrameBytes;
    std::size_t mSliceFrames;
    std::uint64_t mWritten = 0; // worker thread only
};

} // namespace

std::unique_ptr<Output> OpenAlsa(const Format& format, EventLoop& loop, std::int32_t& outError)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(Quiet); });

    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a busy device must not hang the user-interface
    // thread. A sound server's plug-in starts its threads here: they leave
    // the alarm to us as our own do.
    int err = 0;
    threads::WithAlarmBlocked([&] { err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK); });
    if (err < 0) {
        outError = -err;
        return nullptr;
    }
    snd_pcm_format_t sampleFormat = format.bytesPerSample == 1 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    err = snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.sampleRate,
                             1, 200000);
    if (err >= 0)
        err = snd_pcm_nonblock(pcm, 0);
    if (err < 0) {
        snd_pcm_close(pcm);
        outError = -err;
        return nullptr;
    }
    std::size_t frameBytes = std::size_t(format.channels) * format.bytesPerSample;
    std::size_t slice = format.sampleRate / 20;
    return std::make_unique<AlsaOutput>(loop, pcm, frameBytes, slice ? slice : 1);
}

} // namespace platform::sound
