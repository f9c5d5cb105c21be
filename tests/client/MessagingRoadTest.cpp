// After the login: the user list and its notices, chat lines, private
// messages, broadcasts, the server's disconnect, errors and a lost
// connection, end to end against the peer.
#include "tests/client/TaskRoadFixture.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#include "client/tasks/CMyLoginTask.h"
#include "client/tasks/CMySendPrivMsgTask.h"

using namespace taskroad;
using peer::Bytes;
using peer::FieldList;

namespace {

class MessagingRoadTest : public TaskRoadTest {
protected:
    void SetUp() override
    {
        TaskRoadTest::SetUp();
        script.serverVersion = 190;
        script.noAgreement = true;
        script.users = {{1, 414, 0, "one"}, {2, 128, 2, "two"}};
    }
    bool ChatHas(const std::string& s) const { return chatWin.text.Text().find(s) != std::string::npos; }
    const FakeTaskList::Row* LastRow(const std::string& text) const
    {
        const FakeTaskList::Row* found = nullptr;
        for (const auto& r : tasksWin.list.history)
            if (r.text == text)
                found = &r;
        return found;
    }
};

} // namespace

TEST_F(MessagingRoadTest, UserListFollowsJoinsRenamesAndLeaves)
{
    LogIn();
    ASSERT_EQ(usersWin.users.Names(), (std::vector<std::string>{"one", "two"}));

    peer::SendUserChanged(server, {3, 200, 1, "three"});
    ASSERT_TRUE(PumpUntil([this] { return usersWin.users.rows.size() == 3; }));
    EXPECT_EQ(usersWin.users.rows[2].icon, 200);
    EXPECT_EQ(usersWin.users.rows[2].flags, 1);
    EXPECT_TRUE(ChatHas("\r <<<   three has joined at ")) << chatWin.text.Text();
    EXPECT_EQ(chatWin.text.Text().substr(chatWin.text.Text().size() - 5), "  >>>");

    peer::SendUserChanged(server, {1, 414, 0, "uno"});
    ASSERT_TRUE(PumpUntil([this] { return ChatHas("\r <<< one is now known as uno >>>"); })) << chatWin.text.Text();
    EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"uno", "two", "three"}));

    peer::SendUserLeft(server, 2);
    ASSERT_TRUE(PumpUntil([this] { return usersWin.users.rows.size() == 2; }));
    EXPECT_TRUE(ChatHas("\r <<<   two has left at ")) << chatWin.text.Text();
    EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"uno", "three"}));

    // A leave of someone not listed changes nothing.
    peer::SendUserLeft(server, 99);
    PumpFor(50ms);
    EXPECT_EQ(usersWin.users.rows.size(), 2u);
}

TEST_F(MessagingRoadTest, WithoutJoinLeaveNoticesOnlyRenamesShow)
{
    app->options.opt &= Uint8(~kOptShowJoinLeave);
    LogIn();
    peer::SendUserChanged(server, {3, 414, 0, "three"});
    peer::SendUserLeft(server, 2);
    peer::SendUserChanged(server, {1, 414, 0, "uno"});
    ASSERT_TRUE(PumpUntil([this] { return ChatHas("one is now known as uno"); }));
    EXPECT_FALSE(ChatHas("joined"));
    EXPECT_FALSE(ChatHas("left"));
    EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"uno", "three"}));
}

TEST_F(MessagingRoadTest, EmptyUserListReply)
{
    script.users.clear();
    LogIn();
    EXPECT_TRUE(usersWin.users.rows.empty());
    EXPECT_TRUE(LastRow("Transferring list of online users...")->finished);
}

TEST_F(MessagingRoadTest, UserListShowsByteProgressWhileItArrives)
{
    LogIn();
    std::vector<peer::UserEntry> many;
    for (Uint16 i = 1; i <= 100; i++)
        many.push_back({i, 414, 0, "user number " + std::to_string(i)});
    server.QueueReply(300, peer::Reply::Ok(peer::UserListFields(many)).Pieces(200, std::chrono::milliseconds(3)));
    int lists = usersWin.users.setUsers;
    new CMyGetOnlineUsersTask("Refreshing users...");
    ASSERT_TRUE(PumpUntil([&] { return usersWin.users.setUsers == lists + 1; }));
    EXPECT_EQ(usersWin.users.rows.size(), 100u);
    EXPECT_EQ(usersWin.users.rows[99].name, "user number 100");
    const FakeTaskList::Row* row = LastRow("Refreshing users...");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->finished);
    Uint32 total = Uint32(peer::UserListFields(many).Encode().size());
    bool partway = false;
    for (auto [done, of] : row->progress) {
        if (of == 0)
            continue; // before the reply's header
        EXPECT_EQ(of, total);
        partway |= done > 0 && done < of;
    }
    EXPECT_TRUE(partway);
    EXPECT_EQ(row->progress.back(), std::make_pair(total, total));
}

TEST_F(MessagingRoadTest, ChatLinesArriveAtTheEnd)
{
    LogIn();
    server.SendUnasked(106, FieldList().AddText(101, "\r  guest:  hello"));
    ASSERT_TRUE(PumpUntil([this] { return ChatHas("hello"); }));
    // The first line of an empty chat loses its CR.
    EXPECT_EQ(chatWin.text.Text().substr(0, 16), "  guest:  hello");
    server.SendUnasked(106, FieldList().AddText(101, "\r  other:  again"));
    ASSERT_TRUE(PumpUntil([this] { return ChatHas("again"); }));
    EXPECT_NE(chatWin.text.Text().find("hello\r  other:  again"), std::string::npos) << chatWin.text.Text();
    EXPECT_TRUE(chatWin.scroller.IsScrolledToBottom());
    EXPECT_EQ(904, chatWin.scroller.Position());
}

TEST_F(MessagingRoadTest, PrivateMessageRequestsAreExact)
{
    struct Case {
        Uint16 user;
        std::string text;
        Uint16 options;
        std::string quoted;
        FieldList expected;
    };
    const Case cases[] = {
        {5, "hi there", 1, "", FieldList().Add(103, {0, 5}).Add(113, {0, 1}).AddText(101, "hi there")},
        {0x1234, "re", 1, "what?", FieldList().Add(103, {0x12, 0x34}).Add(113, {0, 1}).AddText(101, "re").AddText(214, "what?")},
        {7, "", 2, "", FieldList().Add(103, {0, 7}).Add(113, {0, 2})},
        {7, "", 3, "", FieldList().Add(103, {0, 7}).Add(113, {0, 3})},
        {8, "away", 4, "", FieldList().Add(103, {0, 8}).Add(113, {0, 4}).AddText(101, "away")},
    };
    LogIn();
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        new CMySendPrivMsgTask(c.user, c.text.data(), Uint32(c.text.size()), c.options,
                               c.quoted.empty() ? nullptr : c.quoted.data(), Uint32(c.quoted.size()));
        auto sent = Request(108, n++);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->data, c.expected.Encode()) << peer::Describe(sent->fields);
    }
    ASSERT_TRUE(PumpUntil([this] {
        size_t done = 0;
        for (const auto& r : tasksWin.list.history)
            done += r.text == "Sending private message..." && r.finished && r.done == 2 && r.total == 2;
        return done == 5;
    }));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(MessagingRoadTest, RefusedPrivateMessageShowsTheServersText)
{
    LogIn();
    server.OnRequest(108, peer::Reply::Error(1, "User does not accept messages."));
    new CMySendPrivMsgTask(5, "hi", 2, 1);
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("User does not accept messages."); }));
    PumpFor(50ms);
    EXPECT_EQ(alerts.shown.size(), 1u); // the failure itself is silent
    EXPECT_EQ(alerts.shown[0].title, "Server Message");
    const FakeTaskList::Row* row = LastRow("Sending private message...");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->removed);
    EXPECT_TRUE(LoggedIn());

    // Without a text the generic error is shown instead.
    server.OnRequest(108, peer::Reply::Error(1));
    new CMySendPrivMsgTask(5, "hi", 2, 1);
    ASSERT_TRUE(PumpUntil([this] { return alerts.shown.size() == 2; }));
    EXPECT_NE(alerts.shown[1].title, "Server Message");
    EXPECT_TRUE(LoggedIn());
}

TEST_F(MessagingRoadTest, ServerMessagesAndRefusalOfPrivateMessages)
{
    script.serverVersion = 150; // before the server refuses on the client's behalf
    LogIn();

    server.SendUnasked(104, FieldList().AddInteger(103, 0).AddInteger(109, 1).AddText(101, "From the server"));
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("From the server"); }));
    EXPECT_EQ(alerts.shown.back().title, "Server Message");
    server.SendUnasked(104, FieldList().AddInteger(103, 0).AddText(101, "From the admin"));
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("From the admin"); }));
    EXPECT_EQ(alerts.shown.back().title, "Administrator Message");

    // The user refuses private messages: the client answers with kind 2.
    app->options.opt |= kOptRefusePrivateMessages;
    server.SendUnasked(104, FieldList().AddInteger(103, 9).AddText(102, "bob").AddText(101, "psst"));
    auto refusal = Request(108);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->data, FieldList().Add(103, {0, 9}).Add(113, {0, 2}).Encode()) << peer::Describe(refusal->fields);

    // The automatic response answers with kind 4 and its text.
    app->options.opt = Uint8((app->options.opt & ~kOptRefusePrivateMessages) | kOptAutomaticResponse);
    SetPstr(app->options.autoResponse, "Out for lunch");
    server.SendUnasked(104, FieldList().AddInteger(103, 10).AddText(102, "eve").AddText(101, "there?"));
    auto response = Request(108, 1);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->data, FieldList().Add(103, {0, 10}).Add(113, {0, 4}).AddText(101, "Out for lunch").Encode())
        << peer::Describe(response->fields);

    // A refused chat invitation answers with kind 3 (and, before 151, 114 with the chat id).
    app->options.opt = Uint8((app->options.opt & ~kOptAutomaticResponse) | kOptRefusePrivateChat);
    server.SendUnasked(113, FieldList().AddInteger(114, 0x10203).AddInteger(103, 11).AddText(102, "mallory"));
    auto declined = Request(108, 2);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->data, FieldList().Add(103, {0, 11}).Add(113, {0, 3}).Encode()) << peer::Describe(declined->fields);
    auto reject = Request(114);
    ASSERT_TRUE(reject);
    EXPECT_EQ(reject->data, FieldList().Add(114, {0, 1, 2, 3}).Encode()) << peer::Describe(reject->fields);
}

TEST_F(MessagingRoadTest, BroadcastsOutAndIn)
{
    LogIn();
    new CMyBroadcastTask("to everyone", 11);
    new CMyBroadcastTask(nullptr, 0);
    auto first = Request(355);
    auto second = Request(355, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data, FieldList().AddText(101, "to everyone").Encode());
    EXPECT_EQ(second->data, FieldList().Encode());
    ASSERT_TRUE(PumpUntil([this] {
        size_t done = 0;
        for (const auto& r : tasksWin.list.history)
            done += r.text == "Broadcasting..." && r.finished;
        return done == 2;
    }));

    server.SendUnasked(355, FieldList().AddText(101, "Server going down"));
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("Server going down"); }));
    EXPECT_EQ(alerts.shown.back().title, "Administrator Message");
}

TEST_F(MessagingRoadTest, StatusTextsAreCutToTheMaximum)
{
    LogIn();
    SetPstr(app->serverName, "Peer");
    struct Case {
        CMyTask* task;
        std::string text;
    };
    const Case cases[] = {
        {new CMySendPrivMsgTask(1, "x", 1, 1), "Sending private message..."},
        {new CMyBroadcastTask("x", 1), "Sending broadcast..."},
        {new CMyGetOnlineUsersTask(nullptr), "Getting list of online users..."},
        {new CMyKeepConnectionAliveTask(), ""},
        {new CMyLoginTask(nullptr, nullptr), "Logging in to: Peer"},
        {new CMyAgreedTask(), "Agreeing..."},
        {new CMyDummyTask("Loading Agreement...", true), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[256];
        Uint32 n = c.task->GetDescription(buffer, 255);
        EXPECT_EQ(std::string(buffer, n), c.text);
        n = c.task->GetDescription(buffer, 7);
        EXPECT_EQ(std::string(buffer, n), c.text.substr(0, 7));
    }
}

TEST_F(MessagingRoadTest, ServerDisconnectShowsItsText)
{
    LogIn();
    server.SendUnasked(111, FieldList().AddText(101, "You have been kicked."));
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasResource(kAlertServerDisconnect); }));
    EXPECT_TRUE(alerts.HasText("You have been kicked."));
    EXPECT_FALSE(app->IsConnected());
    EXPECT_TRUE(PumpUntil([this] { return server.IsClosed(0); }));
}

TEST_F(MessagingRoadTest, LostConnection)
{
    LogIn();
    server.Close(0);
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasResource(kAlertConnectionLost); }));
    EXPECT_FALSE(app->IsConnected());
    EXPECT_FALSE(LoggedIn());
    EXPECT_EQ(app->session, nullptr);
    EXPECT_TRUE(usersWin.users.rows.empty());
    EXPECT_GT(usersWin.users.notConnected, 0);
    PumpFor(30ms);
    EXPECT_EQ(tasksWin.list.GetRowCount(), 0u);
}

TEST_F(MessagingRoadTest, RefusedLoginShowsOnlyTheServersText)
{
    script.loginError = 1;
    script.loginErrorText = "Incorrect login.";
    StartServer();
    Connect("guest", "wrong");
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("Incorrect login."); }));
    ASSERT_TRUE(PumpUntil([this] { return app->session == nullptr; }));
    PumpFor(50ms);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Server Message");
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(PumpUntil([this] { return server.IsClosed(0); }));
}

TEST_F(MessagingRoadTest, RefusedLoginWithoutTextShowsTheErrorAlert)
{
    script.loginError = 7;
    StartServer();
    Connect("guest", "wrong");
    ASSERT_TRUE(PumpUntil([this] { return app->session == nullptr && !alerts.shown.empty(); }));
    EXPECT_NE(alerts.shown[0].title, "Server Message");
    EXPECT_FALSE(app->IsConnected());
}

TEST_F(MessagingRoadTest, RefusedAgreementDisconnects)
{
    script.agreedError = 1;
    script.agreedErrorText = "No.";
    StartServer();
    Connect("guest", "pw");
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasText("No."); }));
    ASSERT_TRUE(PumpUntil([this] { return app->session == nullptr; }));
    EXPECT_FALSE(LoggedIn());
    EXPECT_TRUE(server.RequestsOfType(300).empty());
}
