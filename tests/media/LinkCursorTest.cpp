// The pointing hand over a view that carries a link, in a window on the
// off-screen display with the program's data file open.
#include "tests/display/DisplayFixture.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/media/CLaunchUrlView.h"
#include "framework/ui/UCursor.h"

namespace {

// The tests call the view's handlers directly and read the result back from UCursor; the window is
// there so that the display can be asked for its cursor image.
struct LinkCursor : DisplayFixture {
    void SetUp() override
    {
        DisplayFixture::SetUp();
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        window = Make(kLayerDocument);
        // The current cursor outlives a test, so it starts at 0 here and is put back to 0 in
        // TearDown while the data file and the display are still open.
        UCursor::Set(0);
    }
    void TearDown() override
    {
        UCursor::Set(0);
        URez::Close(file);
        DisplayFixture::TearDown();
    }
    SRezFile* file = nullptr;
    SWindowRecord* window = nullptr;
    CViewHandler owner;
    SMouseEvent over;
};

constexpr CPstr kUrl = "http://example.com"_pstr;

} // namespace

TEST_F(LinkCursor, AHandOverALinkAndTheArrowWhenLeftOrHidden)
{
    ASSERT_NE(file, nullptr);
    CLaunchUrlView view(&owner, {0, 0, 20, 20});
    view.SetURL(kUrl, nullptr);
    view.SetState(kViewActive);

    view.MouseEnter(over);
    EXPECT_EQ(UCursor::Get(), CLaunchUrlView::kCursorHand);
    // Asks the display itself, so the hand must have reached the window and not just UCursor's
    // number.
    const auto* image = display.GetCursorImage(window->window);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->hotX, 4) << "the finger tip";
    view.MouseLeave(over);
    EXPECT_EQ(UCursor::Get(), CLaunchUrlView::kCursorArrow);

    // the cursor another view set is taken back over the link
    UCursor::Set(1);
    view.MouseMove(over);
    EXPECT_EQ(UCursor::Get(), CLaunchUrlView::kCursorHand);
    view.SetState(kViewBlocked);
    EXPECT_EQ(UCursor::Get(), CLaunchUrlView::kCursorArrow) << "a modal window came up";
    view.SetState(kViewActive);
    // Entering again brings the hand back first; without it the arrow left by the blocked state
    // would satisfy the last check.
    view.MouseEnter(over);
    view.SetState(kViewHidden);
    EXPECT_EQ(UCursor::Get(), CLaunchUrlView::kCursorArrow);
}

TEST_F(LinkCursor, WithoutALinkTheCursorIsLeftAlone)
{
    // No SetURL call: the 1 set from outside has to outlast entering, moving, leaving and hiding.
    CLaunchUrlView view(&owner, {0, 0, 20, 20});
    UCursor::Set(1);
    view.MouseEnter(over);
    view.MouseMove(over);
    EXPECT_EQ(UCursor::Get(), 1);
    view.MouseLeave(over);
    view.SetState(kViewHidden);
    EXPECT_EQ(UCursor::Get(), 1);
}
