// Opening a private chat and joining it against the peer's stateful chats:
// the invitation's bytes, the window it opens with the peer's chat id, and
// a join that brings the chat's subject and members, or its refusal.
#include "ClientFixture.h"

#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/LoginScript.h"

namespace {

struct RoomWin : FakePrivateChat {
    static inline std::vector<RoomWin*> open;
    Int16 icon = 0;
    std::vector<std::pair<Uint16, Uint16>> placements;
    RoomWin() : FakePrivateChat(0) { open.push_back(this); }
    ~RoomWin() override { std::erase(open, this); }
    void SetIcon(Int16 id) override { icon = id; }
    void SetAutoBounds(Uint16 p, Uint16 o) override { placements.emplace_back(p, o); }
};

// Reads each field 300 into rows, as the list view does.
struct MemberList : FakeUserList {
    void SetUsers(UFieldData* f) override
    {
        ++setUsers;
        for (Uint32 i = 1; i <= UFieldData::GetFieldCount(f); i++) {
            if (UFieldData::GetFieldIDByIndex(f, i) != 300)
                continue;
            Uint8 b[8 + 255];
            Uint32 n = UFieldData::ReadFieldByIndex(f, i, b, sizeof b);
            if (n >= 8)
                rows.push_back({Uint16(b[0] << 8 | b[1]), Int16(b[2] << 8 | b[3]), Uint16(b[4] << 8 | b[5]),
                                std::string(reinterpret_cast<char*>(b + 8), std::min<Uint32>(b[6] << 8 | b[7], n - 8))});
        }
    }
};
struct JoinedWin : RoomWin {
    MemberList members;
    CMyUserListView* GetUserList() override { return &members; }
};

struct ChatRoomsTest : ClientTest {
    peer::ChatRooms rooms{{1, 414, 0, "me"}, {{7, 130, 2, "Eve"}, {8, 131, 0, "Mal"}}};

    void SetUp() override
    {
        ClientTest::SetUp();
        rooms.Install(server);
        CMyPrivateChatWin::SetMaker([](CWindow*) -> CMyPrivateChatWin* { return new RoomWin(); });
    }
    void TearDown() override
    {
        CMyPrivateChatWin::SetMaker(nullptr);
        ClientTest::TearDown();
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
    ASSERT_EQ(1u, RoomWin::open.size());
    RoomWin* win = RoomWin::open[0];
    EXPECT_EQ(0x100u, win->GetChatID());
    EXPECT_EQ(415, win->icon);
    ASSERT_EQ(1u, win->placements.size());
    EXPECT_EQ(2, win->placements[0].first);
    ASSERT_EQ(1u, win->users.rows.size());
    EXPECT_EQ("Eve", win->users.rows[0].name);
    EXPECT_EQ(130, win->users.rows[0].icon);
    EXPECT_TRUE(win->IsVisible());

    // A second id of 32 bits travels in 4 bytes; the peer knows no such user.
    auto* refused = new CMyInviteNewChatTask(ids, 2);
    ASSERT_TRUE(Gone(refused));
    auto second = server.WaitForRequest(112, 0ms, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(peer::FieldList().Add(103, {0x00, 0x07}).Add(103, {0x00, 0x01, 0x23, 0x45}).Encode(), second->data);
    EXPECT_EQ(1u, RoomWin::open.size()) << "a refused invitation opens no window";

    // Joining the chat the peer holds, in a window of its own: its subject
    // and both members.
    delete win;
    rooms.SetSubject(0x100, "Plans");
    auto* joined = new JoinedWin();
    joined->SetChatID(0x100);
    auto* join = new CMyJoinChatTask(0x100);
    ASSERT_TRUE(Gone(join));
    auto joinRequest = server.WaitForRequest(115, 0ms);
    ASSERT_TRUE(joinRequest);
    EXPECT_EQ(peer::FieldList().Add(114, {0x01, 0x00}).Encode(), joinRequest->data);
    EXPECT_EQ("Plans", joined->subject);
    ASSERT_EQ(2u, joined->members.rows.size());
    EXPECT_EQ("me", joined->members.rows[0].name);
    EXPECT_EQ("Eve", joined->members.rows[1].name);
    delete joined;
}

TEST_F(ChatRoomsTest, RefusedJoinClosesItsWindowAndShowsTheServersText)
{
    LogInToPeer();
    auto* win = new RoomWin();
    win->SetChatID(0x999);
    app->hiddenWindows.AddItem(win);
    auto* join = new CMyJoinChatTask(0x999);
    ASSERT_TRUE(Gone(join));
    EXPECT_TRUE(RoomWin::open.empty());
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ("No such chat.", alerts.shown[0].text);

    // Closed before the reply: the reply is dropped quietly.
    alerts.shown.clear();
    server.QueueReply(115, peer::Reply::Error(1, "never shown").Delay(50ms));
    auto* late = new RoomWin();
    late->SetChatID(0x998);
    join = new CMyJoinChatTask(0x998);
    delete late;
    ASSERT_TRUE(Gone(join));
    PumpFor(20ms);
    EXPECT_TRUE(alerts.shown.empty());
}

} // namespace
