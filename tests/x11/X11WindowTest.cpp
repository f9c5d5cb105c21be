// The window layer on a real X server: windows as another client sees them,
// pixels read back, input from xdotool, and the clipboard with another client.
#include "XvfbFixture.h"
#include "tests/x11/PeerClipboard.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UCaret.h"
#include "framework/ui/UClipboard.h"
#include "framework/ui/UMouse.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

struct X11WindowTest : XvfbFixture {};

TEST_F(X11WindowTest, ADocumentAndAModal)
{
    static constexpr CPstr kDataFile = "Data//mlc19.dat"_pstr;
    SRezFile* data = URez::OpenFromPath(kDataFile);
    SWindowRecord* doc = Make(kLayerDocument, {100, 100, 300, 250});
    constexpr CPstr docTitle = "Caf\x8E"_pstr;
    UWindow::SetTitle(doc, docTitle);
    SWindowRecord* modal = Make(kLayerModal, {150, 150, 250, 200}, doc);
    constexpr CPstr modalTitle = "Modal"_pstr;
    UWindow::SetTitle(modal, modalTitle);
    UWindow::SetVisible(doc, 1);
    UWindow::SetVisible(modal, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(modal) == kStateActive; }));
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);

    XSync(peer, False);
    const Window docX = FindByTitle("Caf\xC3\xA9");
    const Window modalX = FindByTitle("Modal");
    ASSERT_NE(docX, 0u);
    ASSERT_NE(modalX, 0u);
    XWindowAttributes a{}, b{};
    XGetWindowAttributes(peer, docX, &a);
    XGetWindowAttributes(peer, modalX, &b);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(b.map_state, IsViewable);
    EXPECT_EQ(a.border_width, 1);
    EXPECT_EQ(b.border_width, 0);
    // The content sits where it was asked for, inside the border.
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(peer, docX, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    // The program's icon 101 at 16, 32 and 48 pixels.
    Atom type;
    int format;
    unsigned long items = 0, after;
    unsigned char* icon = nullptr;
    XGetWindowProperty(peer, docX, XInternAtom(peer, "_NET_WM_ICON", False), 0, 4096, False, XA_CARDINAL, &type,
                       &format, &items, &after, &icon);
    EXPECT_EQ(items, 2u + 16 * 16 + 2 + 32 * 32 + 2 + 48 * 48);
    if (icon)
        XFree(icon);
    URez::Close(data);
    Window owner = 0;
    XGetTransientForHint(peer, modalX, &owner);
    EXPECT_EQ(owner, docX);
    const auto stack = Stacking();
    const auto docAt = std::find(stack.begin(), stack.end(), docX);
    const auto modalAt = std::find(stack.begin(), stack.end(), modalX);
    EXPECT_LT(docAt, modalAt); // bottom first: the modal is above
    Window focus;
    int revert;
    XGetInputFocus(peer, &focus, &revert);
    EXPECT_EQ(focus, modalX);

    // Hiding the modal gives the document the focus and its state back.
    UWindow::SetVisible(modal, 0);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) == kStateActive; }));
    EXPECT_EQ(UWindow::GetState(modal), kStateHidden);
}

// Without a window manager nobody focuses a window when a modal goes: the
// document it blocked must still come back and take a click.
TEST_F(X11WindowTest, AModalThatGoesReleasesTheDocumentOnABareServer)
{
    SWindowRecord* doc = Make(kLayerDocument, {100, 100, 300, 250});
    SWindowRecord* modal = Make(kLayerModal, {150, 150, 250, 200});
    UWindow::SetVisible(doc, 1);
    UWindow::SetVisible(modal, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(modal) == kStateActive; }));
    ASSERT_EQ(UWindow::GetState(doc), kStateBlocked);
    windows.erase(std::find(windows.begin(), windows.end(), modal));
    UWindow::Dispose(modal);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) != kStateBlocked; }));
    log.clear();
    ASSERT_EQ(XDoTool({"mousemove", "120", "120", "click", "1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseDown) > 0; }));
}

TEST_F(X11WindowTest, ADrawingReadsBackPixelForPixel)
{
    constexpr Int32 kW = 120, kH = 90;
    SWindowRecord* doc = Make(kLayerDocument, {40, 40, 40 + kW, 40 + kH});
    constexpr CPstr title = "Draw"_pstr;
    UWindow::SetTitle(doc, title);
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > 0; }));
    auto draw = [](SGraphicsContext* ctx) {
        UGraphics::SetPenSize(ctx, 1);
        UGraphics::SetColor(ctx, {0xFFFF, 0, 0});
        UGraphics::FillRect(ctx, {5, 5, 50, 40});
        UGraphics::SetColor(ctx, {0, 0x8000, 0xFFFF});
        UGraphics::DrawLine(ctx, {0, 89, 119, 0}, 0);
        UGraphics::SetPixel(ctx, {119, 89}, kColorBlack);
    };
    SGraphicsContext* ctx = UWindow::BeginDraw(doc, {0, 0, kW, kH});
    draw(ctx);
    UWindow::EndDraw(doc);
    display->Sync();

    SGraphicsContext* expected = UGraphics::NewImage(kW, kH);
    expected->bitmap->Clear(0xC0C0C0);
    draw(expected);
    XSync(peer, False);
    const Window docX = FindByTitle("Draw");
    ASSERT_NE(docX, 0u);
    XImage* image = XGetImage(peer, docX, 0, 0, kW, kH, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    for (Int32 y = 0; y < kH; ++y)
        for (Int32 x = 0; x < kW; ++x)
            wrong += (XGetPixel(image, x, y) & 0xFFFFFF) != expected->bitmap->At(x, y);
    EXPECT_EQ(wrong, 0);
    XDestroyImage(image);
    UGraphics::DisposeContext(expected);
    // The one-pixel black border around the content.
    XImage* frame = XGetImage(peer, DefaultRootWindow(peer), 39, 39, kW + 2, kH + 2, AllPlanes, ZPixmap);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(XGetPixel(frame, 0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(XGetPixel(frame, kW + 1, kH + 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(XGetPixel(frame, 1 + 6, 1 + 6) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(frame);
}

// A window uncovered shows again what was last put there, from its image,
// without asking for a paint: a busy server would make each paint wait for
// its last put. What the image does not hold is still painted.
TEST_F(X11WindowTest, AnUncoveredWindowComesBackFromItsImage)
{
    constexpr Int32 kW = 120, kH = 90;
    SWindowRecord* doc = Make(kLayerDocument, {40, 40, 40 + kW, 40 + kH});
    constexpr CPstr title = "Image"_pstr;
    UWindow::SetTitle(doc, title);
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > 0; }));
    SGraphicsContext* ctx = UWindow::BeginDraw(doc, {0, 0, kW, kH});
    UGraphics::SetColor(ctx, {0xFFFF, 0, 0});
    UGraphics::FillRect(ctx, {5, 5, 50, 40});
    UWindow::EndDraw(doc);
    display->Sync();
    const Window docX = FindByTitle("Image");
    ASSERT_NE(docX, 0u);
    auto pixel = [&](int x, int y) {
        XImage* image = XGetImage(peer, docX, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    };
    // Another program's window over it, black, then gone.
    auto coverAndUncover = [&] {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = BlackPixel(peer, DefaultScreen(peer));
        const Window over = XCreateWindow(peer, DefaultRootWindow(peer), 30, 30, kW + 20, kH + 20, 0, CopyFromParent,
                                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(peer, over);
        XSync(peer, False);
        XDestroyWindow(peer, over);
        XSync(peer, False);
    };
    // What the show's own map exposed is handled by now.
    display->Sync();
    UApplication::ProcessMessages();
    const auto draws = Count(doc, kMsgDraw);
    coverAndUncover();
    EXPECT_TRUE(PumpUntil([&] { return pixel(10, 10) == 0xFF0000u && pixel(100, 80) == 0xC0C0C0u; }))
        << std::hex << pixel(10, 10) << " " << pixel(100, 80);
    // The expose came in the same pass as its answer.
    EXPECT_EQ(Count(doc, kMsgDraw), draws) << "painted again";

    // A corner drawn last: the image holds only that much.
    ctx = UWindow::BeginDraw(doc, {0, 0, 10, 10});
    UWindow::EndDraw(doc);
    display->Sync();
    coverAndUncover();
    EXPECT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > draws; })) << "the rest is painted";
}

// Windows keep no picture of themselves: their drawings go through one
// image (one shared-memory segment for the program, whatever the windows),
// so a window covered and uncovered, or hidden and shown again, is painted
// again, and shows what it draws now: a window whose picture changed while
// it was hidden (nobody asks a hidden window to draw) is not put back as it
// was.
struct SPainted {
    Uint32 color = 0;
    int paints = 0;
};
std::map<SWindowRecord*, SPainted> gPainted;
constexpr Int32 kPaintW = 60, kPaintH = 40;
constexpr SRect kMark{5, 5, 25, 15};

void PaintProc(void*, void* ref, Uint32 id, const void*, Uint32)
{
    auto* w = static_cast<SWindowRecord*>(ref);
    SRect r;
    if (id != kMsgDraw || !UWindow::GetUpdateRect(w, r))
        return;
    SPainted& p = gPainted[w];
    p.paints++;
    SGraphicsContext* ctx = UWindow::BeginDraw(w, r);
    UGraphics::SetColor(ctx, {Uint16((p.color >> 16) * 257), Uint16(((p.color >> 8) & 0xFF) * 257),
                              Uint16((p.color & 0xFF) * 257)});
    UGraphics::FillRect(ctx, {0, 0, kPaintW, kPaintH});
    UGraphics::SetColor(ctx, {0xFFFF, 0xFFFF, 0xFFFF});
    UGraphics::FillRect(ctx, kMark);
    UWindow::EndDraw(w);
}

// The SysV shared-memory segments mapped into this process.
int SharedSegments()
{
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);)
        n += line.find("SYSV") != std::string::npos;
    return n;
}

TEST_F(X11WindowTest, WindowsHoldNoImageAndAreDrawnAgainWhenUncoveredOrShown)
{
    gPainted.clear();
    constexpr int kCount = 12;
    std::vector<SWindowRecord*> shown;
    for (int i = 0; i < kCount; ++i) {
        const Int32 x = 20 + (i % 4) * 80, y = 20 + (i / 4) * 60;
        SWindowRecord* w = Make(kLayerDocument, {x, y, x + kPaintW, y + kPaintH});
        UWindow::SetMessageProc(w, &PaintProc, this);
        gPainted[w].color = 0x102030u * Uint32(i + 1) & 0xFFFFFF;
        Uint8 title[16];
        title[0] = Uint8(std::snprintf(reinterpret_cast<char*>(title + 1), 15, "Pix %d", i));
        UWindow::SetTitle(w, title);
        UWindow::SetVisible(w, 1);
        shown.push_back(w);
    }
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(shown.begin(), shown.end(), [](SWindowRecord* w) { return gPainted[w].paints > 0; });
    }));
    display->Sync();
    EXPECT_LE(SharedSegments(), 1) << "a window keeps an image of its own";

    std::vector<Window> xs;
    for (int i = 0; i < kCount; ++i) {
        xs.push_back(FindByTitle("Pix " + std::to_string(i)));
        ASSERT_NE(xs.back(), 0u) << i;
    }
    // The pixels of window i that differ from what it draws now.
    auto wrong = [&](int i) {
        XImage* image = XGetImage(peer, xs[std::size_t(i)], 0, 0, kPaintW, kPaintH, AllPlanes, ZPixmap);
        if (!image)
            return kPaintW * kPaintH;
        const Uint32 color = gPainted[shown[std::size_t(i)]].color;
        int n = 0;
        for (Int32 y = 0; y < kPaintH; ++y)
            for (Int32 x = 0; x < kPaintW; ++x) {
                const bool mark = x >= kMark.left && x < kMark.right && y >= kMark.top && y < kMark.bottom;
                n += (XGetPixel(image, x, y) & 0xFFFFFF) != (mark ? 0xFFFFFFu : color);
            }
        XDestroyImage(image);
        return n;
    };
    auto allRight = [&] {
        for (int i = 0; i < kCount; ++i)
            if (wrong(i))
                return false;
        return true;
    };
    ASSERT_TRUE(PumpUntil(allRight));

    // Another program's window over all of them, black, then gone.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(peer, DefaultScreen(peer));
    const Window over = XCreateWindow(peer, DefaultRootWindow(peer), 0, 0, 400, 240, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(peer, over);
    XSync(peer, False);
    EXPECT_NE(wrong(0), 0) << "covered";
    XDestroyWindow(peer, over);
    XSync(peer, False);
    EXPECT_TRUE(PumpUntil(allRight)) << wrong(0) << " " << wrong(kCount - 1);
    EXPECT_LE(SharedSegments(), 1);

    // Hidden, its picture changes without a word; shown again, it shows the new one.
    // Drawn last, so the image still holds its pixels.
    SWindowRecord* again = shown[3];
    const int paints = gPainted[again].paints;
    UWindow::Invalidate(again);
    ASSERT_TRUE(PumpUntil([&] { return gPainted[again].paints > paints; }));
    display->Sync();
    UWindow::SetVisible(again, 0);
    PumpUntil([] { return false; }, 50);
    gPainted[again].color = 0x00C000;
    UWindow::SetVisible(again, 1);
    EXPECT_TRUE(PumpUntil([&] { return wrong(3) == 0; })) << wrong(3) << " pixels of the old picture";
}

// The work area is read once for the windows placed, and again when the
// desktop changes it (a panel added or gone).
TEST_F(X11WindowTest, TheWorkAreaFollowsTheDesktop)
{
    const platform::display::Rect screen{0, 0, DisplayWidth(peer, DefaultScreen(peer)),
                                         DisplayHeight(peer, DefaultScreen(peer))};
    EXPECT_EQ(display->GetWorkArea(), screen);
    const Atom workArea = XInternAtom(peer, "_NET_WORKAREA", False);
    const long panel[4] = {0, 30, 640, 400};
    XChangeProperty(peer, DefaultRootWindow(peer), workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(panel), 4);
    XSync(peer, False);
    const platform::display::Rect inside{0, 30, 640, 430};
    EXPECT_TRUE(PumpUntil([&] { return display->GetWorkArea() == inside; }));
    XDeleteProperty(peer, DefaultRootWindow(peer), workArea);
    XSync(peer, False);
    EXPECT_TRUE(PumpUntil([&] { return display->GetWorkArea() == screen; }));
}

// The input method opens on the loop's first pass, after this window was
// made: the window gets its input context then, so a key beyond Latin-1
// still types its character (the euro sign, Mac Roman 0xDB).
TEST_F(X11WindowTest, AWindowMadeBeforeTheInputMethodTypesThroughIt)
{
    SWindowRecord* doc = Make(kLayerDocument, {200, 200, 400, 350});
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) == kStateActive; }));
    // A spare key of the server's map types the euro sign from now on.
    int low = 0, high = 0;
    XDisplayKeycodes(peer, &low, &high);
    int spare = 0;
    for (int code = high; code >= low && !spare; --code)
        if (XkbKeycodeToKeysym(peer, KeyCode(code), 0, 0) == NoSymbol)
            spare = code;
    ASSERT_NE(spare, 0);
    KeySym euro = XK_EuroSign;
    XChangeKeyboardMapping(peer, spare, 1, &euro, 1);
    XSync(peer, False);
    ASSERT_EQ(XDoTool({"key", std::to_string(spare)}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgKeyDown) > 0; }));
    EXPECT_EQ(Last<SKeyEvent>(doc, kMsgKeyDown).character, 0xDB);
}

TEST_F(X11WindowTest, AKeyAndAClickFromXDoTool)
{
    SWindowRecord* doc = Make(kLayerDocument, {200, 200, 400, 350});
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetState(doc) == kStateActive; }));
    ASSERT_EQ(XDoTool({"key", "a"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgKeyUp) > 0; }));
    EXPECT_EQ(Count(doc, kMsgKeyDown), 1);
    auto key = Last<SKeyEvent>(doc, kMsgKeyDown);
    EXPECT_EQ(key.keyCode, 65);
    EXPECT_EQ(key.character, 'a');
    log.clear();
    ASSERT_EQ(XDoTool({"key", "ctrl+c"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgKeyDown) >= 2; }));
    // Control first (its own key), then C typing 'c' with Control held.
    key = Last<SKeyEvent>(doc, kMsgKeyDown);
    EXPECT_EQ(key.keyCode, 67);
    EXPECT_EQ(key.character, 'c');
    EXPECT_EQ(key.modifiers, 1);
    ASSERT_EQ(XDoTool({"key", "Return"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Last<SKeyEvent>(doc, kMsgKeyDown).keyCode == 113; }));
    EXPECT_EQ(Last<SKeyEvent>(doc, kMsgKeyDown).character, 13);

    ASSERT_EQ(XDoTool({"mousemove", "230", "215", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgMouseUp) > 0; }));
    EXPECT_EQ(Count(doc, kMsgMouseDown), 1);
    const auto down = Last<SMouseEvent>(doc, kMsgMouseDown);
    EXPECT_EQ(down.button, kMouseButtonPrimary);
    EXPECT_EQ(down.x, 30);
    EXPECT_EQ(down.y, 15);
}

TEST_F(X11WindowTest, TheClipboardWithAnotherProgram)
{
    // Ours, read by the other program.
    UClipboard::SetData("text/plain", "one\rtwo \x8E", 9);
    PeerClipboard other(peer);
    std::string got;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        got = other.Read();
        done = true;
    });
    PumpUntil([&] { return done.load(); });
    reader.join();
    EXPECT_EQ(got, "one\ntwo \xC3\xA9");

    // The other program's, read by us.
    std::atomic<bool> stop{false};
    std::thread server([&] { other.Serve("x\r\ny\n\xC3\xBC", stop); });
    ASSERT_TRUE(PumpUntil([&] { return !display->OwnsSelection(platform::display::Selection::Clipboard); }));
    SHandle h = UClipboard::GetData("text/plain");
    stop = true;
    server.join();
    ASSERT_NE(h, nullptr);
    std::string text(reinterpret_cast<const char*>(UMemory::Lock(h)), UMemory::GetHandleSize(h));
    UMemory::Unlock(h);
    UMemory::DisposeHandle(h);
    EXPECT_EQ(text, "x\ry\r\x9F");
}

TEST_F(X11WindowTest, ALargeClipboardGoesInPieces)
{
    std::string big;
    for (int i = 0; big.size() < 700000; ++i)
        big += "line " + std::to_string(i) + "\r";
    UClipboard::SetData("text/plain", big.data(), Uint32(big.size()));
    PeerClipboard other(peer);
    std::string got;
    bool incremental = false;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        got = other.Read(&incremental);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 20000);
    reader.join();
    EXPECT_TRUE(incremental);
    std::string want = big;
    std::replace(want.begin(), want.end(), '\r', '\n');
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
}

TEST_F(X11WindowTest, AnotherProgramsLargeClipboardInPiecesAndTheCap)
{
    PeerClipboard other(peer);
    std::string big;
    for (int i = 0; big.size() < 500000; ++i)
        big += "row " + std::to_string(i) + "\n";
    struct SCase {
        const char* name;
        long announced;
        bool read;
    } cases[] = {{"in pieces", 0, true}, {"announced above 16 MiB", (16l << 20) + 1, false}};
    for (const SCase& c : cases) {
        std::atomic<bool> stop{false};
        std::thread server([&] { other.Serve(big, stop, 65536, c.announced); });
        ASSERT_TRUE(PumpUntil([&] {
            auto owner = XGetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False));
            return owner == other.window && !display->OwnsSelection(platform::display::Selection::Clipboard);
        }));
        SHandle h = UClipboard::GetData("text/plain");
        stop = true;
        server.join();
        if (!c.read) {
            EXPECT_EQ(h, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(h, nullptr) << c.name;
        std::string want = big;
        std::replace(want.begin(), want.end(), '\n', '\r');
        EXPECT_EQ(UMemory::GetHandleSize(h), want.size()) << c.name;
        EXPECT_TRUE(std::memcmp(UMemory::Lock(h), want.data(), want.size()) == 0) << c.name;
        UMemory::Unlock(h);
        UMemory::DisposeHandle(h);
    }
}

} // namespace

namespace {

TEST_F(X11WindowTest, ALostServerAsksTheProgramToQuit)
{
    SWindowRecord* doc = Make(kLayerDocument, {10, 10, 60, 60});
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > 0; }));
    XCloseDisplay(peer);
    peer = nullptr;
    server.Stop();
    ASSERT_TRUE(PumpUntil([&] { return Count(nullptr, kMsgQuitRequest) > 0; }));
    // The program goes on: calls on the dead display do nothing.
    UWindow::SetVisible(doc, 0);
    UWindow::InvalidateRect(doc, {0, 0, 5, 5});
    UApplication::ProcessMessages();
}

} // namespace

namespace {

// XSETTINGS bytes (least significant byte first) with one integer setting.
std::vector<unsigned char> OneSetting(const std::string& name, int value, int serial)
{
    std::vector<unsigned char> b = {0, 0, 0, 0};
    auto u32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i)
            b.push_back((unsigned char)(v >> (8 * i)));
    };
    u32(Uint32(serial));
    u32(1);
    b.push_back(0);
    b.push_back(0);
    b.push_back((unsigned char)name.size());
    b.push_back(0);
    b.insert(b.end(), name.begin(), name.end());
    while (b.size() % 4)
        b.push_back(0);
    u32(0);
    u32(Uint32(value));
    return b;
}

TEST_F(X11WindowTest, DesktopSettingsAsTheyChange)
{
    EXPECT_EQ(UMouse::GetDoubleClickTime(), 500u);
    const Window manager = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(peer, "_XSETTINGS_SETTINGS", False);
    const Atom selection = XInternAtom(peer, "_XSETTINGS_S0", False);
    auto publish = [&](int ms, int serial) {
        const auto bytes = OneSetting("Net/DoubleClickTime", ms, serial);
        XChangeProperty(peer, manager, settings, settings, 8, PropModeReplace, bytes.data(), int(bytes.size()));
        XFlush(peer);
    };
    publish(300, 1);
    XSetSelectionOwner(peer, selection, manager, CurrentTime);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = DefaultRootWindow(peer);
    ev.xclient.message_type = XInternAtom(peer, "MANAGER", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = long(selection);
    ev.xclient.data.l[2] = long(manager);
    XSendEvent(peer, DefaultRootWindow(peer), False, StructureNotifyMask, &ev);
    XFlush(peer);
    EXPECT_TRUE(PumpUntil([] { return UMouse::GetDoubleClickTime() == 300; }));
    publish(250, 2);
    EXPECT_TRUE(PumpUntil([] { return UMouse::GetDoubleClickTime() == 250; }));
    EXPECT_EQ(UCaret::GetBlinkTime(), 530u);
}

} // namespace

namespace {

// A server that cannot reach the program's memory (its own IPC namespace,
// as on another machine) offers shared images all the same; each attach
// fails, and the pixels go over plainly: the first drawing too.
struct X11FarMemoryTest : XvfbFixture {
    X11FarMemoryTest() { server = XvfbServer({"640x480x24"}, {"unshare", "--ipc", "--"}); }
};

TEST_F(X11FarMemoryTest, EveryDrawingReachesAServerThatCannotShareMemory)
{
    struct SCase {
        const char* title;
        SColor colour;
        Uint32 pixel;
    } cases[] = {
        {"First", {0xFFFF, 0x8080, 0}, 0xFF8000u},  // its attach fails at its first put
        {"Second", {0, 0x8080, 0xFFFF}, 0x0080FFu}, // a plain image from the start
    };
    Int32 left = 40;
    for (const SCase& c : cases) {
        SWindowRecord* doc = Make(kLayerDocument, {left, 40, left + 100, 120});
        left += 200;
        Uint8 title[16];
        UPString::FromCString(title, c.title, sizeof title);
        UWindow::SetTitle(doc, title);
        UWindow::SetVisible(doc, 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > 0; })) << c.title;
        SGraphicsContext* ctx = UWindow::BeginDraw(doc, {0, 0, 100, 80});
        UGraphics::SetColor(ctx, c.colour);
        UGraphics::FillRect(ctx, {0, 0, 100, 80});
        UWindow::EndDraw(doc);
        display->Sync();
        XSync(peer, False);
        const Window docX = FindByTitle(c.title);
        ASSERT_NE(docX, 0u) << c.title;
        XImage* image = XGetImage(peer, docX, 0, 0, 100, 80, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr) << c.title;
        int wrong = 0;
        for (int y = 0; y < 80; y += 7)
            for (int x = 0; x < 100; x += 7)
                wrong += (XGetPixel(image, x, y) & 0xFFFFFF) != c.pixel;
        EXPECT_EQ(wrong, 0) << c.title;
        XDestroyImage(image);
    }
}

// A desktop whose default visual has 30 bits still offers 8 bits a channel.
struct X11DeepTest : XvfbFixture {
    X11DeepTest() { server = XvfbServer({"640x480x30"}); }
};

TEST_F(X11DeepTest, AThirtyBitServerGetsATrueColourWindow)
{
    SWindowRecord* doc = Make(kLayerDocument, {40, 40, 140, 120});
    constexpr CPstr title = "Deep"_pstr;
    UWindow::SetTitle(doc, title);
    UWindow::SetVisible(doc, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(doc, kMsgDraw) > 0; }));
    SGraphicsContext* ctx = UWindow::BeginDraw(doc, {0, 0, 100, 80});
    UGraphics::SetColor(ctx, {0xFFFF, 0x8080, 0});
    UGraphics::FillRect(ctx, {0, 0, 100, 80});
    UWindow::EndDraw(doc);
    display->Sync();
    XSync(peer, False);
    const Window docX = FindByTitle("Deep");
    ASSERT_NE(docX, 0u);
    XWindowAttributes a{};
    XGetWindowAttributes(peer, docX, &a);
    EXPECT_TRUE(a.depth == 24 || a.depth == 32) << a.depth;
    XImage* image = XGetImage(peer, docX, 10, 10, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF8000u);
    XDestroyImage(image);
}

} // namespace
