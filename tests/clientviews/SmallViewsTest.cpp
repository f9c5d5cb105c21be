// The client's small views: the subject bar, the status line, the picture
// that reports clicks and one cell of the icon picker.
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyClickPicView.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/views/CMyIconPickView.h"
#include "client/views/CMySubjectView.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the views' parent: hits are copied so they can be checked after the call, and
// repaint requests are only counted, not drawn.
struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    int refreshes = 0;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void RefreshView(CView*, const SRect&) override { ++refreshes; }
};

SMouseEvent Mouse(Uint16 modifiers = 0)
{
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    e.modifiers = modifiers;
    return e;
}

// Builds a string with its length in the first byte, so the text may have at most 255 characters.
// A pointer taken with c_str() from the returned temporary lasts only to the end of the calling
// statement.
std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}

std::string Str(CPstr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The loop is declared before the owner and so outlives it. Time in these tests passes through
// Wait, and whatever is still queued at the end is drained, so that it can't reach the next test.
struct ViewFixture : ::testing::Test {
    ManualLoop loop;
    Owner owner;
    void SetUp() override { UApplication::Init(); }
    void TearDown() override { ManualLoop::Drain(); }
    // The clock moves first and the messages are handled after, so a timer falling due at exactly
    // ms has taken effect on return. Wait(0) handles just what is already due.
    void Wait(Uint32 ms)
    {
        loop.Advance(ms);
        UApplication::ProcessMessages();
    }
};

// The mouse steps of one gesture over the subject bar and the hit it sends.
enum Step { kDown, kUp, kUpAlt, kLeave, kEnter };

TEST_F(ViewFixture, SubjectBarHitsOnlyForAReleaseOverIt)
{
    // Each case lists the mouse steps and the hit types they must produce, in order. An empty list
    // means that the gesture sends nothing.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Uint32> hits;
    } cases[] = {
        {"click", {kEnter, kDown, kUp}, {kHitAction}},
        {"alt click", {kEnter, kDown, kUpAlt}, {kHitAltAction}},
        {"dragged off", {kEnter, kDown, kLeave, kUp}, {}},
        {"dragged off and back", {kEnter, kDown, kLeave, kEnter, kUp}, {kHitAction}},
        {"release without press", {kEnter, kUp}, {}},
    };
    for (const Case& c : cases) {
        // The owner is shared by all cases while the bar is new for each, so the old hits have to
        // go but no press or hover state carries over.
        owner.hits.clear();
        CMySubjectView bar(&owner, {0, 0, 200, 20});
        bar.SetVisible(true);
        bar.SetState(kViewActive);
        for (Step s : c.steps) {
            switch (s) {
            case kDown: bar.MouseDown(Mouse()); break;
            case kUp: bar.MouseUp(Mouse()); break;
            case kUpAlt: bar.MouseUp(Mouse(kModifierAlt)); break;
            case kLeave: bar.MouseLeave(Mouse()); break;
            case kEnter: bar.MouseEnter(Mouse()); break;
            }
        }
        // Holds for every gesture, also for the one that ends outside the bar: leaving and
        // releasing must not leave it looking pressed.
        EXPECT_FALSE(bar.IsPressed()) << c.name;
        std::vector<Uint32> types;
        for (const SHitRecord& h : owner.hits) {
            types.push_back(h.type);
            EXPECT_EQ(h.part, 1u) << c.name;
        }
        EXPECT_EQ(types, c.hits) << c.name;
    }
}

// A press on a blocked bar is not remembered either, so the release that follows finds nothing to
// complete and sends no hit.
TEST_F(ViewFixture, SubjectBarIgnoresPressesWhileBlocked)
{
    CMySubjectView bar(&owner, {0, 0, 200, 20});
    bar.SetState(kViewBlocked);
    bar.MouseEnter(Mouse());
    bar.MouseDown(Mouse());
    EXPECT_FALSE(bar.IsPressed());
    bar.MouseUp(Mouse());
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ViewFixture, SubjectBarPressedIsDarkWithWhiteText)
{
    pixelart::Image img(60, 12);
    CMySubjectView bar(&owner, {0, 0, 60, 12});
    bar.SetState(kViewActive);
    bar.MouseDown(Mouse());
    bar.Draw(*img.ctx, bar.GetBounds(), 32);
    // the dark frame, the shadow fill, white letters from x 11 on
    SColor dark, shadow;
    UGraphics::GetSystemColor(kColorRoleDarkShadow, dark);
    UGraphics::GetSystemColor(kColorRoleShadow, shadow);
    EXPECT_EQ(img.At(0, 0), UGraphics::ToPixel(dark));
    EXPECT_EQ(img.At(59, 11), UGraphics::ToPixel(dark));
    // This point is inside the frame but left of x 11, where the text starts, so it shows the fill
    // alone.
    EXPECT_EQ(img.At(3, 5), UGraphics::ToPixel(shadow));
    // glyphs are smoothed: count the pixels well above the shadow's grey
    auto bright = [](platform::graphics::Pixel p) {
        // All three colour channels must exceed 0xC0, which leaves out the grey fill and the
        // darker edges of smoothed letters.
        return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    };
    int lit = 0;
    for (Int32 y = 1; y < 11; ++y)
        for (Int32 x = 1; x < 59; ++x)
            if (bright(img.At(x, y))) {
                ++lit;
                EXPECT_GE(x, 11) << "text starts 10 pixels in";
            }
    EXPECT_GT(lit, 5) << img.Art();
    // released, the same bar is a raised box: no shadow fill inside
    bar.MouseLeave(Mouse());
    // A fresh canvas, so that nothing of the pressed drawing can show through. Leaving the bar is
    // enough to end the pressed look; no release is sent.
    pixelart::Image up(60, 12);
    bar.Draw(*up.ctx, bar.GetBounds(), 32);
    EXPECT_NE(up.At(3, 5), UGraphics::ToPixel(shadow));
}

TEST_F(ViewFixture, LongSubjectIsCutAtTheRightEdge)
{
    const std::string subject(300, 'W');
    CMySubjectView bar(&owner, {0, 0, 200, 20});
    bar.SetText(subject.data(), Uint32(subject.size()));
    // The whole subject is stored, all 300 characters; only the drawing is cut to the bar.
    EXPECT_EQ(UMemory::GetHandleSize(bar.GetText()), 300u);
    // The canvas is 40 pixels wider than the bar, so text running past its right edge would land
    // on the columns from 200 to 239, which must stay white.
    pixelart::Image img(240, 20);
    bar.Draw(*img.ctx, bar.GetBounds(), 32);
    for (Int32 y = 0; y < 20; ++y)
        for (Int32 x = 200; x < 240; ++x)
            ASSERT_EQ(img.At(x, y), 0xFFFFFFu) << "drawn past the bar at " << x << "," << y;
    // the text comes up to the bar's right inner edge, and a second call
    // replaces the whole subject
    bar.SetText("ab", 2);
    EXPECT_EQ(UMemory::GetHandleSize(bar.GetText()), 2u);
}

TEST_F(ViewFixture, StatusLineShowsTheTaskLineForTwoSeconds)
{
    // The string built by P is gone after this statement, yet the connection text is read again
    // below, so the view has to hold its own copy.
    CMyConnectedInfoView info(&owner, {0, 0, 300, 30}, P("Connected to Home").c_str(), nullptr);
    info.SetVisible(true);
    info.SetState(kViewActive);
    EXPECT_EQ(Str(info.GetConnectionText()), "Connected to Home");
    ASSERT_NE(info.GetTooltipText(), nullptr);
    EXPECT_EQ(Str(info.GetTooltipText()), "Connected to Home");

    // no task line: a click does nothing
    info.Click();
    // With no task line set there is nothing to switch to, so the view stays on the connection
    // line and no display time starts.
    EXPECT_FALSE(info.IsShowingTask());

    info.SetTaskText(P("Downloading a.txt").c_str());
    info.Click();
    EXPECT_TRUE(info.IsShowingTask());
    // a new connection line is kept without a repaint while the task shows
    const int before = owner.refreshes;
    info.SetConnectionText(P("3 users").c_str());
    EXPECT_EQ(owner.refreshes, before);
    info.SetTaskText(P("Downloading b.txt").c_str());
    EXPECT_EQ(owner.refreshes, before);
    // The two steps pin the limit: at 1999 ms the task line still shows, and one more millisecond
    // makes 2000 and ends it.
    Wait(1999);
    EXPECT_TRUE(info.IsShowingTask());
    Wait(1);
    EXPECT_FALSE(info.IsShowingTask());
    EXPECT_GT(owner.refreshes, before) << "the connection line shows again";
    EXPECT_EQ(Str(info.GetConnectionText()), "3 users");

    // a second click ends the display at once
    info.Click();
    EXPECT_TRUE(info.IsShowingTask());
    info.Click();
    // No time passes here, so the display can only have been ended by the second click and not by
    // the two seconds running out.
    Wait(0);
    EXPECT_FALSE(info.IsShowingTask());

    // Null clears the line: the view then returns an empty string, whose length byte is 0, and not
    // a null pointer.
    info.SetConnectionText(nullptr);
    EXPECT_EQ(info.GetConnectionText()[0], 0);
    // This view reports at the press, without waiting for a release as the subject bar does.
    info.MouseDown(Mouse());
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitAction);
}

TEST_F(ViewFixture, StatusLineWrapsInsideItsBevel)
{
    const std::string line = "Connected to a server with a rather long name, 1234 users online, 12 tasks";
    CMyConnectedInfoView info(&owner, {0, 0, 120, 60}, P(line).c_str(), nullptr);
    // Larger than the view by 20 columns and 10 rows, so that a line that failed to wrap would
    // leave ink to the right of x 119.
    pixelart::Image img(140, 70);
    info.Draw(*img.ctx, info.GetBounds(), 32);
    // Since y only grows, this ends as the lowest row with ink inside the bevel. The limits of 20
    // and 40 then bound how many lines the text took.
    Int32 lowestInk = 0;
    for (Int32 y = 1; y < 59; ++y) {
        // inside the bevel's two pixels
        for (Int32 x = 3; x < 117; ++x)
            if (y > 2 && y < 57 && img.At(x, y) != 0xFFFFFF)
                lowestInk = y;
        for (Int32 x = 120; x < 140; ++x)
            ASSERT_EQ(img.At(x, y), 0xFFFFFFu) << x << "," << y;
    }
    EXPECT_GT(lowestInk, 20) << "the line wraps onto a third line\n" << img.Art();
    EXPECT_LT(lowestInk, 40) << img.Art();
}

TEST_F(ViewFixture, ClickPictureHitsAtEveryRelease)
{
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    {
        // The inner block destroys the picture before the file its data came from is closed. Both
        // releases come without a press, and the Alt key makes no difference to the hit, unlike on
        // the subject bar.
        CMyClickPicView pic(&owner, {0, 0, 216, 333}, 130);
        EXPECT_NE(pic.item.data, nullptr);
        pic.MouseUp(Mouse());
        pic.MouseUp(Mouse(kModifierAlt));
        ASSERT_EQ(owner.hits.size(), 2u);
        for (const SHitRecord& h : owner.hits) {
            EXPECT_EQ(h.type, kHitAction);
            EXPECT_EQ(h.part, 1u);
            EXPECT_EQ(h.value, 0u);
        }
    }
    URez::Close(file);
}

TEST_F(ViewFixture, IconCellsKeepOneChosenInTheirRing)
{
    std::vector<std::unique_ptr<CMyIconPickView>> cells;
    for (int i = 0; i < 4; ++i) {
        // Cells are 40 pixels wide and 41 apart, so they start at 0, 41, 82 and 123 and never
        // overlap.
        cells.push_back(std::make_unique<CMyIconPickView>(&owner, SRect{41 * i, 0, 41 * i + 40, 40}));
        cells.back()->SetIconID(Int16(128 + i));
    }
    // The modulo closes the ring: 0, 1, 2, 3 and back to 0. A cell knows only its next one, so an
    // open chain would leave cells before the pressed one out of reach.
    for (int i = 0; i < 4; ++i)
        cells[i]->SetNext(cells[(i + 1) % 4].get());
    // Setting the state directly leaves the other cells alone, so 1 and 3 are both chosen here.
    // The press on 2 must clear both, not just the first one it meets.
    cells[1]->SetSelected(true);
    cells[3]->SetSelected(true);
    cells[2]->MouseDown(Mouse());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i]->IsSelected(), i == 2) << i;
    // Counted only after the first press, which does repaint. The second press on the same cell
    // must then add nothing.
    const int before = owner.refreshes;
    cells[2]->MouseDown(Mouse());
    EXPECT_EQ(owner.refreshes, before) << "a press on the chosen cell changes nothing";
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ViewFixture, IconCellLoadsWhenDrawnAndFramesWhenChosen)
{
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    {
        // The cell lives in this block so that it is gone, along with its icon, before the file is
        // closed.
        CMyIconPickView cell(&owner, {0, 0, 40, 40});
        cell.SetIconID(414);
        // Setting the id alone loads nothing; the first Draw does, which keeps a large grid cheap
        // until its cells come into view.
        EXPECT_FALSE(cell.IsIconLoaded());
        pixelart::Image img(40, 40);
        cell.Draw(*img.ctx, cell.GetBounds(), 32);
        EXPECT_TRUE(cell.IsIconLoaded());
        EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
        EXPECT_NE(img.At(20, 20), 0xFFFFFFu) << "the icon is centred";

        cell.SetSelected(true);
        pixelart::Image chosen(40, 40);
        // The canvas is filled with green because a white edge could not be told from an untouched
        // white canvas.
        chosen.ctx->bitmap->Clear(0x00FF00);
        cell.Draw(*chosen.ctx, cell.GetBounds(), 32);
        EXPECT_EQ(chosen.At(10, 0), 0xFFFFFFu);  // white top edge
        EXPECT_EQ(chosen.At(10, 39), 0x888888u); // grey bottom edge
        EXPECT_EQ(chosen.At(39, 10), 0x888888u); // grey right edge
        EXPECT_EQ(chosen.At(10, 3), 0x888888u);  // inner grey top
        EXPECT_EQ(chosen.At(10, 1), 0xDDDDDDu);  // the light grey frame

        // a missing icon draws only the frame, and is tried again next time
        cell.SetIconID(9999);
        pixelart::Image missing(40, 40);
        cell.Draw(*missing.ctx, cell.GetBounds(), 32);
        EXPECT_FALSE(cell.IsIconLoaded());
        EXPECT_EQ(missing.At(20, 20), 0xFFFFFFu);
    }
    URez::Close(file);
}

} // namespace
