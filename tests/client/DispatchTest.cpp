#include "ClientFixture.h"

#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"

#include "framework/base/UTimer.h"
#include "framework/net/UTransactIDs.h"

namespace {

FakeInvite* gLastInvite = nullptr;
CMyChatInviteWin* MakeInvite(CWindow*)
{
    return gLastInvite = new FakeInvite;
}

} // namespace

struct DispatchTest : ClientTest {
    void SetUp() override
    {
        ClientTest::SetUp();
        LogInToPeer();
        alerts.shown.clear();
        publicChat.text.Set("");
        userList.users.rows.clear();
    }
    bool AlertShown() const { return !alerts.shown.empty(); }
};

TEST_F(DispatchTest, PublicChatDropsTheLeadingCROfAnEmptyChat)
{
    Deliver(106, peer::FieldList().AddText(101, "\r"), [] { return true; });
    DeliverAndSettle(105, peer::FieldList()); // an unknown type is dropped
    EXPECT_EQ("", publicChat.text.Text());      // a lone CR adds nothing
    Deliver(106, peer::FieldList().AddText(101, "\rfirst"), [&] { return !publicChat.text.Text().empty(); });
    EXPECT_EQ("first", publicChat.text.Text());
    publicChat.scroller.ScrollToTop();
    Deliver(106, peer::FieldList().AddText(101, "\rsecond"), [&] { return publicChat.text.Text().size() > 5; });
    EXPECT_EQ("first\rsecond", publicChat.text.Text());
    EXPECT_EQ(publicChat.text.GetBounds().Height(), 2 * Int32(publicChat.text.GetEngine()->lineHeight))
        << "grown to its two lines";
    EXPECT_EQ(904, publicChat.scroller.Position()); // 1000 seen through 96
    EXPECT_TRUE(publicChat.scroller.IsScrolledToBottom());
    // A chat holding the focus is not scrolled.
    publicChat.text.SetState(kViewStateActive);
    publicChat.scroller.ScrollToTop();
    Deliver(106, peer::FieldList().AddText(101, "!"), [&] { return publicChat.text.Text().back() == '!'; });
    EXPECT_EQ(0, publicChat.scroller.Position());
}

TEST_F(DispatchTest, PrivateChatLinesGoToTheirWindowOnly)
{
    auto* chat = new FakePrivateChat(42);
    Deliver(106, peer::FieldList().AddInteger(114, 42).AddText(101, "\rhello"), [&] { return !chat->text.Text().empty(); });
    EXPECT_EQ("hello", chat->text.Text());
    DeliverAndSettle(106, peer::FieldList().AddInteger(114, 43).AddText(101, "lost"));
    EXPECT_EQ("hello", chat->text.Text());
    EXPECT_EQ("", publicChat.text.Text());

    Deliver(119, peer::FieldList().AddInteger(114, 42).AddText(115, "Topic"), [&] { return !chat->subject.empty(); });
    EXPECT_EQ("Topic", chat->subject);

    // Joins, renames and leaves in a private chat.
    app->options.opt |= kOptShowJoinLeave;
    auto user = [](Uint16 id, const char* name) {
        return peer::FieldList().AddInteger(114, 42).AddInteger(103, id).AddInteger(104, 128).AddInteger(112, 0).AddText(102, name);
    };
    Deliver(117, user(5, "Ann"), [&] { return chat->users.rows.size() == 1; });
    EXPECT_NE(std::string::npos, chat->text.Text().find("\r <<< Ann has joined the chat at "));
    size_t before = chat->text.Text().size();
    Deliver(117, user(5, "Anne"), [&] { return chat->users.rows[0].name == "Anne"; });
    EXPECT_EQ("\r <<< Ann is now known as Anne >>>", chat->text.Text().substr(before));
    Deliver(118, peer::FieldList().AddInteger(114, 42).AddInteger(103, 5), [&] { return chat->users.rows.empty(); });
    EXPECT_NE(std::string::npos, chat->text.Text().find("\r <<<  Anne has left the chat at "));
}

TEST_F(DispatchTest, ServerMessagesBecomeAlertsByTheirKind)
{
    struct Case { peer::FieldList fields; const char* title; Int16 kind; };
    const Case cases[] = {
        {peer::FieldList().AddText(101, "Maintenance").AddInteger(109, 1), "Server Message", 1002},
        {peer::FieldList().AddText(101, "Hello all"), "Administrator Message", 1001},
        {peer::FieldList().AddText(101, "Hello all").AddInteger(109, 2), "Administrator Message", 1001},
        // A user id is 16 bits: 0x10000 is user 0, so no private message.
        {peer::FieldList().AddInteger(103, 0x10000).AddText(101, "Wide id"), "Administrator Message", 1001},
    };
    for (const Case& c : cases) {
        alerts.shown.clear();
        Deliver(104, c.fields, [&] { return AlertShown(); });
        EXPECT_EQ(c.title, alerts.shown[0].title);
        EXPECT_EQ(c.kind, alerts.shown[0].kind);
        EXPECT_EQ(c.fields.Text(101), alerts.shown[0].text);
    }
    alerts.shown.clear();
    Deliver(355, peer::FieldList().AddText(101, "Broadcast!"), [&] { return AlertShown(); });
    EXPECT_EQ("Administrator Message", alerts.shown[0].title);
    EXPECT_EQ("Broadcast!", alerts.shown[0].text);
    EXPECT_EQ(132, alerts.shown[0].sound);
    // A private message (user id set) is no server message: it gets a
    // window of its own.
    alerts.shown.clear();
    auto received = [] {
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (auto* r = dynamic_cast<CMyPrivMsgWin*>(w))
                return r;
        return static_cast<CMyPrivMsgWin*>(nullptr);
    };
    Deliver(104, peer::FieldList().AddInteger(103, 9).AddText(102, "Bob").AddText(101, "psst"),
            [&] { return received() != nullptr; });
    CMyPrivMsgWin* w = received();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Private message from: Bob", TitleOf(*w));
    EXPECT_EQ(9, w->GetUserID());
    EXPECT_EQ(4u, w->GetMessageView()->GetTextLength());
    EXPECT_TRUE(alerts.shown.empty());
    delete w;
}

TEST_F(DispatchTest, AgreementKeepsItsTextAndBanner)
{
    struct Case { peer::FieldList fields; Uint32 kind; std::string address; Uint8 noAgreement; };
    std::string picture = "\xFF\xD8picture";
    const Case cases[] = {
        {peer::FieldList().AddText(101, "Rules").AddInteger(152, 3).AddText(151, picture).AddText(153, "http://a/"),
         FourCC("JPEG"), "http://a/", 0},
        {peer::FieldList().AddText(101, "Rules").AddU32(152, FourCC("JPEG")).AddText(151, picture), FourCC("JPEG"), "", 0},
        {peer::FieldList().AddText(101, "Rules").AddInteger(152, 6).AddText(151, picture), FourCC("PICT"), "", 0},
        {peer::FieldList().AddText(101, "Rules").AddInteger(152, 3), 0, "", 0}, // no data: no banner
        {peer::FieldList().AddInteger(154, 1).AddInteger(152, 9), 0, "", 1},
    };
    for (const Case& c : cases) {
        app->noAgreement = 7;
        app->agreementShown = 1; // what is stored, not shown
        DeliverAndSettle(109, c.fields);
        EXPECT_EQ(c.kind, app->bannerKind);
        EXPECT_EQ(c.address, Str(app->bannerAddress));
        EXPECT_EQ(c.noAgreement, app->noAgreement);
        if (c.fields.Has(101)) {
            ASSERT_NE(nullptr, app->agreementText);
            EXPECT_EQ(5u, UMemory::GetHandleSize(app->agreementText));
        } else {
            EXPECT_EQ(nullptr, app->agreementText);
        }
        if (c.kind) {
            EXPECT_EQ(picture.size(), UMemory::GetHandleSize(app->bannerData));
        }
    }
}

TEST_F(DispatchTest, DisconnectMessageDisconnectsAndShowsTheText)
{
    Deliver(111, peer::FieldList().AddText(101, "Banned"), [&] { return AlertShown(); });
    EXPECT_EQ(kAlertServerDisconnect, alerts.shown[0].id);
    EXPECT_EQ("Banned", alerts.shown[0].text);
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(nullptr, app->session);
}

TEST_F(DispatchTest, InvitationsOpenTheirWindowOrAreRefusedForOldServers)
{
    CMyChatInviteWin::SetMaker(&MakeInvite);
    gLastInvite = nullptr;
    app->serverVersion = 190;
    app->options.opt |= kOptRefusePrivateChat; // new servers refuse for us
    Deliver(113, peer::FieldList().AddInteger(114, 77).AddInteger(103, 3).AddText(102, "Carol"),
            [&] { return gLastInvite != nullptr; });
    EXPECT_EQ(77u, gLastInvite->GetChatID());
    EXPECT_EQ("Carol", gLastInvite->name);
    EXPECT_TRUE(gLastInvite->IsVisible());

    // With the toolbar minimised it waits, hidden, for the toolbar.
    SetCollapsed(toolbar, true);
    gLastInvite = nullptr;
    Deliver(113, peer::FieldList().AddInteger(114, 78).AddInteger(103, 3).AddText(102, "Carol"),
            [&] { return gLastInvite != nullptr; });
    EXPECT_FALSE(gLastInvite->IsVisible());
    EXPECT_GT(app->hiddenWindows.GetItemIndex(gLastInvite), 0u);
    SetCollapsed(toolbar, false);
    app->RestoreHiddenWindows();
    EXPECT_TRUE(gLastInvite->IsVisible());

    // Below 151 the client refuses on the user's behalf.
    app->serverVersion = 150;
    gLastInvite = nullptr;
    server.SendUnasked(113, peer::FieldList().AddInteger(114, 79).AddInteger(103, 3).AddText(102, "Carol"));
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(kTranRejectChatInvite).empty(); }));
    EXPECT_EQ(std::optional<std::uint32_t>(79), server.RequestsOfType(kTranRejectChatInvite)[0].fields.Integer(114));
    EXPECT_EQ(nullptr, gLastInvite);
}

TEST_F(DispatchTest, OnlineUsersJoinRenameAndLeave)
{
    auto user = [](Uint16 id, const char* name) {
        return peer::FieldList().AddInteger(103, id).AddInteger(104, 200).AddInteger(112, 1).AddText(102, name);
    };
    auto* chat = new FakePrivateChat(1);
    chat->users.AddUser(8, 0, 0, P("Dan").c_str());
    app->options.opt &= Uint8(~kOptShowJoinLeave);
    int status = toolbar.statusUpdates;
    Deliver(301, user(8, "Dan"), [&] { return userList.users.rows.size() == 1; });
    EXPECT_EQ("", publicChat.text.Text()); // join notices are off
    EXPECT_EQ(200, userList.users.rows[0].icon);
    EXPECT_GT(toolbar.statusUpdates, status);
    // A rename shows even with the notices off, also in the private chat that holds the user.
    Deliver(301, user(8, "Daniel"), [&] { return userList.users.rows[0].name == "Daniel"; });
    EXPECT_EQ("\r <<< Dan is now known as Daniel >>>", publicChat.text.Text());
    EXPECT_EQ(" <<< Dan is now known as Daniel >>>", chat->text.Text()); // the first CR of an empty chat goes
    EXPECT_EQ("Daniel", chat->users.rows[0].name);

    app->options.opt |= kOptShowJoinLeave;
    publicChat.text.Set("");
    Deliver(301, user(9, "Eve"), [&] { return userList.users.rows.size() == 2; });
    EXPECT_EQ(0u, publicChat.text.Text().find("\r <<<   Eve has joined at ")) << publicChat.text.Text();
    Deliver(302, peer::FieldList().AddInteger(103, 9), [&] { return userList.users.rows.size() == 1; });
    EXPECT_NE(std::string::npos, publicChat.text.Text().find("\r <<<   Eve has left at "));
}

TEST_F(DispatchTest, RenamesOfLongNamesKeepTheWholeNotice)
{
    const std::string oldName(255, 'a'), newName(255, 'b');
    // a row keeps 63 characters of a name, and gives them back whole
    const std::string notice = "\r <<< " + oldName.substr(0, 63) + " is now known as " + newName + " >>>";
    auto user = [](const std::string& name) {
        return peer::FieldList().AddInteger(103, 8).AddInteger(104, 0xFFFF).AddInteger(112, 0).AddText(102, name.c_str());
    };
    Deliver(301, user(oldName), [&] { return userList.users.rows.size() == 1; });
    EXPECT_EQ(-1, userList.users.rows[0].icon); // the icon id is signed
    publicChat.text.Set("x");
    Deliver(301, user(newName), [&] { return userList.users.rows[0].name == newName; });
    EXPECT_EQ("x" + notice, publicChat.text.Text());

    auto* chat = new FakePrivateChat(7);
    chat->text.Set("x");
    chat->users.AddUser(8, 0, 0, P(oldName).c_str());
    Deliver(117, user(newName).AddInteger(114, 7), [&] { return chat->users.rows[0].name == newName; });
    EXPECT_EQ("x" + notice, chat->text.Text());
}

TEST_F(DispatchTest, ANameOfMoreThan31CharactersChangingItsStatusIsNoRename)
{
    auto user = [](const std::string& name, Uint16 flags) {
        return peer::FieldList().AddInteger(103, 8).AddInteger(104, 200).AddInteger(112, flags).AddText(102, name.c_str());
    };
    app->options.opt |= kOptShowJoinLeave;
    for (const std::string& name : {std::string(40, 'n'), std::string(63, 'm'), std::string(200, 'l')}) {
        SCOPED_TRACE(name.size());
        Deliver(301, user(name, 0), [&] { return userList.users.rows.size() == 1; });
        publicChat.text.Set("");
        Deliver(301, user(name, 2), [&] { return userList.users.rows[0].flags == 2; }); // away, say
        EXPECT_EQ("", publicChat.text.Text()) << "no rename, no chat sound";
        Deliver(302, peer::FieldList().AddInteger(103, 8), [&] { return userList.users.rows.empty(); });
        const std::string kept = name.substr(0, 63);
        EXPECT_EQ(0u, publicChat.text.Text().find("\r <<<   " + kept + " has left at ")) << publicChat.text.Text();
    }
}

TEST_F(DispatchTest, AccessRightsAndTheWindowsThatFollowThem)
{
    auto* chat = new FakePrivateChat(1);
    int toolbarUpdates = toolbar.buttonUpdates;
    peer::Bytes bits = {0x80, 0, 0, 0, 0, 0x80, 0, 0x01};
    Deliver(354, peer::FieldList().Add(110, bits), [&] { return app->accessBits[0] == 0x80; });
    EXPECT_TRUE(app->HasAccess(0));
    EXPECT_FALSE(app->HasAccess(1));
    EXPECT_TRUE(app->HasAccess(40));
    EXPECT_TRUE(app->HasAccess(63));
    EXPECT_FALSE(app->HasAccess(64));
    EXPECT_GT(toolbar.buttonUpdates, toolbarUpdates);
    EXPECT_GE(userList.buttonUpdates, 1);
    EXPECT_EQ(1, chat->buttonUpdates);
    // Without field 110 the rights stay.
    DeliverAndSettle(354, peer::FieldList());
    EXPECT_TRUE(app->HasAccess(40));
}

TEST_F(DispatchTest, BannerChangeClearsTheBannerAndQueuePositionsFindNoDownload)
{
    app->SetBanner("x", 1, FourCC("GIFf"), nullptr, nullptr);
    DeliverAndSettle(122, peer::FieldList().AddU32(152, FourCC("JPEG")).AddText(153, "http://link/"));
    EXPECT_EQ(nullptr, app->bannerData);
    DeliverAndSettle(211, peer::FieldList().AddInteger(107, 12).AddInteger(116, 3));
    EXPECT_TRUE(app->IsConnected());
}

TEST_F(DispatchTest, MessageBoardPostsGoToTheTopOfTheBoard)
{
    auto* board = new CMyOldNewsWin(nullptr);
    CTextView* text = board->GetBoardText();
    text->SetText("old", 3);
    app->msgBoardWindow = board;
    Deliver(102, peer::FieldList().AddText(101, "new\r"), [&] { return text->GetTextLength() > 3; });
    std::string got(text->GetTextLength(), '\0');
    UMemory::ReadFromHandle(UEditText::GetTextHandle(text->GetEngine()), 0, got.data(), Uint32(got.size()));
    EXPECT_EQ("new\rold", got);
    EXPECT_EQ(text->GetBounds().Height(), 2 * Int32(text->GetEngine()->lineHeight));
}

// The agreement may overtake the login reply; it is kept until the login
// task has finished, without a nested loop, and then acted on.
struct AgreementOrderTest : ClientTest {};

TEST_F(AgreementOrderTest, AnAgreementBeforeTheLoginReplyWaitsForIt)
{
    server.OnRequest(107, [this](const peer::Transaction&) {
        server.SendUnasked(109, peer::FieldList().AddText(101, "Be good"));
        return peer::Reply::Ok(peer::FieldList().AddInteger(160, 190).AddText(162, "Peer")).Delay(peer::Millis(30));
    });
    ConnectToPeer("guest", "pw");
    ASSERT_TRUE(PumpUntil([&] { return app->deferredAgreement != nullptr; }));
    EXPECT_EQ(nullptr, app->agreementText);
    ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn(); }));
    EXPECT_EQ("Be good", AgreementAnswer::text);
    EXPECT_EQ(nullptr, app->deferredAgreement);
    EXPECT_EQ(190, app->serverVersion);
    EXPECT_EQ("Peer", Str(app->serverName));
    ASSERT_EQ(1u, server.RequestsOfType(kTranAgreed).size());
    // The placeholder row was finished by the agreement.
    for (auto& [task, row] : tasksWin.list.rows) {
        if (row.text == "Loading Agreement...") {
            EXPECT_TRUE(row.finished);
        }
    }
}

TEST_F(AgreementOrderTest, AFailedLoginDropsTheWaitingAgreement)
{
    server.OnRequest(107, [this](const peer::Transaction&) {
        server.SendUnasked(109, peer::FieldList().AddText(101, "Be good"));
        return peer::Reply::Error(1, "Wrong password").Delay(peer::Millis(30));
    });
    ConnectToPeer("guest", "bad");
    ASSERT_TRUE(PumpUntil([&] { return app->session == nullptr; }));
    PumpFor(30ms);
    EXPECT_EQ(nullptr, app->agreementText);
    EXPECT_EQ(nullptr, app->deferredAgreement);
    EXPECT_TRUE(server.RequestsOfType(kTranAgreed).empty());
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ("Wrong password", alerts.shown[0].text);
}
