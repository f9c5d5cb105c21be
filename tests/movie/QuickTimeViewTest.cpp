// The movie view in a real window on the off-screen display: placing and
// sizing the movie, the link over the picture, opening again, and frames
// drawn into the window when due.
#ifdef MIROLAN_HAVE_MOVIE // else NoMovieLibraryTest.cpp
#include "tests/support/MovieClips.h"
#include "tests/ui/WindowFixture.h"

#include "framework/base/CTempFile.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UPString.h"
#include "framework/ui/CWindow.h"
#include "framework/views/CContainerView.h"
#include "platform/movie.h"
#include "platform/sound.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/movie/CMovie.h"
#include "streaming/movie/CMovieController.h"
#include "streaming/movie/CQuickTimeView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Both overrides count the call and report success without running the base method, so a test can
// tell which action a click reached while nothing is launched or saved.
class CountingView final : public CQuickTimeView {
public:
    using CQuickTimeView::CQuickTimeView;
    bool LaunchURL() override
    {
        launches++;
        return true;
    }
    bool SaveMovieAs() override
    {
        saves++;
        return true;
    }
    int launches = 0;
    int saves = 0;
};

// The clips are made once and shared by the suite, while each test gets its own window, a silent
// sound backend and a started movie library. Tests open clips through OpenFile, move time with
// Until and read the result back from the display with ShownIndex.
class QuickTimeViewTest : public WindowFixture {
protected:
    static void SetUpTestSuite()
    {
        sClips = new TempFolder("mirolan-view-");
        // The result is kept here and asserted in SetUp, so a failure to make the clips is
        // reported by each test that needs them.
        sMade = movieclips::MakeAll(*sClips);
    }
    static void TearDownTestSuite()
    {
        delete sClips;
        sClips = nullptr;
    }
    void SetUp() override
    {
        // The base comes first because the window made below needs its display and event loop.
        WindowFixture::SetUp();
        ASSERT_TRUE(sMade);
        mSoundWas = platform::sound::GetBackend();
        platform::sound::SetBackend(platform::sound::Backend::None); // the loop's clock leads
        platform::movie::SelectBackend(platform::movie::Backend::FFmpeg);
        // The backend is selected before this call so that Init starts the one the tests are
        // written for.
        ASSERT_TRUE(UQuickTime::Init());
        window = new CWindow(SRect{100, 100, 600, 500}, kLayerDocument);
        window->SetVisible(1);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the movie library, then the sound backend,
        // then the display and loop of the base.
        UQuickTime::Cleanup();
        platform::sound::SetBackend(mSoundWas);
        WindowFixture::TearDown();
    }
    // The view is active and visible before a movie is opened, so a movie opened afterwards can
    // show its bar at once. Tests that need a hidden view construct CountingView themselves.
    CountingView* Make(const SRect& bounds, Uint16 sizeMode, Uint16 options)
    {
        auto* v = new CountingView(window, bounds, sizeMode, options);
        v->SetState(kViewActive);
        v->SetVisible(true);
        return v;
    }
    static bool OpenFile(CQuickTimeView& view, const std::string& name)
    {
        std::string path = sClips->At(name);
        SFileRef ref;
        // The reference borrows the string's buffer without a copy, so path has to stay alive and
        // unchanged until OpenMovieFile has returned.
        ref.path = path.data();
        ref.length = Uint32(path.size());
        bool ok = view.OpenMovieFile(&ref);
        ref.path = nullptr; // not ours to free
        return ok;
    }
    SRect Content() const
    {
        SRect r;
        // Read from the window's record each time, so a size the movie gave the window shows up in
        // the comparison.
        UWindow::GetBounds(window->GetRecord(), r);
        return r;
    }
    // Turns one pixel of the window into the step number of the brightness clip. The tests count
    // one step for each 100 units of movie time, so time 1500 is expected to show 15.
    int ShownIndex(const SPoint& p) const
    {
        return movieclips::BrightnessIndex(screen.display.ReadPixel(window->GetRecord()->window, p.x, p.y));
    }

    static TempFolder* sClips;
    static bool sMade;
    // Moves the manual clock in frame-timer steps until pred holds (the
    // player decodes meanwhile in real time); false after 20 s.
    bool Until(const std::function<bool()>& pred)
    {
        // The limit runs on the steady clock, which goes on by itself, and not on the manual clock
        // that Advance moves.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            Advance(15);
            // Pumping before the check lets the timers made due by this step run and draw first.
            Pump();
            if (pred())
                return true;
            // Gives the decoder some real time between steps; without the pause the manual clock
            // would run far ahead of the frames that are ready.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    CWindow* window = nullptr;
    platform::sound::Backend mSoundWas{};
};

TempFolder* QuickTimeViewTest::sClips = nullptr;
bool QuickTimeViewTest::sMade = false;

TEST_F(QuickTimeViewTest, FitsTheMovieUnderItsLimits)
{
    // No window is needed, since fitting is arithmetic on the movie's size and the two limits.
    CQuickTimeView view(nullptr, SRect{}, 0, 0);
    struct Case {
        Int32 w, h, maxW, maxH, wantW, wantH;
    };
    // The tighter limit sets the scale and the proportions stay: 640x480 under 500x150 is held by
    // its height, and 640 * 150 / 480 gives 200x150. With 1000x100 the width decides, giving
    // 500x50. A movie inside its limits, such as 400x100, is not enlarged, and a limit of 0 means
    // none.
    for (const Case& c : {Case{640, 480, 500, 150, 200, 150}, Case{1000, 100, 500, 150, 500, 50},
                          Case{300, 300, 500, 150, 150, 150}, Case{500, 150, 500, 150, 500, 150},
                          Case{400, 100, 500, 150, 400, 100}, Case{640, 480, 0, 0, 640, 480},
                          // One limit alone: the other side has none (no division by zero).
                          Case{640, 480, 0, 150, 200, 150}, Case{640, 480, 320, 0, 320, 240}}) {
        view.SetMaxMovieSize(Uint32(c.maxW), Uint32(c.maxH));
        Int32 w = 0, h = 0;
        // The rectangle starts at 10,10 so that taking its right and bottom edges for width and
        // height would give results that are off.
        view.FitMovieSize(SRect{10, 10, 10 + c.w, 10 + c.h}, w, h);
        EXPECT_EQ(c.wantW, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.wantH, h) << c.w << "x" << c.h;
    }
    // Of the 13 = 8 + 4 + 1 passed in with size mode 3, the view keeps 4 + 1; the bit worth 8 is
    // dropped.
    EXPECT_EQ(5, CQuickTimeView(nullptr, SRect{}, 3, 13).GetOptions());
}

TEST_F(QuickTimeViewTest, MovieTypesAreElevenCodesAsTheFileListHoldsThem)
{
    // Packs the first character into the lowest byte, so "MPEG" becomes 0x4745504D. The cast to
    // Uint8 comes before the widening so that a negative char could not spread its sign into the
    // higher bytes.
    auto held = [](const char* c) {
        return Uint32(Uint8(c[0])) | Uint32(Uint8(c[1])) << 8 | Uint32(Uint8(c[2])) << 16 | Uint32(Uint8(c[3])) << 24;
    };
    for (const char* yes : {"MPEG", "MPG ", "MPG2", "MPG3", "MPGa", "MPGv", "MPGx", "MooV", "Mpeg", "mpeg", "sooV"})
        EXPECT_TRUE(CQuickTimeView::IsMovieType(held(yes))) << yes;
    // Letter case and order both count: "MooV" is accepted while "MOOV" and "moov" are not, and
    // "GPM3" is "MPG3" with two letters exchanged.
    for (const char* no : {"MPG4", "MOOV", "moov", "TEXT", "GPM3"})
        EXPECT_FALSE(CQuickTimeView::IsMovieType(held(no))) << no;
}

// Only a "mirolan://" URL, in any case, gets a connection to the program's
// data handler; it stays after a failed open and goes with the next open.
TEST_F(QuickTimeViewTest, OwnURLsOpenTheDataHandlerWhateverTheirCase)
{
    CountingView* view = Make(SRect{0, 0, 200, 200}, 0, 0);
    struct Case {
        const char* url;
        bool own;
    };
    // Own and foreign addresses take turns on the same view, so a connection left over from the
    // case before would show up as a wrong non-null result. The last case is an own one because
    // the checks after the loop need its connection.
    for (const Case& c : {Case{"MIROLAN://127.0.0.1/a.mov&port=1&refnum=1&tempfile=a.tmp", true},
                          Case{"http://127.0.0.1:1/a.mov", false},
                          Case{"MiroLan://127.0.0.1/b.mov&port=1&refnum=2&tempfile=b.tmp", true},
                          Case{"mirolan:", false},
                          Case{"mirolan:/x127.0.0.1/c.mov&port=1&refnum=3&tempfile=c.tmp", false},
                          Case{"MIROLAN://127.0.0.1/d.mov&port=1&refnum=4&tempfile=d.tmp", true}}) {
        SCOPED_TRACE(c.url);
        // The open fails for own addresses too, so the connection, and not the return value, tells
        // the two kinds apart.
        EXPECT_FALSE(view->OpenURL(c.url));
        EXPECT_EQ(c.own, view->GetConnection() != nullptr);
        EXPECT_EQ(nullptr, view->GetMovie());
    }
    // The last one's connection is still open: the stream's end reaches it.
    EXPECT_TRUE(view->NotifyStreamEnded());
    // No movie was ever made here, yet closing must still drop the connection; after that a
    // stream's end has no receiver and is reported as false.
    view->CloseMovie();
    EXPECT_EQ(nullptr, view->GetConnection());
    EXPECT_FALSE(view->NotifyStreamEnded());
    EXPECT_FALSE(view->OpenURL(nullptr));
}

TEST_F(QuickTimeViewTest, SizeModesPlaceTheMovieAndTheWindowFollowsInThree)
{
    const SRect bounds{10, 20, 110, 70};
    const SRect content = Content();
    struct Case {
        Uint16 mode;
        SRect bounds;
        SRect movieRect; // movie and bar, window coordinates
        SRect viewBounds;
    };
    const Int32 bar = CMovieController::kBarHeight;
    // The clip's picture is 176 by 144, larger than the view's 100 by 50. Mode 0 places it at its
    // own size from the view's corner, 10 + 176 = 186 and 20 + 144 = 164 plus the bar, and leaves
    // the view alone. Mode 1 fits movie and bar into the view. Mode 2 grows the view to the movie,
    // and mode 3 grows the window as well.
    for (const Case& c : {Case{0, bounds, SRect{10, 20, 186, 164 + bar}, bounds},
                          Case{1, bounds, bounds, bounds},
                          Case{2, bounds, SRect{10, 20, 186, 164 + bar}, SRect{10, 20, 186, 164 + bar}},
                          // The window's own view, filling the content the movie gave it.
                          Case{3, SRect{0, 0, 100, 50}, SRect{0, 0, 176, 144 + bar},
                               SRect{0, 0, 176, 144 + bar}}}) {
        SCOPED_TRACE(c.mode);
        UWindow::SetBounds(window->GetRecord(), content);
        CountingView* view = Make(c.bounds, c.mode, CQuickTimeView::kOptionController);
        ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
        EXPECT_TRUE(view->IsOpen());
        EXPECT_EQ(c.movieRect, view->GetController()->GetBoundsRect());
        EXPECT_EQ(c.viewBounds, view->GetBounds());
        SRect now = Content();
        // Mode 3 is the one case that may change the window; for the others the content rectangle
        // must be exactly what it was before the open.
        if (c.mode == 3) {
            // Opened, the window ends one row above the movie's bottom edge.
            EXPECT_EQ(content.left + 176, now.right);
            EXPECT_EQ(content.top + 144 + bar - 1, now.bottom);
        } else {
            EXPECT_EQ(content, now);
        }
        // Moving the view moves the movie; in modes 1 to 3 its size follows.
        view->SetBounds(SRect{30, 40, 130, 140});
        SRect moved = view->GetController()->GetBoundsRect();
        EXPECT_EQ(30, moved.left);
        EXPECT_EQ(40, moved.top);
        if (c.mode == 1) {
            EXPECT_EQ((SRect{30, 40, 130, 140}), moved);
        }
        // The view is now 100 wide, but in mode 0 the movie keeps its own 176 and just moves with
        // the corner.
        if (c.mode == 0) {
            EXPECT_EQ(176, moved.Width());
        }
        delete view;
    }
}

// Opened while the view is hidden, the movie is placed without its bar;
// shown, the bar adds its rows below the movie's box, which keeps its size,
// and modes 2 and 3 make room for it (the window too in 3). Without the bar
// option (the banner's form) nothing changes.
TEST_F(QuickTimeViewTest, ShowingTheBarAddsItsRowsBelowTheMovie)
{
    const SRect content = Content();
    const Int32 bar = CMovieController::kBarHeight;
    struct Case {
        Uint16 mode, options;
        SRect bounds;
        SRect hiddenView, shownView, shownController;
    };
    const Uint16 withBar = CQuickTimeView::kOptionController | CQuickTimeView::kOptionCustomButton;
    // In the second case the hidden view takes the picture's size, 10 to 186 by 20 to 164; when it
    // is shown, the bottom edge alone moves, to 164 + bar. In the mode 0 case the view keeps its
    // 100 by 50 in both states and the controller's rectangle carries the difference.
    for (const Case& c : {Case{3, withBar, SRect{0, 0, 100, 50}, SRect{0, 0, 176, 144}, SRect{0, 0, 176, 144 + bar},
                               SRect{0, 0, 176, 144 + bar}},
                          Case{2, withBar, SRect{10, 20, 110, 70}, SRect{10, 20, 186, 164},
                               SRect{10, 20, 186, 164 + bar}, SRect{10, 20, 186, 164 + bar}},
                          Case{0, withBar, SRect{10, 20, 110, 70}, SRect{10, 20, 110, 70}, SRect{10, 20, 110, 70},
                               SRect{10, 20, 186, 164 + bar}},
                          Case{2, CQuickTimeView::kOptionLoop, SRect{10, 20, 110, 70}, SRect{10, 20, 186, 164},
                               SRect{10, 20, 186, 164}, SRect{10, 20, 186, 164}}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", options " << c.options);
        // The mode 3 case comes first and resizes the window, so each case has to start again from
        // the saved content rectangle.
        UWindow::SetBounds(window->GetRecord(), content);
        // Built directly because Make would show the view before the movie is opened, and the
        // hidden placement could not be seen.
        auto* view = new CountingView(window, c.bounds, c.mode, c.options);
        view->SetState(kViewActive);
        ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
        EXPECT_EQ(c.hiddenView, view->GetBounds());
        // Measured while hidden and kept as the reference for the checks after showing and, in
        // mode 3, after hiding again.
        const SRect box = view->GetMovie()->GetBox();
        EXPECT_EQ(176, box.Width());
        EXPECT_EQ(144, box.Height());
        view->SetVisible(true);
        EXPECT_EQ(c.shownView, view->GetBounds());
        EXPECT_EQ(c.shownController, view->GetController()->GetBoundsRect());
        EXPECT_EQ(box, view->GetMovie()->GetBox()) << "the bar takes no row of the picture";
        const SRect now = Content();
        if (c.mode == 3) {
            EXPECT_EQ(content.left + 176, now.right);
            // Showing the bar later takes the window to the movie's full bottom edge, unlike a
            // movie opened in a visible view, where the window ends one row higher.
            EXPECT_EQ(content.top + 144 + bar, now.bottom);
            // Hidden again, the bar's room goes with it.
            view->SetVisible(false);
            EXPECT_EQ(content.top + 144, Content().bottom);
            EXPECT_EQ(box, view->GetMovie()->GetBox());
        } else {
            EXPECT_EQ(content, now);
        }
        delete view;
    }
}

// The options reach the controller once the movie is attached; the view's
// enabled state, its state and its visibility follow it there afterwards.
TEST_F(QuickTimeViewTest, OptionsAndStatesReachTheController)
{
    using V = CQuickTimeView;
    struct Case {
        Uint16 options;
        bool loops, grows, custom, bar;
    };
    for (const Case& c : {Case{0, false, false, false, false}, Case{V::kOptionLoop, true, false, false, false},
                          Case{V::kOptionController | V::kOptionGrowBox, false, true, false, true},
                          Case{V::kOptionController | V::kOptionCustomButton, false, false, true, true},
                          Case{V::kOptionBadge, false, false, false, false}}) {
        SCOPED_TRACE(c.options);
        CountingView* view = Make(SRect{0, 0, 200, 200}, 0, c.options);
        ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
        CMovieController* bar = view->GetController();
        EXPECT_EQ(c.loops, view->GetMovie()->IsLooping());
        // A part that is switched off has an empty rectangle, so the grow box and the custom
        // button are read back from the bar's layout.
        EXPECT_EQ(c.grows, !bar->GrowRect().IsEmpty());
        EXPECT_EQ(c.custom, !bar->CustomButtonRect().IsEmpty());
        EXPECT_EQ(c.bar, bar->IsVisible());
        bool badge = true; // a badge click is never taken
        // The action's parameter carries the address of the flag. It starts as true, so the
        // controller must write the refusal through the pointer for the check to pass.
        bar->DoAction(CMovieController::kActionBadgeClick, std::intptr_t(&badge));
        EXPECT_FALSE(badge);
        delete view;
    }

    CountingView* view = Make(SRect{0, 0, 200, 200}, 0, V::kOptionController);
    // Disabled before a controller exists, so the view has to remember the setting and apply it
    // when the movie is attached.
    view->SetEnabled(false);
    ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
    CMovieController* bar = view->GetController();
    EXPECT_FALSE(bar->IsActive()) << "opened while disabled";
    view->SetState(kViewInactive);
    view->SetState(kViewActive);
    EXPECT_FALSE(bar->IsActive()) << "a state change does not enable";
    view->SetEnabled(true);
    EXPECT_TRUE(bar->IsActive());
    // The bar stays active in the inactive state as well; the comparison relies on the numeric
    // order of the state constants. The list ends with kViewActive so that the visibility checks
    // below start from an active view.
    for (Uint16 state : {kViewHidden, kViewInactive, kViewBlocked, kViewActive}) {
        view->SetState(state);
        EXPECT_EQ(state >= kViewInactive, bar->IsActive()) << "state " << state;
    }
    EXPECT_TRUE(view->GetMovie()->IsActive());
    // Hiding the view puts the movie itself to rest as well as the bar, and showing it brings both
    // back without another open.
    view->SetVisible(false);
    EXPECT_FALSE(view->GetMovie()->IsActive());
    EXPECT_FALSE(bar->IsVisible());
    view->SetVisible(true);
    EXPECT_TRUE(view->GetMovie()->IsActive());
    EXPECT_TRUE(bar->IsVisible());
}

TEST_F(QuickTimeViewTest, ContainersPlaceTheirMovieAgainWhenResized)
{
    auto* container = new CContainerView(window, SRect{0, 0, 300, 300});
    container->SetVisible(true);
    auto* view = new CountingView(container, SRect{10, 10, 110, 110}, 1, CQuickTimeView::kOptionController);
    view->SetVisible(true);
    // The right and bottom edges follow the container. Growing it from 300x300 to 350x330 adds 50
    // and 30, so the view's edges go from 110, 110 to 160, 140 while its top left corner stays.
    view->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
    EXPECT_EQ((SRect{10, 10, 110, 110}), view->GetController()->GetBoundsRect());
    container->SetBounds(SRect{0, 0, 350, 330});
    EXPECT_EQ((SRect{10, 10, 160, 140}), view->GetController()->GetBoundsRect());
    // In mode 1 the bar is taken out of the view's rectangle, so the picture ends kBarHeight rows
    // above the view's bottom edge.
    EXPECT_EQ((SRect{10, 10, 160, 140 - CMovieController::kBarHeight}), view->GetMovie()->GetBox());
}

TEST_F(QuickTimeViewTest, TheBarTakesItsClicksAndTheCustomButtonOffersSaveAs)
{
    CountingView* view = Make(SRect{0, 0, 200, 200}, 0, 13);
    // With a link set, a click on the bar that wrongly reached the picture would raise the launch
    // count.
    view->SetURL("http://example.com"_pstr, nullptr);
    ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
    CMovieController* bar = view->GetController();
    const auto id = window->GetRecord()->window;
    // Presses and releases at the middle of the rectangle. The window is a parameter because the
    // pop-up menu is a window of its own, with its own coordinates.
    auto click = [&](platform::display::WindowId w, const SRect& r) {
        screen.display.Press(w, 1, r.left + r.Width() / 2, r.top + r.Height() / 2);
        screen.display.Release(w, 1, r.left + r.Width() / 2, r.top + r.Height() / 2);
    };
    click(id, bar->PlayButtonRect());
    Pump();
    EXPECT_TRUE(view->GetMovie()->IsPlaying());
    click(id, bar->PlayButtonRect());
    Pump();
    EXPECT_FALSE(view->GetMovie()->IsPlaying());
    EXPECT_EQ(0, view->launches); // the bar is not the link

    // The pop-up runs its own loop: once it is up, its one item is clicked.
    std::function<void()> pick = [&] {
        auto stack = screen.display.Stacking();
        // The menu is up once there are two windows and the front one is not the movie's. Until
        // then the task posts itself again, so it runs on the next turn of whichever loop is
        // active.
        if (stack.size() < 2 || stack.front() == id) {
            loop->Post(pick);
            return;
        }
        click(stack.front(), SRect{0, 0, 110, 20});
    };
    // Posted before the click because the click does not return to the test until the menu has
    // closed. The task refers to pick by reference, so pick must live until the pump below is
    // done.
    loop->Post(pick);
    click(id, bar->CustomButtonRect());
    Pump();
    EXPECT_EQ(1, view->saves);
    EXPECT_EQ(1u, screen.display.Stacking().size()); // the menu is gone
    EXPECT_EQ(0, view->launches);
}

TEST_F(QuickTimeViewTest, LinkBelongsToThePictureNotTheBar)
{
    CountingView* view = Make(SRect{0, 0, 200, 200}, 0, CQuickTimeView::kOptionController);
    view->SetURL("http://example.com"_pstr, nullptr);
    ASSERT_TRUE(OpenFile(*view, "mpeg4.mov"));
    // The event goes straight to the view, past the window's dispatch, so the view's own test of
    // the position is what decides.
    SMouseEvent up;
    up.button = kMouseButtonPrimary;
    up.x = 50;
    up.y = 50;
    view->MouseUp(up);
    EXPECT_EQ(1, view->launches);
    // Row 149 lies below the picture's 144 rows, so the same column that launched the link before
    // must not do so now.
    up.y = 144 + 5; // the bar
    view->MouseUp(up);
    EXPECT_EQ(1, view->launches);
    // The right edge is exclusive: with the movie at 0,0 the last of its 176 columns is 175.
    EXPECT_TRUE(view->PointInMovie(175, 143));
    EXPECT_FALSE(view->PointInMovie(176, 143));

    // A sound alone: open, but no picture and no link anywhere.
    ASSERT_TRUE(OpenFile(*view, "sound.mp3"));
    EXPECT_NE(nullptr, view->GetMovie());
    EXPECT_FALSE(view->IsOpen());
    up.y = 5;
    view->MouseUp(up);
    EXPECT_EQ(1, view->launches);
    EXPECT_FALSE(view->PointInMovie(0, 0));
}

TEST_F(QuickTimeViewTest, OpeningAgainClosesTheFirstWithItsTemporaryFile)
{
    CountingView* view = Make(SRect{0, 0, 200, 200}, 0, 0);
    std::vector<std::uint8_t> first = sClips->Read("mpeg4.mov");
    std::vector<std::uint8_t> second = sClips->Read("bright.mov");
    ASSERT_TRUE(view->OpenData(first.data(), Uint32(first.size()), 0x4D6F6F56));
    ASSERT_NE(nullptr, view->GetTempFile());
    // Copied into a string of its own, because the next open disposes of the temporary file that
    // the path belongs to.
    std::string firstPath(view->GetTempFile()->GetFileRef()->path);
    EXPECT_TRUE(std::filesystem::exists(firstPath));
    ASSERT_TRUE(view->OpenData(second.data(), Uint32(second.size()), 0x4D6F6F56));
    EXPECT_FALSE(std::filesystem::exists(firstPath));
    std::string secondPath(view->GetTempFile()->GetFileRef()->path);
    EXPECT_TRUE(std::filesystem::exists(secondPath));
    // Bytes that are not a movie: false, and no file stays behind.
    const char junk[] = "not a movie at all";
    // The second movie is closed although its replacement fails to open, so afterwards the view
    // has neither the old movie nor a new one.
    EXPECT_FALSE(view->OpenData(junk, sizeof junk, 0x4D6F6F56));
    EXPECT_FALSE(std::filesystem::exists(secondPath));
    EXPECT_EQ(nullptr, view->GetTempFile());
    EXPECT_EQ(nullptr, view->GetMovie());
}

TEST_F(QuickTimeViewTest, DueFramesAreDrawnIntoTheWindow)
{
    CountingView* view = Make(SRect{20, 30, 220, 230}, 0, CQuickTimeView::kOptionController);
    ASSERT_TRUE(OpenFile(*view, "bright.mov"));
    // The middle of the 176 by 144 picture, 88 and 72, moved by the view's corner at 20, 30,
    // because pixels are read in window coordinates.
    const SPoint centre{20 + 88, 30 + 72};
    // The first frame is black, where the window's face was grey.
    EXPECT_TRUE(Until([&] { return screen.display.ReadPixel(window->GetRecord()->window, centre.x, centre.y) == 0; }));
    // The targets jump ahead, back and ahead again, so that a seek to an earlier frame is covered
    // too. Time 700 has to show step 7.
    for (int target : {1500, 700, 2900}) {
        view->GetMovie()->GoToTime(target);
        EXPECT_TRUE(Until([&] { return ShownIndex(centre) == target / 100; })) << target << " shows " << ShownIndex(centre);
    }
    // Playing from 0 moves on with the clock.
    view->GetMovie()->GoToTime(0);
    ASSERT_TRUE(view->Play());
    // A lower bound is used because the clock moves on between checks and one exact step could be
    // passed over.
    EXPECT_TRUE(Until([&] { return ShownIndex(centre) >= 10; }));
}

} // namespace

#endif
