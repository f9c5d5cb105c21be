/*
 * Drives a CButtonView with hand-made mouse and key events and checks which hits reach its owner,
 * and when. A mouse click reports at the release, while a key press starts a flash and reports
 * when the flash runs out, so the key tests must move the loop's clock on through Wait. HitOwner
 * collects the hits, and the fixture holds the one button that the event helpers act on. The last
 * test needs no events: it sets up buttons in various states and compares their drawing with
 * direct UAppearance calls.
 */
#include "../support/ManualLoop.h"
#include "../ui/PixelArt.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the record rather than keeping the pointer, so a test can read a hit after the call that
// sent it has returned.
struct HitOwner : CViewHandler {
    std::vector<SHitRecord> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

struct ButtonFixture : ::testing::Test {
    ManualLoop loop;
    HitOwner owner;
    CButtonView* button = nullptr;

    void SetUp() override
    {
        UApplication::Init();
        button = new CButtonView(&owner, {0, 0, 80, 24});
        button->SetVisible(true);
        button->SetState(kViewInactive);
    }
    // The button goes first and the loop is drained after it, so what the button left behind is
    // cleared before the next test. Deleting a null button does nothing, which the test that
    // deletes it itself relies on.
    void TearDown() override
    {
        delete button;
        ManualLoop::Drain();
    }
    // Takes the handler as a member pointer, so one helper serves enter, leave, down and up. No
    // position is set: whether the pointer is inside is told by MouseEnter and MouseLeave alone.
    void Mouse(void (CButtonView::*op)(const SMouseEvent&), Uint16 modifiers = 0)
    {
        SMouseEvent e;
        e.button = kMouseButtonPrimary;
        e.modifiers = modifiers;
        (button->*op)(e);
    }
    // The answer tells whether the button took the key; false leaves it to others.
    bool Key(Uint16 code, Uint16 modifiers = 0)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.modifiers = modifiers;
        return button->KeyDown(k);
    }
    // Both steps are needed: the first moves the time on, the second lets the application deal
    // with what has become due.
    void Wait(Uint32 ms)
    {
        loop.Advance(ms);
        UApplication::ProcessMessages();
    }
};

// A mouse hit carries the button in part and the modifiers in value, and Alt held at the release
// makes it an alternate action, though the press had no modifier.
TEST_F(ButtonFixture, ClickReportsOnReleaseInside)
{
    Mouse(&CButtonView::MouseEnter);
    Mouse(&CButtonView::MouseDown);
    EXPECT_TRUE(button->GetLook() & kButtonPressed);
    Mouse(&CButtonView::MouseUp, kModifierAlt);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitAltAction);
    EXPECT_EQ(owner.hits[0].part, kMouseButtonPrimary);
    EXPECT_EQ(owner.hits[0].value, kModifierAlt);
}

// Leaving with the button held takes away the pressed look but not the press itself, so coming
// back shows it again. A release outside ends the press without a hit.
TEST_F(ButtonFixture, PressFollowsThePointer)
{
    Mouse(&CButtonView::MouseEnter);
    Mouse(&CButtonView::MouseDown);
    Mouse(&CButtonView::MouseLeave);
    EXPECT_FALSE(button->GetLook() & kButtonPressed);
    Mouse(&CButtonView::MouseEnter); // back with the button still down
    EXPECT_TRUE(button->GetLook() & kButtonPressed);
    Mouse(&CButtonView::MouseLeave);
    Mouse(&CButtonView::MouseUp);
    EXPECT_TRUE(owner.hits.empty());
}

// The flash lasts 150 ms: nothing after 149, one hit at the next. The second key is answered with
// true but neither adds a hit nor restarts the time, as the further 500 ms show. Unlike a mouse
// hit, a key hit has part 1 and value 0; Alt shows in its type alone.
TEST_F(ButtonFixture, ReturnFlashesThenReports)
{
    button->SetState(kViewActive);
    EXPECT_TRUE(Key(kKeyCodeReturn, kModifierAlt));
    EXPECT_TRUE(Key(kKeyCodeKeypadEnter)); // swallowed while flashing
    Wait(149);
    EXPECT_TRUE(owner.hits.empty());
    Wait(1);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitAltAction);
    EXPECT_EQ(owner.hits[0].part, 1u);
    EXPECT_EQ(owner.hits[0].value, 0u);
    Wait(500);
    EXPECT_EQ(owner.hits.size(), 1u);
}

// KeyDown refuses Escape even on the active button, whereas PressByKey accepts it and starts the
// same flash of 150 ms.
TEST_F(ButtonFixture, EscapeIsNotAFocusedButtonsKey)
{
    button->SetState(kViewActive);
    EXPECT_FALSE(Key(kKeyCodeEscape));
    EXPECT_FALSE(button->GetLook() & kButtonFlashing);
    // its container hands Escape to the cancel button
    SKeyEvent escape;
    escape.keyCode = kKeyCodeEscape;
    EXPECT_TRUE(button->PressByKey(escape));
    Wait(150);
    EXPECT_EQ(owner.hits.size(), 1u);
}

// Both waits are longer than the flash, so a hit that was merely late would still be caught.
// Disabling the button or pressing the mouse on it drops the pending hit, and a disabled button
// does not take Return.
TEST_F(ButtonFixture, FlashEndsWithoutHitWhenDimmedOrClicked)
{
    EXPECT_TRUE(Key(kKeyCodeReturn));
    button->SetEnabled(false);
    EXPECT_FALSE(Key(kKeyCodeReturn));
    Wait(200);
    EXPECT_TRUE(owner.hits.empty());

    button->SetEnabled(true);
    EXPECT_TRUE(Key(kKeyCodeReturn));
    Mouse(&CButtonView::MouseDown);
    Wait(200);
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ButtonFixture, DeletedDuringFlashGetsNoTimer)
{
    EXPECT_TRUE(Key(kKeyCodeReturn));
    delete button;
    // Cleared so that TearDown does not delete the button a second time.
    button = nullptr;
    Wait(200);
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ButtonFixture, LookPicksTheFace)
{
    using Face = void (*)(SGraphicsContext*, const SRect&, const SPushButtonInfo&);
    // The rows also fix which condition wins: flashing over focused, and blocked draws as disabled
    // although the button is enabled. The default flag is passed on to whichever face is chosen.
    struct Case {
        const char* name;
        Uint8 state;
        bool enabled, isDefault, flashing;
        Face face;
        Uint32 flags;
    } cases[] = {
        {"plain", kViewInactive, true, false, false, UAppearance::DrawPushButton, 0},
        {"default", kViewInactive, true, true, false, UAppearance::DrawPushButton, kPushButtonDefault},
        {"focused default", kViewActive, true, true, false, UAppearance::DrawPushButtonFocused, kPushButtonDefault},
        {"flashing", kViewActive, true, true, true, UAppearance::DrawPushButtonPressed, kPushButtonDefault},
        {"disabled", kViewInactive, false, false, false, UAppearance::DrawPushButtonDisabled, 0},
        {"blocked", kViewBlocked, true, false, false, UAppearance::DrawPushButtonDisabled, 0},
    };
    for (const Case& c : cases) {
        CButtonView b(nullptr, {0, 0, 40, 20});
        b.SetState(c.state);
        b.SetEnabled(c.enabled);
        b.SetDefault(c.isDefault);
        if (c.flashing)
            b.Flash();
        pixelart::Image drawn(40, 20), expected(40, 20);
        b.Draw(*drawn.ctx, {0, 0, 40, 20}, 32);
        SPushButtonInfo info;
        info.flags = c.flags;
        c.face(expected.ctx, {0, 0, 40, 20}, info);
        EXPECT_EQ(drawn.Art(), expected.Art()) << c.name;
    }
}

} // namespace
