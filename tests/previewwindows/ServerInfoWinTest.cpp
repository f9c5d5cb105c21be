// The server information window: filled once, recognised by title (any
// case), byte sum and kind, taking over a new link; banners that cannot be
// shown give no window; a GIF banner is as large as its screen; Space
// released runs or stops an animated banner.
// Beside it the client's picture views: a link opens through a task.
#include "PreviewFixture.h"

#include "client/tasks/CMyLaunchUrlTask.h"
#include "client/views/CMyAnimatedGifView.h"
#include "client/views/CMyImageView.h"
#include "client/views/CMyQuickTimeView.h"
#include "client/windows/agreement/CMyAgreementWin.h"
#include "client/windows/toolbar/CMyBannerWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "framework/ui/UKeyboard.h"
#include "tests/media/GifBuilder.h"
#include "tests/media/PictureTestKit.h"
#include "tests/support/BmpBytes.h"

#include <memory>
#include <set>

namespace {

// Owns one handle holding a copy of the bytes. It must not be copied, or the same handle would be
// disposed twice. The tests declare it before the window, so it outlives the window that was given
// its data.
struct Banner {
    SHandle data = nullptr;
    explicit Banner(const std::string& bytes)
    {
        // Empty bytes still give a handle, of size 0, which lets a test tell "no data" from a null
        // handle.
        data = UMemory::NewHandle(Int32(bytes.size()));
        if (!bytes.empty())
            UMemory::SetHandleData(data, bytes.data(), Uint32(bytes.size()));
    }
    ~Banner() { UMemory::DisposeHandle(data); }
};

std::string Bytes(const picturetest::Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// Reads back what the window's picture view holds. Both helpers need a window whose SetInfo
// succeeded, since a refused banner leaves no picture view.
struct ServerInfoWinTest : PreviewTest {
    static std::string Comment(CMyServerInfoWin& w)
    {
        // The view fills the buffer and returns the length, which bounds the string, so no
        // terminating zero is needed.
        char text[256];
        return std::string(text, w.GetPictureView()->GetComment(text, sizeof text));
    }
    static std::string Link(CMyServerInfoWin& w)
    {
        char text[256];
        return std::string(text, w.GetPictureView()->GetURL(text, sizeof text));
    }
};

TEST_F(ServerInfoWinTest, FilledOnceAndRecognisedByTitleSumAndKind)
{
    const std::string picture = BmpBytes(50, 30);
    Banner banner(picture);
    CMyServerInfoWin w(nullptr);
    EXPECT_FALSE(w.MatchInfo(P("Demo").data(), banner.data, FourCC("BMP "), nullptr, nullptr)) << "never filled";
    ASSERT_TRUE(w.SetInfo(P("Demo").data(), banner.data, FourCC("BMP "), P("http://a.example/").data(),
                          P("first").data()));
    EXPECT_FALSE(w.SetInfo(P("Demo").data(), banner.data, FourCC("BMP "), nullptr, nullptr)) << "filled once";
    // The window adds 15 to both sides of the picture. Here 50 + 15 = 65 is below the least width
    // and becomes 108, while the height is 30 + 15 = 45.
    SRect b;
    w.GetBounds(b);
    EXPECT_EQ(108, b.right - b.left) << "a narrow picture gets 108";
    EXPECT_EQ(30 + 15, b.bottom - b.top);

    // One changed byte moves the sum by one. In the second copy the neighbouring byte takes the
    // difference back, so the contents differ but the sum does not, and the window accepts it as
    // the same banner.
    std::string changed = picture;
    changed[100] = char(changed[100] + 1);
    std::string sameSum = picture;
    sameSum[100] = char(sameSum[100] + 1);
    sameSum[101] = char(sameSum[101] - 1);
    struct Case {
        const char* what;
        std::string title, bytes;
        Uint32 kind;
        bool matches;
    } cases[] = {
        {"the same", "Demo", picture, FourCC("BMP "), true},
        {"title in another case", "dEMO", picture, FourCC("BMP "), true},
        {"another title", "Demo2", picture, FourCC("BMP "), false},
        {"empty title", "", picture, FourCC("BMP "), false},
        {"another byte", "Demo", changed, FourCC("BMP "), false},
        {"the same byte sum", "Demo", sameSum, FourCC("BMP "), true},
        {"another kind", "Demo", picture, FourCC("GIFf"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh handle for each case shows that the contents are compared and not the handle's
        // identity.
        Banner other(c.bytes);
        EXPECT_EQ(c.matches, w.MatchInfo(P(c.title).data(), other.data, c.kind, nullptr, nullptr));
    }
    // Null data matches nothing, even with the right title and kind.
    EXPECT_FALSE(w.MatchInfo(P("Demo").data(), nullptr, FourCC("BMP "), nullptr, nullptr));

    // A new link or comment is taken over; an empty one keeps what is shown.
    EXPECT_TRUE(w.MatchInfo(P("Demo").data(), banner.data, FourCC("BMP "), P("").data(), P("second").data()));
    // The link is still the one from SetInfo, although the matching cases above passed null and
    // this call passed an empty string: neither clears it. From here the pair goes from (a,
    // second) to (b, second), and the last call, with both empty, changes nothing.
    EXPECT_EQ("second", Comment(w));
    EXPECT_EQ("http://a.example/", Link(w));
    EXPECT_TRUE(w.MatchInfo(P("Demo").data(), banner.data, FourCC("BMP "), P("http://b.example/").data(),
                            P("").data()));
    EXPECT_EQ("http://b.example/", Link(w));
    EXPECT_EQ("second", Comment(w));
    EXPECT_TRUE(w.MatchInfo(P("Demo").data(), banner.data, FourCC("BMP "), P("").data(), P("").data()));
    EXPECT_EQ("http://b.example/", Link(w));
    EXPECT_EQ("second", Comment(w));
}

TEST_F(ServerInfoWinTest, TitlesOver31NeverMatch)
{
    Banner banner(BmpBytes(8, 8));
    // The window is filled with 40 letters but answers to the first 31 of them. The title asked
    // for is not shortened the same way, so even the very title it was filled with fails to match.
    const std::string longTitle(40, 't');
    CMyServerInfoWin w(nullptr);
    ASSERT_TRUE(w.SetInfo(P(longTitle).data(), banner.data, FourCC("BMP "), nullptr, nullptr));
    EXPECT_FALSE(w.MatchInfo(P(longTitle).data(), banner.data, FourCC("BMP "), nullptr, nullptr));
    EXPECT_TRUE(w.MatchInfo(P(longTitle.substr(0, 31)).data(), banner.data, FourCC("BMP "), nullptr, nullptr));
}

TEST_F(ServerInfoWinTest, BannersThatCannotBeShownGiveNoWindow)
{
    const std::string gif = Bytes(picturetest::ReadFixture("anim-layers.gif"));
    const std::string jpeg = Bytes(picturetest::ReadFixture("baseline.jpg"));
    // Without the fixture, the truncated GIF would be an empty string and its case would pass
    // without testing a damaged picture.
    ASSERT_FALSE(gif.empty());
    struct Case {
        const char* what;
        std::string bytes;
        Uint32 kind;
    } cases[] = {
        {"a truncated GIF", gif.substr(0, gif.size() / 2), FourCC("GIFf")},
        {"a truncated JPEG", jpeg.substr(0, jpeg.size() / 3), FourCC("JPEG")},
        {"no data", "", FourCC("BMP ")},
        {"data no movie player opens", "not a movie", FourCC("MooV")},
    };
    // A refusal has to leave nothing behind: neither a view nor a temporary file, whichever kind
    // of data failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banner banner(c.bytes);
        CMyServerInfoWin w(nullptr);
        EXPECT_FALSE(w.SetInfo(P("Demo").data(), banner.data, c.kind, nullptr, nullptr));
        EXPECT_EQ(nullptr, w.GetPictureView());
        EXPECT_FALSE(w.GetTempFile().Exists());
    }
    // Stated above 16 MiB: refused before anything is decoded or copied.
    SHandle huge = UMemory::NewHandle(Int32(CMyBannerWin::kMaxBannerSize + 1));
    CMyServerInfoWin w(nullptr);
    EXPECT_FALSE(w.SetInfo(P("Demo").data(), huge, FourCC("JPEG"), nullptr, nullptr));
    EXPECT_FALSE(w.GetTempFile().Exists());
    UMemory::DisposeHandle(huge);
}

// A GIF banner is as large as its screen, whatever its frames claim: the
// 69-byte banner whose 7809 x 7710 frame lies below its 10 x 10 screen, and
// frames reaching past the screen, give windows fitted to the screen.
TEST_F(ServerInfoWinTest, AGifBannerIsAsLargeAsItsScreen)
{
    // Runs of a single colour index, packed as GIF image data. The first has 1000 pixels, far
    // fewer than a 7809 x 7710 frame claims; the second has 60000, exactly the 300 x 200 of the
    // other two frames.
    const picturetest::Bytes few = picturetest::SubBlocks(picturetest::LzwCompressed(picturetest::Bytes(1000, 1), 2));
    const picturetest::Bytes many = picturetest::SubBlocks(picturetest::LzwCompressed(picturetest::Bytes(60000, 2), 2));
    // The last two numbers of an Image call, where given, place the frame. A top of 5832 lies
    // outside a 10 x 10 screen altogether, while 100, 20 on a 140 x 30 screen leaves a visible
    // corner of 40 x 10.
    struct Case {
        const char* what;
        picturetest::Bytes gif;
        Int32 width, height;
    } cases[] = {
        {"a frame below the screen", picturetest::SGifBuilder(10, 10).Image(7809, 7710, {}, 0, &few, 2, 0, 5832).Done(),
         10, 10},
        {"a frame larger than the screen", picturetest::SGifBuilder(140, 30).Image(300, 200, {}, 0, &many).Done(), 140,
         30},
        {"a frame past the screen's corner",
         picturetest::SGifBuilder(140, 30).Image(300, 200, {}, 0, &many, 2, 100, 20).Done(), 140, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banner banner(Bytes(c.gif));
        CMyServerInfoWin w(nullptr);
        ASSERT_TRUE(w.SetInfo(P("Demo").data(), banner.data, FourCC("GIFf"), nullptr, nullptr));
        auto* gif = dynamic_cast<CMyAnimatedGifView*>(w.GetPictureView());
        ASSERT_NE(nullptr, gif);
        // The frame counts even when no part of it falls on the screen, so such a banner is still
        // shown and not refused.
        EXPECT_EQ(1u, gif->GetAnimation().GetFrameCount());
        const SRect& v = gif->GetBounds();
        EXPECT_EQ(c.width, v.right - v.left);
        EXPECT_EQ(c.height, v.bottom - v.top);
        SRect b;
        w.GetBounds(b);
        // For the 10 x 10 screen, 25 is raised to 108 and the height is 25; for 140 x 30 the
        // window is 155 x 45.
        EXPECT_EQ(std::max(108, c.width + 15), b.right - b.left);
        EXPECT_EQ(c.height + 15, b.bottom - b.top);
    }
}

TEST_F(ServerInfoWinTest, ControlSSavesTheBannerUnderTheTitle)
{
    const std::string picture = BmpBytes(20, 10);
    Banner banner(picture);
    CMyServerInfoWin w(nullptr);
    ASSERT_TRUE(w.SetInfo(P("Demo").data(), banner.data, FourCC("BMP "), nullptr, nullptr));
    // The answer to the save question is set before the key goes in, because the checks right
    // after it expect the file to be written already.
    saveAnswer = folder.path + "/banner.bmp";
    w.HandleKeyDown(Key('s', kModifierControl));
    EXPECT_EQ(1, saves);
    // The suggested name is the window's title with an extension that fits the banner's kind.
    EXPECT_EQ("Demo.bmp", saveName);
    // The saved file holds the banner's original bytes, not a picture encoded anew.
    EXPECT_EQ(picture, ReadFile(saveAnswer));
}

TEST_F(ServerInfoWinTest, SpaceReleasedAnywhereRunsOrStopsAnAnimatedBanner)
{
    Banner banner(Bytes(picturetest::ReadFixture("anim-layers.gif")));
    CMyServerInfoWin w(nullptr);
    ASSERT_TRUE(w.SetInfo(P("Demo").data(), banner.data, FourCC("GIFf"), nullptr, nullptr));
    w.SetVisible(1);
    auto* gif = dynamic_cast<CMyAnimatedGifView*>(w.GetPictureView());
    ASSERT_NE(nullptr, gif);
    // With a single frame there would be nothing to run or stop.
    ASSERT_GT(gif->GetAnimation().GetFrameCount(), 1u);
    // The starting state is read, not assumed: the first release must flip it and the second must
    // bring it back.
    const bool running = gif->GetAnimation().IsRunning();
    SKeyEvent space = Key(' ', 0);
    space.keyCode = kKeyCodeSpace;
    // The key goes to the window and not to the picture view, so the banner reacts without having
    // been clicked or focused by the test.
    w.HandleKeyUp(space);
    EXPECT_NE(running, gif->GetAnimation().IsRunning());
    w.HandleKeyUp(space);
    EXPECT_EQ(running, gif->GetAnimation().IsRunning());
}

// The agreement's GIF banner moves on its frames' delays.
TEST_F(ServerInfoWinTest, AGifBannerAnimates)
{
    Banner banner(Bytes(picturetest::ReadFixture("anim-layers.gif")));
    CMyAgreementWin w;
    ASSERT_TRUE(w.SetBanner(banner.data, FourCC("GIFf"), nullptr, nullptr));
    w.SetVisible(1);
    auto* gif = dynamic_cast<CMyAnimatedGifView*>(w.GetPictureView());
    ASSERT_NE(nullptr, gif);
    // Starts with the frame on show, which the loop would otherwise record only when the animation
    // comes round to it again.
    std::set<Uint32> seen{gif->GetAnimation().GetCurrent()};
    // Stops as soon as all frames have been seen; the bound of 100 steps keeps an animation that
    // stands still from looping for ever and lets the count below report it.
    for (int i = 0; i < 100 && seen.size() < gif->GetAnimation().GetFrameCount(); ++i) {
        Advance(100);
        // Messages are processed after the clock has moved and before the frame is read, so that a
        // frame change that has come due can take effect.
        UApplication::ProcessMessages();
        seen.insert(gif->GetAnimation().GetCurrent());
    }
    EXPECT_EQ(gif->GetAnimation().GetFrameCount(), seen.size()) << "every frame shown in turn";
}

TEST_F(ServerInfoWinTest, TheClientsViewsOpenTheirLinksThroughATask)
{
    Banner banner(BmpBytes(8, 8));
    CMyServerInfoWin w(nullptr);
    ASSERT_TRUE(w.SetInfo(P("Demo").data(), banner.data, FourCC("BMP "), nullptr, nullptr));
    CImageView* view = w.GetPictureView();
    // The view must be the client's own class, as it is the one expected to hand its link to a
    // task.
    ASSERT_NE(nullptr, dynamic_cast<CMyImageView*>(view));
    // The count is taken relative to what the application already runs, so tasks from its start do
    // not disturb the checks.
    const Uint32 before = app->tasks.GetCount();
    EXPECT_FALSE(view->LaunchURL()) << "no link, nothing happens";
    EXPECT_EQ(before, app->tasks.GetCount());
    // Not a web address: the task shows and opens nothing.
    view->SetURL(P("ftp://files.example/").data(), nullptr);
    EXPECT_TRUE(view->LaunchURL());
    ASSERT_EQ(before + 1, app->tasks.GetCount());
    // Items are numbered from 1, so the count itself is the index of the newest task. The cast is
    // unchecked and relies on the count having grown by exactly one.
    auto* task = static_cast<CMyLaunchUrlTask*>(app->tasks.GetItem(app->tasks.GetCount()));
    EXPECT_EQ("ftp://files.example/", Str(task->url));
    // Launching reports true once the task exists; whether an address was really opened is
    // recorded in the task.
    EXPECT_FALSE(task->launched);

    // A movie view without a client saves nothing.
    CMyQuickTimeView movie(&w, {0, 0, 10, 10}, 3, 0x0D);
    EXPECT_FALSE(movie.SaveMovieAs());
    // The refusal comes before the user is asked for a file name.
    EXPECT_EQ(0, saves);
}

} // namespace
