/*
 * Runs the movie player over short sample clips and compares its pictures, sound, sizes and times
 * with what the ffmpeg tool decodes or with what the clips are known to hold. The fixture makes
 * the clips once for the suite; a test starts a player on one of them, waits for it to open, then
 * pulls frames until they run out. Playing time comes from a manual clock, so a paced test moves
 * it by hand, while unpaced ones take frames as fast as they are decoded. Builds without the movie
 * library get a single test instead, that no player can be started.
 */
#include "platform/movie_player.h"
#include "tests/support/MovieClips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace platform;
using namespace platform::movie;

#ifndef MIROLAN_HAVE_MOVIE

TEST(MoviePlayer, BuildWithoutMovieLibraryHasNoPlayer)
{
    auto loop = CreatePollEventLoop();
    clock::SystemClock clock;
    const char bytes[] = "moov";
    EXPECT_FALSE(HaveMovieLibrary());
    // The answer is a null pointer, not a player in the Failed state, so callers in such a build
    // must test the pointer before they use it.
    EXPECT_EQ(nullptr, StartPlayer(MemorySource(bytes, sizeof(bytes)), {}, *loop, clock));
}

#else

namespace {

// Records what the player plays, as a sound card would hear it at once.
class RecordingOutput final : public sound::Output {
public:
    explicit RecordingOutput(std::vector<std::uint8_t>& into) : mInto(into) {}
    // Frames count as played the moment they are written, so a sound clock built on this output
    // never lags behind the data. The completion callback is not kept or called.
    void Write(const void* data, std::size_t size, std::function<void()>) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto* p = static_cast<const std::uint8_t*>(data);
        mInto.insert(mInto.end(), p, p + size);
        // Four bytes make one frame: two channels of 16-bit samples.
        mFrames += size / 4;
    }
    void Close() override {}
    std::uint64_t FramesPlayed() const override { return mFrames; }

private:
    std::mutex mMutex;
    // Belongs to the test and must outlive the player that owns this output. The mutex covers only
    // the writes, not the test's own reading.
    std::vector<std::uint8_t>& mInto;
    std::atomic<std::uint64_t> mFrames{0};
};

class MoviePlayerTest : public ::testing::Test {
protected:
    // The clips are made once because running the tool for every test would be slow. The result is
    // kept in sMade, so that each test can report the failure for itself.
    static void SetUpTestSuite()
    {
        sFolder = new TempFolder("mirolan-movie-");
        sMade = movieclips::MakeAll(*sFolder);
    }
    static void TearDownTestSuite()
    {
        delete sFolder;
        sFolder = nullptr;
    }
    // A fatal failure in SetUp keeps gtest from running the test body, so no test opens clips that
    // were not made.
    void SetUp() override { ASSERT_TRUE(sMade) << "the ffmpeg tool could not make the sample movies"; }

    std::unique_ptr<Player> Start(const std::string& name, PlayerOptions options = Unpaced())
    {
        auto source = OpenFileSource(sFolder->At(name));
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // function has one to return.
        EXPECT_NE(nullptr, source) << name;
        return StartPlayer(std::move(source), options, *mLoop, mClock);
    }
    // Options for tests that want the data and not the timing: frames are not held back to the
    // clock, and the null output stands for a machine without a sound device. Tests that listen
    // replace openSound.
    static PlayerOptions Unpaced()
    {
        PlayerOptions o;
        o.paced = false;
        o.openSound = [](const sound::Format&) { return std::unique_ptr<sound::Output>(); };
        return o;
    }

    static TempFolder* sFolder;
    static bool sMade;
    // The player is given references to the loop and the clock. Tests keep it in a local variable,
    // so it is gone before these members are.
    std::unique_ptr<EventLoop> mLoop = CreatePollEventLoop();
    clock::ManualClock mClock;
};

TempFolder* MoviePlayerTest::sFolder = nullptr;
bool MoviePlayerTest::sMade = false;

} // namespace

TEST_F(MoviePlayerTest, FramesEqualTheToolsOwnDecode)
{
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"mpeg4.mov", 176, 144}, Case{"faststart.mov", 176, 144},
                          Case{"system.mpg", 176, 144}, Case{"odd.mov", 175, 131}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> tool = movieclips::ToolPicture(*sFolder, c.name);
        // Four bytes a pixel: 176 x 144 gives 101376 bytes a frame. The first factor is widened so
        // that the whole product is computed as size_t.
        std::size_t frameBytes = std::size_t(c.width) * c.height * 4;
        // Fatal, since the comparison below steps through the tool's bytes frame by frame and
        // relies on 30 whole frames being there.
        ASSERT_EQ(30u, tool.size() / frameBytes);
        PlayerOptions options = Unpaced();
        options.boxWidth = c.width; // the coded size, as the tool converts it
        options.boxHeight = c.height;
        auto player = Start(c.name, options);
        ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
        Frame frame;
        std::size_t n = 0;
        // WaitFrame gives false at the end and also when the time runs out; the Ended check after
        // the loop tells the two apart.
        while (player->WaitFrame(frame, 20000)) {
            // These three checks are fatal because they keep memcmp inside both buffers: the frame
            // number within the tool's 30 frames, the size within the player's pixels.
            ASSERT_LT(n, 30u);
            ASSERT_EQ(c.width, frame.width);
            ASSERT_EQ(c.height, frame.height);
            EXPECT_EQ(0, std::memcmp(tool.data() + n * frameBytes, frame.pixels.data(), frameBytes)) << "frame " << n;
            // The clips run at ten frames a second, so frame 7 belongs at 700 ms.
            EXPECT_NEAR(double(n * 100), double(frame.timeMs), 1.0);
            n++;
        }
        EXPECT_EQ(30u, n);
        EXPECT_TRUE(player->Ended());
    }
}

TEST_F(MoviePlayerTest, SoundEqualsTheToolsOwnDecode)
{
    for (const char* name : {"mpeg4.mov", "sound.mp3", "system.mpg"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> tool = movieclips::ToolSound(*sFolder, name);
        ASSERT_FALSE(tool.empty());
        std::vector<std::uint8_t> heard;
        PlayerOptions options = Unpaced();
        options.openSound = [&](const sound::Format& f) {
            EXPECT_EQ(2u, f.bytesPerSample);
            return std::make_unique<RecordingOutput>(heard);
        };
        auto player = Start(name, options);
        ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
        Frame frame;
        // Pictures are taken and thrown away to let playing go on to the end. For sound.mp3 the
        // first call already gives false, as it has no pictures.
        while (player->WaitFrame(frame, 20000)) {
        }
        // A false from WaitFrame does not prove that the sound is finished too, so the test asks
        // again in turns of 50 ms until the player has ended or 20 seconds are over.
        auto start = std::chrono::steady_clock::now();
        while (!player->Ended() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            player->WaitFrame(frame, 50);
        ASSERT_TRUE(player->Ended());
        // Closed before heard is read, because the test takes no lock on that vector.
        player->Close();
        Info info = player->GetInfo();
        ASSERT_TRUE(info.hasSound);
        // The tool keeps the stream's channels; the player plays mono or stereo of them.
        ASSERT_EQ(tool.size(), heard.size());
        // Differing bytes are counted, so that a bad decode gives one failure with a number and
        // not one for each byte.
        std::size_t differ = 0;
        for (std::size_t i = 0; i < tool.size(); i++)
            differ += tool[i] != heard[i];
        EXPECT_EQ(0u, differ);
    }
}

TEST_F(MoviePlayerTest, NaturalSizeComesFromThePictureAndItsAspect)
{
    struct Case {
        const char* name;
        int width, height;
        bool sound;
    };
    // In odd.mov the 175 coded columns are shown as 233, a pixel aspect of about 4:3, while the
    // 131 rows stay. A clip with sound only reports a size of 0 x 0.
    for (const Case& c : {Case{"mpeg4.mov", 176, 144, true}, Case{"odd.mov", 233, 131, false},
                          Case{"sound.mp3", 0, 0, true}, Case{"system.mpg", 176, 144, true}}) {
        SCOPED_TRACE(c.name);
        auto player = Start(c.name);
        ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
        Info info = player->GetInfo();
        EXPECT_EQ(c.width, info.naturalWidth);
        EXPECT_EQ(c.height, info.naturalHeight);
        EXPECT_EQ(c.sound, info.hasSound);
        EXPECT_NEAR(3000, double(info.durationMs), 150);
        // Without a picture there is no frame to wait for.
        if (c.width) {
            Frame frame;
            ASSERT_TRUE(player->WaitFrame(frame, 20000));
            EXPECT_EQ(c.width, frame.width); // without a box: the natural size
            EXPECT_EQ(c.height, frame.height);
        }
    }
}

TEST_F(MoviePlayerTest, SeeksLandWhereTheBrightnessSays)
{
    auto player = Start("bright.mov");
    ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
    Frame frame;
    ASSERT_TRUE(player->WaitFrame(frame, 20000));
    // The brightness of a picture in this clip tells its frame number, so one pixel is enough to
    // know which frame came.
    EXPECT_EQ(0, movieclips::BrightnessIndex(frame.pixels[0]));
    // Between key frames, on one, backwards, to the last frame.
    for (int target : {1700, 2000, 300, 0, 2900, 1250}) {
        SCOPED_TRACE(target);
        player->Seek(target);
        ASSERT_TRUE(player->WaitFrame(frame, 20000));
        EXPECT_EQ(target / 100, movieclips::BrightnessIndex(frame.pixels[frame.pixels.size() / 2]));
        // The frame that is on show at the target time must come, not the next one: a seek to 1250
        // gives frame 12, whose time is 1200.
        EXPECT_EQ(target / 100 * 100, frame.timeMs);
    }
    player->SetBox(88, 72);
    player->Seek(1000); // what is queued is dropped: the next frame has the new size
    ASSERT_TRUE(player->WaitFrame(frame, 20000));
    EXPECT_EQ(88, frame.width);
    EXPECT_EQ(72, frame.height);
    EXPECT_EQ(10, movieclips::BrightnessIndex(frame.pixels[0]));
    player->Seek(10000); // past the end: nothing more, and it says so
    EXPECT_FALSE(player->WaitFrame(frame, 20000));
    EXPECT_TRUE(player->Ended());
}

TEST_F(MoviePlayerTest, LoopingStartsAgainAtTheFirstFrame)
{
    PlayerOptions options = Unpaced();
    options.looping = true;
    auto player = Start("bright.mov", options);
    ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
    Frame frame;
    // 70 frames are two full rounds of 30 and ten frames of a third, so the step back to the start
    // is crossed twice.
    for (int n = 0; n < 70; n++) {
        ASSERT_TRUE(player->WaitFrame(frame, 20000)) << n;
        EXPECT_EQ(n % 30, movieclips::BrightnessIndex(frame.pixels[0])) << n;
        // The picture starts over but the time runs on: frame 65 shows picture 5 at 6500 ms.
        EXPECT_EQ(n * 100, frame.timeMs);
    }
    EXPECT_FALSE(player->Ended());
}

TEST_F(MoviePlayerTest, SoundOnlyWithoutASoundDeviceEndsByTheClock)
{
    Frame frame;
    {
        SCOPED_TRACE("unpaced: at the end of the data");
        auto player = Start("sound.mp3");
        ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
        EXPECT_FALSE(player->WaitFrame(frame, 20000));
        EXPECT_TRUE(player->Ended());
    }
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping ? "paced, looping" : "paced");
        PlayerOptions options = Unpaced();
        options.paced = true;
        options.looping = looping;
        auto player = Start("sound.mp3", options);
        ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
        player->Play();
        // 2800 ms stays below the clip's length even with the 150 ms of tolerance its duration is
        // given elsewhere; the later 500 ms take the clock well past it.
        mClock.Advance(2800);
        EXPECT_FALSE(player->WaitFrame(frame, 200));
        EXPECT_FALSE(player->Ended()); // the clip is 3 s long
        mClock.Advance(500);
        // A looping player has no end to wait for, so a short wait must do. The other returns as
        // soon as it notices the end and gets the long limit.
        EXPECT_FALSE(player->WaitFrame(frame, looping ? 200 : 20000));
        EXPECT_EQ(!looping, player->Ended());
        // The time follows the clock past the clip's 3 seconds in both cases: 2800 + 500, neither
        // held at the duration nor set back by the loop.
        EXPECT_EQ(3300, player->CurrentTimeMs());
        player->Close();
    }
}

TEST_F(MoviePlayerTest, ShownFrameFollowsTheSoundClock)
{
    // The discard output hears frames as the manual clock moves, so the
    // sound clock is the test's.
    sound::Backend was = sound::GetBackend();
    // Backend and discard clock are global, so both are set before the player opens its sound and
    // put back at the end of the test.
    sound::SetBackend(sound::Backend::Discard);
    sound::SetDiscardClock(&mClock);
    auto player = Start("mpeg4.mov", PlayerOptions{});
    ASSERT_TRUE(player->WaitOpen(20000)) << player->FailureText();
    Frame frame;
    EXPECT_FALSE(player->TakeDueFrame(frame) && frame.timeMs > 0); // stopped: only the first is due
    player->Play();
    int shown = 0;
    std::int64_t last = -1;
    // 45 steps of 60 ms reach 2700 ms, still inside the 3 second clip. A step is shorter than a
    // frame, so some steps have no new frame.
    for (int step = 0; step < 45; step++) {
        mClock.Advance(60);
        // The player keeps a quarter of a second of sound ahead; wait for
        // the clock to have moved by this step, then for the due frame.
        auto start = std::chrono::steady_clock::now();
        bool took = false;
        while (!took && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            // Read before asking for a frame. A time read after a refusal could already have
            // reached the next frame, and the test below would then give up too early.
            std::int64_t now = player->CurrentTimeMs();
            if (player->TakeDueFrame(frame)) {
                took = true;
                EXPECT_LE(frame.timeMs, player->CurrentTimeMs());
                EXPECT_GT(frame.timeMs, last);
                // At step 2 the clock stands at 180 and the frame of 100 ms was taken a step
                // before: 180 rounds down to 100, and 180 is at least 179, so the step ends
                // without a frame. The second condition, with 1 ms of slack, waits for the sound
                // clock to catch up with this step.
                last = frame.timeMs;
            } else if (now / 100 * 100 <= last && now >= (step + 1) * 60 - 1) {
                break; // nothing newer is due yet
            } else {
                std::this_thread::yield();
            }
        }
        if (took) {
            shown++;
            // Within one frame of the clock.
            EXPECT_LT(player->CurrentTimeMs() - frame.timeMs, 100) << "step " << step;
        }
    }
    // 2700 ms hold 27 frame times; asking for 20 leaves room for frames that are passed over.
    EXPECT_GE(shown, 20);
    EXPECT_NEAR(45 * 60, double(player->CurrentTimeMs()), 60);
    player->Pause();
    std::int64_t paused = player->CurrentTimeMs();
    mClock.Advance(1000);
    EXPECT_EQ(paused, player->CurrentTimeMs());
    // Closed while the output still has its clock. The global pointer is cleared next, because
    // mClock goes away with the fixture.
    player->Close();
    sound::SetDiscardClock(nullptr);
    sound::SetBackend(was);
}

TEST_F(MoviePlayerTest, RefusesWhatIsNotOneOfItsMovies)
{
    sFolder->Write("list.m3u8", std::vector<std::uint8_t>{});
    {
        // Both lists are well formed and name a clip the player does accept, so they must be
        // refused for being lists and not for what they point to.
        std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + sFolder->At("mpeg4.mov") + "\n#EXT-X-ENDLIST\n";
        sFolder->Write("list.m3u8", std::vector<std::uint8_t>(text.begin(), text.end()));
        std::string concat = "ffconcat version 1.0\nfile '" + sFolder->At("mpeg4.mov") + "'\n";
        sFolder->Write("list.ffconcat", std::vector<std::uint8_t>(concat.begin(), concat.end()));
        // A generator with a fixed seed gives the same noise on each run. Bits 16 to 23 are taken
        // because the low bits of such a generator repeat after a few steps.
        std::vector<std::uint8_t> noise(100000);
        std::uint32_t x = 1;
        for (auto& b : noise)
            b = std::uint8_t((x = x * 1103515245 + 12345) >> 16);
        sFolder->Write("noise.mov", noise);
        std::vector<std::uint8_t> whole = sFolder->Read("mpeg4.mov");
        whole.resize(whole.size() / 2); // its index is at the end
        sFolder->Write("cut.mov", whole);
    }
    // A sound movie file in a container the player does not take.
    ASSERT_TRUE(movieclips::Run(std::string(movieclips::kPicture) + " -c:v mpeg4 '" + sFolder->At("other.mkv") + "'"));
    for (const char* name : {"list.m3u8", "list.ffconcat", "noise.mov", "cut.mov", "other.mkv"}) {
        SCOPED_TRACE(name);
        auto player = Start(name);
        EXPECT_FALSE(player->WaitOpen(20000));
        EXPECT_EQ(PlayerState::Failed, player->State());
        EXPECT_FALSE(player->FailureText().empty());
        Frame frame;
        // A failed player must answer at once or within the limit with no frame, and not crash for
        // a caller who asks anyway.
        EXPECT_FALSE(player->WaitFrame(frame, 1000));
    }
}

namespace {

// A download that stops after some bytes until more come or it is cancelled.
class StalledSource final : public ByteSource {
public:
    StalledSource(std::vector<std::uint8_t> bytes, std::size_t available)
        : mBytes(std::move(bytes)), mAvailable(available) {}
    std::int64_t Size() override { return std::int64_t(mBytes.size()); }
    // Below mAvailable it gives what is there, perhaps less than asked: with 300 bytes available,
    // 100 asked for at 250 give 50. At or past mAvailable it blocks until Cancel and then reports
    // kFailed.
    long ReadAt(std::int64_t offset, void* buffer, std::size_t size) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The lock is held from here until the count goes down again, except while the wait really
        // blocks. Another thread therefore sees a count above zero only when a read is stuck, not
        // when one is merely passing through.
        mWaiting++;
        mChanged.notify_all();
        mChanged.wait(lock, [&] { return mCancelled || std::size_t(offset) < mAvailable; });
        mWaiting--;
        if (mCancelled)
            return kFailed;
        std::size_t n = std::min(size, mAvailable - std::size_t(offset));
        std::memcpy(buffer, mBytes.data() + offset, n);
        return long(n);
    }
    void Cancel() override
    {
        // One condition variable serves both the blocked reader and WaitUntilWaiting, so all
        // waiters are woken and each checks its own condition.
        std::lock_guard<std::mutex> lock(mMutex);
        mCancelled = true;
        mChanged.notify_all();
    }
    bool WaitUntilWaiting()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mWaiting > 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::uint8_t> mBytes;
    std::size_t mAvailable;
    int mWaiting = 0;
    bool mCancelled = false;
};

} // namespace

TEST_F(MoviePlayerTest, CloseDuringAWaitingReadReturnsAtOnce)
{
    std::vector<std::uint8_t> bytes = sFolder->Read("mpeg4.mov");
    auto source = std::make_unique<StalledSource>(bytes, bytes.size() / 3);
    // The player takes over the source, so this pointer is good only while the player still holds
    // it; it is not used after Close.
    StalledSource* stalled = source.get();
    auto player = StartPlayer(std::move(source), Unpaced(), *mLoop, mClock);
    // Makes sure that Close meets a read that is already blocked. Only Cancel can end that read,
    // so Close has to cancel the source before it waits for anything that is reading.
    ASSERT_TRUE(stalled->WaitUntilWaiting());
    EXPECT_EQ(PlayerState::Opening, player->State()); // its index is past the bytes there
    auto start = std::chrono::steady_clock::now();
    player->Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // An opening that is cut short counts as failed.
    EXPECT_EQ(PlayerState::Failed, player->State());
}

#endif
