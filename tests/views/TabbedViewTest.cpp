/*
 * Drives a CTabbedView directly with mouse, key, focus, size and state calls and checks what it
 * selects, forwards, reports and paints. The fixture installs a fixed-width font before it creates
 * the view, so that tab places can be stated as exact pixel numbers. Events go into the view,
 * which passes them to its current page in page coordinates, while refreshes and hits come back
 * through the recording owner. Tab numbers start at 1, and 0 stands for no tab. The painting test
 * draws into an image and compares it as rows of text.
 */
#include "../support/ManualLoop.h"
#include "../ui/PixelArt.h"

#include "framework/base/UError.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTabbedView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::graphics::FixedFont;
using pixelart::Image;
using pixelart::Rows;

struct Owner : CViewHandler {
    std::vector<SRect> refreshed;
    std::vector<SHitRecord> hits;
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
    // The record is copied, so that a test can read it after the call has ended.
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

// A page that records what reaches it, in page coordinates.
struct Page : CView {
    std::vector<std::string> events;
    bool takesFocus = false;
    // A page starts without a handler, which lets a test tell whether a tab view has taken it on.
    Page(const SRect& bounds) : CView(nullptr, bounds) {}
    void Note(const char* what, const SMouseEvent& e)
    {
        events.push_back(std::string(what) + " " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    // The base class acts first and the event is noted after it, here and in the overrides below.
    // Moves are not overridden, so they leave no entry in events.
    void MouseDown(const SMouseEvent& e) override
    {
        CView::MouseDown(e);
        Note("down", e);
    }
    void MouseUp(const SMouseEvent& e) override
    {
        CView::MouseUp(e);
        Note("up", e);
    }
    void MouseEnter(const SMouseEvent& e) override
    {
        CView::MouseEnter(e);
        Note("enter", e);
    }
    void MouseLeave(const SMouseEvent& e) override
    {
        CView::MouseLeave(e);
        Note("leave", e);
    }
    // Takes any key without calling the base class, so a true result from the tab view's KeyDown
    // tells that the key got as far as a page.
    bool KeyDown(const SKeyEvent& k) override
    {
        events.push_back("key " + std::to_string(k.keyCode));
        return true;
    }
    bool TabFocusNext() override { return takesFocus; }
};

// Gives back the SError that f throws, or a default one if it throws nothing, so callers compare
// with a definite code or class. Exceptions of other types pass through.
template <typename F> SError Failure(F f)
{
    try {
        f();
    } catch (const SError& e) {
        return e;
    }
    return {};
}

struct TabbedFixture : ::testing::Test {
    ManualLoop loop;
    Owner owner;
    std::unique_ptr<CTabbedView> tabs;

    void SetUp() override
    {
        UApplication::Init();
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
        tabs.reset(new CTabbedView(&owner, {10, 5, 300, 200}));
    }
    void TearDown() override
    {
        // The view goes first, while its owner and the font provider are still in place.
        tabs.reset();
        platform::graphics::SetFontProvider(nullptr);
        ManualLoop::Drain();
    }
    // Position 0xFFFF lies past the last tab and so appends. The title goes in as bytes with a
    // length.
    void Add(const std::string& title) { tabs->InsertTab(0xFFFF, title.data(), Uint32(title.size())); }
    // Three titled tabs, 50, 56 and 74 wide, with a page each; tab 1 shown.
    std::vector<Page*> Three()
    {
        std::vector<Page*> pages;
        for (const char* t : {"abc", "abcd", "general"}) {
            Add(t);
            pages.push_back(new Page({0, 0, 100, 100}));
            // The tab just appended is the last one, so the count is also its number.
            tabs->SetTabView(tabs->GetTabCount(), pages.back());
        }
        tabs->SelectTab(1);
        tabs->SetVisible(true);
        return pages;
    }
    // The primary button is set for moves, enters and leaves too, so an enter made here looks like
    // one with the button held.
    static SMouseEvent At(Int32 x, Int32 y)
    {
        SMouseEvent e;
        e.x = x;
        e.y = y;
        e.button = kMouseButtonPrimary;
        return e;
    }
};

TEST_F(TabbedFixture, TabWidthsAndTheirPlaces)
{
    Add("");
    Add("abc");
    Add("general");
    EXPECT_EQ(tabs->GetTabWidth(1), 32); // an empty title
    // Six pixels a character plus 32 around the title: "abc" is 50 wide and "general" 74.
    EXPECT_EQ(tabs->GetTabWidth(2), 3 * 6 + 32);
    EXPECT_EQ(tabs->GetTabWidth(3), 7 * 6 + 32);
    EXPECT_EQ(tabs->GetTabLeft(1), 10);
    // Neighbours share one column, so each tab starts one pixel before the previous one ends: 10 +
    // 32 - 1 = 41, then 41 + 50 - 1 = 90. The right edge, 90 + 74 = 164, is exclusive, which is
    // why x 163 hits tab 3 and 164 hits none.
    EXPECT_EQ(tabs->GetTabLeft(2), 41);
    EXPECT_EQ(tabs->GetTabLeft(3), 90);
    EXPECT_EQ(tabs->GetTabRight(3), 164);
    struct Case {
        SPoint p;
        Uint16 tab;
    } cases[] = {
        {{10, 5}, 1},  {{41, 10}, 1}, // the shared column belongs to the left tab
        {{42, 10}, 2}, {{90, 24}, 2}, {{91, 24}, 3}, {{163, 5}, 3},
        {{164, 5}, 0}, {{9, 5}, 0},   {{50, 25}, 0}, // below the row
        {{50, 4}, 0},
    };
    for (const Case& c : cases) {
        SRect r;
        EXPECT_EQ(tabs->TabFromPoint(c.p, &r), c.tab) << c.p.x << "," << c.p.y;
        // The rectangle is compared only on a hit; for a miss nothing is expected of it.
        if (c.tab) {
            SRect expected;
            tabs->GetTabRect(c.tab, expected);
            EXPECT_EQ(r, expected);
        }
    }
}

TEST_F(TabbedFixture, NumbersOutsideTheTabsFailBeforeAnythingChanges)
{
    auto pages = Three();
    Page* extra = new Page({0, 0, 10, 10});
    // The numbers just outside 1 to 3, at either end.
    for (Uint16 bad : {Uint16(0), Uint16(4)}) {
        EXPECT_EQ(Failure([&] { tabs->SelectTab(bad); }).code, 2);
        EXPECT_EQ(Failure([&] { tabs->SetTabView(bad, extra); }).errClass, kErrorClassGeneral);
        EXPECT_EQ(Failure([&] { tabs->GetTabLeft(bad); }).code, 2);
    }
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    // The refused page was never attached, so it still belongs to the test, which deletes it.
    EXPECT_EQ(extra->GetHandler(), nullptr);
    delete extra;
    tabs->SelectTab(1); // the current tab: nothing
    EXPECT_EQ(pages[0]->GetState(), tabs->GetState());
}

TEST_F(TabbedFixture, NoTabsTakeNothing)
{
    tabs->SetVisible(true);
    tabs->MouseDown(At(20, 10));
    tabs->MouseUp(At(20, 10));
    SKeyEvent k;
    k.keyCode = kKeyCodeDown;
    EXPECT_FALSE(tabs->KeyDown(k));
    // A caller that does not want the rectangle may pass null.
    EXPECT_EQ(tabs->TabFromPoint({20, 10}, nullptr), 0);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
}

TEST_F(TabbedFixture, InsertedTabsKeepThePageShown)
{
    struct Case {
        Uint16 position;
        Uint16 newTab;     // where the new tab lands
        Uint16 current;    // tab 2's number afterwards
    } cases[] = {
        {0, 4, 2}, {0xFFFF, 4, 2}, {9, 4, 2}, {3, 3, 2}, {2, 2, 3}, {1, 1, 3},
    };
    for (const Case& c : cases) {
        // A new view for each case, so that every position is counted against exactly three tabs.
        tabs.reset(new CTabbedView(&owner, {10, 5, 300, 200}));
        auto pages = Three();
        tabs->SelectTab(2);
        tabs->InsertTab(c.position, "x", 1);
        EXPECT_EQ(tabs->GetTabCount(), 4);
        // The width tells the new tab from the others: one character gives 6 + 32 = 38, against
        // 50, 56 and 74.
        EXPECT_EQ(tabs->GetTabWidth(c.newTab), 38) << c.position;
        EXPECT_EQ(tabs->GetTabView(c.newTab), nullptr) << c.position;
        EXPECT_EQ(tabs->GetCurrentTab(), c.current) << c.position;
        EXPECT_EQ(tabs->GetTabView(c.current), pages[1]);
    }
    // A press held on a tab moves with it too.
    tabs.reset(new CTabbedView(&owner, {10, 5, 300, 200}));
    Three();
    tabs->MouseDown(At(70, 10)); // tab 2
    tabs->InsertTab(1, "x", 1);
    EXPECT_EQ(tabs->GetPressedTab(), 3);
    // The new tab is 38 wide but shares a column, so the later tabs move by 37. The held tab now
    // starts at 59 + 37 = 96, and the release at 107 falls on it.
    tabs->MouseUp(At(70 + 37, 10));
    EXPECT_EQ(tabs->GetCurrentTab(), 3);
}

TEST_F(TabbedFixture, PressMovesAlongTheTabsAndSelectsOnRelease)
{
    auto pages = Three(); // tabs at 10..60, 59..115, 114..188
    tabs->MouseEnter(At(70, 10));
    tabs->MouseDown(At(70, 10));
    EXPECT_EQ(tabs->GetPressedTab(), 2);
    tabs->MouseMove(At(30, 10)); // the current tab is never pressed
    EXPECT_EQ(tabs->GetPressedTab(), 0);
    tabs->MouseMove(At(150, 10));
    EXPECT_EQ(tabs->GetPressedTab(), 3);
    tabs->MouseUp(At(150, 10));
    EXPECT_EQ(tabs->GetCurrentTab(), 3);
    // The page left behind is hidden by the switch, and the new one is shown.
    EXPECT_EQ(pages[0]->GetState(), kViewHidden);
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_TRUE(owner.hits.empty()); // a switch is not reported

    // Released away from the tabs: nothing changes.
    tabs->MouseDown(At(70, 10));
    // The release is below the tab row, so the press on tab 2 is dropped without a switch.
    tabs->MouseUp(At(70, 100));
    EXPECT_EQ(tabs->GetCurrentTab(), 3);
    EXPECT_EQ(tabs->GetPressedTab(), 0);

    // Leaving clears the press; coming back with the button held presses again.
    tabs->MouseDown(At(70, 10));
    tabs->MouseLeave(At(70, -5));
    EXPECT_EQ(tabs->GetPressedTab(), 0);
    // Tab 1 can be pressed here because tab 3 is the current one by now.
    tabs->MouseEnter(At(30, 10));
    EXPECT_EQ(tabs->GetPressedTab(), 1);
    tabs->MouseUp(At(30, 10));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);

    // Pressing the current tab does nothing.
    tabs->MouseDown(At(30, 10));
    EXPECT_EQ(tabs->GetPressedTab(), 0);
    tabs->MouseUp(At(30, 10));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
}

TEST_F(TabbedFixture, TabsWithoutACurrentOneAreChosenByClick)
{
    Add("abc");
    Add("abcd");
    tabs->SetVisible(true);
    // Adding tabs selects none of them, so the current tab is still 0 and a press on tab 1 is not
    // taken for one on the current tab.
    tabs->MouseDown(At(20, 10));
    tabs->MouseUp(At(20, 10));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
}

TEST_F(TabbedFixture, OnlyTheCurrentPageGetsInputAndRefreshes)
{
    auto pages = Three();
    tabs->SetState(kViewInactive);
    // The content origin is (13, 28).
    tabs->MouseDown(At(20, 40));
    tabs->MouseUp(At(20, 40));
    // The point (20, 40) less the origin gives (7, 12). The page gets an enter ahead of the press
    // although the view itself was sent none.
    EXPECT_EQ(pages[0]->events, (std::vector<std::string>{"enter 7,12", "down 7,12", "up 7,12"}));
    tabs->MouseDown(At(200, 40)); // in the content, not on the page's bounds
    // The page's bounds end at x 13 + 100 = 113, so the press at 200 misses it and the record
    // stays at three entries.
    EXPECT_EQ(pages[0]->events.size(), 3u);
    tabs->MouseUp(At(200, 40));

    SKeyEvent k;
    k.keyCode = kKeyCodeDown;
    EXPECT_TRUE(tabs->KeyDown(k));
    EXPECT_EQ(pages[0]->events.back(), "key 133");
    EXPECT_TRUE(pages[1]->events.empty());

    owner.refreshed.clear();
    // Made visible by hand, so that visibility cannot be what holds its refresh back: being the
    // current page is what counts.
    pages[1]->SetVisible(true);
    pages[1]->Refresh({0, 0, 10, 10});
    EXPECT_TRUE(owner.refreshed.empty()); // not the current page
    pages[0]->Refresh({0, 0, 10, 10});
    ASSERT_EQ(owner.refreshed.size(), 1u);
    // The page's rectangle moved by the content origin, 13 across and 28 down.
    EXPECT_EQ(owner.refreshed[0], (SRect{13, 28, 23, 38}));

    pages[0]->Hit(1, 0, 0);
    ASSERT_EQ(owner.hits.size(), 1u);
    // The hit comes up with the page as its view, not the tab view around it.
    EXPECT_EQ(owner.hits[0].view, pages[0]);

    // A page deleted elsewhere leaves its tab empty.
    delete pages[0];
    // The tab itself stays and its page reads as null, so a key then finds no taker.
    EXPECT_EQ(tabs->GetTabView(1), nullptr);
    EXPECT_FALSE(tabs->KeyDown(k));
}

TEST_F(TabbedFixture, FocusFollowsTheCurrentPage)
{
    // Without a current tab there is nothing to focus.
    Add("abc");
    tabs->SetVisible(true);
    tabs->SetState(kViewInactive);
    EXPECT_FALSE(tabs->TabFocusNext());
    EXPECT_FALSE(tabs->TabFocusPrev());

    auto* page = new Page({0, 0, 50, 50});
    tabs->SetTabView(1, page);
    tabs->SelectTab(1);
    // The page decides: while it refuses the focus, the tab view refuses too and stays inactive.
    EXPECT_FALSE(tabs->TabFocusNext());
    EXPECT_EQ(tabs->GetState(), kViewInactive);
    page->takesFocus = true;
    EXPECT_TRUE(tabs->TabFocusNext());
    EXPECT_EQ(tabs->GetState(), kViewActive);
    EXPECT_EQ(page->GetState(), kViewActive);
    // A refusal while the view is active moves the focus on, so the view falls back to inactive.
    page->takesFocus = false;
    EXPECT_FALSE(tabs->TabFocusNext());
    EXPECT_EQ(tabs->GetState(), kViewInactive);
}

TEST_F(TabbedFixture, PagesFollowResizeByTheirSizingFlags)
{
    auto pages = Three();
    const Uint8 flags[] = {0x0C, 0x05, 0x00};
    for (int i = 0; i < 3; ++i)
        pages[i]->SetSizing(flags[i]);
    // From 290 by 195 to 320 by 205. Flags 0x0C stretch the page by the full 30 and 10, 0x05 shift
    // it 30 to the right at its old size, and 0x00 leave it alone.
    tabs->SetBounds({10, 5, 330, 210}); // 30 wider, 10 taller
    EXPECT_EQ(pages[0]->GetBounds(), (SRect{0, 0, 130, 110}));
    EXPECT_EQ(pages[1]->GetBounds(), (SRect{30, 0, 130, 100}));
    EXPECT_EQ(pages[2]->GetBounds(), (SRect{0, 0, 100, 100}));
    // Still 320 by 205. Page bounds are relative to the content, so a move of the whole view does
    // not touch them.
    tabs->SetBounds({50, 50, 370, 255}); // a move alone
    EXPECT_EQ(pages[0]->GetBounds(), (SRect{0, 0, 130, 110}));
}

TEST_F(TabbedFixture, DimmingFollowsEnabledAndBlocked)
{
    auto pages = Three();
    tabs->SetState(kViewInactive);
    struct Step {
        // The steps run in order on one view, each starting from the state the last one left.
        std::function<void()> act;
        bool dimmed;
    } steps[] = {
        {[&] { tabs->SetEnabled(false); }, true},
        {[&] { tabs->SetEnabled(true); }, false},
        {[&] { tabs->SetState(kViewBlocked); }, true},
        {[&] { tabs->SetState(kViewInactive); }, false},
    };
    for (const Step& s : steps) {
        owner.refreshed.clear();
        s.act();
        EXPECT_EQ(tabs->IsDimmed(), s.dimmed);
        ASSERT_FALSE(owner.refreshed.empty());
        // Whatever else is refreshed, the last refresh must cover the whole view, since dimming
        // changes all of its look.
        EXPECT_EQ(owner.refreshed.back(), tabs->GetBounds());
    }
    // The page is usable again after the view was disabled and enabled.
    EXPECT_TRUE(pages[0]->IsEnabled());
}

// The tab row in greys: each pixel its grey's hex digit, '.' white, '#' black.
std::string Greys(const Image& img, const SRect& r)
{
    std::string s;
    for (Int32 y = r.top; y < r.bottom; ++y) {
        for (Int32 x = r.left; x < r.right; ++x) {
            const auto p = img.At(x, y);
            const Uint32 b = p & 0xFF;
            // White and black are picked out first, as the grey test below would turn them into
            // 'f' and '0'.
            if (p == 0xFFFFFF)
                s += '.';
            else if (p == 0)
                s += '#';
            else if (p == b * 0x010101 && b % 0x11 == 0)
                s += "0123456789abcdef"[b / 0x11];
            else
                s += '?';
        }
        s += '\n';
    }
    return s;
}

TEST_F(TabbedFixture, LookOfTheTabsAndThePage)
{
    // Just 80 wide, so the third tab, which would run from 62 to 94, is cut off at the view's
    // edge.
    tabs.reset(new CTabbedView(&owner, {0, 0, 80, 28}));
    for (int i = 0; i < 3; ++i)
        Add(""); // 32 wide: at 0, 31 and 62
    tabs->SelectTab(2);
    tabs->SetVisible(true);
    // The button stays down through the drawing, as a release here would select tab 3 and change
    // the picture.
    tabs->MouseDown(At(70, 5)); // tab 3 pressed
    Image img(80, 28);
    tabs->Draw(*img.ctx, {0, 0, 80, 28}, 32);
    // Tab 1 at the back, tab 2 current, tab 3 pressed (running past the edge).
    EXPECT_EQ(Greys(img, {0, 0, 80, 5}),
              Rows({
                 "...3333333333333333333333333......#########################......###############",
                 "..3eeeeeeeeeeeeeeeeeeeeeee.993...#........................aa#...#...............",
                 ".3eeeeeeeeeeeeeeeeeeeeeeee.9993.#.........................aaa#.#................",
                 "3eeecccccccccccccccccccccccc999#...ddddddddddddddddddddddddaaa#...dddddddddddddd",
                 "3eecccccccccccccccccccccccccc99#..ddddddddddddddddddddddddddaa#..ddddddddddddddd",
             }));
    // The page's top edge broken under tab 2, the band joining them, the frame.
    EXPECT_EQ(Greys(img, {0, 18, 80, 28}),
              Rows({
                 "3eecccccccccccccccccccccccccc99#..ddddddddddddddddddddddddddaa#..ddddddddddddddd",
                 "...cccccccccccccccccccccccccc.....dddddddddddddddddddddddddd.....ddddddddddddddd",
                 "###############################...ddddddddddddddddddddddddddaa##################",
                 "#.................................dddddddddddddddddddddddddd.................aa#",
                 "#.................................dddddddddddddddddddddddddd.................aa#",
                 "#..ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddaa#",
                 "#..ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddaa#",
                 "#.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#",
                 "#aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.#",
                 "###############################################################################.",
             }));
    // Let go below the tab row, so tab 2 is still the current one in the dimmed picture.
    tabs->MouseUp(At(70, 50));
    tabs->SetEnabled(false);
    Image dim(80, 28);
    tabs->Draw(*dim.ctx, {0, 0, 80, 28}, 32);
    // Dimmed, the black and dark grey outlines all turn to grey 7. Tab 3, no longer pressed, now
    // looks like tab 1.
    EXPECT_EQ(Greys(dim, {0, 0, 80, 5}),
              Rows({
                 "...7777777777777777777777777......7777777777777777777777777......777777777777777",
                 "..7eeeeeeeeeeeeeeeeeeeeeee.bb7...7........................bb7...7eeeeeeeeeeeeeee",
                 ".7eeeeeeeeeeeeeeeeeeeeeeee.bbb7.7.........................bbb7.7eeeeeeeeeeeeeeee",
                 "7eeeddddddddddddddddddddddddbbb7...ddddddddddddddddddddddddbbb7eeedddddddddddddd",
                 "7eeddddddddddddddddddddddddddbb7..ddddddddddddddddddddddddddbb7eeddddddddddddddd",
             }));
    // The gap in the page's top edge under the current tab is kept when dimmed.
    EXPECT_EQ(Greys(dim, {0, 19, 80, 22}),
              Rows({
                 "...dddddddddddddddddddddddddd.....dddddddddddddddddddddddddd.....ddddddddddddddd",
                 "7777777777777777777777777777777...ddddddddddddddddddddddddddbb777777777777777777",
                 "7.................................dddddddddddddddddddddddddd.................bb7",
             }));
}

} // namespace
