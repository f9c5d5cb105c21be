/*
 * Drives a view that holds two panes with a draggable bar between them, and checks how it finds
 * its orientation, places the bar and moves the panes after a percentage, a drag or a resize. The
 * fixture supplies an offscreen display and the cursor data; the tests build their panes with
 * Explorer, Split or rectangles of their own. Pane rectangles are relative to the pane view, while
 * the bar is reported in the coordinates of that view's own bounds. The panes count mouse events,
 * which shows whether the view kept an event for the bar or passed it on.
 */
#include "../support/ManualLoop.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CPaneView.h"
#include "platform/display_offscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Owner : CViewHandler {};

// A pane that counts the mouse events reaching it.
struct Pane : CView {
    int mouse = 0;
    Pane(CViewHandler* owner, const SRect& bounds, Uint8 sizing = 0) : CView(owner, bounds)
    {
        SetSizing(sizing);
        SetVisible(true);
    }
    // Lets the base class handle the event and then counts it; MouseMove counts without calling
    // the base.
    void MouseDown(const SMouseEvent& e) override
    {
        CView::MouseDown(e);
        ++mouse;
    }
    void MouseUp(const SMouseEvent& e) override
    {
        CView::MouseUp(e);
        ++mouse;
    }
    void MouseMove(const SMouseEvent&) override { ++mouse; }
    void MouseEnter(const SMouseEvent& e) override
    {
        CView::MouseEnter(e);
        ++mouse;
    }
};

// The split cursors come from the data file and show on a display.
struct PaneFixture : ::testing::Test {
    ManualLoop loop;
    platform::display::OffscreenDisplay display;
    SRezFile* data = nullptr;
    Owner owner;
    std::unique_ptr<CPaneView> panes;
    // Both point at panes of the view held above, so after a reset they must be set again before
    // use. The fixture never deletes them itself.
    Pane* first = nullptr;
    Pane* second = nullptr;

    void SetUp() override
    {
        UApplication::Init();
        UWindow::SetDisplay(&display);
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        data = URez::OpenFromPath(name);
    }
    void TearDown() override
    {
        // The panes go first, while the display and the data are still there. The cursor returns
        // to 0 before the file that supplies the split cursors is closed.
        panes.reset();
        UCursor::Set(0);
        URez::Close(data);
        UWindow::SetDisplay(nullptr);
        ManualLoop::Drain();
    }
    // The explorer window's panes: a 5 px gap at 250.
    void Explorer()
    {
        panes.reset(new CPaneView(&owner, {0, 30, 520, 320}));
        panes->SetSizing(0x0C);
        first = new Pane(panes.get(), {-1, 0, 250, 291}, 0x0C);
        second = new Pane(panes.get(), {255, 0, 521, 291}, 0x0D);
        // 150 is the minimum width. The 0 does not cap a pane: the drag test widens the first one
        // to 367 pixels.
        panes->SetPaneLimits(first, 150, 0);
        panes->SetPaneLimits(second, 150, 0);
        panes->SetVisible(true);
        panes->SetState(kViewInactive);
    }
    // A view 500 wide whose first pane is w wide, then a 5 px gap.
    void Split(Int32 w)
    {
        // Only the second pane gets a minimum, so the first can grow to 500 - 150 - 5 = 345 and no
        // further.
        panes.reset(new CPaneView(&owner, {0, 0, 500, 100}));
        first = new Pane(panes.get(), {0, 0, w, 100});
        second = new Pane(panes.get(), {w + 5, 0, 500, 100});
        panes->SetPaneLimits(second, 150, 0);
    }
    static SMouseEvent At(Int32 x, Int32 y)
    {
        SMouseEvent e;
        e.x = x;
        e.y = y;
        e.button = kMouseButtonPrimary;
        return e;
    }
};

TEST_F(PaneFixture, OrientationAndBarFromThePanes)
{
    // Position decides the orientation, not the order of creation: row two adds the right pane
    // first. The bar fills the gap, shifted by the view's top of 30, so a pane bottom of 291 gives
    // 321. In rows two and four the second pane is shorter, yet the bar runs the full length of
    // the first.
    struct Case {
        SRect r1, r2;
        Int32 orientation;
        SRect bar;
    } cases[] = {
        {{-1, 0, 250, 291}, {255, 0, 521, 291}, kPaneFirstLeft, {250, 30, 255, 321}},
        {{255, 0, 521, 291}, {-1, 10, 250, 280}, kPaneFirstRight, {250, 30, 255, 321}},
        {{0, 0, 520, 100}, {0, 104, 520, 290}, kPaneFirstAbove, {0, 130, 520, 134}},
        {{0, 104, 520, 290}, {0, 0, 510, 100}, kPaneFirstBelow, {0, 130, 520, 134}},
    };
    for (const Case& c : cases) {
        CPaneView view(&owner, {0, 30, 520, 320});
        new Pane(&view, c.r1);
        EXPECT_EQ(view.GetOrientation(), kPaneNone);
        new Pane(&view, c.r2);
        EXPECT_EQ(view.GetOrientation(), c.orientation);
        EXPECT_EQ(view.GetBar(), c.bar) << c.orientation;
    }
}

TEST_F(PaneFixture, AThirdPaneFails)
{
    Explorer();
    SError error;
    try {
        new Pane(panes.get(), {0, 0, 10, 10});
    } catch (const SError& e) {
        error = e;
    }
    // The constructor threw, so new has already released the memory and there is nothing to
    // delete; the view must still hold just its two panes.
    EXPECT_EQ(error.errClass, kErrorClassGeneral);
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(panes->GetViews().GetCount(), 2u);
}

TEST_F(PaneFixture, SplitPercentages)
{
    // Percentages are of the full 500 pixels: 50 gives 250, while 30 lands on 151, one above the
    // plain product. A percentage of 0 leaves the pane at its present 100.
    struct Case {
        Int32 firstWidth;
        Uint8 percent;
        Int32 expected;
    } cases[] = {
        {100, 50, 250},
        {200, 30, 151},
        {100, 150, 345}, // acts as 100, stopped by the second pane's 150
        {100, 100, 345},
        {100, 0, 100},   // nothing
    };
    for (const Case& c : cases) {
        Split(c.firstWidth);
        panes->SetSplitPercent(c.percent);
        EXPECT_EQ(first->GetBounds().Width(), c.expected) << int(c.percent);
        EXPECT_EQ(second->GetBounds().left, c.expected + 5);
        EXPECT_EQ(panes->GetBar().left, c.expected);
    }
    Split(100);
    panes->SetSplitPercent(50);
    EXPECT_EQ(panes->GetSplitPercent(), 50);
    // With no width there is nothing to divide by, so the answer has to be a plain 0.
    CPaneView flat(&owner, {0, 0, 0, 100});
    EXPECT_EQ(flat.GetSplitPercent(), 0);
}

TEST_F(PaneFixture, DragStopsAtTheMinimums)
{
    Explorer();
    const int before = first->mouse + second->mouse;
    // The bar starts at 250, so this press grabs it 2 pixels in, and the bar then follows at x -
    // 2: 202 gives 200.
    panes->MouseDown(At(252, 100));
    EXPECT_TRUE(panes->IsDragging());
    EXPECT_EQ(UCursor::Get(), kCursorSplitLeftRight);
    // The steps run on one drag. The stops are -1 + 150 = 149 on the left and 521 - 150 - 5 = 366
    // on the right. The grab point survives them, so going back to 252 restores 250.
    struct Step {
        Int32 x;
        Int32 firstRight;
    } steps[] = {
        {202, 200}, {0, 149},  // first pane 150 wide from -1
        {100, 149}, {302, 300},
        {600, 366},            // second pane 150 wide up to 521
        {252, 250},
    };
    for (const Step& s : steps) {
        panes->MouseMove(At(s.x, 100));
        EXPECT_EQ(first->GetBounds().right, s.firstRight) << s.x;
        EXPECT_EQ(second->GetBounds().left, s.firstRight + 5) << s.x;
        EXPECT_EQ(panes->GetBar().left, s.firstRight);
    }
    // The release lies over the second pane, and still it ends the drag, clears the cursor and is
    // kept from that pane.
    panes->MouseUp(At(400, 100));
    EXPECT_FALSE(panes->IsDragging());
    EXPECT_EQ(UCursor::Get(), 0);
    EXPECT_EQ(first->mouse + second->mouse, before); // the panes saw none of it
}

TEST_F(PaneFixture, BarShowsTheSplitCursorAndKeepsMovesFromThePanes)
{
    Explorer();
    panes->MouseMove(At(252, 100));
    EXPECT_EQ(UCursor::Get(), kCursorSplitLeftRight);
    EXPECT_EQ(first->mouse + second->mouse, 0);
    panes->MouseMove(At(100, 100));
    EXPECT_EQ(UCursor::Get(), 0);
    // Greater than 0 and not exactly 1, because a pane counts entering and moving separately.
    EXPECT_GT(first->mouse, 0);
    // Stacked panes: the up-down cursor.
    panes.reset(new CPaneView(&owner, {0, 0, 100, 200}));
    new Pane(panes.get(), {0, 0, 100, 95});
    new Pane(panes.get(), {0, 100, 100, 200});
    panes->MouseMove(At(50, 97));
    EXPECT_EQ(UCursor::Get(), kCursorSplitUpDown);
    panes->MouseLeave(At(50, 300));
    EXPECT_EQ(UCursor::Get(), 0);
}

TEST_F(PaneFixture, ResizeFollowsSizingAndKeepsTheSecondMinimum)
{
    Explorer();
    // The rows act on the same view in turn, each starting from the last one's result. In the
    // third the second pane keeps 301 - 151 = 150, which leaves the first 147 wide, below its own
    // minimum.
    struct Case {
        SRect bounds;
        SRect r1, r2;
    } cases[] = {
        {{0, 30, 620, 340}, {-1, 0, 350, 311}, {355, 0, 621, 311}}, // 0x0C grows, 0x0D moves
        {{0, 30, 520, 320}, {-1, 0, 250, 291}, {255, 0, 521, 291}},
        {{0, 30, 300, 320}, {-1, 0, 146, 291}, {151, 0, 301, 291}}, // the first pane gives way
    };
    for (const Case& c : cases) {
        panes->SetBounds(c.bounds);
        EXPECT_EQ(first->GetBounds(), c.r1) << c.bounds.right;
        EXPECT_EQ(second->GetBounds(), c.r2) << c.bounds.right;
    }
    // A pane without sizing bits keeps its place.
    panes.reset(new CPaneView(&owner, {0, 0, 200, 100}));
    // With 0x05 the second pane moves by the 60 pixels gained and keeps its width, so the gap
    // grows from 5 to 65.
    first = new Pane(panes.get(), {0, 0, 95, 100}, 0x00);
    second = new Pane(panes.get(), {100, 0, 200, 100}, 0x05);
    panes->SetBounds({0, 0, 260, 100});
    EXPECT_EQ(first->GetBounds(), (SRect{0, 0, 95, 100}));
    EXPECT_EQ(second->GetBounds(), (SRect{160, 0, 260, 100}));
}

} // namespace
