// The Online Users and user information windows: type-to-select, the
// buttons by server version and rights, and the information window's
// first fill and later ones.
#include "ChatWindowFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "platform/display_offscreen.h"
#include "tests/peer/LoginScript.h"

namespace {

// Tests on a user list window of their own, filled with four users and made anew for each test.
// Most tests drive it directly; those that need the application to work with it put it in
// app->userListWindow and set that back to the fixture's userList before they end, because
// TearDown deletes this window.
struct UserWinTest : ChatWindowTest {
    CMyUserListWin* users = nullptr;
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        users = new CMyUserListWin(nullptr);
        // The order matters to the searches: Madam stands before Ada, and both names contain
        // "ada". The ids 1 to 4 match the list positions here, so user 2 is also the second row.
        for (auto [id, name] : {std::pair<Uint16, const char*>{1, "Bob"}, {2, "Madam"}, {3, "Ada"}, {4, "a b"}})
            users->GetUserList()->AddUser(id, 414, 0, P(name).data());
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, the reverse of the order in SetUp.
        delete users;
        ChatWindowTest::TearDown();
    }
    // Reads the pending characters from the label under the list's buttons strip. A missing handle
    // counts as empty text, and an empty text skips the read.
    std::string Search() const
    {
        SHandle h = users->GetSearchLabel()->GetText();
        std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
    // Hands the keys straight to the window's handler, without the display or its event queue, so
    // their effect can be checked as soon as this returns.
    void TypeKeys(const std::string& keys)
    {
        for (char c : keys)
            users->HandleKeyDown(KeyOf(Uint16(Uint8(c)), c == ' ' ? Uint16(kKeyCodeSpace) : Uint16(Uint8(c))));
    }
    // Gives the selected user's id, not the row; 0 stands for no selection.
    Uint16 Selected() { return users->GetUserList()->GetSelectedUser(nullptr); }
};

TEST_F(UserWinTest, TypingSelectsTheFirstNameHoldingItAfterASecondOrAtReturn)
{
    // Capitals are typed on purpose: the match ignores case and may start inside a name, as "ada"
    // does in "Madam".
    TypeKeys("ADA");
    EXPECT_EQ("ADA", Search());
    EXPECT_EQ(0, Selected()) << "nothing before the second is up";
    Advance(1000);
    EXPECT_EQ(2, Selected()) << "Madam holds \"ada\" before Ada does";
    EXPECT_EQ("", Search());

    // Madam is still selected from the search before, so the 0 below shows the selection being
    // cleared and not merely left empty.
    TypeKeys("zzz");
    Advance(1000);
    EXPECT_EQ(0, Selected()) << "no match clears the selection";

    // A space is a search character; Return runs the search at once.
    TypeKeys("a b");
    EXPECT_EQ("a b", Search());
    users->HandleKeyDown(KeyOf('\r', kKeyCodeReturn));
    EXPECT_EQ(4, Selected());
    EXPECT_EQ("", Search());
    // Each character restarts the wait.
    TypeKeys("b");
    Advance(600);
    TypeKeys("o");
    // Now 1200 ms have passed since "b" but 600 since "o". Had the wait run from "b", Bob would be
    // selected already and the next check would not find user 4. The last 400 ms bring the time
    // since "o" to 1000, and "bo" finds Bob.
    Advance(600);
    EXPECT_EQ(4, Selected());
    Advance(400);
    EXPECT_EQ(1, Selected());
}

TEST_F(UserWinTest, TheWindowLaysOutAndResizesAsItsPartsSay)
{
    EXPECT_EQ("Online Users", TitleOf(*users));
    EXPECT_EQ("0,0,200,220", RectText(ContentOf(*users)));
    CView* root = nullptr;
    // GetNextView starts from index 0 and gives the window's first view, which has to be the
    // container that holds the rest.
    Uint32 index = 0;
    ASSERT_TRUE(users->GetNextView(root, index));
    auto* container = dynamic_cast<CContainerView*>(root);
    ASSERT_NE(nullptr, container);
    CScrollerView* scroller = users->GetUserScroller();
    // Box, the four buttons, the search text, the scroller; then the list in it.
    auto bounds = [&] {
        std::string all;
        for (CView* v : Children(container))
            all += RectText(v->GetBounds()) + " ";
        return all + "| " + RectText(users->GetUserList()->GetBounds());
    };
    // As wide as the scroller shows, as tall as its rows.
    auto list = [&] {
        return "0,0," + std::to_string(scroller->GetVisibleWidth()) + "," +
               std::to_string(users->GetUserList()->GetFullHeight());
    };
    const Uint32 ids[4] = {kCmdPrivateChat, kCmdPrivateMessage, kCmdGetInfo, kCmdDelete};
    for (Uint32 b = 0; b < 4; b++)
        EXPECT_EQ(ids[b], users->GetButton(b)->GetID()) << b;
    EXPECT_EQ(kCmdUserListOpen, users->GetUserList()->GetID());
    EXPECT_EQ(scroller, Children(container).back());
    // The scroller runs from -1 to 201 and down to 221, one pixel past the 200 by 220 content at
    // the left, right and bottom.
    EXPECT_EQ("0,0,200,30 3,3,27,27 30,3,54,27 57,3,81,27 173,3,197,27 86,10,168,24 -1,30,201,221 | " + list(),
              bounds());
    EXPECT_EQ(185, scroller->GetVisibleWidth());
    // Larger: the strip, the search text and the list widen, Disconnect
    // keeps to the right edge, the scroller follows both edges.
    SRect r;
    users->GetBounds(r);
    // Adds 100 both ways: Disconnect moves from 173 to 273, the search text's right edge from 168
    // to 268, and the other three buttons stay.
    users->SetWindowBounds({r.left, r.top, r.left + 300, r.top + 320});
    EXPECT_EQ("0,0,300,30 3,3,27,27 30,3,54,27 57,3,81,27 273,3,297,27 86,10,268,24 -1,30,301,321 | " + list(),
              bounds());
    EXPECT_EQ(285, scroller->GetVisibleWidth()) << "100 more than the 185 at 200";
}

// Return with nothing typed goes to the list, which asks for a private
// message to the selected user (here refused with a beep: not logged in);
// with characters pending it only runs the search.
TEST_F(UserWinTest, ReturnWithNothingPendingAsksToMessageTheSelectedUser)
{
    auto& display = *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    users->SetVisible(1);
    users->GetUserList()->SetItemSelected(1, true);
    // Events from showing the window are taken in before the bells are counted, so they cannot be
    // mistaken for an effect of Return.
    PumpFor(10ms);
    const int bells = display.Bells();
    TypeKeys("ada");
    users->HandleKeyDown(KeyOf('\r', kKeyCodeReturn));
    PumpFor(20ms);
    EXPECT_EQ(bells, display.Bells()) << "the search, no hit";
    EXPECT_EQ(2, Selected());
    // The first Return emptied the search, so this one has nothing pending and is passed on to the
    // list.
    users->HandleKeyDown(KeyOf('\r', kKeyCodeReturn));
    EXPECT_TRUE(PumpUntil([&] { return display.Bells() > bells; })) << "hit 1016 reached the application";
}

TEST_F(UserWinTest, TheButtonsFollowTheServerVersionAndTheRights)
{
    struct Case {
        Uint16 version;
        std::vector<Uint32> bits;
        bool chat, message, info, disconnectShown;
    };
    // At 181 chat and messages need no bits. At 182 chat is on with 11 and 24 but off with 40 and
    // 22, messages the other way round. Disconnect is hidden unless bit 22 is there.
    const Case cases[] = {
        {181, {}, true, true, false, false},
        {182, {11, 24}, true, false, true, false},
        {182, {40, 22}, false, true, false, true},
    };
    for (const Case& c : cases) {
        app->serverVersion = c.version;
        // Starts from no rights, or bits 11 and 24 of the second row would still be set in the
        // third, where chat and information must be off.
        SetSomeAccess({});
        // Bit 0 is the highest bit of the first byte. Bit 11 is in byte 11 / 8 = 1 with mask 0x80
        // >> 3 = 0x10, and bit 22 in byte 2 with mask 0x02.
        for (Uint32 b : c.bits)
            app->accessBits[b / 8] |= Uint8(0x80 >> (b % 8));
        users->UpdateButtons();
        EXPECT_EQ(c.chat, users->GetButton(CMyUserListWin::kPrivateChat)->IsEnabled()) << c.version;
        EXPECT_EQ(c.message, users->GetButton(CMyUserListWin::kPrivateMessage)->IsEnabled()) << c.version;
        EXPECT_EQ(c.info, users->GetButton(CMyUserListWin::kGetInfo)->IsEnabled()) << c.version;
        EXPECT_EQ(c.disconnectShown, users->GetButton(CMyUserListWin::kDisconnect)->IsVisible()) << c.version;
    }
    // The last case left Disconnect shown. Disabling greys it but does not hide it, unlike a
    // missing right.
    users->DisableButtons();
    for (Uint32 b = 0; b < 4; b++)
        EXPECT_FALSE(users->GetButton(b)->IsEnabled()) << b;
    EXPECT_TRUE(users->GetButton(CMyUserListWin::kDisconnect)->IsVisible());
}

TEST_F(UserWinTest, TheModifiersOfAClickOnDisconnectChooseTheConfirmationAndTheOption)
{
    LogInToPeer();
    // The application must work with this window and its selection, not with the fixture's own
    // list.
    app->userListWindow = users;
    app->serverVersion = 182;
    SetSomeAccess({22});
    users->UpdateButtons();
    users->SetVisible(1);
    users->GetUserList()->SetItemSelected(1, true); // Bob, user 1
    CIconButtonView* disconnect = users->GetButton(CMyUserListWin::kDisconnect);
    ASSERT_TRUE(disconnect->IsEnabled() && disconnect->IsVisible());
    struct Case {
        unsigned modifiers;
        std::vector<Int16> asked;
        peer::FieldList sent;
    };
    using platform::display::kModAlt;
    using platform::display::kModControl;
    // A plain click asks nothing and sends the user id alone. Control asks with alert 151 and adds
    // option 2 and the name; Alt asks with 149 and adds option 1. With both held, Alt decides.
    const Case cases[] = {
        {0, {}, peer::FieldList().AddInteger(103, 1)},
        {kModControl, {151}, peer::FieldList().AddInteger(103, 1).AddInteger(113, 2).AddText(101, "Bob")},
        {kModAlt, {149}, peer::FieldList().AddInteger(103, 1).AddInteger(113, 1)},
        {kModAlt | kModControl, {149}, peer::FieldList().AddInteger(103, 1).AddInteger(113, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        alerts.shown.clear();
        // The server keeps the requests of earlier cases, so the wait is for one more than there
        // were before the click.
        const size_t before = server.RequestsOfType(110).size();
        Click(*users, disconnect, c.modifiers);
        ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(110).size() > before; }));
        EXPECT_EQ(c.asked, alerts.Resources());
        // Compares the encoded bytes, so an extra field, a missing one or another field order
        // fails too.
        EXPECT_EQ(c.sent.Encode(), server.RequestsOfType(110).back().data);
    }
    // TearDown deletes users, so the application must not be left pointing at it.
    app->userListWindow = &userList;
}

// A window's views in creation order, with their ids.
std::string ViewsOf(CWindow& w)
{
    CView* root = nullptr;
    Uint32 index = 0;
    // A window without a container gives a text that matches no layout, so the comparison fails
    // readably instead of following a null pointer.
    auto* container = w.GetNextView(root, index) ? dynamic_cast<CContainerView*>(root) : nullptr;
    if (!container)
        return "no container";
    std::string all = RectText(container->GetBounds());
    // Views with id 0 are written without a "#" part, which is how the strip and the scroller
    // appear in the expected texts.
    for (CView* v : Children(container))
        all += " " + RectText(v->GetBounds()) + (v->GetID() ? "#" + std::to_string(v->GetID()) : "");
    return all;
}

TEST_F(UserWinTest, TheInformationWindowLaysOutAndResizesAsItsPartsSay)
{
    CMyUserInfoWin info(nullptr);
    EXPECT_EQ("0,0,260,280 0,0,260,30 3,3,27,27#1011 30,3,54,27#1014 57,3,81,27#1027 206,3,230,27#1090 "
              "233,3,257,27#1102 -2,30,261,281",
              ViewsOf(info));
    SRect r;
    info.GetBounds(r);
    // With 100 more each way the first three buttons stay, while the last two keep their distance
    // from the right edge: 206 becomes 306 and 233 becomes 333.
    info.SetWindowBounds({r.left, r.top, r.left + 360, r.top + 380});
    EXPECT_EQ("0,0,360,380 0,0,360,30 3,3,27,27#1011 30,3,54,27#1014 57,3,81,27#1027 306,3,330,27#1090 "
              "333,3,357,27#1102 -2,30,361,381",
              ViewsOf(info));
}

TEST_F(UserWinTest, TheInformationWindowSizesToItsFirstReplyOnly)
{
    CMyUserInfoWin info(nullptr);
    // No reply yet: the name passed in is not used as the title, and the size stays as built. This
    // call does not count as the first fill, since the next one still sizes the window.
    info.SetInfo(7, P("Ann").data(), nullptr);
    EXPECT_EQ("Unnamed User", TitleOf(info));
    EXPECT_EQ("0,0,260,280", RectText(ContentOf(info)));
    // Builds a reply of a name and a text. The caller owns it and disposes of it below.
    auto reply = [](const std::string& name, const std::string& text) {
        UFieldData* f = UFieldData::New();
        UFieldData::AddField(f, kFieldUserName, name.data(), Uint32(name.size()));
        UFieldData::AddField(f, kFieldData, text.data(), Uint32(text.size()));
        return f;
    };
    // A short text: its own height plus 40; the title cut at 63.
    UFieldData* first = reply(std::string(70, 'n'), "Name:    Ann\rAccount:    ann\rAddress:    1.2.3.4");
    info.SetInfo(7, P("Ann").data(), first);
    EXPECT_EQ(std::string(63, 'n'), TitleOf(info));
    // The text's share is capped at 280, so the window's height is at most 280 + 40 = 320.
    const Int32 h = std::min(info.GetText()->GetFullHeight(), 280);
    EXPECT_EQ("0,0,260," + std::to_string(h + 40), RectText(ContentOf(info)));
    Uint8 account[64];
    // The account name is picked out of the reply's text. The call fills the buffer and returns
    // the length, and both happen before the string copies from it.
    EXPECT_EQ("ann", std::string(reinterpret_cast<char*>(account), info.GetAccountName(account, 63)));
    // A second, taller reply keeps the size.
    std::string tall;
    // Sixty lines are well over the cap, so a window that sized itself again would be seen to
    // grow.
    for (int i = 0; i < 60; i++)
        tall += "line\r";
    UFieldData* second = reply("Ann", tall);
    info.SetInfo(7, P("Ann").data(), second);
    EXPECT_EQ("0,0,260," + std::to_string(h + 40), RectText(ContentOf(info)));
    EXPECT_EQ(7, info.GetUserID());
    UFieldData::Dispose(first);
    UFieldData::Dispose(second);

    // A first reply taller than 280 gives 320.
    CMyUserInfoWin other(nullptr);
    // An empty name in a reply gives the same title as no reply at all.
    UFieldData* big = reply("", tall);
    other.SetInfo(8, P("Bo").data(), big);
    EXPECT_EQ("Unnamed User", TitleOf(other));
    EXPECT_EQ("0,0,260,320", RectText(ContentOf(other)));
    UFieldData::Dispose(big);
}

// Online Users says "You are not connected." only while it is so: a list
// the server sent replaces the text even when it holds no one, and the end
// of the connection brings it back.
TEST_F(UserWinTest, AListFromTheServerIsNeverNotConnected)
{
    app->userListWindow = users;
    CMyUserListView* list = users->GetUserList();
    // Puts the list in the state the first pass expects; the second pass gets it from the
    // Disconnect that ends the first.
    list->SetNotConnected();
    struct Case {
        std::vector<peer::UserEntry> online;
        Int32 status;
    };
    const Case cases[] = {
        {{}, CMyListStatusView::kStatusEmpty},
        {{{1, 414, 0, "guest"}, {2, 128, 0, "Ann"}}, CMyListStatusView::kStatusRows},
    };
    for (const Case& c : cases) {
        // The script is installed again in each pass, so the second login is answered with two
        // users where the first had none.
        peer::LoginScript script;
        script.serverVersion = 140; // the user list right after the login
        script.users = c.online;
        peer::InstallLoginScript(server, script);
        EXPECT_EQ(CMyListStatusView::kStatusCustom, list->GetStatus());
        ConnectToPeer();
        // Waits past both passing states: the status is still custom before the login is through,
        // and loading until the list arrives.
        ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn() && list->GetStatus() != CMyListStatusView::kStatusLoading &&
                                           list->GetStatus() != CMyListStatusView::kStatusCustom; }))
            << c.online.size() << " users; status " << list->GetStatus();
        EXPECT_EQ(c.status, list->GetStatus()) << c.online.size();
        EXPECT_EQ(c.online.size(), list->GetItemCount());
        app->Disconnect();
        EXPECT_EQ(CMyListStatusView::kStatusCustom, list->GetStatus()) << "not connected again";
        // The end of the connection also removes the rows, so no one from the old list stands
        // beside the text.
        EXPECT_EQ(0u, list->GetItemCount());
    }
    app->userListWindow = &userList;
}

} // namespace
