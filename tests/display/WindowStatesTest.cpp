// Window states under modal windows, suspension, the foreground and flashing.
#include "DisplayFixture.h"

namespace {

struct WindowStatesTest : DisplayFixture {};

TEST_F(WindowStatesTest, OneModalBlocksAndReleases)
{
    SWindowRecord* doc = Make(kLayerDocument);
    SWindowRecord* floating = Make(kLayerFloating, {400, 100, 500, 200});
    SWindowRecord* hidden = Make(kLayerDocument);
    // Mode 2 shows a window without activating it and mode 1 activates it too, so doc ends up
    // active and floating inactive.
    UWindow::SetVisible(floating, 2);
    UWindow::SetVisible(doc, 1);
    Pump();
    EXPECT_EQ(UWindow::GetState(doc), kStateActive);
    EXPECT_EQ(UWindow::GetState(floating), kStateInactive);
    EXPECT_EQ(UWindow::GetState(hidden), kStateHidden);
    // Emptying the log here makes the counts below cover only the modal's arrival; the later clear
    // does the same for its release.
    log.clear();

    SWindowRecord* modal = Make(kLayerModal);
    UWindow::SetVisible(modal, 1);
    Pump();
    EXPECT_EQ(UWindow::GetState(modal), kStateActive);
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);
    EXPECT_EQ(UWindow::GetState(floating), kStateBlocked);
    EXPECT_EQ(UWindow::GetState(hidden), kStateHidden);
    EXPECT_EQ(Count(doc, kMsgStateChanged), 1);
    EXPECT_EQ(Count(floating, kMsgStateChanged), 1);
    EXPECT_EQ(Count(hidden, kMsgStateChanged), 0);
    EXPECT_TRUE(UWindow::IsModalUp());
    EXPECT_EQ(UWindow::GetDialogOwner(), modal->window);
    log.clear();

    UWindow::SetVisible(modal, 0);
    Pump();
    // The release is checked after a further 300 on the clock and a second pump, so a repeated
    // message within that time would push a count past 1.
    Advance(300);
    Pump();
    EXPECT_EQ(UWindow::GetState(doc), kStateActive);
    EXPECT_EQ(UWindow::GetState(floating), kStateInactive);
    EXPECT_EQ(Count(doc, kMsgStateChanged), 1);
    EXPECT_EQ(Count(floating, kMsgStateChanged), 1);
    EXPECT_FALSE(UWindow::IsModalUp());
}

TEST_F(WindowStatesTest, TwoModalsOnlyTheFrontOneCounts)
{
    SWindowRecord* doc = Make(kLayerDocument);
    UWindow::SetVisible(doc, 1);
    SWindowRecord* first = Make(kLayerModal);
    UWindow::SetVisible(first, 1);
    Pump();
    EXPECT_EQ(UWindow::GetState(first), kStateActive);
    log.clear();
    SWindowRecord* second = Make(kLayerModal);
    UWindow::SetVisible(second, 1);
    Pump();
    EXPECT_EQ(UWindow::GetFrontModal(), second);
    // With two modals up both report kStateActive, so that state does not tell which one is in
    // front; GetFrontModal does.
    EXPECT_EQ(UWindow::GetState(second), kStateActive);
    // The one behind keeps its state; the blocked document hears nothing new.
    EXPECT_EQ(UWindow::GetState(first), kStateActive);
    EXPECT_EQ(Count(first, kMsgStateChanged), 0);
    EXPECT_EQ(Count(doc, kMsgStateChanged), 0);
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);
}

TEST_F(WindowStatesTest, SuspensionSendsAtOnceAndResumes)
{
    SWindowRecord* doc = Make(kLayerDocument);
    SWindowRecord* other = Make(kLayerDocument);
    UWindow::SetVisible(other, 1);
    UWindow::SetVisible(doc, 1);
    Pump();
    log.clear();
    // Suspend returns whether the program is suspended after the call: 1 suspends and gives true,
    // 0 changes nothing and gives true here, 2 resumes and gives false.
    EXPECT_TRUE(UWindow::Suspend(1));
    // Sent, not queued: there before any pump.
    EXPECT_EQ(Count(doc, kMsgStateChanged), 1);
    EXPECT_EQ(Count(other, kMsgStateChanged), 1);
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);
    EXPECT_TRUE(UWindow::Suspend(0));
    // No modal window exists in this test, yet IsModalUp holds during the suspension, and
    // ActivateNext refuses although two documents are visible.
    EXPECT_TRUE(UWindow::IsModalUp());
    EXPECT_FALSE(UWindow::ActivateNext());
    EXPECT_FALSE(UWindow::Suspend(2));
    // The states are back without a pump, and the activation returns to doc, which held it before
    // the suspension.
    EXPECT_EQ(UWindow::GetState(doc), kStateActive);
    EXPECT_EQ(UWindow::GetState(other), kStateInactive);
}

TEST_F(WindowStatesTest, ForegroundAndBackgroundOnceEach)
{
    SWindowRecord* doc = Make(kLayerDocument);
    UWindow::SetVisible(doc, 1);
    Pump();
    log.clear();
    display.OtherProgramTakesFocus();
    Pump();
    // The second loss of focus finds the program already in the background, so the count stays at
    // 1.
    display.OtherProgramTakesFocus();
    Pump();
    EXPECT_EQ(CountApp(kMsgAppBackground), 1);
    EXPECT_TRUE(UWindow::IsInBackground());
    EXPECT_EQ(UWindow::GetState(doc), kStateInactive);
    display.UserActivates(doc->window);
    Pump();
    EXPECT_EQ(CountApp(kMsgAppForeground), 1);
    EXPECT_EQ(CountApp(kMsgAppBackground), 1);
    EXPECT_EQ(UWindow::GetState(doc), kStateActive);
}

// A show in the background takes the focus only when nobody holds it:
// another program's focus stays with it whether or not the program has been
// in the foreground since it started.
TEST_F(WindowStatesTest, ABackgroundShowTakesTheFocusOnlyWhenNobodyHoldsIt)
{
    struct SCase {
        const char* name;
        bool firstInFront; // a window of ours had the focus before
        bool otherProgram; // then another program took it, else the desktop
        // Equals !otherProgram in all four rows; firstInFront makes no difference to it.
        bool activates;
    } cases[] = {
        {"never in front, another program focused", false, true, false},
        {"never in front, nobody focused", false, false, true},
        {"was in front, another program focused", true, true, false},
        {"was in front, nobody focused", true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SWindowRecord* first = Make(kLayerDocument);
        // In the rows without firstInFront, first exists but stays hidden, so no window of ours
        // has had the focus since the frame began.
        if (c.firstInFront) {
            UWindow::SetVisible(first, 1);
            Pump();
            ASSERT_EQ(UWindow::GetState(first), kStateActive);
        }
        if (c.otherProgram)
            display.OtherProgramTakesFocus();
        else
            display.UserFocusesDesktop();
        Pump();
        // Where first was never shown, no window of ours loses the focus, so a direct call updates
        // the states before the background precondition is asserted.
        UWindow::UpdateStates();
        ASSERT_TRUE(UWindow::IsInBackground());
        SWindowRecord* later = Make(kLayerDocument, {300, 100, 500, 250});
        UWindow::SetVisible(later, 1);
        Pump();
        EXPECT_TRUE(UWindow::IsVisible(later));
        EXPECT_EQ(display.GetActiveWindow() == later->window, c.activates);
        EXPECT_EQ(UWindow::GetState(later), c.activates ? kStateActive : kStateInactive);
        EXPECT_EQ(UWindow::IsInBackground(), !c.activates);
        // For the first row this is true && !false, so the focus must still be with the other
        // program; for the second it is false && !true, so it must not be.
        EXPECT_EQ(display.IsOtherProgramFocused(), c.otherProgram && !c.activates);
        // Both windows go before the frame is ended and started again, so neither carries over
        // into the next row.
        Drop(later);
        Drop(first);
        // The next case starts as a fresh program.
        UWindow::EndFrame();
        UWindow::InitFrame();
        Pump();
    }
}

TEST_F(WindowStatesTest, FlashingInTheBackgroundOnly)
{
    SWindowRecord* main = Make(kLayerDocument);
    UWindow::SetMainWindow(main);
    UWindow::SetVisible(main, 1);
    Pump();
    // With the main window active the request leaves no mark; the same call after the focus is
    // lost sets it.
    UWindow::FlashMain();
    EXPECT_FALSE(display.IsUrgent(main->window));
    display.OtherProgramTakesFocus();
    Pump();
    UWindow::FlashMain();
    EXPECT_TRUE(display.IsUrgent(main->window));
    Advance(700);
    Pump();
    EXPECT_TRUE(display.IsUrgent(main->window));
    display.UserActivates(main->window);
    Pump();
    EXPECT_FALSE(display.IsUrgent(main->window));
    // A further 700 after the activation shows that no pending flash sets the mark again.
    Advance(700);
    Pump();
    EXPECT_FALSE(display.IsUrgent(main->window));
}

TEST_F(WindowStatesTest, AMinimiseUnderAModalIsHeard)
{
    SWindowRecord* doc = Make(kLayerDocument);
    UWindow::SetVisible(doc, 1);
    SWindowRecord* modal = Make(kLayerModal);
    UWindow::SetVisible(modal, 1);
    Pump();
    // The modal has already blocked doc when the log is emptied, so the counts of 1 and 2 below
    // come from the minimise and the restore alone, with the modal still up.
    log.clear();
    display.UserMinimises(doc->window);
    Pump();
    EXPECT_TRUE(UWindow::IsCollapsed(doc));
    EXPECT_EQ(Count(doc, kMsgStateChanged), 1);
    UWindow::Restore(doc);
    Pump();
    EXPECT_FALSE(UWindow::IsCollapsed(doc));
    EXPECT_EQ(Count(doc, kMsgStateChanged), 2);
}

TEST_F(WindowStatesTest, ActivateNextWalksTheListOfAllWindows)
{
    SWindowRecord* a = Make(kLayerDocument);
    SWindowRecord* b = Make(kLayerDocument);
    SWindowRecord* c = Make(kLayerDocument);
    UWindow::SetVisible(a, 1);
    Pump();
    EXPECT_FALSE(UWindow::ActivateNext()); // only one visible
    // Mode 2 leaves a active; had c taken the activation, the next call would wrap to a instead of
    // moving on to c.
    UWindow::SetVisible(c, 2);
    Pump();
    EXPECT_TRUE(UWindow::ActivateNext()); // b is hidden: c
    Pump();
    EXPECT_EQ(UWindow::GetActive(), c);
    EXPECT_TRUE(UWindow::ActivateNext()); // wraps to a
    Pump();
    EXPECT_EQ(UWindow::GetActive(), a);
    (void)b;
}

} // namespace
