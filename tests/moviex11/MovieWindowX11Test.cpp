// A window playing the brightness clip under a private Xvfb: xdotool clicks
// the bar's play button and its custom button, whose pop-up item reaches
// SaveMovieAs; captures of the screen are kept as PNG in the build folder.
#ifdef MIROLAN_HAVE_MOVIE

#include "tests/support/MovieClips.h"

#include "framework/base/UPString.h"
#include "framework/ui/CWindow.h"
#include "platform/movie.h"
#include "platform/sound.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/movie/CMovie.h"
#include "streaming/movie/CMovieController.h"
#include "streaming/movie/CMovieSaveMenu.h"
#include "streaming/movie/CQuickTimeView.h"

#include "framework/base/SFileRef.h"


#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace {

// Named before Xlib's None shadows the enumerator.
const platform::sound::Backend kNoSound = platform::sound::Backend::None;

} // namespace

// Last: Xlib's macros (None...) would break the headers above.
#include "tests/x11/XvfbFixture.h"

namespace {

// Counts the request and reports success without saving; the test pumps events until the count
// reaches one.
class SavingView final : public CQuickTimeView {
public:
    using CQuickTimeView::CQuickTimeView;
    bool SaveMovieAs() override
    {
        saves++;
        return true;
    }
    int saves = 0;
};

// Runs the view against a real X server. Pixels are read over the fixture's second connection, so
// they show what arrived at the server and not what the program believes it drew.
struct MovieWindowX11Test : XvfbFixture {
    TempFolder clips{"mirolan-moviex11-"};
    CWindow* window = nullptr;
    SavingView* view = nullptr;
    platform::sound::Backend soundWas{};
    Window xWindow = 0;

    void SetUp() override
    {
        XvfbFixture::SetUp();
        // A skip or a fatal failure in the base returns from the base's SetUp alone, so it has to
        // be asked for here before anything that needs the server is started.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(movieclips::MakeAll(clips));
        soundWas = platform::sound::GetBackend();
        platform::sound::SetBackend(kNoSound);
        platform::movie::SelectBackend(platform::movie::Backend::FFmpeg);
        ASSERT_TRUE(UQuickTime::Init());
    }
    void TearDown() override
    {
        // The window goes first, so that a movie still open in it is closed while the library is
        // running. Deleting null is harmless when SetUp stopped early.
        delete window;
        window = nullptr;
        UQuickTime::Cleanup();
        platform::sound::SetBackend(soundWas);
        XvfbFixture::TearDown();
    }
    // The movie's picture as the X server shows it, at a content point.
    std::uint32_t PixelAt(int x, int y)
    {
        // Makes sure the requests already sent on this connection are handled before the picture
        // is read.
        XSync(peer, False);
        // Looked up by title once and then kept; while it is 0 each call tries again, so polling
        // may begin before the window can be found.
        if (!xWindow)
            xWindow = FindByTitle("Movie");
        XImage* image = xWindow ? XGetImage(peer, xWindow, x, y, 1, 1, AllPlanes, ZPixmap) : nullptr;
        // The failure value lies outside the 24 bits a real pixel is masked to.
        if (!image)
            return 0xFFFFFFFF;
        std::uint32_t p = std::uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return p;
    }
    void Capture(const std::string& name)
    {
        const char* bin = std::getenv("MIROLAN_BINARY_DIR");
        // Without the variable the captures go below the clips' folder. The directory is created
        // first because import writes into an existing one.
        std::string dir = std::string(bin ? bin : clips.path.c_str()) + "/captures";
        std::filesystem::create_directories(dir);
        std::string command = "DISPLAY=" + server.Name() + " import -window root '" + dir + "/" + name + ".png' 2>/dev/null";
        EXPECT_EQ(0, std::system(command.c_str())) << "ImageMagick import";
    }
    // Takes screen coordinates, while PixelAt counts from the corner of the window's content.
    void Click(int x, int y)
    {
        ASSERT_EQ(0, XDoTool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    }
};

TEST_F(MovieWindowX11Test, PlaysPausesAndOffersSaveAs)
{
    const SRect content{100, 100, 400, 380};
    window = new CWindow(content, kLayerDocument);
    UWindow::SetTitle(window->GetRecord(), "Movie"_pstr);
    view = new SavingView(window, SRect{0, 0, 300, 280}, 0, 13);
    view->SetState(kViewActive);
    view->SetVisible(true);
    window->SetVisible(1);
    // The server reports activation through events, so the loop has to run until it arrives before
    // the test goes on to open a movie and click.
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(window->GetRecord()) == kStateActive; }));
    std::string path = clips.At("bright.mov");
    SFileRef ref;
    // Borrows the string's buffer for the call; the pointer is cleared right after it, so the
    // reference does not keep memory that belongs to path.
    ref.path = path.data();
    ref.length = Uint32(path.size());
    ASSERT_TRUE(view->OpenMovieFile(&ref));
    ref.path = nullptr;
    CMovieController* bar = view->GetController();
    const int cx = 88, cy = 72; // the picture's centre

    // Paused on the frame the brightness names.
    view->GetMovie()->GoToTime(1500);
    EXPECT_TRUE(PumpUntil([&] { return movieclips::BrightnessIndex(PixelAt(cx, cy)) == 15; }, 20000))
        << std::hex << PixelAt(cx, cy);
    Capture("movie-paused-frame-15");

    // The bar's rectangles are relative to the content, which starts at 100,100 on the screen, so
    // that corner is added to each middle point before it is given to xdotool.
    auto centre = [&](const SRect& r) { return SPoint{content.left + (r.left + r.right) / 2, content.top + (r.top + r.bottom) / 2}; };
    SPoint play = centre(bar->PlayButtonRect());
    Click(play.x, play.y);
    ASSERT_TRUE(PumpUntil([&] { return view->GetMovie()->IsPlaying(); }));
    // Starting from step 15, reaching 18 shows that new frames really get to the screen and that
    // more than the playing flag has changed.
    EXPECT_TRUE(PumpUntil([&] { return movieclips::BrightnessIndex(PixelAt(cx, cy)) >= 18; }, 20000));
    Click(play.x, play.y);
    ASSERT_TRUE(PumpUntil([&] { return !view->GetMovie()->IsPlaying(); }));
    // Paused: the picture stays where it stopped.
    const int stopped = movieclips::BrightnessIndex(PixelAt(cx, cy));
    // The condition never holds, so the loop runs for the full time and a movie that had not
    // really stopped would draw further frames.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(stopped, movieclips::BrightnessIndex(PixelAt(cx, cy)));
    Capture("movie-paused-again");

    // The custom button's pop-up runs its own loop; a helper thread clicks
    // its item once the menu window is mapped.
    SPoint custom = centre(bar->CustomButtonRect());
    std::atomic<bool> clicked{false};
    // The thread opens its own connection instead of sharing one with the main thread, which is
    // inside the menu's loop at that moment. It holds references to locals of the test, so it must
    // be joined before they go.
    std::thread helper([&] {
        ::Display* own = XOpenDisplay(server.Name().c_str());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The deadline lets the thread end, and with it the join below, even if the menu does not
        // come up.
        while (own && std::chrono::steady_clock::now() < end) {
            // The flag alone is not enough: the window may not be on the screen yet, and a click
            // sent too early would miss it. The server is therefore asked as well.
            if (CMovieSaveMenu::IsUp()) {
                Window root, parent, *children = nullptr;
                unsigned n = 0;
                XQueryTree(own, DefaultRootWindow(own), &root, &parent, &children, &n);
                bool mapped = false;
                for (unsigned i = 0; i < n; i++) {
                    XWindowAttributes a;
                    // The menu is recognised by its place: a viewable top-level window whose
                    // corner is exactly the point that was clicked.
                    if (XGetWindowAttributes(own, children[i], &a) && a.map_state == IsViewable && a.x == custom.x &&
                        a.y == custom.y)
                        mapped = true;
                }
                if (children)
                    XFree(children);
                if (mapped) {
                    std::string cmd = "DISPLAY=" + server.Name() + " import -window root '" +
                                      (std::getenv("MIROLAN_BINARY_DIR") ? std::string(std::getenv("MIROLAN_BINARY_DIR")) : clips.path) +
                                      "/captures/movie-save-menu.png' 2>/dev/null";
                    // Captured before the click, because the click closes the menu.
                    std::system(cmd.c_str());
                    XDoTool({"mousemove", std::to_string(custom.x + 30), std::to_string(custom.y + 10), "click", "1"});
                    clicked = true;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (own)
            XCloseDisplay(own);
    });
    // Clicked after the helper has started, since the main thread will be held in the menu's loop
    // and could not choose the item itself.
    Click(custom.x, custom.y);
    EXPECT_TRUE(PumpUntil([&] { return view->saves == 1; }, 20000));
    // Joined before the flag is read, so the helper has finished whether it clicked or ran out of
    // time.
    helper.join();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(CMovieSaveMenu::IsUp());
}

} // namespace

#endif
