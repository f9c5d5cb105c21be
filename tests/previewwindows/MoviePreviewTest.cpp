// A movie preview streamed by the real data handler from the peer's
// transfer port: its first frame is on screen while the peer still holds
// back the end of the file, and closing it while a read of the player waits
// on that end is the handshake (closing, the reads cancelled, deleted by
// the reaping once the data handler lets go).
#ifdef MIROLAN_HAVE_MOVIE
#include "PreviewFixture.h"

#include "client/views/CMyQuickTimeView.h"
#include "client/windows/agreement/CMyAgreementWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "platform/movie.h"
#include "platform/sound.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/movie/CMovie.h"
#include "streaming/movie/CMovieController.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/TransferServer.h"
#include "tests/support/MovieClips.h"

namespace {

struct MoviePreviewTest : PreviewTest {
    platform::sound::Backend soundWas{};
    void SetUp() override
    {
        PreviewTest::SetUp();
        soundWas = platform::sound::GetBackend();
        platform::sound::SetBackend(platform::sound::Backend::None);
        platform::movie::SelectBackend(platform::movie::Backend::FFmpeg);
        ASSERT_TRUE(UQuickTime::Init());
    }
    void TearDown() override
    {
        while (CMyViewFileWin::Count())
            delete CMyViewFileWin::At(1);
        UQuickTime::Cleanup();
        platform::sound::SetBackend(soundWas);
        PreviewTest::TearDown();
    }
    // Serves the movie as the file name under the reference number from the
    // transfer server, whose port is the server's + 1, and opens a preview
    // window on it; null when the window could not open its movie.
    CMyViewFileWin* Preview(peer::TransferServer& transfers, const std::string& name, const peer::Bytes& movie,
                            Uint32 refNum, const peer::TransferFaults& faults)
    {
        const std::uint16_t port = transfers.Start();
        transfers.OfferRaw(refNum, peer::Flatten(name, movie), faults);
        UTransport::MakeAddress(app->serverAddress, "127.0.0.1", 9, Uint16(port - 1));
        app->serverPort = Uint16(port - 1);
        auto* w = new CMyViewFileWin(nullptr); // the teardown deletes it
        static const Uint8 key[] = {0, 1, 0, 0, 4, 'd', 'o', 'c', 's'};
        const auto fileName = P(name);
        return w->BeginView(nullptr, key, sizeof key, fileName.data(), FourCC("MooV"), FourCC("TVOD"),
                            Uint32(movie.size()), Uint32(movie.size()), refNum, true)
                   ? w
                   : nullptr;
    }
};

TEST_F(MoviePreviewTest, PlaysBeforeItsLastByteAndClosesByTheHandshake)
{
    TempFolder clips("mirolan-moviepreview-");
    const movieclips::Clip clip = movieclips::AllClips()[1]; // faststart.mov: its index first
    ASSERT_TRUE(movieclips::Run(clip.inputs + " " + clip.output + " '" + clips.At(clip.name) + "'"));
    const peer::Bytes movie = clips.Read(clip.name);
    ASSERT_GT(movie.size(), 10000u);

    peer::TransferServer transfers;
    peer::TransferFaults faults;
    const std::size_t held = movie.size() / 3;
    faults.stallAfter = peer::FlatPrefix("film.mov", 0, 0, Uint32(movie.size())).size() + movie.size() - held;
    CMyViewFileWin* w = Preview(transfers, "film.mov", movie, 77, faults);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->IsVisible()) << "a movie preview shows at once";
    CMyQuickTimeView* view = w->GetMovieView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(static_cast<CMyMovieClient*>(w), view->GetClient());
    ASSERT_TRUE(PumpUntil([&] {
        Advance(10);
        return view->IsOpen();
    }, std::chrono::seconds(20))) << "no first frame";

    // Played, the player reads on towards the end the peer holds back, and waits.
    ASSERT_TRUE(view->Play());
    ASSERT_TRUE(PumpUntil([&] {
        Advance(20);
        return !w->CanClose();
    }, std::chrono::seconds(20))) << "the player never waited on the held bytes";
    KeepCapture(w, "preview-movie");
    const Uint64 serial = w->GetSerial();
    w->BeginClose();
    EXPECT_TRUE(w->IsClosing());
    ASSERT_TRUE(PumpUntil([&] {
        Advance(100);
        return !CWindow::IsLive(w, serial);
    }, std::chrono::seconds(20))) << "the reaping never deleted the window";
    EXPECT_EQ(0u, CMyViewFileWin::Count());
    transfers.Stop();
}

// A 160 x 120 movie in a preview window: the picture at that size, its
// pixels the tool's own decode, the controller's bar below it, and the
// window's content holding both. The bar only shows with the view, after
// the movie was placed: the window makes room for it rather than giving it
// rows of the picture.
TEST_F(MoviePreviewTest, APreviewShowsTheMovieAtItsSizeWithTheBarBelow)
{
    TempFolder clips("mirolan-moviesize-");
    ASSERT_TRUE(movieclips::Run("-f lavfi -i testsrc2=size=160x120:rate=10:duration=2 -c:v mpeg4 -q:v 3 -g 10 "
                                "-movflags +faststart '" + clips.At("small.mov") + "'"));
    const peer::Bytes movie = clips.Read("small.mov");
    const std::vector<std::uint8_t> frame = movieclips::ToolFirstFrame(clips, "small.mov", 160, 120);
    ASSERT_EQ(160u * 120u * 4u, frame.size());

    peer::TransferServer transfers;
    CMyViewFileWin* w = Preview(transfers, "small.mov", movie, 78, {});
    ASSERT_NE(nullptr, w);
    CMyQuickTimeView* view = w->GetMovieView();
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(view->IsOpen());
    const Int32 bar = CMovieController::kBarHeight;
    SRect content;
    w->GetBounds(content);
    EXPECT_EQ(160, content.right - content.left);
    EXPECT_EQ(120 + bar, content.bottom - content.top);
    EXPECT_EQ((SRect{0, 0, 160, 120}), view->GetMovie()->GetBox());
    EXPECT_EQ((SRect{0, 0, 160, 120 + bar}), view->GetController()->GetBoundsRect());
    EXPECT_EQ((SRect{0, 0, 160, 120 + bar}), view->GetBounds());

    auto* display = static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    const auto id = w->GetRecord()->window;
    auto differing = [&] {
        int differ = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const std::uint8_t* want = &frame[(std::size_t(y) * 160 + std::size_t(x)) * 4];
                const std::uint32_t got = display->ReadPixel(id, x, y);
                differ += (got & 0xFF) != want[0] || ((got >> 8) & 0xFF) != want[1] || ((got >> 16) & 0xFF) != want[2];
            }
        return differ;
    };
    EXPECT_TRUE(PumpUntil([&] {
        Advance(15);
        return differing() == 0;
    }, std::chrono::seconds(20))) << differing() << " pixels differ";
    KeepCapture(w, "preview-movie-size");
    const SRect shadow = view->GetController()->BarRect();
    EXPECT_EQ(120, shadow.top);
    for (int x = 0; x < 160; x += 8)
        EXPECT_EQ(0x808080u, display->ReadPixel(id, x, 120) & 0xFFFFFF) << "the bar's top line at " << x;

    // Placed again (kept inside the work area), nothing changes size.
    w->SetAutoBounds(kPlaceKeepInside, 0);
    EXPECT_EQ((SRect{0, 0, 160, 120}), view->GetMovie()->GetBox());
    w->GetBounds(content);
    EXPECT_EQ(120 + bar, content.bottom - content.top);
    delete w;
    transfers.Stop();
}

// A movie banner: played in the agreement (at most 500 x 150) and at its
// own size in the server information window, whose copy the movie's
// "Save As..." saves.
TEST_F(MoviePreviewTest, AMovieBannerPlaysAndItsSaveAsReachesTheWindow)
{
    TempFolder clips("mirolan-moviebanner-");
    const movieclips::Clip clip = movieclips::AllClips()[0];
    ASSERT_TRUE(movieclips::Run(clip.inputs + " " + clip.output + " '" + clips.At(clip.name) + "'"));
    const peer::Bytes movie = clips.Read(clip.name);
    SHandle data = UMemory::NewHandleCopy(movie.data(), Int32(movie.size()));

    {
        CMyAgreementWin agreement;
        ASSERT_TRUE(agreement.SetBanner(data, FourCC("MooV"), nullptr, nullptr));
        auto* view = dynamic_cast<CMyQuickTimeView*>(agreement.GetMovieView());
        ASSERT_NE(nullptr, view);
        const SRect& b = view->GetBounds();
        EXPECT_LE(b.right - b.left, 500);
        EXPECT_LE(b.bottom - b.top, 150);
        // No bar: the view is the movie's box.
        const SRect box = view->GetMovie()->GetBox();
        EXPECT_EQ(box.Width(), b.right - b.left);
        EXPECT_EQ(box.Height(), b.bottom - b.top);
    }

    CMyServerInfoWin info(nullptr);
    ASSERT_TRUE(info.SetInfo(P("Movie Peer").data(), data, FourCC("MooV"), nullptr, nullptr));
    CMyQuickTimeView* view = info.GetMovieView();
    ASSERT_NE(nullptr, view);
    // The movie at its own size, the bar below it, the window holding both.
    const SRect box = view->GetMovie()->GetBox();
    EXPECT_EQ(176, box.Width());
    EXPECT_EQ(144, box.Height());
    SRect content;
    info.GetBounds(content);
    EXPECT_EQ(176, content.right - content.left);
    EXPECT_EQ(144 + CMovieController::kBarHeight, content.bottom - content.top);
    EXPECT_EQ(static_cast<CMyMovieClient*>(&info), view->GetClient());
    saveAnswer = folder.path + "/saved.mov";
    EXPECT_TRUE(view->SaveMovieAs());
    EXPECT_EQ(1, saves);
    EXPECT_EQ("Movie Peer.mov", saveName);
    EXPECT_EQ(std::string(movie.begin(), movie.end()), ReadFile(saveAnswer)) << "the banner's bytes exactly";
    UMemory::DisposeHandle(data);
}

} // namespace
#endif
