// Opening a private chat and joining it against the peer's stateful chats:
// the invitation's bytes, the window it opens with the peer's chat id, and
// a join that brings the chat's subject and members, or its refusal.
#include "ClientFixture.h"

#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/views/SMyUserListItem.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/LoginScript.h"

namespace {

// The names of a real user list's rows, in order.
std::vector<std::string> RowNames(CMyUserListView* list)
{
    std::vector<std::string> names;
    for (Uint32 i = 1; i <= list->GetItemCount(); i++)
        if (const SMyUserListItem* row = list->GetRow(i))
            names.emplace_back(reinterpret_cast<const char*>(row->Name()), row->nameLength);
    return names;
}

Uint32 OpenChats()
{
    Uint32 n = 0;
    for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat())
        ++n;
    return n;
}

struct ChatRoomsTest : ClientTest {
    peer::ChatRooms rooms{{1, 414, 0, "me"}, {{7, 130, 2, "Eve"}, {8, 131, 0, "Mal"}}};

    void SetUp() override
    {
        ClientTest::SetUp();
        rooms.Install(server);
    }
    bool Gone(CMyTask* task)
    {
        if (!PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }))
            return false;
        if (app->IsTaskListed(task))
            Advance(kReapPeriod);
        return PumpUntil([&] { return !app->IsTaskListed(task); });
    }
};

TEST_F(ChatRoomsTest, InvitationOpensTheChatThePeerMadeAndJoiningFillsIt)
{
    LogInToPeer();
    const Uint32 ids[] = {7, 0x12345};
    const Uint32 one[] = {7};
    auto* invite = new CMyInviteNewChatTask(one, 1);
    auto request = server.WaitForRequest(112, 0ms);
    ASSERT_TRUE(PumpUntil([&] { return (request = server.WaitForRequest(112, 0ms)).has_value(); }));
    EXPECT_EQ(peer::FieldList().Add(103, {0x00, 0x07}).Encode(), request->data);
    ASSERT_TRUE(Gone(invite));
    ASSERT_EQ(1u, OpenChats());
    CMyPrivateChatWin* win = CMyPrivateChatWin::GetFirst();
    EXPECT_EQ(0x100u, win->GetChatID());
    EXPECT_EQ((std::vector<std::string>{"Eve"}), RowNames(win->GetUserList()));
    EXPECT_EQ(7u, win->GetUserList()->GetRow(1)->userID);
    EXPECT_TRUE(win->IsVisible());

    // A second id of 32 bits travels in 4 bytes; the peer knows no such user.
    auto* refused = new CMyInviteNewChatTask(ids, 2);
    ASSERT_TRUE(Gone(refused));
    auto second = server.WaitForRequest(112, 0ms, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(peer::FieldList().Add(103, {0x00, 0x07}).Add(103, {0x00, 0x01, 0x23, 0x45}).Encode(), second->data);
    EXPECT_EQ(1u, OpenChats()) << "a refused invitation opens no window";

    // Joining the chat the peer holds, in a window of its own: its subject
    // and both members.
    delete win;
    rooms.SetSubject(0x100, "Plans");
    auto* joined = new CMyPrivateChatWin(nullptr);
    joined->SetChatID(0x100);
    auto* join = new CMyJoinChatTask(0x100);
    ASSERT_TRUE(Gone(join));
    auto joinRequest = server.WaitForRequest(115, 0ms);
    ASSERT_TRUE(joinRequest);
    EXPECT_EQ(peer::FieldList().Add(114, {0x01, 0x00}).Encode(), joinRequest->data);
    Uint8 subject[256];
    joined->GetSubject(subject);
    EXPECT_EQ("Plans", Str(subject));
    EXPECT_EQ("Private Chat:  Plans", TitleOf(*joined));
    EXPECT_EQ((std::vector<std::string>{"me", "Eve"}), RowNames(joined->GetUserList()));
    delete joined;
}

TEST_F(ChatRoomsTest, RefusedJoinClosesItsWindowAndShowsTheServersText)
{
    LogInToPeer();
    auto* win = new CMyPrivateChatWin(nullptr);
    win->SetChatID(0x999);
    app->hiddenWindows.AddItem(win);
    auto* join = new CMyJoinChatTask(0x999);
    ASSERT_TRUE(Gone(join));
    EXPECT_EQ(0u, OpenChats());
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ("No such chat.", alerts.shown[0].text);

    // Closed before the reply: the reply is dropped quietly.
    alerts.shown.clear();
    server.QueueReply(115, peer::Reply::Error(1, "never shown").Delay(50ms));
    auto* late = new CMyPrivateChatWin(nullptr);
    late->SetChatID(0x998);
    join = new CMyJoinChatTask(0x998);
    delete late;
    ASSERT_TRUE(Gone(join));
    PumpFor(20ms);
    EXPECT_TRUE(alerts.shown.empty());
}

} // namespace
