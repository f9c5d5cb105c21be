// Paints collected into message 4, and drawing off screen into the window.
#include "DisplayFixture.h"

#include "framework/base/UError.h"

namespace {

using platform::display::OffscreenDisplay;

// Every window made by Shown has a 40 x 30 content area, and the rects in these tests count from
// its top left corner. Right and bottom edges are exclusive, so the last content pixel is (39,
// 29).
struct WindowDrawTest : DisplayFixture {
    // Leaves the new window with no uncollected update rect and an empty log, so a test counts
    // nothing but the paints it causes.
    SWindowRecord* Shown(Uint16 layer, Uint16 options = 0)
    {
        SWindowRecord* w = Make(layer, {100, 100, 140, 130}, options);
        UWindow::SetVisible(w, 1);
        Pump();
        SRect r;
        // Showing the window asks for a paint of its own. Collecting that rect here keeps it from
        // joining the ones a test adds later; the result is ignored because either answer leaves
        // nothing pending.
        UWindow::GetUpdateRect(w, r);
        log.clear();
        return w;
    }
};

TEST_F(WindowDrawTest, ShowingPaintsTheWholeWindowOnce)
{
    SWindowRecord* w = Make(kLayerDocument, {0, 0, 40, 30});
    // With this off the message handler leaves the rect uncollected, so the test can read it. It
    // has to be set before Pump delivers the draw message.
    takeUpdateRect = false;
    UWindow::SetVisible(w, 1);
    Pump();
    EXPECT_EQ(Count(w, kMsgDraw), 1);
    SRect r;
    ASSERT_TRUE(UWindow::GetUpdateRect(w, r));
    EXPECT_EQ(r, (SRect{0, 0, 40, 30}));
    // The call above emptied the pending rect, so a second one finds nothing. A null record also
    // answers false here, whereas SetVisible raises on one.
    EXPECT_FALSE(UWindow::GetUpdateRect(w, r));
    EXPECT_FALSE(UWindow::GetUpdateRect(nullptr, r));
}

TEST_F(WindowDrawTest, ThreeExposesOneMessage)
{
    SWindowRecord* w = Shown(kLayerDocument);
    takeUpdateRect = false;
    display.Expose(w->window, {0, 0, 5, 5});
    display.Expose(w->window, {10, 10, 12, 20});
    display.Expose(w->window, {30, 2, 31, 3});
    Pump();
    EXPECT_EQ(Count(w, kMsgDraw), 1);
    SRect r;
    ASSERT_TRUE(UWindow::GetUpdateRect(w, r));
    // The result is the bounding box of all three rects: right is the largest of 5, 12 and 31,
    // bottom the largest of 5, 20 and 3. Areas between them are painted too.
    EXPECT_EQ(r, (SRect{0, 0, 31, 20}));
}

TEST_F(WindowDrawTest, InvalidationsJoinIntoOnePaint)
{
    SWindowRecord* w = Shown(kLayerDocument);
    takeUpdateRect = false;
    UWindow::InvalidateRect(w, {1, 1, 2, 2});
    UWindow::InvalidateRect(w, {-5, 20, 3, 50}); // clipped to the content
    Pump();
    EXPECT_EQ(Count(w, kMsgDraw), 1);
    SRect r;
    ASSERT_TRUE(UWindow::GetUpdateRect(w, r));
    // The second rect is cut to {0, 20, 3, 30} before joining {1, 1, 2, 2}. Unclipped, the union
    // would start at -5 and end at 50.
    EXPECT_EQ(r, (SRect{0, 1, 3, 30}));
}

// A rect still waiting must not be read as a message still on its way. Each of the three rounds
// has to send its own message, while the uncollected rects go on growing into one.
TEST_F(WindowDrawTest, AnUntakenRectDoesNotSilenceTheWindow)
{
    SWindowRecord* w = Shown(kLayerDocument);
    takeUpdateRect = false; // the receiver raised before taking it
    UWindow::InvalidateRect(w, {0, 0, 5, 5});
    Pump();
    UWindow::InvalidateRect(w, {6, 6, 8, 8});
    Pump();
    display.Expose(w->window, {9, 9, 10, 10});
    Pump();
    EXPECT_EQ(Count(w, kMsgDraw), 3);
    SRect r;
    ASSERT_TRUE(UWindow::GetUpdateRect(w, r));
    EXPECT_EQ(r, (SRect{0, 0, 10, 10}));
}

TEST_F(WindowDrawTest, BeginDrawFillsClampsAndPresents)
{
    // Channels are 16 bits wide and the pixel keeps the high byte of each, so 0x1100, 0x2200,
    // 0x3300 reads back as 0x112233.
    const SColor kBack{0x1100, 0x2200, 0x3300};
    // The fill is chosen in order: white if the option asks for it, then the window's background
    // colour if set, then the menu grey. The third case sets both to show that white comes first.
    struct SCase {
        const char* name;
        Uint16 options;
        bool backColor;
        SRect asked;
        SRect drawn; // what reached the window
        platform::graphics::Pixel fill;
    } cases[] = {
        {"menu colour", 0, false, {0, 0, 40, 30}, {0, 0, 40, 30}, 0xC0C0C0},
        {"background colour", 0, true, {5, 5, 10, 10}, {5, 5, 10, 10}, 0x112233},
        {"white wins", kWindowWhiteBack, true, {5, 5, 10, 10}, {5, 5, 10, 10}, 0xFFFFFF},
        {"clamped", 0, false, {-10, 20, 100, 100}, {0, 20, 40, 30}, 0xC0C0C0},
    };
    for (const SCase& c : cases) {
        SWindowRecord* w = Shown(kLayerDocument, c.options);
        if (c.backColor)
            UWindow::SetBackColor(w, kBack);
        SGraphicsContext* ctx = UWindow::BeginDraw(w, c.asked);
        ASSERT_NE(ctx, UGraphics::GetScreenContext()) << c.name;
        EXPECT_EQ(w->drawingRect, c.drawn) << c.name;
        // A black pixel drawn at a content point lands there.
        UGraphics::SetColor(ctx, kColorBlack);
        // The context takes content coordinates even when the drawing covers just a part. For {5,
        // 5, 10, 10} the black pixel goes to (5, 5), the fill shows at (6, 5), and (9, 9) is the
        // last pixel inside.
        UGraphics::FillRect(ctx, {c.drawn.left, c.drawn.top, c.drawn.left + 1, c.drawn.top + 1});
        UWindow::EndDraw(w);
        EXPECT_EQ(display.ReadPixel(w->window, c.drawn.left, c.drawn.top), 0u) << c.name;
        EXPECT_EQ(display.ReadPixel(w->window, c.drawn.left + 1, c.drawn.top), c.fill) << c.name;
        EXPECT_EQ(display.ReadPixel(w->window, c.drawn.right - 1, c.drawn.bottom - 1), c.fill) << c.name;
        EXPECT_EQ(w->drawing, nullptr);
        Drop(w);
    }
}

// A rect that misses the content still yields a usable context, so a caller can draw and end as
// usual. Clamping leaves it with no width, and EndDraw then skips the present.
TEST_F(WindowDrawTest, ADrawingWhollyOutsideIsEmptyAndShowsNothing)
{
    SWindowRecord* w = Shown(kLayerDocument);
    const int before = display.PresentCount();
    SGraphicsContext* ctx = UWindow::BeginDraw(w, {100, 100, 200, 200});
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(w->drawingRect.Width(), 0);
    UGraphics::FillRect(ctx, {0, 0, 10, 10});
    UWindow::EndDraw(w);
    EXPECT_EQ(display.PresentCount(), before);
}

TEST_F(WindowDrawTest, HiddenOrInvertedGivesTheScreenContext)
{
    SWindowRecord* hidden = Make(kLayerDocument);
    EXPECT_EQ(UWindow::BeginDraw(hidden, {0, 0, 10, 10}), UGraphics::GetScreenContext());
    // EndDraw must accept a window for which no off-screen drawing was begun, since callers pair
    // the two calls whatever BeginDraw returned.
    UWindow::EndDraw(hidden);
    SWindowRecord* w = Shown(kLayerDocument);
    // Left 10 lies beyond right 5, so the rect is refused as asked, unlike a proper rect that
    // becomes empty by clamping. No drawing is opened and none needs ending.
    EXPECT_EQ(UWindow::BeginDraw(w, {10, 0, 5, 10}), UGraphics::GetScreenContext());
    EXPECT_EQ(w->drawing, nullptr);
}

TEST_F(WindowDrawTest, NestedBeginDrawFails)
{
    SWindowRecord* w = Shown(kLayerDocument);
    SGraphicsContext* ctx = UWindow::BeginDraw(w, {0, 0, 10, 10});
    try {
        UWindow::BeginDraw(w, {0, 0, 10, 10});
        FAIL();
    } catch (const SError& e) {
        // The second BeginDraw raises before touching the record, so the first drawing stays open
        // with its context until AbortDraw clears it.
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(w->drawing, ctx);
    UWindow::AbortDraw(w);
    EXPECT_EQ(w->drawing, nullptr);
    // Another window draws at the same time without trouble.
    SWindowRecord* other = Shown(kLayerFloating);
    // The ban on nesting is per window. That w can begin again also shows that AbortDraw left it
    // ready for use.
    UWindow::BeginDraw(w, {0, 0, 10, 10});
    UWindow::BeginDraw(other, {0, 0, 10, 10});
    UWindow::EndDraw(other);
    UWindow::EndDraw(w);
}

// The display lends one spare buffer to every window's drawings: windows
// drawing at once, whole and in part, each show their own pixels, and a
// window keeps what it showed while others draw.
TEST_F(WindowDrawTest, WindowsDrawingInTurnAndAtOnceShowEachTheirOwnPixels)
{
    SWindowRecord* a = Shown(kLayerDocument);
    SWindowRecord* b = Shown(kLayerFloating);
    // Leaves the drawing open for the caller to end, which is what lets two drawings overlap
    // below.
    auto fill = [](SWindowRecord* w, const SRect& r, const SColor& c) {
        SGraphicsContext* ctx = UWindow::BeginDraw(w, r);
        UGraphics::SetColor(ctx, c);
        UGraphics::FillRect(ctx, r);
        return ctx;
    };
    const SColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF}, green{0, 0xFFFF, 0};
    fill(a, {0, 0, 40, 30}, red);
    UWindow::EndDraw(a);
    fill(b, {0, 0, 40, 30}, blue);
    UWindow::EndDraw(b);
    // At once: a part of one inside a whole drawing of the other.
    fill(a, {0, 0, 40, 30}, green);
    // This partial drawing begins while a's whole one is open, so both need pixels at once.
    // Afterwards b must be red from (5, 5) to (9, 9) and keep its earlier blue around that.
    fill(b, {5, 5, 10, 10}, red);
    UWindow::EndDraw(b);
    UWindow::EndDraw(a);
    EXPECT_EQ(display.ReadPixel(a->window, 0, 0), 0x00FF00u);
    EXPECT_EQ(display.ReadPixel(a->window, 39, 29), 0x00FF00u);
    EXPECT_EQ(display.ReadPixel(b->window, 0, 0), 0x0000FFu);
    EXPECT_EQ(display.ReadPixel(b->window, 5, 5), 0xFF0000u);
    EXPECT_EQ(display.ReadPixel(b->window, 9, 9), 0xFF0000u);
    EXPECT_EQ(display.ReadPixel(b->window, 10, 10), 0x0000FFu);
    Drop(a);
    Drop(b);
}

TEST_F(WindowDrawTest, OnlyDocumentsHaveTheBlackBorder)
{
    struct SCase {
        Uint16 layer;
        bool border;
    } cases[] = {{kLayerDocument, true}, {kLayerFloating, false}, {kLayerModal, false}, {kLayerPopup, false}};
    for (const SCase& c : cases) {
        SWindowRecord* w = Shown(c.layer, kWindowWhiteBack);
        // The test draws nothing itself: the white found later at (0, 0) is the fill made by
        // BeginDraw.
        SGraphicsContext* ctx = UWindow::BeginDraw(w, {0, 0, 40, 30});
        (void)ctx;
        UWindow::EndDraw(w);
        const auto border = c.border ? 0u : OffscreenDisplay::kDesktop;
        // Content spans 0 to 39 by 0 to 29, so these points lie on a ring one pixel outside it:
        // two corners and the middle of each side. The first is spelled out as std::pair so that
        // the list's type can be deduced.
        for (auto [x, y] : {std::pair{-1, -1}, {40, 30}, {20, -1}, {-1, 15}, {40, 15}, {20, 30}})
            EXPECT_EQ(display.ReadPixel(w->window, x, y), border) << c.layer << " " << x << "," << y;
        EXPECT_EQ(display.ReadPixel(w->window, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(display.ReadPixel(w->window, -2, -2), OffscreenDisplay::kDesktop);
        Drop(w);
    }
}

TEST_F(WindowDrawTest, PartialDrawingsKeepWhatAWholeOneShowed)
{
    // The window is 40 x 30; drawings fill their rect with one colour.
    SWindowRecord* w = Shown(kLayerDocument);
    // Unlike the helper in the test above, this one ends the drawing at once, so each call shows
    // its result before the next begins.
    auto draw = [&](const SRect& r, const SColor& c) {
        SGraphicsContext* ctx = UWindow::BeginDraw(w, r);
        UGraphics::SetColor(ctx, c);
        UGraphics::FillRect(ctx, r);
        UWindow::EndDraw(w);
    };
    const SColor red{0xFFFF, 0, 0}, green{0, 0xFFFF, 0}, blue{0, 0, 0xFFFF};
    draw({0, 0, 40, 30}, red);
    draw({10, 5, 20, 15}, green);
    // The second whole drawing must wipe out the earlier green part, which the probe at (15, 10)
    // checks. The last two parts then change their own corners alone: (29, 29) and (5, 29) sit
    // just outside them and stay blue.
    draw({0, 0, 40, 30}, blue);
    draw({30, 20, 40, 30}, green);
    draw({0, 25, 5, 30}, red);
    struct SProbe {
        Int32 x, y;
        platform::graphics::Pixel p;
    } probes[] = {{0, 0, 0x0000FF}, {15, 10, 0x0000FF}, {39, 0, 0x0000FF}, {30, 20, 0x00FF00},
                  {39, 29, 0x00FF00}, {29, 29, 0x0000FF}, {0, 25, 0xFF0000}, {4, 29, 0xFF0000}, {5, 29, 0x0000FF}};
    for (const SProbe& p : probes)
        EXPECT_EQ(display.ReadPixel(w->window, p.x, p.y), p.p) << p.x << "," << p.y;
}

} // namespace
