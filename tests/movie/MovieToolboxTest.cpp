// The toolbox's movies: from files, and from "mirolan" references that the
// data handler serves while the peer's transfer port is still sending.
#ifdef MIROLAN_HAVE_MOVIE // else NoMovieLibraryTest.cpp
#include "tests/streaming/DataHandlerTestSupport.h"
#include "tests/support/MovieClips.h"

#include "platform/movie.h"
#include "platform/sound.h"
#include "streaming/movie/CMovie.h"

#include <algorithm>
#include <thread>

using namespace dhtest;

namespace {

// Serves both as the subtype the handler is registered under and as the type of the references
// opened here; the two have to agree.
constexpr std::uint32_t kUrl = 0x75726C20;

// The clips are made once for the whole suite and shared, while the player is started and stopped
// around each test.
class MovieToolboxTest : public DataHandlerTest {
protected:
    static void SetUpTestSuite()
    {
        sClips = new ::TempFolder("mirolan-toolbox-");
        // A failure here is only recorded; SetUp then fails each test on it.
        sMade = movieclips::MakeAll(*sClips);
    }
    static void TearDownTestSuite()
    {
        delete sClips;
        sClips = nullptr;
    }
    void SetUp() override
    {
        DataHandlerTest::SetUp();
        ASSERT_TRUE(sMade);
        // The program's handler, registered as the player looks for it.
        static Component c = [] {
            // The static runs this once per process, so later tests use the same registration
            // instead of adding another handler.
            SComponentDescription d;
            d.type = 0x64686C72;
            d.subType = kUrl;
            d.manufacturer = 0x6D726C6E;
            return RegisterComponent(d, DataHandlerComponentEntry);
        }();
        (void)c;
        // Kept so that TearDown can put it back, which it does after the player has stopped.
        mSoundWas = platform::sound::GetBackend();
        platform::sound::SetBackend(platform::sound::Backend::None); // the loop's clock leads
        platform::movie::SelectBackend(platform::movie::Backend::FFmpeg);
        ASSERT_TRUE(platform::movie::Start());
    }
    void TearDown() override
    {
        platform::movie::Stop();
        platform::sound::SetBackend(mSoundWas);
        DataHandlerTest::TearDown();
    }
    static peer::Bytes Clip(const std::string& name)
    {
        std::vector<std::uint8_t> b = sClips->Read(name);
        return peer::Bytes(b.begin(), b.end());
    }
    // The reference of a movie the peer sends as ref, paced.
    std::unique_ptr<CMovie> OpenStreamed(std::uint32_t ref, const std::string& name, const std::string& temp,
                                         peer::TransferFaults faults, std::int32_t& error, bool sizeKnown = true)
    {
        peer::Bytes data = Clip(name);
        // The server sends the clip flattened, that is with a prefix in front, so fault positions
        // count from the start of that stream and not from the clip.
        server.OfferRaw(ref, peer::Flatten(name, data), faults);
        // A size of 0 in the reference stands for a length the player is not told.
        return CMovie::NewFromDataRef(Handle(RefText(port, ref, temp, sizeKnown ? std::uint32_t(data.size()) : 0)),
                                      kUrl, error);
    }
    // The number of bytes sent before the clip's own first byte. Adding it to an offset in the
    // clip gives the matching fault position.
    static std::uint64_t Prefix(const std::string& name) { return peer::FlatPrefix(name, 0, 0, Clip(name).size()).size(); }
    // Offset of the first "moov" tag, where the movie's index is; a clip without one gives its
    // full size.
    static std::size_t IndexAt(const std::string& name)
    {
        peer::Bytes b = Clip(name);
        const char tag[] = "moov";
        return std::size_t(std::search(b.begin(), b.end(), tag, tag + 4) - b.begin());
    }
    // Plays until a frame is due; its time, or -1.
    static std::int64_t FirstFrame(CMovie& movie, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        auto end = std::chrono::steady_clock::now() + limit;
        platform::movie::Frame frame;
        while (std::chrono::steady_clock::now() < end) {
            // Polling is also what moves playback on, so a test that waits for something has to
            // keep calling this.
            if (movie.TakeDueFrame(frame))
                return frame.timeMs;
            std::this_thread::sleep_for(Ms(2));
        }
        return -1;
    }

    static ::TempFolder* sClips;
    static bool sMade;
    platform::sound::Backend mSoundWas{};
};

::TempFolder* MovieToolboxTest::sClips = nullptr;
bool MovieToolboxTest::sMade = false;

TEST_F(MovieToolboxTest, FilesOpenAndWhatIsNotAMovieIsRefused)
{
    // Starts at 1 so that the 0 expected below must have been written by the call.
    std::int32_t error = 1;
    auto movie = CMovie::NewFromFile(sClips->At("mpeg4.mov"), error);
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(0, error);
    EXPECT_EQ((SRect{0, 0, 176, 144}), movie->GetBox());
    auto sound = CMovie::NewFromFile(sClips->At("sound.mp3"), error);
    ASSERT_NE(nullptr, sound);
    // Sound alone opens as a movie too, with nothing to show.
    EXPECT_TRUE(sound->GetBox().IsEmpty());

    EXPECT_EQ(nullptr, CMovie::NewFromFile(sClips->At("absent.mov"), error));
    EXPECT_EQ(CMovie::kFileNotFoundErr, error);
    sClips->Write("text.mov", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(nullptr, CMovie::NewFromFile(sClips->At("text.mov"), error));
    EXPECT_EQ(CMovie::kInvalidMovieErr, error);

    // TearDown stops the player once more, so Stop has to bear a second call.
    platform::movie::Stop(); // no player: nothing opens
    EXPECT_EQ(nullptr, CMovie::NewFromFile(sClips->At("mpeg4.mov"), error));
    EXPECT_EQ(CMovie::kNoPlayerErr, error);
}

TEST_F(MovieToolboxTest, OnlyAReferenceTheHandlerTakesOpens)
{
    std::int32_t error = 0;
    // Another scheme, the program's in capitals (the handler refuses it), a
    // file URL, and a reference of another type: none reaches anything.
    for (const std::string& text : {std::string("http://127.0.0.1:1/clip.mov"),
                                    std::string("MIROLAN://127.0.0.1/clip.mov&port=1&refnum=1&tempfile=u.tmp"),
                                    "file://" + sClips->At("mpeg4.mov")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nullptr, CMovie::NewFromDataRef(Handle(text), kUrl, error));
        EXPECT_NE(0, error);
    }
    // The reference itself is well formed and names the live server; just its type differs from
    // the handler's.
    EXPECT_EQ(nullptr, CMovie::NewFromDataRef(Handle(RefText(port, 1, "t.tmp", 10)), 0x616C6973, error));
    // No session means that none of the refused references got as far as a connection.
    EXPECT_EQ(0u, server.Sessions().size());
}

TEST_F(MovieToolboxTest, FaststartMovieShowsItsFirstFrameBeforeTheLastByte)
{
    // The peer sends 40 % of the file and then holds the rest back.
    SDataHandlerTimeouts waits = ShortWaits();
    // Longer than the 20 seconds allowed below for the read to begin waiting, so a quick close
    // cannot be the read's own timeout.
    waits.bytesMs = 30000; // the read waits until the close
    CDataProvider::SetTimeouts(waits);
    peer::TransferFaults held;
    held.pieceSize = 4096;
    held.pieceGap = Ms(2);
    // With the index at the front, 40 % of the clip is enough to open it and show a frame.
    held.stallAfter = Prefix("faststart.mov") + Clip("faststart.mov").size() * 4 / 10;
    std::int32_t error = 0;
    auto movie = OpenStreamed(1, "faststart.mov", "f.tmp", held, error);
    ASSERT_NE(nullptr, movie) << error;
    // Opening must not have waited for the whole clip; the margin above 0.40 allows for rounding.
    EXPECT_LT(movie->LoadedFraction(), 0.45);
    movie->Start();
    EXPECT_EQ(0, FirstFrame(*movie));
    // Closing while the player's read waits for the held bytes returns at once.
    ASSERT_TRUE(Eventually([&] {
        platform::movie::Frame f;
        movie->TakeDueFrame(f); // plays on until the read reaches what is held
        return UQuickTime::IsDataRefBusy(Counted("f.tmp").data());
    }, Ms(20000)));
    auto start = std::chrono::steady_clock::now();
    // Destroys the movie while its read is still pending, so the read has to be broken off and not
    // waited for.
    movie.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(1000));
}

TEST_F(MovieToolboxTest, CleanUpStopsPlayersWaitingOnADownload)
{
    SDataHandlerTimeouts waits = ShortWaits();
    waits.bytesMs = 30000;
    CDataProvider::SetTimeouts(waits);
    peer::TransferFaults held;
    // A third of the clip arrives without pacing, then nothing more, so playback is bound to run
    // into a waiting read.
    held.stallAfter = Prefix("faststart.mov") + Clip("faststart.mov").size() / 3;
    std::int32_t error = 0;
    auto movie = OpenStreamed(5, "faststart.mov", "q.tmp", held, error);
    ASSERT_NE(nullptr, movie) << error;
    movie->Start();
    ASSERT_TRUE(Eventually([&] {
        platform::movie::Frame f;
        movie->TakeDueFrame(f);
        return UQuickTime::IsDataRefBusy(Counted("q.tmp").data());
    }, Ms(20000)));
    auto start = std::chrono::steady_clock::now();
    // Here the movie object outlives its player: the pending read must end, and the movie must
    // report itself done.
    platform::movie::CloseAllPlayers();
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(1000));
    EXPECT_FALSE(UQuickTime::IsDataRefBusy(Counted("q.tmp").data()));
    EXPECT_TRUE(movie->IsDone());
}

TEST_F(MovieToolboxTest, IndexAtTheEndOpensOnceTheDownloadReachesIt)
{
    peer::TransferFaults paced;
    paced.pieceSize = 8192;
    paced.pieceGap = Ms(3);
    std::int32_t error = 0;
    auto movie = OpenStreamed(2, "mpeg4.mov", "m.tmp", paced, error);
    ASSERT_NE(nullptr, movie) << error;
    // The index lies behind the picture data, so opening cannot succeed before this share of the
    // clip has arrived.
    double index = double(IndexAt("mpeg4.mov")) / double(Clip("mpeg4.mov").size());
    EXPECT_GE(movie->LoadedFraction(), index);
    EXPECT_EQ(176, movie->GetInfo().naturalWidth);
}

TEST_F(MovieToolboxTest, SeekPastTheDownloadWaitsThenLands)
{
    SDataHandlerTimeouts waits = ShortWaits();
    waits.bytesMs = 15000; // a loaded machine may hold the peer's pieces back
    CDataProvider::SetTimeouts(waits);
    peer::TransferFaults slow;
    slow.pieceSize = 2048;
    // At most 2048 bytes every 4 ms, about 500 KB a second, so that the seek can get ahead of the
    // download.
    slow.pieceGap = Ms(4);
    std::int32_t error = 0;
    // The last argument hides the size, so the reference carries 0 and the handler must manage
    // without it.
    auto movie = OpenStreamed(3, "faststart.mov", "s.tmp", slow, error, false);
    ASSERT_NE(nullptr, movie) << error;
    movie->Start();
    ASSERT_EQ(0, FirstFrame(*movie));
    double before = movie->LoadedFraction();
    movie->GoToTime(2500);
    // The first frame after the seek may lie a little past 2500 ms but not before it; the wait for
    // the missing bytes happens inside this call.
    std::int64_t t = FirstFrame(*movie);
    EXPECT_GE(t, 2500);
    EXPECT_LT(t, 2700);
    EXPECT_GE(movie->LoadedFraction(), before);
}

TEST_F(MovieToolboxTest, EarlyServerCloseEndsPlaybackWithoutAHang)
{
    peer::TransferFaults cut;
    cut.pieceSize = 8192;
    cut.pieceGap = Ms(1);
    // The connection closes halfway through the clip, after enough has come for the first frame.
    cut.closeAfter = Prefix("faststart.mov") + Clip("faststart.mov").size() / 2;
    std::int32_t error = 0;
    auto movie = OpenStreamed(4, "faststart.mov", "c.tmp", cut, error);
    ASSERT_NE(nullptr, movie) << error;
    movie->Start();
    EXPECT_EQ(0, FirstFrame(*movie));
    ASSERT_TRUE(Eventually([&] {
        platform::movie::Frame f;
        movie->TakeDueFrame(f);
        return movie->IsDone();
    }, Ms(20000))) << movie->TimeMs() << " " << movie->LoadedFraction() << " " << movie->GetPlayer().Ended();
    // The seek test finds frames of this clip at 2500 ms and later, so stopping earlier shows that
    // the cut ended playback and not the clip's own end.
    EXPECT_LT(movie->TimeMs(), 2500);
}

} // namespace

#endif
