// A real window holding a panel of the toolkit's controls, driven by input
// injected into the off-screen display: the hits reach the application
// through the window.
#include "../ui/WindowFixture.h"

#include "framework/base/UPString.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CCheckBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CTabbedView.h"

#include <gtest/gtest.h>

namespace {

// The root covers the window's whole 400 by 300 content from (0, 0), so a point in the root's
// coordinates can be given to the display as a window position.
struct ToolkitWindowTest : WindowFixture {
    CWindow* win = nullptr;
    CContainerView* root = nullptr;
    CCheckBoxView* sound = nullptr;
    CButtonView* ok = nullptr;
    CTabbedView* tabs = nullptr;
    CCheckBoxView* onPage = nullptr;
    CPaneView* panes = nullptr;
    CView* left = nullptr;
    CView* right = nullptr;

    // The owner may be null: the box for the tab page is made without a handler and is given to
    // the tabs afterwards.
    static CCheckBoxView* Box(CViewHandler* owner, const SRect& r, const char* title)
    {
        auto* box = new CCheckBoxView(owner, r);
        box->SetTitle(title, Uint32(strlen(title)));
        box->SetVisible(true);
        return box;
    }
    void SetUp() override
    {
        WindowFixture::SetUp();
        win = new CWindow({100, 100, 500, 400}, kLayerDocument);
        root = new CContainerView(win, {0, 0, 400, 300});
        sound = Box(root, {10, 10, 110, 30}, "Sound");
        constexpr CPstr title = "OK"_pstr;
        CButtonView::SButtonInfo info{7, title, kButtonInfoDefault, &ok};
        // Centres the button in the rect, whose middle is (350, 275), the point clicked below. The
        // new button comes back through the info's last field, into ok.
        ASSERT_TRUE(CButtonView::NewCentered(root, {300, 260, 400, 290}, &info));
        tabs = new CTabbedView(root, {10, 40, 390, 160});
        tabs->InsertTab(0xFFFF, "One", 3);
        tabs->InsertTab(0xFFFF, "Two", 3);
        onPage = Box(nullptr, {5, 5, 105, 25}, "Page");
        tabs->SetTabView(2, onPage);
        // Tabs count from 1. The box sits on tab 2, so it stays out of sight until that tab is
        // chosen.
        tabs->SelectTab(1);
        tabs->SetVisible(true);
        panes = new CPaneView(root, {10, 170, 390, 250});
        // The panes lie at 0 to 180 and 185 to 380. The gap of 5 between them is the bar.
        left = new CView(panes, {0, 0, 180, 80});
        right = new CView(panes, {185, 0, 380, 80});
        left->SetVisible(true);
        right->SetVisible(true);
        panes->SetPaneLimits(left, 50, 0);
        panes->SetVisible(true);
        root->SetVisible(true);
        win->SetVisible(1);
        Pump();
        // Whatever building and showing the window reported is dropped, so each test starts with
        // an empty list.
        app->hits.clear();
    }
    void Click(Int32 x, Int32 y)
    {
        // The pointer is moved there first, as a real mouse would be, and the three events are
        // then handled in one Pump.
        screen.display.Move(Id(win), x, y);
        screen.display.Press(Id(win), 1, x, y);
        screen.display.Release(Id(win), 1, x, y);
        Pump();
    }
    void Key(Uint16 code, char32_t character)
    {
        screen.display.KeyDown(Id(win), code, character, 0);
        screen.display.KeyUp(Id(win), code, character, 0);
        Pump();
    }
    // The views the hits came from, in order.
    std::vector<CView*> HitViews() const
    {
        std::vector<CView*> views;
        for (const auto& seen : app->hits) {
            // Checks on the way that each hit came through this window, so the tests need to
            // compare only the views.
            EXPECT_EQ(seen.window, win);
            views.push_back(seen.hit.view);
        }
        return views;
    }
};

TEST_F(ToolkitWindowTest, ClicksOnControlsReachTheApplication)
{
    Click(30, 20); // the check box
    EXPECT_EQ(sound->GetMark(), kMarkOn);
    Click(350, 275); // the button, centred in its rect
    // An ASSERT, as the lines after it index two hits. The list also fixes the order: check box
    // first, then button.
    ASSERT_EQ(HitViews(), (std::vector<CView*>{sound, ok}));
    EXPECT_EQ(app->hits[0].hit.type, kHitChanged);
    EXPECT_EQ(app->hits[1].hit.type, kHitAction);
    EXPECT_EQ(app->hits[1].hit.id, 7u);
}

TEST_F(ToolkitWindowTest, ATabSwitchesPagesAndThePageTakesClicks)
{
    SRect two;
    // The tab's place is asked from the view, so the click does not depend on how wide the titles
    // are drawn.
    tabs->GetTabRect(2, two);
    Click((two.left + two.right) / 2, (two.top + two.bottom) / 2);
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_TRUE(app->hits.empty()); // a switch is not reported
    // The page's box at (5, 5) in page coordinates; the content starts at (13, 63).
    Click(13 + 20, 63 + 15);
    // The click at (33, 78) in the window is (20, 15) on the page, inside the box's (5, 5) to
    // (105, 25).
    EXPECT_EQ(onPage->GetMark(), kMarkOn);
    EXPECT_EQ(HitViews(), std::vector<CView*>{onPage});
}

TEST_F(ToolkitWindowTest, ThePaneBarDragsAndSendsNothing)
{
    const SRect bar = panes->GetBar(); // in the root's coordinates, which are the window's
    const Int32 x = (bar.left + bar.right) / 2, y = (bar.top + bar.bottom) / 2;
    screen.display.Move(Id(win), x, y);
    screen.display.Press(Id(win), 1, x, y);
    screen.display.Move(Id(win), x + 40, y);
    screen.display.Release(Id(win), 1, x + 40, y);
    Pump();
    // Both edges move by the 40 dragged, 180 to 220 and 185 to 225, so the bar keeps its width of
    // 5.
    EXPECT_EQ(left->GetBounds().right, 220);
    EXPECT_EQ(right->GetBounds().left, 225);
    EXPECT_TRUE(app->hits.empty());
}

TEST_F(ToolkitWindowTest, TabAndSpaceWorkTheFocusedBox)
{
    // With nothing focused yet, Tab goes to the check box, the first control made in the root.
    Key(kKeyCodeTab, U'\t');
    EXPECT_EQ(root->GetFocusView(), sound);
    EXPECT_EQ(sound->GetState(), kViewActive);
    Key(kKeyCodeSpace, U' ');
    EXPECT_EQ(sound->GetMark(), kMarkOn);
    Key(kKeyCodeReturn, U'\r'); // the box passes Return on to the default button
    Advance(150);                 // which flashes, then reports
    Pump();
    // Tab itself reports nothing: the two hits are the Space on the box and the Return that
    // reached the button.
    ASSERT_EQ(HitViews(), (std::vector<CView*>{sound, ok}));
}

} // namespace
