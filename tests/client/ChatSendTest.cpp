// Lines typed into the chat entry fields, sent through the view-hit
// dispatcher and compared at the peer byte for byte.
#include "ClientFixture.h"

#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "framework/ui/SHitRecord.h"

namespace {

using Bytes = peer::Bytes;

struct ChatSendTest : ClientTest {
    void Hit(CWindow* window, Uint32 id, Uint32 type)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = type;
        app->HandleViewHit(window, &hit);
    }
    void TypePublic(const std::string& line, Uint32 type = kHitAction)
    {
        publicChat.entry.Set(line);
        Hit(&publicChat, kCmdSendPublicChat, type);
    }
    // Sends a marker line and returns every 105 up to and including it.
    std::vector<peer::Transaction> LinesThroughMarker()
    {
        TypePublic("#end");
        auto isMarker = [](const peer::Transaction& t) {
            return t.data == peer::FieldList().AddText(101, "#end").Encode();
        };
        EXPECT_TRUE(PumpUntil([&] {
            auto sent = server.RequestsOfType(105);
            return !sent.empty() && isMarker(sent.back());
        }));
        auto sent = server.RequestsOfType(105);
        if (!sent.empty())
            sent.pop_back();
        return sent;
    }
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace

TEST_F(ChatSendTest, PublicLinesGoOutAsOneWayChatWithTheirOptions)
{
    LogInToPeer();
    const Uint32 tasksBefore = app->tasks.GetCount();
    const std::string longest(2048, 'x');
    struct Case { std::string typed; Uint32 type; peer::FieldList expected; };
    const Case cases[] = {
        {"hello\r", kHitAction, peer::FieldList().AddText(101, "hello")},
        {"waves", kHitAltAction, peer::FieldList().Add(109, {0x00, 0x01}).AddText(101, "waves")},
        {"\r", kHitAction, peer::FieldList()},
        {"\r", kHitAltAction, peer::FieldList().Add(109, {0x00, 0x01})},
        {"two\r\r", kHitAction, peer::FieldList().AddText(101, "two\r")},
        {"a\tb\x01\x7F\x80\xFF" "c", kHitAction, peer::FieldList().AddText(101, "a\tb    c")},
        {longest, kHitAction, peer::FieldList().Add(101, Text(longest))},
    };
    Uint32 bytes = app->chatBytes;
    for (const Case& c : cases) {
        TypePublic(c.typed, c.type);
        EXPECT_TRUE(publicChat.entry.Text().empty());
    }
    // Edits of the field (kind 3) send nothing.
    TypePublic("not yet", kHitChanged);
    EXPECT_EQ("not yet", publicChat.entry.Text());
    publicChat.entry.Set("");

    auto sent = LinesThroughMarker();
    ASSERT_EQ(std::size(cases), sent.size());
    for (size_t i = 0; i < sent.size(); i++) {
        EXPECT_EQ(cases[i].expected.Encode(), sent[i].data) << i << ": " << peer::Describe(sent[i].fields);
        EXPECT_EQ(0, sent[i].header.isReply);
    }
    EXPECT_EQ(bytes + 5 + 5 + 0 + 0 + 4 + 8 + 2048 + 4, app->chatBytes);
    EXPECT_EQ(tasksBefore, app->tasks.GetCount()); // no task, no row
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(publicChat.text.Text().empty());     // only the server's echo writes there
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(ChatSendTest, PrivateLinesCarryTheChatID)
{
    LogInToPeer();
    auto* chat = new FakePrivateChat(0x12345);
    auto* small = new FakePrivateChat(7);
    chat->entry.Set("psst\r");
    Hit(chat, kCmdSendPrivateChat, kHitAltAction);
    EXPECT_TRUE(chat->entry.Text().empty());
    small->entry.Set("\r");
    Hit(small, kCmdSendPrivateChat, kHitAction);
    small->entry.Set("later");
    Hit(small, kCmdSendPrivateChat, kHitChanged);
    Hit(nullptr, kCmdSendPrivateChat, kHitAction); // no window: nothing

    auto sent = LinesThroughMarker();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(peer::FieldList().Add(109, {0x00, 0x01}).Add(114, {0x00, 0x01, 0x23, 0x45}).AddText(101, "psst").Encode(),
              sent[0].data) << peer::Describe(sent[0].fields);
    EXPECT_EQ(peer::FieldList().Add(114, {0x00, 0x07}).Encode(), sent[1].data) << peer::Describe(sent[1].fields);
    EXPECT_EQ("later", small->entry.Text());
}

TEST_F(ChatSendTest, RefusedAndDiscardedLines)
{
    // Not logged in: silent, the text stays.
    TypePublic("early");
    EXPECT_EQ("early", publicChat.entry.Text());
    EXPECT_TRUE(alerts.shown.empty());

    LogInToPeer();
    // Without the right to chat: the refusal, and the text stays.
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0xFF);
    app->accessBits[1] &= Uint8(~0x20);
    TypePublic("hello");
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ("Server Message", alerts.shown[0].title);
    EXPECT_EQ("You are not allowed to participate in chat.", alerts.shown[0].text);
    EXPECT_EQ("hello", publicChat.entry.Text());
    auto* chat = new FakePrivateChat(3);
    chat->entry.Set("hi");
    Hit(chat, kCmdSendPrivateChat, kHitAction);
    ASSERT_EQ(2u, alerts.shown.size());
    EXPECT_EQ("hi", chat->entry.Text());
    app->accessBits[1] |= 0x20;

    // Too long: alert 132, and the line stays to be shortened.
    alerts.shown.clear();
    TypePublic(std::string(2049, 'y'));
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ(kAlertChatTooLong, alerts.shown[0].id);
    EXPECT_EQ(std::string(2049, 'y'), publicChat.entry.Text());
    // An empty field sends nothing and shows nothing.
    TypePublic("");
    EXPECT_EQ(1u, alerts.shown.size());

    EXPECT_TRUE(LinesThroughMarker().empty());
}

TEST_F(ChatSendTest, TheUserListShowsLoadingUntilTheListArrives)
{
    // The loading statuses, each with the count of lists before it; a list
    // that arrives sets its own status (rows, or none in it).
    auto loading = [&] {
        std::vector<int> before;
        for (auto& [status, lists] : userList.users.statuses)
            if (status == CMyUserListView::kStatusLoading)
                before.push_back(lists);
        return before;
    };
    LogInToPeer();
    // The login's request showed the status before the list came.
    EXPECT_EQ(std::vector<int>{0}, loading());
    ASSERT_FALSE(userList.users.statuses.empty());
    EXPECT_EQ(CMyUserListView::kStatusEmpty, userList.users.statuses.back().first) << "the peer lists no one";

    // The silent refresh leaves the view alone until the reply.
    const int before = userList.users.setUsers;
    const std::size_t statuses = userList.users.statuses.size();
    new CMyGetOnlineUsersTask(nullptr);
    EXPECT_EQ(statuses, userList.users.statuses.size());
    ASSERT_TRUE(PumpUntil([&] { return userList.users.setUsers > before; }));
    EXPECT_EQ(std::vector<int>{0}, loading());

    new CMyGetOnlineUsersTask(CMyGetOnlineUsersTask::kRowText);
    EXPECT_EQ((std::vector<int>{0, before + 1}), loading());
}
