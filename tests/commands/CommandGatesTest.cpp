// The gates every command passes: the refusal by missing right, its place
// while the toolbar is minimised and in the background, the already-open
// test, and a dialog's action button after the connection ended.
#include "CommandFixture.h"

namespace {

// Commands are raised through Hit or scripted dialogs, and the outcome is read from three records:
// the alerts in ordered, the strings in Events, and the requests the peer received. A test about
// rights logs in first and changes the access bits afterwards. That nothing was sent is shown with
// RequestsThroughMarker, which puts a marker request behind the command, so whatever the command
// sent has arrived by then. Dialog steps are scripted before the Hit that opens the dialog,
// because they run inside that call.
struct CommandGatesTest : CommandTest {};

} // namespace

TEST_F(CommandGatesTest, EachCommandRefusesWithoutItsRightAndSendsNothing)
{
    LogInToPeer();
    struct Case {
        const char* command;
        Uint32 bit;
        std::function<void()> give;
        std::string refusal;
    };
    const Case cases[] = {
        {"public chat", 10, [&] { publicChat.entry.Set("hi"); Hit(&publicChat, kCmdSendPublicChat); },
         "You are not allowed to participate in chat."},
        {"broadcast", 32, [&] { Hit(nullptr, kCmdBroadcast); }, "You are not allowed to broadcast."},
        {"board post", 21, [&] { Hit(nullptr, kCmdPostMessage); }, "You are not allowed to post news."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Gives back the bit the previous case took away, so the refusal can come only from this
        // case's bit.
        GrantAll();
        Revoke(c.bit);
        ordered.shown.clear();
        c.give();
        // Stops the test here when no alert came, since the lines below index the first one.
        ASSERT_EQ(1u, ordered.shown.size());
        EXPECT_EQ("Server Message", ordered.shown[0].title);
        EXPECT_EQ(c.refusal, ordered.shown[0].text);
        EXPECT_EQ(kAlertIconCaution, ordered.shown[0].kind);
        EXPECT_EQ(kAlertSoundBeep, ordered.shown[0].sound);
        EXPECT_FALSE(ordered.shown[0].modeless);
    }
    EXPECT_EQ(0, FakeBroadcastWin::made + FakeEnterMsgWin::made);
    // A refused line stays in the entry, so the user doesn't lose what was typed.
    EXPECT_EQ("hi", publicChat.entry.Text());
    // Has to run before the two counts below: they only read what has arrived, and the marker's
    // arrival is what makes them conclusive.
    EXPECT_TRUE(RequestsThroughMarker(355).empty());
    EXPECT_TRUE(server.RequestsOfType(103).empty());
    EXPECT_EQ(1u, server.RequestsOfType(105).size()); // the marker alone
}

TEST_F(CommandGatesTest, RefusalsWaitWhileMinimisedAndComeBackInOrder)
{
    LogInToPeer();
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    SetCollapsed(toolbar, true);
    Hit(nullptr, kCmdBroadcast);
    publicChat.entry.Set("hi");
    Hit(&publicChat, kCmdSendPublicChat);
    // Both prepared at once (their beep sounds then), neither run yet.
    const std::vector<std::string> expected = {"flash", "held:You are not allowed to broadcast.", "flash",
                                               "held:You are not allowed to participate in chat."};
    EXPECT_EQ(expected, Events());
    ASSERT_EQ(2u, ordered.shown.size());
    // The same refusals are not modeless in the test above, where the toolbar is open.
    EXPECT_TRUE(ordered.shown[0].modeless && ordered.shown[1].modeless);
    EXPECT_EQ(kAlertSoundBeep, ordered.shown[1].sound);
    EXPECT_TRUE(ordered.waited.empty());

    SetCollapsed(toolbar, false);
    // The held refusals run only now, in the order they were made: the broadcast first, then the
    // chat.
    app->RestoreHiddenWindows();
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to broadcast.",
                                        "You are not allowed to participate in chat."}),
              ordered.waited);
    EXPECT_EQ(0u, app->hiddenWindows.GetCount());
}

TEST_F(CommandGatesTest, InTheBackgroundTheProgramFlashesBeforeTheRefusal)
{
    LogInToPeer();
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    Hit(nullptr, kCmdPostMessage);
    // The event reads "alert:" where the minimised case reads "held:", so here the refusal follows
    // the flash at once.
    EXPECT_EQ((std::vector<std::string>{"flash", "alert:You are not allowed to post news."}), Events());
}

TEST_F(CommandGatesTest, NotLoggedInIsSilentOrABeepAsTheCommandSays)
{
    // Bells are compared with this starting count, so earlier beeps don't matter.
    const int bells = Bells();
    Hit(nullptr, kCmdPostMessage);
    publicChat.entry.Set("early");
    Hit(&publicChat, kCmdSendPublicChat);
    EXPECT_EQ(bells, Bells());
    Hit(nullptr, kCmdBroadcast);
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_TRUE(ordered.shown.empty());
    EXPECT_EQ(0, FakeBroadcastWin::made + FakeEnterMsgWin::made);
}

TEST_F(CommandGatesTest, ActionAfterThePeerDroppedClosesTheDialogWithNoEffect)
{
    LogInToPeer();
    GrantAll();
    FakeBroadcastWin::script
        .Then([&](CWindow& w) {
            Type(static_cast<CMyBroadcastWin&>(w).GetEntryText(), "to all");
            server.Close(0, true);
        })
        .Press(kDialogAction, [&] { return !app->IsConnected(); });
    Hit(nullptr, kCmdBroadcast);
    EXPECT_EQ(1, FakeBroadcastWin::made);
    EXPECT_FALSE(IsWindowOpen<CMyBroadcastWin>());
    // Proves the action really was pressed; without it the missing request 355 would say nothing.
    EXPECT_TRUE(FakeBroadcastWin::script.Finished());
    EXPECT_TRUE(server.RequestsOfType(355).empty());
    for (const auto& a : ordered.shown)
        EXPECT_EQ(0, a.kind) << "only the connection-lost alert, not " << a.text;
}

TEST_F(CommandGatesTest, ASecondBroadcastQueuedWhileTheDialogIsUpOnlyBeeps)
{
    LogInToPeer();
    GrantAll();
    int bells = 0;
    FakeBroadcastWin::script
        .Then([&](CWindow&) {
            // Counted inside the script, with the dialog already up. The cancel then waits for one
            // more beep, which keeps the dialog open until the queued click has been handled.
            bells = Bells();
            // A toolbar click that was queued before the dialog opened.
            DialogScript::Hit(toolbar, kCmdBroadcast);
        })
        .Press(kDialogCancel, [&] { return Bells() > bells; });
    Hit(nullptr, kCmdBroadcast);
    EXPECT_EQ(1, FakeBroadcastWin::made);
    // The script waits only for more bells than before; this line requires exactly one.
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_TRUE(ordered.shown.empty());
    EXPECT_TRUE(RequestsThroughMarker(355).empty());
}

TEST_F(CommandGatesTest, BringingForwardRestoresAndRaises)
{
    CWindow back({50, 50, 250, 150}, kWindowLayerDocument), front({60, 60, 260, 160}, kWindowLayerDocument);
    back.SetVisible(1);
    front.SetVisible(1);
    SetCollapsed(back, true);
    ASSERT_TRUE(back.IsCollapsed());
    MyCommandGates::BringForward(&back);
    EXPECT_FALSE(back.IsCollapsed());
    // The window made second starts out in front of the other, so only BringForward can have put
    // this one first.
    EXPECT_EQ(&back, CWindow::GetFront(kWindowLayerDocument));
    // Null is an accepted argument; the test passes if the call returns.
    MyCommandGates::BringForward(nullptr);
}
