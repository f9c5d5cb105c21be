// Tooltips on the manual clock: the delay, the immediate next tip, placement
// against the work area, and the tip window on the off-screen display.
#include "DisplayFixture.h"

#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UToolTip.h"
#include "platform/graphics/font.h"

#include <memory>
#include <string>

namespace {

// The screen position of its views' coordinates, and the capture calls.
struct Host : CViewHandler {
    // The origin is added to a view's own coordinates to place the tip on the screen, so a test
    // can shift the host without moving the view.
    Int32 h = 0, v = 0;
    // A balance, not a total: 1 while a view holds the mouse and 0 after it gives it back. Tests
    // set it to 0 where a step may leave it uneven.
    int captured = 0;
    void GetViewOrigin(CView*, Int32& outH, Int32& outV) override
    {
        outH = h;
        outV = v;
    }
    void CaptureMouse(CView*) override { ++captured; }
    void ReleaseMouse(CView*) override { --captured; }
};

// Makes a Pascal string: one length byte, then the characters. The length has to fit the byte, so
// the text may have at most 255 characters. The result must be kept alive while its c_str() is in
// use.
std::basic_string<Uint8> P(const char* s)
{
    std::basic_string<Uint8> p(1, Uint8(std::strlen(s)));
    p.append(reinterpret_cast<const Uint8*>(s), std::strlen(s));
    return p;
}

// The tests send mouse events to views by hand and move the clock themselves, so each delay is
// exact. SetUp() makes a fresh tip window and TearDown() removes it, which keeps the tip's state
// from running on into the next test.
struct ToolTipTest : DisplayFixture {
    Host host;

    void SetUp() override
    {
        DisplayFixture::SetUp();
        // 6 pixels a character, 10 high: a tip is 6n + 7 by 13.
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        // The edges the placement tests count on: a tip may reach 800 and 600 but not pass them.
        display.SetWorkArea({0, 0, 800, 600});
        UToolTip::Init();
        UToolTip::SetEnabled(true);
    }
    void TearDown() override
    {
        // A test may have deleted the tip itself, so it is looked up first. It goes before the
        // base fixture takes the display down.
        if (SWindowRecord* tip = Tip())
            delete CWindow::FromRecord(tip);
        platform::graphics::SetFontProvider(nullptr);
        DisplayFixture::TearDown();
    }

    // Finds the tip by its layer, so a test must not make another popup: the first one in the list
    // is taken for the tip.
    static SWindowRecord* Tip()
    {
        for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next)
            if (r->layer == kLayerPopup)
                return r;
        return nullptr;
    }
    static bool Shown() { return Tip() && UWindow::IsVisible(Tip()); }
    static SRect TipBounds()
    {
        SRect r;
        UWindow::GetBounds(Tip(), r);
        return r;
    }

    // The view starts inactive and visible, ready to react to the mouse. Without an alternate text
    // it gets an empty Pascal string, not a null pointer.
    std::unique_ptr<CView> NewView(const SRect& bounds, const char* text, const char* alternate = nullptr)
    {
        auto view = std::make_unique<CView>(&host, bounds);
        view->SetState(kViewInactive);
        view->SetVisible(true);
        const auto t = P(text);
        const auto a = P(alternate ? alternate : "");
        view->SetTooltipText(t.c_str(), a.c_str());
        return view;
    }
    // Enters at the view's top left corner, which is inside, with the modifiers held at that
    // moment.
    static void Enter(CView& view, Uint16 modifiers = 0)
    {
        SMouseEvent e;
        e.x = view.GetBounds().left;
        e.y = view.GetBounds().top;
        e.modifiers = modifiers;
        view.MouseEnter(e);
    }
    static void Leave(CView& view) { view.MouseLeave(SMouseEvent{}); }
    // Moving the clock only makes timers due; the pump then runs them and delivers what they
    // caused. Both are needed before looking at the tip.
    void Wait(Uint32 ms)
    {
        Advance(ms);
        Pump();
    }
};

TEST_F(ToolTipTest, ShownAfterOneSecondThenTheNextAtOnce)
{
    auto a = NewView({100, 100, 160, 120}, "Hello");
    auto b = NewView({300, 100, 360, 120}, "World");
    Enter(*a);
    EXPECT_EQ(UToolTip::GetState(), kToolTipPending);
    // The view takes the mouse as soon as the tip is pending, not when it appears, so that it
    // learns of the pointer leaving in time.
    EXPECT_EQ(host.captured, 1);
    Wait(999);
    EXPECT_FALSE(Shown());
    // The last millisecond of the 1000.
    Wait(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(UToolTip::GetState(), kToolTipShown);

    Leave(*a);
    EXPECT_EQ(host.captured, 0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(UToolTip::GetState(), kToolTipJustHidden);
    // Still inside the second after the hiding, by one millisecond, so the next view's tip needs
    // no delay.
    Wait(999);
    Enter(*b);
    Pump();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(UToolTip::GetState(), kToolTipShown);
    // Five characters make a tip 5 * 6 + 7 = 37 wide. Centred under a view of 60, it starts (60 -
    // 37) / 2 = 11 to the right of the view's left edge, at 311.
    EXPECT_EQ(TipBounds().left, 300 + (60 - 37) / 2);

    // Past the second the full delay applies again.
    Leave(*b);
    Wait(1000);
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    Enter(*a);
    // A pump without moving the clock: a tip that needs no delay would show here, as it did for b
    // above.
    Pump();
    EXPECT_FALSE(Shown());
    Wait(1000);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, WithdrawnWhilePendingNothingShows)
{
    auto a = NewView({100, 100, 160, 120}, "Hello");
    struct Case {
        const char* how;
        // Each way ends the pending tip through the view's own handlers; none of them calls the
        // tooltip code directly.
        void (*withdraw)(CView&);
    } cases[] = {
        {"leave", [](CView& v) { v.MouseLeave(SMouseEvent{}); }},
        {"button up", [](CView& v) {
             SMouseEvent e;
             e.button = kMouseButtonPrimary;
             v.MouseUp(e);
         }},
        {"move outside", [](CView& v) {
             // The right edge is the first column outside the view, so this is the nearest point
             // that counts as having left.
             SMouseEvent e;
             e.x = v.GetBounds().right;
             e.y = v.GetBounds().top;
             v.MouseMove(e);
         }},
        {"capture lost", [](CView& v) { v.CaptureLost(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The same view serves all cases, so the state an earlier one may have left is put back
        // first.
        a->SetState(kViewInactive);
        Enter(*a);
        Wait(500);
        c.withdraw(*a);
        // Idle and not just hidden: no tip was seen, so the next one gets no shortcut past the
        // delay.
        EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
        // Goes well past the point where the tip was due, to show that its timer no longer has any
        // effect.
        Wait(2000);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
        host.captured = 0;
    }
}

// A view that can no longer be used must not keep the mouse. The change of state alone has to
// release it, with no mouse event to help.
TEST_F(ToolTipTest, AViewHiddenOrBlockedGivesUpItsCapture)
{
    auto a = NewView({100, 100, 160, 120}, "Hello");
    for (Uint8 state : {kViewHidden, kViewBlocked}) {
        a->SetState(kViewInactive);
        Enter(*a);
        ASSERT_EQ(host.captured, 1);
        a->SetState(state);
        EXPECT_EQ(host.captured, 0);
        // Clears whatever is left of the tip, so the second state starts from the same point.
        UToolTip::Hide();
    }
}

TEST_F(ToolTipTest, InARealWindowThePointerAndTheWindowsStateDriveIt)
{
    // Here the real path is used: the display's pointer event goes through the window to the view,
    // and the window itself keeps the capture in place of the counting Host.
    CWindow window({100, 100, 400, 300}, kLayerDocument);
    auto* view = new CView(&window, {0, 0, 300, 200});
    view->SetVisible(true);
    const auto text = P("Hello");
    view->SetTooltipText(text.c_str(), nullptr);
    window.SetVisible(1);
    Pump();

    // The position is within the window's content, so the pointer lands in the view at 20, 30.
    display.Move(window.GetRecord()->window, 20, 30);
    Pump();
    EXPECT_EQ(UToolTip::GetState(), kToolTipPending);
    EXPECT_EQ(window.GetMouseCaptureView(), view);
    Wait(1000);
    ASSERT_TRUE(Shown());
    // The view ends at 100 + 200 = 300 on the screen, so the tip runs from 303 to 316. Its left
    // edge is 100 + 131 = 231.
    EXPECT_EQ(TipBounds(), (SRect{100 + (300 - 37) / 2, 303, 100 + (300 - 37) / 2 + 37, 316}));
    // The tip never takes the focus from the window it describes.
    EXPECT_EQ(UWindow::GetActive(), window.GetRecord());

    // Hiding the window releases the capture, and the lost capture hides the tip.
    window.SetVisible(0);
    Pump();
    EXPECT_FALSE(Shown());
    // The tip had been seen, so this is the state after a hiding and not idle.
    EXPECT_EQ(UToolTip::GetState(), kToolTipJustHidden);
    EXPECT_EQ(window.GetMouseCaptureView(), nullptr);
}

TEST_F(ToolTipTest, AMoveInsideKeepsThePendingTip)
{
    auto a = NewView({100, 100, 160, 120}, "Hello");
    Enter(*a);
    SMouseEvent e;
    // The last pixel inside, as the right and bottom edges of 160 and 120 are already outside.
    e.x = 159;
    e.y = 119;
    a->MouseMove(e);
    Wait(1000);
    EXPECT_TRUE(Shown());
}

// The tip goes 3 pixels below the view, centred, and 3 above it where it would pass the bottom. At
// the bottom edge, below would end at 616, so it starts at 580 - 3 - 13 = 564; a view ending at
// 584 gives 600, which just fits. Sideways it is shifted: 772 to 809 becomes 763 to 800, and -13
// becomes 0.
TEST_F(ToolTipTest, PlacedAgainstTheWorkArea)
{
    struct Case {
        const char* where;
        SPoint origin;
        SRect view;
        const char* text;
        SRect tip;
    } cases[] = {
        {"centred 3 below", {0, 0}, {100, 100, 160, 120}, "Hello", {111, 123, 148, 136}},
        {"the host's origin counts", {200, 50}, {10, 10, 70, 30}, "Hello", {221, 83, 258, 96}},
        {"above at the bottom edge", {0, 0}, {100, 580, 160, 600}, "Hello", {111, 564, 148, 577}},
        {"still below when it just fits", {0, 0}, {100, 571, 160, 584}, "Hello", {111, 587, 148, 600}},
        {"shifted left at the right edge", {0, 0}, {780, 100, 800, 120}, "Hello", {763, 123, 800, 136}},
        {"shifted right at the left edge", {0, 0}, {0, 100, 10, 120}, "Hello", {0, 123, 37, 136}},
        {"wider than the view", {0, 0}, {400, 10, 404, 14}, "A longer tip", {363, 17, 442, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Set before the view is entered, because the tip's place is worked out from the host's
        // origin.
        host.h = c.origin.x;
        host.v = c.origin.y;
        auto view = NewView(c.view, c.text);
        Enter(*view);
        Wait(1000);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(TipBounds(), c.tip);
        Leave(*view);
        // Waits out the second after the hiding, so the next case starts idle and goes through the
        // full delay too.
        Wait(1000);
    }
}

TEST_F(ToolTipTest, AWorkAreaBelowATaskbarKeepsTheTipAbove)
{
    // Below the view the tip would end at 560 + 3 + 13 = 576, past the area's 560, so it goes
    // above: 540 - 3 - 13 = 524.
    display.SetWorkArea({0, 0, 800, 560});
    auto a = NewView({100, 540, 160, 560}, "Hello");
    Enter(*a);
    Wait(1000);
    EXPECT_EQ(TipBounds(), (SRect{111, 524, 148, 537}));
}

TEST_F(ToolTipTest, ControlShowsTheAlternateTextOnly)
{
    auto both = NewView({100, 100, 160, 120}, "Hello", "Second text");
    Enter(*both, kModifierControl);
    Wait(1000);
    ASSERT_TRUE(Shown());
    // The width tells which text was used: 11 characters give 73, where the main text would give
    // 37.
    EXPECT_EQ(TipBounds().Width(), 11 * 6 + 7);
    Leave(*both);
    Wait(1000);

    auto plain = NewView({100, 100, 160, 120}, "Hello");
    host.captured = 0;
    Enter(*plain, kModifierControl);
    // With Control held and no alternate there is no falling back to the main text: nothing is
    // pending and the mouse is not taken.
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    EXPECT_EQ(host.captured, 0);
    Wait(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, NoTextShowsNothingAndTakesNoCapture)
{
    auto empty = NewView({100, 100, 160, 120}, "");
    // An empty text reads back as null, so a caller has one check for having no tooltip.
    EXPECT_EQ(empty->GetTooltipText(), nullptr);
    Enter(*empty);
    EXPECT_EQ(host.captured, 0);
    // A Pascal string of length 0. It, a null text and a null view are all ignored by Show().
    const Uint8 none[1] = {0};
    UToolTip::Show(empty.get(), none);
    UToolTip::Show(empty.get(), nullptr);
    UToolTip::Show(nullptr, P("x").c_str());
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    Wait(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, TurnedOffHidesAndStaysOffUntilTurnedOn)
{
    auto a = NewView({100, 100, 160, 120}, "Hello");
    // Turning off must work from both states: it cancels a tip that is waiting and takes away one
    // that is on the screen.
    for (bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "shown" : "pending");
        UToolTip::SetEnabled(true);
        Enter(*a);
        if (shownFirst)
            Wait(1000);
        EXPECT_EQ(Shown(), shownFirst);
        UToolTip::SetEnabled(false);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(UToolTip::IsEnabled());
        EXPECT_EQ(UToolTip::GetState(), kToolTipOff);
        // Long enough for the pending tip's timer to have come due.
        Wait(2000);
        EXPECT_FALSE(Shown());
        // Only the call after this is of interest: a view entered while tips are off must not take
        // the mouse.
        host.captured = 0;
        Enter(*a);
        EXPECT_EQ(host.captured, 0);
        Wait(2000);
        EXPECT_FALSE(Shown());
    }
    UToolTip::SetEnabled(true);
    // Turning on again starts from idle, so the tip below needs its full second even though one
    // was shown before.
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    Enter(*a);
    Wait(1000);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, BeforeInitNothingShowsThoughTheStateReadsIdle)
{
    // Undoes the Init() from SetUp(), as if it had never been called.
    delete CWindow::FromRecord(Tip());
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    auto a = NewView({100, 100, 160, 120}, "Hello");
    Enter(*a);
    EXPECT_EQ(UToolTip::GetState(), kToolTipIdle);
    EXPECT_EQ(host.captured, 0) << "no tip would ever give the capture back";
    // Hide() has to put up with there being no tip window.
    UToolTip::Hide();
    UToolTip::Init();
    // A second Init() must not make a second window, which the count below checks.
    UToolTip::Init();
    int popups = 0;
    for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next)
        popups += r->layer == kLayerPopup;
    EXPECT_EQ(popups, 1);
}

TEST_F(ToolTipTest, TheTipIsAYellowPopupThatTakesNoFocus)
{
    // An active document behind the tip, to show that the focus stays with it when the tip
    // appears.
    SWindowRecord* doc = Make(kLayerDocument, {50, 50, 700, 500});
    UWindow::SetVisible(doc, 1);
    Pump();
    const auto active = display.GetActiveWindow();
    ASSERT_EQ(active, doc->window);

    auto a = NewView({100, 100, 160, 120}, "Hello");
    Enter(*a);
    Wait(1000);
    ASSERT_TRUE(Shown());
    const auto tip = Tip()->window;
    EXPECT_EQ(display.GetKind(tip), platform::display::Kind::Popup);
    EXPECT_EQ(display.GetActiveWindow(), active);
    EXPECT_EQ(UWindow::GetActive(), doc);
    // The front of the stacking list is the topmost window.
    EXPECT_EQ(display.Stacking().front(), tip);

    // Yellow around the text, black ink inside it (six pixels a character,
    // centred in the 37 x 13 window).
    const platform::graphics::Pixel yellow = 0xFFE303;
    // Two opposite corners and a point just left of the text, which starts at column 3: (37 - 30)
    // / 2.
    EXPECT_EQ(display.ReadPixel(tip, 0, 0), yellow);
    EXPECT_EQ(display.ReadPixel(tip, 36, 12), yellow);
    EXPECT_EQ(display.ReadPixel(tip, 2, 6), yellow);
    int ink = 0, outside = 0;
    for (Int32 y = 0; y < 13; ++y)
        for (Int32 x = 0; x < 37; ++x) {
            const auto p = display.ReadPixel(tip, x, y);
            // The box where ink is allowed: 30 columns from 3 and 11 rows from 1. A pixel in
            // another colour outside it would mean misplaced text or a frame.
            const bool inText = x >= 3 && x < 33 && y >= 1 && y < 12;
            if (p != yellow)
                (inText ? ink : outside)++;
        }
    // How much ink there is depends on the font's glyphs, so the test asks only for some inside
    // and none outside.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(outside, 0);
}

} // namespace
