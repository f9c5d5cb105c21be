// The player over FFmpeg: one thread per movie owns every FFmpeg object; the
// user-interface thread only takes frames and reads the clock, under mMutex.
#include "platform/movie.h"
#include "platform/movie_ffmpeg_io.h"
#include "platform/movie_ffmpeg_library.h"
#include "platform/movie_player.h"
#include "platform/threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::movie {

namespace {

// Bounds both the picture size a movie may claim and the box it is scaled into, so a row of at
// most 16384 * 4 = 65536 bytes fits in an int.
constexpr int kMaxSide = 16384;
// Decoding pauses at this many waiting pictures, but one packet or the final flush may yield
// several, so mFrames can hold more for a while.
constexpr std::size_t kQueuedFrames = 3;
// Counts both packet queues together, since reading on for one stream also piles up packets of the
// other.
constexpr std::size_t kQueuedPackets = 512;
constexpr std::int64_t kSoundAheadMs = 250;

// The live players, so that the program's clean-up can stop them all
// before the data handler's providers go.
std::mutex gLiveMutex;
std::vector<Player*> gLive;

// Samples handed to the output stay here until FramesPlayed reaches endFrame or the output has
// been closed, so the buffer passed to Write outlives its playing.
struct SoundChunk {
    std::vector<std::int16_t> samples;
    std::uint64_t endFrame; // frames written once this one has played
};

// The default null lib is the one null packets get; unique_ptr does not call its deleter for null,
// so it is not followed.
struct PacketFree {
    const FFmpeg* lib = nullptr;
    void operator()(AVPacket* p) const { lib->av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>; // null: the decoder's flush

// The player thread reads packets into two queues, decodes them and leaves scaled pictures in
// mFrames, where callers take them. Calls such as Seek and Pause set fields under mMutex and
// signal mChanged; Run picks the wishes up at its next turn. Movie time follows the frames the
// sound output has played while one is open, and mClock otherwise.
class FFmpegPlayer final : public Player {
public:
    // A null lib makes a player that fails at once with why.
    FFmpegPlayer(const FFmpeg* lib, const std::string& why, std::unique_ptr<ByteSource> source,
                 const PlayerOptions& options, EventLoop& loop, const clock::Clock& clock)
        : mLib(lib), mSource(std::move(source)), mOptions(options), mClock(clock), mIO(lib, *mSource, mCancel)
    {
        mWhy = why;
        mLooping = options.looping;
        mBoxWidth = std::clamp(options.boxWidth, 0, kMaxSide);
        mBoxHeight = std::clamp(options.boxHeight, 0, kMaxSide);
        if (!mOptions.openSound)
            mOptions.openSound = [&loop](const sound::Format& f) {
                // The function keeps loop by reference, and the player keeps clock likewise, so
                // both must outlive the player.
                std::int32_t error = 0;
                return sound::Open(f, loop, error);
            };
        // Started only when the fields set above are filled, since Run may read them at once.
        mThread = threads::Start([this] { Run(); });
        std::lock_guard<std::mutex> lock(gLiveMutex);
        gLive.push_back(this);
    }
    ~FFmpegPlayer() override
    {
        {
            // Unlisted first: CloseAllPlayers holds this mutex while it closes players, so this
            // object cannot go away under it. The lock is dropped again before Close joins the
            // thread.
            std::lock_guard<std::mutex> lock(gLiveMutex);
            gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
        }
        Close();
    }

    PlayerState State() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mState;
    }
    std::string FailureText() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mWhy;
    }
    bool WaitOpen(int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // A failed open ends the wait as well, so false means failed or still opening; State tells
        // which.
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mState != PlayerState::Opening; });
        return mState == PlayerState::Open;
    }
    Info GetInfo() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mInfo;
    }
    void SetBox(int width, int height) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Zero stands for the natural size. Pictures already queued keep the size they were scaled
        // to; later ones follow the new box.
        mBoxWidth = std::clamp(width, 0, kMaxSide);
        mBoxHeight = std::clamp(height, 0, kMaxSide);
    }
    void Play() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPlaying)
            return;
        mPlaying = true;
        // mBaseMs already holds the time reached at the pause, so the clock only needs a new
        // starting point.
        mClockStartMs = mClock.NowMs();
        if (mResyncOnPlay) {
            // The sound queued at the pause was dropped: start both again here.
            mSeekTo = mBaseMs - mLoopOffsetMs;
            mResyncOnPlay = false;
        }
        mChanged.notify_all();
    }
    void Pause() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mPlaying)
            return;
        // Read while mPlaying is still set, because NowLocked gives back the old mBaseMs for a
        // stopped player.
        mBaseMs = NowLocked();
        mPlaying = false;
        if (mSound) {
            mCloseSound = true;
            mResyncOnPlay = true;
        }
        mChanged.notify_all();
    }
    bool IsPlaying() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPlaying;
    }
    void SetLooping(bool looping) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLooping = looping;
        mChanged.notify_all();
    }
    void Seek(std::int64_t timeMs) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSeekTo = std::max<std::int64_t>(0, timeMs);
        // Pictures of the old place go at once. The player thread may still add one before it
        // notices mSeekTo, which is why DoSeek clears the queue again.
        mFrames.clear();
        // A seek into bytes still downloading: time stands until its picture is there.
        mHoldClock = mInfo.naturalWidth > 0;
        mBaseMs = mSeekTo;
        mLoopOffsetMs = 0;
        mClockStartMs = mClock.NowMs();
        mEnded = false;
        mChanged.notify_all();
    }
    std::int64_t CurrentTimeMs() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return NowLocked();
    }
    bool Ended() const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The player thread can be done while its last pictures still wait to be taken, so the
        // movie is over only when they are gone too.
        return mEnded && mFrames.empty();
    }
    bool TakeDueFrame(Frame& out) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Until the player thread has carried out the seek, a queued picture may belong to the old
        // place.
        if (mSeekTo >= 0)
            return false;
        std::int64_t now = NowLocked();
        bool found = false;
        // Late pictures are passed over: with 0, 40 and 80 ms queued and the clock at 85, out ends
        // up with the one of 80 and the buffers of the other two go to mSpare.
        while (!mFrames.empty() && mFrames.front().timeMs <= now) {
            Hand(out);
            found = true;
        }
        if (found)
            mChanged.notify_all();
        return found;
    }
    bool WaitFrame(Frame& out, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // Takes the next picture whether or not it is due. The end of the movie or a failure also
        // stops the wait, and the answer is then false if nothing is queued.
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return (!mFrames.empty() && mSeekTo < 0) || mEnded || mState == PlayerState::Failed;
        });
        if (mFrames.empty() || mSeekTo >= 0)
            return false;
        Hand(out);
        mChanged.notify_all();
        return true;
    }
    int RefusedNestedOpens() const override { return mIO.RefusedNestedOpens(); }
    void Close() override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // mStop ends the loop at its next turn, and the cancelling below reaches a read in
            // progress, so both must come before the join. mMutex is released in between because
            // the thread needs it to finish. A second call finds no thread to join.
            mStop = true;
            mChanged.notify_all();
        }
        mCancel = true;
        mSource->Cancel();
        if (mThread.joinable())
            mThread.join();
        std::lock_guard<std::mutex> lock(mMutex);
        mEnded = true; // a closed movie plays no more
        mFrames.clear();
        mPlaying = false;
    }

private:
    // Gives the front frame to out and keeps out's old pixels for a later
    // frame, so that pictures of the same size never allocate; mMutex held.
    void Hand(Frame& out)
    {
        // The swap puts out's former picture into the slot about to be popped, so its buffer moves
        // to mSpare without a copy. Beyond four spare buffers the old one is simply freed.
        std::swap(out, mFrames.front());
        std::vector<std::uint32_t>& old = mFrames.front().pixels;
        if (old.capacity() > 0 && mSpare.size() < kQueuedFrames + 1)
            mSpare.push_back(std::move(old));
        mFrames.pop_front();
    }

    // Movie time now; mMutex held.
    std::int64_t NowLocked() const
    {
        if (!mPlaying)
            return mBaseMs;
        // With a base of 2000 ms, 44100 Hz and 22050 frames played, the time is 2000 + 500 = 2500
        // ms: pictures follow the sound that has been played, not the sound written.
        if (mSound && mSoundRate)
            return mBaseMs + std::int64_t(mSound->FramesPlayed() * 1000 / mSoundRate);
        // After a seek time stands at mBaseMs until QueuePicture delivers a picture and restarts
        // the clock from there.
        if (mHoldClock)
            return mBaseMs;
        return mBaseMs + std::int64_t(mClock.NowMs() - mClockStartMs);
    }

    void Fail(const std::string& why)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // State, reason and end change under one lock, so a waiter woken here finds the reason
        // already set.
        mState = PlayerState::Failed;
        mWhy = why;
        mEnded = true;
        mChanged.notify_all();
    }

    bool OpenDecoder(int index, AVCodecContext*& out, std::string& why)
    {
        AVStream* st = mFormat->streams[index];
        const AVCodec* codec = mLib->avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) {
            why = "no decoder for the movie's coding";
            return false;
        }
        // out is the member itself, so a context that fails further down is still freed by
        // FreeAll.
        out = mLib->avcodec_alloc_context3(codec);
        if (!out || mLib->avcodec_parameters_to_context(out, st->codecpar) < 0) {
            why = "out of memory";
            return false;
        }
        out->pkt_timebase = st->time_base;
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Frame threads hold back one picture each: small movies, which
            // stream as previews, show their first picture at once; large
            // ones decode on as many cores as their size wants.
            const std::int64_t pixels = std::int64_t(st->codecpar->width) * st->codecpar->height;
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            // One thread for each 320x240 of picture: 640x480 gives 307200 / 76800 = 4, while
            // 1920x1080 gives 27 and is cut to the number of cores, at most 8.
            out->thread_count = int(std::clamp<std::int64_t>(pixels / (320 * 240), 1, std::min(cores, 8u)));
            out->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        }
        if (mLib->avcodec_open2(out, codec, nullptr) < 0) {
            why = "the movie's coding cannot be decoded";
            return false;
        }
        return true;
    }

    bool Open()
    {
        std::string why;
        // Each failure from here on leaves what was opened so far in the members; Run calls
        // FreeAll after a false return.
        mFormat = mIO.OpenInput(why);
        if (!mFormat) {
            Fail(why);
            return false;
        }
        if (mLib->avformat_find_stream_info(mFormat, nullptr) < 0) {
            Fail("the movie's streams cannot be read");
            return false;
        }
        Info info;
        mVideoIndex = mLib->av_find_best_stream(mFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        mAudioIndex = mLib->av_find_best_stream(mFormat, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (mVideoIndex < 0 && mAudioIndex < 0) {
            Fail("the movie has neither picture nor sound");
            return false;
        }
        if (mVideoIndex >= 0) {
            AVCodecParameters* par = mFormat->streams[mVideoIndex]->codecpar;
            if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) {
                Fail("the movie's picture size is out of range");
                return false;
            }
            if (!OpenDecoder(mVideoIndex, mVideo, why)) {
                Fail(why);
                return false;
            }
            AVRational sar = mLib->av_guess_sample_aspect_ratio(mFormat, mFormat->streams[mVideoIndex], nullptr);
            std::int64_t w = par->width;
            // Pixels that are not square change the width alone, rounded to nearest: 720 wide at
            // 16:15 gives (11520 + 7) / 15 = 768.
            if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
                w = std::clamp<std::int64_t>((w * sar.num + sar.den / 2) / sar.den, 1, kMaxSide);
            info.naturalWidth = int(w);
            info.naturalHeight = par->height;
        }
        if (mAudioIndex >= 0) {
            if (!OpenDecoder(mAudioIndex, mAudio, why)) {
                Fail(why);
                return false;
            }
            // More than two channels are mixed down to stereo. The rate stays as it is, so the
            // frames written measure movie time directly.
            int channels = std::clamp(mAudio->ch_layout.nb_channels, 1, 2);
            if (mAudio->sample_rate <= 0 || mAudio->sample_rate > 384000) {
                Fail("the movie's sound rate is out of range");
                return false;
            }
            AVChannelLayout outLayout;
            mLib->av_channel_layout_default(&outLayout, channels);
            if (mLib->swr_alloc_set_opts2(&mResample, &outLayout, AV_SAMPLE_FMT_S16, mAudio->sample_rate, &mAudio->ch_layout,
                                    mAudio->sample_fmt, mAudio->sample_rate, 0, nullptr) < 0 ||
                mLib->swr_init(mResample) < 0) {
                Fail("the movie's sound cannot be converted");
                return false;
            }
            info.hasSound = true;
            info.soundRate = unsigned(mAudio->sample_rate);
            info.soundChannels = unsigned(channels);
        }
        // FFmpeg counts this duration in microseconds: 12500000 becomes 12500 ms. An unknown
        // length leaves durationMs as Info sets it.
        if (mFormat->duration > 0)
            info.durationMs = mFormat->duration / 1000;
        std::lock_guard<std::mutex> lock(mMutex);
        // Published together with the state, so whoever sees Open also gets the complete Info.
        mInfo = info;
        mSoundRate = info.soundRate;
        mState = PlayerState::Open;
        mChanged.notify_all();
        return true;
    }

    std::int64_t StreamMs(int index, std::int64_t ts) const
    {
        AVStream* st = mFormat->streams[index];
        if (ts == AV_NOPTS_VALUE)
            return 0;
        // Times count from the stream's own start: with a time base of 1/90000 and a start of
        // 90000, the timestamp 180000 becomes 90000 ticks, that is 1000 ms.
        if (st->start_time != AV_NOPTS_VALUE)
            ts -= st->start_time;
        return mLib->av_rescale_q(ts, st->time_base, AVRational{1, 1000});
    }

    // Converts and queues one decoded picture.
    bool QueuePicture(AVFrame* f)
    {
        if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide) {
            // Nothing clears this flag again, so a looping movie ends at the end of its data
            // instead of starting over.
            mReadFailed = true;
            return false;
        }
        std::int64_t t = StreamMs(mVideoIndex, f->best_effort_timestamp);
        std::int64_t frameMs = 0;
        if (f->pkt_duration > 0)
            frameMs = mLib->av_rescale_q(f->pkt_duration, mFormat->streams[mVideoIndex]->time_base, AVRational{1, 1000});
        // A picture without a duration counts as 1 ms long, so the movie's end still lies after
        // its last picture.
        mLastEndMs = std::max(mLastEndMs, t + std::max<std::int64_t>(frameMs, 1));
        // Judged by the picture's end: for a seek to 1000 ms with pictures of 40 ms, the one at
        // 960 ends at 1000 and is dropped, while one at 980 is still showing then and is kept.
        if (t + std::max<std::int64_t>(frameMs, 1) <= mDropBeforeMs)
            return true; // before where a seek asked to land
        int w, h;
        {
            // The box is copied so that the scaling below runs without mMutex and callers need not
            // wait for it.
            std::lock_guard<std::mutex> lock(mMutex);
            w = mBoxWidth ? mBoxWidth : mInfo.naturalWidth;
            h = mBoxHeight ? mBoxHeight : mInfo.naturalHeight;
        }
        if (w <= 0 || h <= 0)
            return true;
        // The same context serves as long as sizes and format stay the same; a new box or picture
        // size gets a new one here.
        mScale = mLib->sws_getCachedContext(mScale, f->width, f->height, AVPixelFormat(f->format), w, h, AV_PIX_FMT_BGR0,
                                      SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!mScale) {
            mReadFailed = true;
            return false;
        }
        Frame frame;
        frame.width = w;
        frame.height = h;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (!mSpare.empty()) {
                frame.pixels = std::move(mSpare.back());
                mSpare.pop_back();
            }
        }
        frame.pixels.resize(std::size_t(w) * std::size_t(h));
        // BGR0 stores blue, green, red and a zero byte, which a little-endian host reads as
        // 0x00RRGGBB in each pixel.
        std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(frame.pixels.data()), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        mLib->sws_scale(mScale, f->data, f->linesize, 0, f->height, dst, stride);
        std::lock_guard<std::mutex> lock(mMutex);
        // Times go on rising across loops: in the second pass of a movie of 4000 ms, the picture
        // at 40 is queued as 4040.
        frame.timeMs = t + mLoopOffsetMs;
        mFrames.push_back(std::move(frame));
        if (mHoldClock) {
            mHoldClock = false;
            mClockStartMs = mClock.NowMs();
        }
        mChanged.notify_all();
        return true;
    }

    void DecodeVideo(AVPacket* pkt)
    {
        // Each call takes out every picture that is ready, so the decoder has room for the next
        // packet. A null packet starts the flush, and the loop below then brings out the pictures
        // held back by the frame threads.
        if (mLib->avcodec_send_packet(mVideo, pkt) < 0 && pkt)
            return; // a damaged packet: skip it
        while (mLib->avcodec_receive_frame(mVideo, mFrame) == 0) {
            QueuePicture(mFrame);
            mLib->av_frame_unref(mFrame);
        }
        if (!pkt)
            mVideoDrained = true;
    }

    // Sound frames queued in the output and not yet heard.
    std::uint64_t SoundBacklog()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mSound)
            return 0;
        std::uint64_t played = mSound->FramesPlayed();
        while (!mChunks.empty() && mChunks.front().endFrame <= played)
            mChunks.pop_front();
        // The comparison keeps the unsigned difference from wrapping should the output report more
        // frames than were written.
        return mWrittenFrames > played ? mWrittenFrames - played : 0;
    }

    void WriteSound(const std::int16_t* samples, int frames)
    {
        if (frames <= 0)
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mSound)
            return;
        SoundChunk chunk;
        chunk.samples.assign(samples, samples + std::size_t(frames) * mInfo.soundChannels);
        mWrittenFrames += std::uint64_t(frames);
        chunk.endFrame = mWrittenFrames;
        mChunks.push_back(std::move(chunk));
        const SoundChunk& c = mChunks.back();
        mSound->Write(c.samples.data(), c.samples.size() * sizeof(std::int16_t), nullptr);
    }

    void DecodeAudio(AVPacket* pkt)
    {
        if (mLib->avcodec_send_packet(mAudio, pkt) < 0 && pkt)
            return;
        while (mLib->avcodec_receive_frame(mAudio, mFrame) == 0) {
            // Read without mMutex because this thread alone writes mInfo, in Open.
            int channels = int(mInfo.soundChannels);
            // An upper bound that makes room for the conversion; n below tells how many frames
            // really came out. A negative n, for a failed conversion, writes nothing.
            int outMax = mLib->swr_get_out_samples(mResample, mFrame->nb_samples);
            if (outMax > 0) {
                mSamples.resize(std::size_t(outMax) * std::size_t(channels));
                std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(mSamples.data())};
                int n = mLib->swr_convert(mResample, out, outMax, const_cast<const std::uint8_t**>(mFrame->extended_data),
                                    mFrame->nb_samples);
                int skip = 0;
                if (mDropBeforeMs > 0 && mFrame->best_effort_timestamp != AV_NOPTS_VALUE) {
                    std::int64_t t = StreamMs(mAudioIndex, mFrame->best_effort_timestamp);
                    // Cuts the sound to the exact place of a seek: for 1000 ms and a block
                    // starting at 990 at 48000 Hz, the first 10 * 48000 / 1000 = 480 frames are
                    // left out.
                    if (t < mDropBeforeMs)
                        skip = int(std::min<std::int64_t>(n, (mDropBeforeMs - t) * mAudio->sample_rate / 1000));
                }
                if (n > skip)
                    WriteSound(mSamples.data() + std::size_t(skip) * std::size_t(channels), n - skip);
            }
            mLib->av_frame_unref(mFrame);
        }
        if (!pkt)
            mAudioDrained = true;
    }

    void OpenSoundIfWanted()
    {
        bool want;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // A paced player asks for the output only while playing, so a paused movie opens none;
            // an unpaced one opens it at once. After one refusal it does not ask again.
            want = mAudio && !mSound && !mNoSoundDevice && !mAudioDrained && (mPlaying || !mOptions.paced);
        }
        if (!want)
            return;
        sound::Format format{mInfo.soundChannels, mInfo.soundRate, 2};
        // Called without mMutex, so that callers need not wait while the device opens.
        std::unique_ptr<sound::Output> out = mOptions.openSound(format);
        std::lock_guard<std::mutex> lock(mMutex);
        if (!out) {
            mNoSoundDevice = true; // silent: the loop's clock leads
            mAudioPackets.clear();
            // Counts the sound as finished, or the end test in Run would wait for packets that are
            // not going to be decoded.
            mAudioDrained = true;
            return;
        }
        // The sound clock starts where the loop's clock has got to.
        mBaseMs = NowLocked();
        mSound = std::move(out);
        mWrittenFrames = 0;
        mChunks.clear();
    }

    void CloseSound()
    {
        std::unique_ptr<sound::Output> out;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Taken while mSound is still set, so the time the sound reached becomes the base from
            // which mClock goes on. When paused, mBaseMs already holds the right time.
            if (mSound && mPlaying)
                mBaseMs = NowLocked();
            mClockStartMs = mClock.NowMs();
            out = std::move(mSound);
            mCloseSound = false;
        }
        // Closed outside the lock, and before mChunks is cleared, because the output may still be
        // playing from those samples.
        if (out)
            out->Close();
        std::lock_guard<std::mutex> lock(mMutex);
        mChunks.clear();
        mWrittenFrames = 0;
    }

    void ClearPackets()
    {
        mVideoPackets.clear();
        mAudioPackets.clear();
        mEof = false;
        mVideoDrained = !mVideo;
        mAudioDrained = !mAudio || mNoSoundDevice;
        // A decoder that has been flushed with a null packet takes no more packets until its
        // buffers are reset, so every seek and loop needs this.
        if (mVideo)
            mLib->avcodec_flush_buffers(mVideo);
        if (mAudio)
            mLib->avcodec_flush_buffers(mAudio);
    }

    void DoSeek(std::int64_t targetMs, bool loop)
    {
        // A loop keeps the output, the queued pictures and the running clock, so that the last
        // pass plays out while the next is being decoded. Any other seek drops all three.
        if (!loop)
            CloseSound();
        std::int64_t ts = targetMs * 1000;
        if (mFormat->start_time != AV_NOPTS_VALUE)
            ts += mFormat->start_time;
        // The range ends at ts, so reading resumes at or before the target, as a rule at a key
        // picture. What is decoded between there and the target is dropped by way of
        // mDropBeforeMs.
        mLib->avformat_seek_file(mFormat, -1, INT64_MIN, ts, ts, 0);
        ClearPackets();
        mDropBeforeMs = targetMs;
        if (!loop) {
            std::lock_guard<std::mutex> lock(mMutex);
            mFrames.clear();
            // Set again although Seek did so already: CloseSound above has moved the base, and a
            // picture finished in the meantime may have released the held clock.
            mBaseMs = targetMs;
            mLoopOffsetMs = 0;
            mClockStartMs = mClock.NowMs();
            mEnded = false;
            mHoldClock = mVideo != nullptr;
        }
    }

    void Run()
    {
        // Without the library there is nothing to free, and FreeAll would call through the null
        // pointer.
        if (!mLib) {
            Fail(mWhy);
            return;
        }
        if (!Open()) {
            FreeAll();
            return;
        }
        mFrame = mLib->av_frame_alloc();
        mPacket = mLib->av_packet_alloc();
        if (!mFrame || !mPacket) {
            Fail("out of memory");
            FreeAll();
            return;
        }
        mVideoDrained = !mVideo;
        mAudioDrained = !mAudio || mNoSoundDevice;
        for (;;) {
            std::int64_t seekTo = -1;
            bool closeSound = false;
            bool playing, looping;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mStop)
                    break;
                seekTo = mSeekTo;
                closeSound = mCloseSound;
                playing = mPlaying;
                looping = mLooping;
            }
            if (closeSound)
                CloseSound();
            if (seekTo >= 0) {
                DoSeek(seekTo, false);
                std::lock_guard<std::mutex> lock(mMutex);
                // A different target asked for while DoSeek ran stays in place and is carried out
                // at the next turn.
                if (mSeekTo == seekTo)
                    mSeekTo = -1;
                mChanged.notify_all();
                continue;
            }
            OpenSoundIfWanted();

            bool progress = false;
            std::size_t queued;
            bool haveSound;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                queued = mFrames.size();
                haveSound = mSound != nullptr;
            }
            if (queued < kQueuedFrames && !mVideoPackets.empty()) {
                PacketPtr p = std::move(mVideoPackets.front());
                mVideoPackets.pop_front();
                DecodeVideo(p.get());
                progress = true;
            }
            // Keeps about 250 ms of sound ahead: at 48000 Hz more is decoded while fewer than 250
            // * 48000 / 1000 = 12000 frames wait. An unpaced player writes without this limit.
            bool soundWanted = haveSound && (!mOptions.paced || (playing && SoundBacklog() * 1000 < kSoundAheadMs * mSoundRate));
            if (soundWanted && !mAudioPackets.empty()) {
                PacketPtr p = std::move(mAudioPackets.front());
                mAudioPackets.pop_front();
                DecodeAudio(p.get());
                progress = true;
            }
            bool needVideo = mVideo && queued < kQueuedFrames && mVideoPackets.empty();
            bool needAudio = soundWanted && mAudioPackets.empty();
            // Sound nobody hears and no picture: only the clock plays, and the
            // packets are read just to learn where the data ends.
            bool silent = !mVideo && mNoSoundDevice;
            if ((needVideo || needAudio || silent) && !mEof &&
                mVideoPackets.size() + mAudioPackets.size() < kQueuedPackets) {
                ReadPacket(mAudio && !mNoSoundDevice);
                progress = true;
            }
            // Over only when the data is read, both queues are empty and the picture decoder has
            // given up its last pictures.
            if (mEof && mVideoPackets.empty() && mAudioPackets.empty() && mVideoDrained &&
                (mAudioDrained || !haveSound) && (!silent || SilenceOver(looping))) {
                if (looping && !mReadFailed && mLastEndMs > 0) {
                    {
                        std::lock_guard<std::mutex> lock(mMutex);
                        // Grows by one pass each time: with 4000 ms of data it is 4000 in the
                        // second pass and 8000 in the third.
                        mLoopOffsetMs += mLastEndMs;
                    }
                    mLastEndMs = 0;
                    DoSeek(0, true);
                    mDropBeforeMs = 0;
                    continue;
                }
                FollowSoundEnd();
                std::lock_guard<std::mutex> lock(mMutex);
                mHoldClock = false;
                if (!mEnded && mSeekTo < 0) { // a seek asked meanwhile goes on
                    mEnded = true;
                    mChanged.notify_all();
                }
            }
            if (!progress) {
                std::unique_lock<std::mutex> lock(mMutex);
                // A short sleep rather than a wait for a signal, because neither the playing of
                // sound nor the passing of time notifies mChanged.
                mChanged.wait_for(lock, std::chrono::milliseconds(10));
            }
        }
        CloseSound();
        FreeAll();
    }

    // Every FFmpeg object of the thread, on every way out.
    void FreeAll()
    {
        // Members that were never made are still null, which these calls accept, so a half-opened
        // movie can come through here too. The packets go while mLib is at hand, as their deleter
        // uses it.
        mVideoPackets.clear();
        mAudioPackets.clear();
        mLib->av_packet_free(&mPacket);
        mLib->av_frame_free(&mFrame);
        mLib->sws_freeContext(mScale);
        // Cleared by hand, as sws_freeContext takes the pointer itself and not its address like
        // the calls around it.
        mScale = nullptr;
        mLib->swr_free(&mResample);
        mLib->avcodec_free_context(&mVideo);
        mLib->avcodec_free_context(&mAudio);
        mLib->avformat_close_input(&mFormat);
    }

    // A silent movie is over when the clock reaches the end of its data (its
    // length when no packet tells); unpaced and not looping, as soon as the
    // data is read.
    bool SilenceOver(bool looping) const
    {
        if (!mOptions.paced && !looping)
            return true;
        std::lock_guard<std::mutex> lock(mMutex);
        // With 3000 ms of data, the second pass of a looping movie is over at 3000 + 3000 = 6000
        // ms.
        return NowLocked() >= mLoopOffsetMs + (mLastEndMs > 0 ? mLastEndMs : mInfo.durationMs);
    }

    // Once the last sound has been heard its clock stops; the loop's goes on.
    void FollowSoundEnd()
    {
        bool heard;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The output must have played everything written before it may be closed, or the end
            // of the sound would be cut off.
            heard = mSound && mSound->FramesPlayed() >= mWrittenFrames;
        }
        if (heard)
            CloseSound();
    }

    void ReadPacket(bool keepSound)
    {
        int err = mLib->av_read_frame(mFormat, mPacket);
        if (err < 0) {
            if (err != AVERROR_EOF)
                mReadFailed = true; // a cut or damaged file ends where it breaks
            mEof = true;
            // The null packet queues behind the real ones, so the decoder is flushed only after it
            // has had them all.
            if (mVideo)
                mVideoPackets.push_back(nullptr);
            if (mAudio && keepSound)
                mAudioPackets.push_back(nullptr);
            else
                mAudioDrained = true;
            return;
        }
        if (mPacket->stream_index == mAudioIndex && !mVideo && mPacket->pts != AV_NOPTS_VALUE) {
            // Without pictures the sound's end is the movie's: where a loop
            // starts again, and where a silent one ends.
            std::int64_t end = StreamMs(mAudioIndex, mPacket->pts + std::max<std::int64_t>(mPacket->duration, 0));
            mLastEndMs = std::max(mLastEndMs, end);
        }
        if (mPacket->stream_index == mVideoIndex && mVideo) {
            // The clone holds its own reference to the data, so the unref below leaves it intact.
            // Packets of streams that are not played are dropped there.
            mVideoPackets.emplace_back(mLib->av_packet_clone(mPacket), PacketFree{mLib});
        } else if (mPacket->stream_index == mAudioIndex && mAudio && keepSound) {
            mAudioPackets.emplace_back(mLib->av_packet_clone(mPacket), PacketFree{mLib});
        }
        mLib->av_packet_unref(mPacket);
    }

    const FFmpeg* mLib;
    std::unique_ptr<ByteSource> mSource;
    PlayerOptions mOptions;
    const clock::Clock& mClock;
    std::atomic<bool> mCancel{false};
    // Declared after mSource and mCancel, because it is built with references to both and members
    // are initialized in the order of declaration.
    SourceIO mIO;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    PlayerState mState = PlayerState::Opening;
    std::string mWhy;
    Info mInfo;
    bool mStop = false;
    bool mPlaying = false;
    bool mLooping = false;
    bool mEnded = false;
    bool mCloseSound = false;
    bool mResyncOnPlay = false;
    bool mNoSoundDevice = false;
    bool mHoldClock = false;
    // In movie time without loop offset; -1 when no seek is waiting.
    std::int64_t mSeekTo = -1;
    // The time at which the present clock, sound or mClock, started counting.
    std::int64_t mBaseMs = 0;
    std::int64_t mLoopOffsetMs = 0;
    std::uint64_t mClockStartMs = 0;
    int mBoxWidth = 0, mBoxHeight = 0;
    std::deque<Frame> mFrames;
    std::vector<std::vector<std::uint32_t>> mSpare;
    std::unique_ptr<sound::Output> mSound;
    unsigned mSoundRate = 0;
    // Counted since the present output was opened, like its FramesPlayed, so the two can be
    // compared.
    std::uint64_t mWrittenFrames = 0;
    std::deque<SoundChunk> mChunks;

    // The player thread's own.
    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mVideo = nullptr;
    AVCodecContext* mAudio = nullptr;
    SwsContext* mScale = nullptr;
    SwrContext* mResample = nullptr;
    AVFrame* mFrame = nullptr;
    AVPacket* mPacket = nullptr;
    int mVideoIndex = -1, mAudioIndex = -1;
    std::deque<PacketPtr> mVideoPackets, mAudioPackets;
    std::vector<std::int16_t> mSamples;
    bool mEof = false, mVideoDrained = true, mAudioDrained = true, mReadFailed = false;
    std::int64_t mDropBeforeMs = 0;
    // End of the latest picture in this pass, or of the latest sound packet when there is no
    // picture; zero until one is met.
    std::int64_t mLastEndMs = 0;
    std::thread mThread;
};

} // namespace

std::unique_ptr<Player> StartPlayer(std::unique_ptr<ByteSource> source, const PlayerOptions& options, EventLoop& loop,
                                    const clock::Clock& clock)
{
    if (!source)
        return nullptr;
    std::string why;
    // A library that cannot be opened still gives a player, one that turns Failed with the reason
    // in FailureText; null is returned only for a missing source.
    const FFmpeg* lib = OpenFFmpeg(why);
    return std::make_unique<FFmpegPlayer>(lib, why, std::move(source), options, loop, clock);
}

bool HaveMovieLibrary()
{
    return true;
}

void CloseAllPlayers()
{
    // Held throughout, so no player is deleted while it is being closed.
    std::lock_guard<std::mutex> lock(gLiveMutex);
    // Run does not take gLiveMutex, so joining its thread while holding it cannot block on that
    // lock. The players stay listed until they are destroyed, and closing them again does no harm.
    for (Player* p : gLive)
        p->Close();
}

} // namespace platform::movie
