// The main toolbar: where its views stand, the layout with and without
// "Toolbar Buttons on Top", the status line, the buttons by access rights
// and server version, and minimising with the windows it owns.
#include "tests/smallwindows/SmallWindowFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyDummyTask.h"
#include "framework/views/CIconButtonView.h"
#include "tests/ui/PixelArt.h"

#include <memory>
#include <string>

namespace {

// Gives each test a fresh toolbar that the application also knows. The toolbar is made after the
// base fixture has set up app and deleted before the base is torn down.
struct ToolbarTest : SmallWindowTest {
    CMyBannerToolbarWin* toolbar = nullptr;
    void SetUp() override
    {
        SmallWindowTest::SetUp();
        toolbar = new CMyBannerToolbarWin();
        // Application code reaches the toolbar through this pointer, for example when ResetSession
        // updates the status line.
        app->toolbarWindow = toolbar;
    }
    void TearDown() override
    {
        delete toolbar;
        SmallWindowTest::TearDown();
    }
    SRect At(Uint32 command) { return toolbar->GetButton(command)->GetBounds(); }
    // GetBounds gives the window's place on the display. Moving it to 0, 0 leaves just the size,
    // so the tests don't depend on where the window stands.
    SRect Content()
    {
        SRect r;
        toolbar->GetBounds(r);
        return {0, 0, r.right - r.left, r.bottom - r.top};
    }
};

// The expected state of one button straight after construction, before any layout or access
// update.
struct Place {
    Uint32 command;
    SRect bounds;
    bool visible, enabled, focusable;
    const char* tooltip;
};

TEST_F(ToolbarTest, ConstructionPlacesEveryButton)
{
    EXPECT_EQ(TitleOf(*toolbar), "Mirolan Connect");
    EXPECT_FALSE(toolbar->IsVisible());
    EXPECT_EQ(Content(), (SRect{0, 0, 430, 46}));
    // The buttons are 24 wide and 27 apart, so the left edges run 6, 33, 60 and on, and hidden
    // ones take up their place as well. Quit and About are placed from the right edge: 430 - 29 =
    // 401, and 27 less is 374. The last three are 21 high and stacked upwards, which gives them
    // negative tops, above the content.
    const Place table[] = {
        {kCmdOptions, {6, 3, 30, 27}, true, true, true, "Options"},
        {kCmdServers, {33, 3, 57, 27}, true, true, true, "Servers"},
        {kCmdUsers, {60, 3, 84, 27}, true, true, true, "Users"},
        {kCmdPublicChat, {87, 3, 111, 27}, true, true, true, "Public Chat"},
        {kCmdNews, {114, 3, 138, 27}, true, false, true, "News"},
        {kCmdMsgBoard, {141, 3, 165, 27}, true, false, true, "Msg Board"},
        {kCmdFiles, {168, 3, 192, 27}, true, false, true, "Files"},
        {kCmdTasks, {195, 3, 219, 27}, true, true, true, "Tasks"},
        {kCmdBroadcast, {222, 3, 246, 27}, false, true, true, "Broadcast"},
        {kCmdNewAccount, {249, 3, 273, 27}, false, true, true, "New Account"},
        {kCmdOpenAccount, {276, 3, 300, 27}, false, true, true, "Open Account"},
        {kCmdAdminAccounts, {303, 3, 327, 27}, false, true, true, "Administer Accounts"},
        {kCmdQuit, {401, 3, 425, 27}, true, true, true, "Quit"},
        {kCmdAbout, {374, 3, 398, 27}, true, true, true, "About"},
        {kCmdDisconnect, {320, 3, 344, 27}, false, true, true, "Disconnect"},
        {kCmdVoxmere, {408, -18, 429, 3}, true, true, false, "Voxmere"},
        {kCmdISP, {408, -39, 429, -18}, true, true, false, "ISP"},
        {kCmdQuillory, {408, -60, 429, -39}, true, true, false, "Quillory"},
    };
    for (const Place& p : table) {
        CIconButtonView* b = toolbar->GetButton(p.command);
        ASSERT_NE(b, nullptr) << p.command;
        EXPECT_EQ(b->GetID(), p.command);
        EXPECT_EQ(b->GetBounds(), p.bounds) << p.command;
        EXPECT_EQ(b->IsVisible(), p.visible) << p.command;
        EXPECT_EQ(b->IsEnabled(), p.enabled) << p.command;
        EXPECT_EQ(b->CanFocus(), p.focusable) << p.command;
        EXPECT_EQ(Str(b->GetTooltipText()), p.tooltip);
        EXPECT_NE(b->GetIconData(), nullptr) << p.command << " has its icon";
    }
    CMyConnectedInfoView* status = toolbar->GetConnectedInfo();
    EXPECT_EQ(status->GetBounds(), (SRect{0, 31, 430, 46}));
    EXPECT_EQ(status->GetID(), Uint32(kCmdStatusLine));
    EXPECT_EQ(Str(status->GetConnectionText()), "Not Connected");
    // An id that belongs to no button gives null and no error.
    EXPECT_EQ(toolbar->GetButton(1999), nullptr);
}

TEST_F(ToolbarTest, FirstStateChangeFitsAndDocksByTheButtonsOnTopOption)
{
    // The height of the button row is the same in both cases; only the three small buttons move
    // with the option.
    struct Case {
        bool onTop;
        Int32 rowTop;
        SRect voxmere, isp, quillory;
    } cases[] = {
        // No banner: the small buttons stand on the banner's zero height.
        {false, 4, {432, -22, 453, -2}, {432, -42, 453, -22}, {432, -62, 453, -42}},
        {true, 4, {432, 9, 453, 29}, {432, -11, 453, 9}, {432, -31, 453, -11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onTop);
        if (c.onTop)
            app->options.opt |= kOptToolbarButtonsOnTop;
        else
            app->options.opt &= ~kOptToolbarButtonsOnTop;
        // Each case starts again from the unfitted size of 430 by 46. Without this the second case
        // would already have 454 by 50 from the first, and the wait below would end before a new
        // layout.
        toolbar->SetWindowBounds({100, 100, 530, 146});
        toolbar->SetVisible(1);
        // The layout is done in answer to the window's state change, so messages are pumped until
        // the new size appears. The positions below mean nothing before that.
        ASSERT_TRUE(PumpUntil([&] { return Content() == SRect{0, 0, 454, 50}; }));
        const Int32 t = c.rowTop;
        EXPECT_EQ(At(kCmdOptions), (SRect{6, t, 30, t + 24}));
        EXPECT_EQ(At(kCmdAdminAccounts), (SRect{303, t, 327, t + 24})) << "a hidden button keeps its place";
        // The right-hand buttons follow the new width: 454 - 29 = 425 for Quit. About is two steps
        // of 27 further left, at 371, and Disconnect one more, at 344.
        EXPECT_EQ(At(kCmdQuit), (SRect{425, t, 449, t + 24}));
        EXPECT_EQ(At(kCmdAbout), (SRect{371, t, 395, t + 24}));
        EXPECT_EQ(At(kCmdDisconnect), (SRect{344, t, 368, t + 24}));
        EXPECT_EQ(At(kCmdVoxmere), c.voxmere);
        EXPECT_EQ(At(kCmdISP), c.isp);
        EXPECT_EQ(At(kCmdQuillory), c.quillory);
        EXPECT_EQ(toolbar->GetConnectedInfo()->GetBounds(), (SRect{0, 31, 456, 47}));
        toolbar->SetVisible(0);
    }
}

TEST_F(ToolbarTest, FitGrowsFromTheKeptEdge)
{
    // The fitted size without a banner is 454 by 50. The bottom at 246 is kept, so the top moves
    // up to 246 - 50 = 196.
    toolbar->SetWindowBounds({100, 200, 530, 246});
    toolbar->FitToBanner(nullptr);
    SRect r;
    toolbar->GetBounds(r);
    EXPECT_EQ(r, (SRect{100, 196, 554, 246})) << "without the option the bottom stays";
    app->options.opt |= kOptToolbarButtonsOnTop;
    const SRect banner = {0, 0, 600, 100};
    // The banner adds its height of 100 to the 50 of the bare toolbar. The top stays at 196, so
    // the bottom goes to 196 + 150 = 346, and the right edge to 100 + 622 = 722.
    toolbar->FitToBanner(&banner);
    toolbar->GetBounds(r);
    EXPECT_EQ(r, (SRect{100, 196, 722, 346})) << "with it the top stays; width 598 + 24";
}

// One state of the application and the whole status line expected for it, trailing blanks
// included.
struct StatusCase {
    bool connected;
    const char* server;
    Uint32 users;
    Uint16 active, queued;
    std::string line;
};

TEST_F(ToolbarTest, StatusLineByConnectionUsersAndTasks)
{
    FakeUserListWin users;
    app->userListWindow = &users;
    // 31 characters is the longest name copied into serverName below. The table keeps a pointer
    // into this string, so it has to live as long as the table.
    const std::string longName(31, 'n');
    // Only a count of 1 takes the singular: zero reads "0 Users". Without a connection both the
    // server and the user count are left out, but the task counts stay.
    const StatusCase cases[] = {
        {false, "", 0, 0, 0, "Not Connected    Tasks: 0 Active, 0 Queued    "},
        {true, "Peer", 1, 2, 1, "Connected to: Peer   1 User Online    Tasks: 2 Active, 1 Queued    "},
        {true, "Peer", 0, 0, 0, "Connected to: Peer   0 Users Online    Tasks: 0 Active, 0 Queued    "},
        {true, "Peer", 3, 0, 0, "Connected to: Peer   3 Users Online    Tasks: 0 Active, 0 Queued    "},
        {true, longName.c_str(), 2, 65535, 65535,
         "Connected to: " + longName + "   2 Users Online    Tasks: 65535 Active, 65535 Queued    "},
    };
    for (const StatusCase& c : cases) {
        // Empties the list first, because the users added for the case before would otherwise be
        // counted again.
        users.users.SetNotConnected();
        for (Uint32 i = 0; i < c.users; ++i)
            users.users.AddUser(Uint16(i + 1), 128, 0, P("u" + std::to_string(i)).data());
        if (c.connected)
            app->state |= kStateConnected;
        else
            app->state &= Uint8(~kStateConnected);
        // The copy keeps the length prefix and takes at most 31 characters. The temporary made by
        // P lives until the end of this statement, which is long enough for the copy.
        UPString::CopyMax(app->serverName, P(c.server).data(), 31);
        app->activeTasks = c.active;
        app->queuedTasks = c.queued;
        toolbar->SetStatusText();
        EXPECT_EQ(Str(toolbar->GetConnectedInfo()->GetConnectionText()), c.line);
        EXPECT_EQ(Str(toolbar->GetConnectedInfo()->GetTaskText()), "") << "no task, no second line";
    }
    app->state &= Uint8(~kStateConnected);
}

TEST_F(ToolbarTest, StatusLineSecondLineIsTheFirstTasksText)
{
    // The task isn't handed to the toolbar: creating it is enough for SetStatusText to find it,
    // and so it has to exist before that call.
    auto* task = new CMyDummyTask("Waiting for agreement", false);
    toolbar->SetStatusText();
    Uint8 expected[256];
    // The description goes in after the length byte, which is filled in from the returned count to
    // make a length-prefixed string for the comparison.
    Uint32 n = task->GetDescription(reinterpret_cast<char*>(expected + 1), 255);
    expected[0] = Uint8(n);
    EXPECT_EQ(Str(toolbar->GetConnectedInfo()->GetTaskText()), Str(expected));
    delete task;
}

// A server name as long as the formatter takes makes the line stop at 255.
TEST_F(ToolbarTest, StatusLineStopsAt255)
{
    app->state |= kStateConnected;
    // The name is built in place: the characters go to bytes 1 to 31, and byte 0 then gets the
    // length.
    for (Uint32 i = 0; i < 31; ++i)
        app->serverName[i + 1] = 'x';
    app->serverName[0] = 31;
    FakeUserListWin users;
    app->userListWindow = &users;
    for (int i = 0; i < 300; ++i)
        users.users.AddUser(Uint16(i + 1), 128, 0, P("u").data());
    app->activeTasks = app->queuedTasks = 65535;
    toolbar->SetStatusText();
    EXPECT_LE(toolbar->GetConnectedInfo()->GetConnectionText()[0], 255);
    app->state &= Uint8(~kStateConnected);
}

// After a disconnect the status line reads "Not Connected" whole inside
// its one-line box: its glyphs start in the box's top rows and none is cut
// off at its bottom.
TEST_F(ToolbarTest, StatusLineAfterADisconnectShowsWholeInItsBox)
{
    // The text isn't set here directly. ResetSession has to bring the toolbar's status line up to
    // date by itself.
    app->ResetSession();
    CMyConnectedInfoView* status = toolbar->GetConnectedInfo();
    EXPECT_EQ(Str(status->GetConnectionText()), "Not Connected");
    const SRect b = status->GetBounds();
    // The image is 20 rows taller than the box, so text that runs out at the bottom is drawn and
    // can be found, not lost at the image's edge.
    pixelart::Image img(b.right, b.bottom + 20);
    status->Draw(*img.ctx, b, 32);
    // Dark pixels of the text, row by row, inside the box's frame.
    auto inkOnRow = [&](Int32 y) {
        int n = 0;
        for (Int32 x = b.left + 3; x < b.left + 120; ++x) {
            const auto p = img.At(x, y);
            // A pixel counts as ink when its three colour channels add up to less than 3 * 0x60 =
            // 288, which is dark on average. The columns start 3 pixels in, to stay clear of the
            // frame.
            if (((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60)
                ++n;
        }
        return n;
    };
    int top = -1, bottom = -1;
    // The scan leaves out two rows at the top and bottom for the frame. top keeps the first row
    // with ink and bottom moves on to the last.
    for (Int32 y = b.top + 2; y < b.bottom - 2; ++y)
        if (inkOnRow(y) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "no text in the box\n" << img.Art();
    EXPECT_LE(top, b.top + 4) << "the capitals start near the box's top\n" << img.Art();
    EXPECT_GE(bottom - top, 4) << "the capitals' height\n" << img.Art();
    // This starts at the box's own last row, so letters that touch the lower frame line fail as
    // well as those below it.
    for (Int32 y = b.bottom - 1; y < b.bottom + 20; ++y)
        EXPECT_EQ(0, inkOnRow(y)) << "no text at or below the frame, row " << y << "\n" << img.Art();
}

// The access bits and server version going in, and the button states expected after the update.
// adminBefore is the visibility of the account administration button beforehand, which matters
// because some versions leave it alone.
struct AccessCase {
    std::vector<Uint32> bits;
    Uint16 version;
    bool adminBefore;
    bool chat, broadcast, newAccount, openAccount, admin;
};

TEST_F(ToolbarTest, UpdateButtonsByAccessAndVersion)
{
    // Either of bits 9 and 10 is enough for the chat. Bit 32 shows Broadcast, bit 14 New Account
    // and bit 16 Open Account. The administration button follows from bit 14, and from bit 16 only
    // when the version is 184 or later.
    const AccessCase cases[] = {
        {{}, 190, true, false, false, false, false, false},
        {{9}, 190, false, true, false, false, false, false},
        {{10}, 190, false, true, false, false, false, false},
        {{32}, 190, false, false, true, false, false, false},
        {{14}, 190, false, false, false, true, false, true},
        {{16}, 183, false, false, false, false, true, false},
        {{16}, 183, true, false, false, false, true, true}, // below 184 it stays as it was
        {{16}, 184, false, false, false, false, true, true},
        {{9, 10, 14, 16, 32}, 184, false, true, true, true, true, true},
    };
    for (const AccessCase& c : cases) {
        SetAccess(c.bits);
        app->serverVersion = c.version;
        // This has to come before UpdateButtons, since it sets the old state that the update may
        // keep.
        toolbar->SetButtonVisible(kCmdAdminAccounts, c.adminBefore);
        toolbar->UpdateButtons();
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.bits.size() << " bits");
        // The chat button is enabled or disabled but keeps its place in the row, while the other
        // four are shown or hidden.
        EXPECT_EQ(toolbar->IsButtonEnabled(kCmdPublicChat), c.chat);
        EXPECT_EQ(toolbar->GetButton(kCmdBroadcast)->IsVisible(), c.broadcast);
        EXPECT_EQ(toolbar->GetButton(kCmdNewAccount)->IsVisible(), c.newAccount);
        EXPECT_EQ(toolbar->GetButton(kCmdOpenAccount)->IsVisible(), c.openAccount);
        EXPECT_EQ(toolbar->GetButton(kCmdAdminAccounts)->IsVisible(), c.admin);
    }
}

// On a display of its own: which window is in front decides what minimising does.
TEST_F(SmallWindowTest, MinimisingHidesTheOwnedWindowsAndRestoringBringsThemBack)
{
    // The screen comes first so that the windows below are made on it, and being declared first it
    // is also destroyed last.
    OffscreenScreen screen;
    CWindow main;
    app->mainWindow = &main;
    // The toolbar is made here and not by the ToolbarTest fixture because it must be created after
    // the screen. It is destroyed before main and the screen, in reverse order of declaration.
    auto owned = std::make_unique<CMyBannerToolbarWin>();
    CMyBannerToolbarWin* toolbar = owned.get();
    app->toolbarWindow = toolbar;
    auto Content = [&] {
        SRect r;
        toolbar->GetBounds(r);
        return SRect{0, 0, r.right - r.left, r.bottom - r.top};
    };
    toolbar->SetVisible(1);
    ASSERT_TRUE(PumpUntil([&] { return Content() == SRect{0, 0, 454, 50}; }));
    CWindow floating({300, 300, 400, 400}, kWindowLayerFloating, 0, 0, nullptr);
    floating.SetVisible(2);
    ASSERT_TRUE(floating.IsVisible());
    // This window is never shown. It proves that restoring goes by what was visible at the time of
    // minimising and doesn't simply show everything.
    CWindow hiddenBefore({300, 300, 400, 400}, kWindowLayerDocument, 0, 0, nullptr);
    // An alert that came while minimised waits in the list, not shown.
    auto* alert = new CWindow({10, 10, 50, 50}, kWindowLayerModal, 0, 0, nullptr);
    // The serial is taken while the alert exists. Later the pointer may be stale, or its address
    // used by another window, and the serial tells the two apart.
    const Uint64 alertSerial = alert->GetSerial();

    SetCollapsed(*toolbar, true);
    ASSERT_TRUE(PumpUntil([&] { return !floating.IsVisible(); }));
    EXPECT_FALSE(hiddenBefore.IsVisible());
    // The alert joins the list only after the minimising is done, so it is there as one that
    // arrived in the meantime and not as one that was hidden.
    app->hiddenWindows.AddItem(alert);
    const int waited = alerts.waited;

    SetCollapsed(*toolbar, false);
    ASSERT_TRUE(PumpUntil([&] { return floating.IsVisible(); }));
    EXPECT_FALSE(hiddenBefore.IsVisible()) << "only what was shown comes back";
    EXPECT_EQ(alerts.waited, waited + 1) << "the waiting alert runs";
    EXPECT_FALSE(CWindow::IsLive(alert, alertSerial)) << "and is gone after its answer";
    EXPECT_EQ(app->hiddenWindows.GetCount(), 0u);
    EXPECT_EQ(Content(), (SRect{0, 0, 454, 50}));
    // Both pointers refer to local objects that are destroyed when the test ends, so they are
    // cleared before that happens.
    app->mainWindow = nullptr;
    app->toolbarWindow = nullptr;
}

TEST_F(ToolbarTest, HidingTheToolbarShowsItAgain)
{
    toolbar->SetVisible(1);
    // Waits for the first layout, so that its state change is already dealt with before the
    // toolbar is hidden.
    ASSERT_TRUE(PumpUntil([&] { return Content() == SRect{0, 0, 454, 50}; }));
    toolbar->SetVisible(0);
    // Called directly, without pumping messages, so it is this handler alone that must bring the
    // toolbar back.
    toolbar->WindowStateChanged();
    EXPECT_TRUE(toolbar->IsVisible());
}

} // namespace
