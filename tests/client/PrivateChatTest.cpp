// Answering invitations, joining, leaving and the chat subject, through the
// view-hit dispatcher and compared at the peer byte for byte.
#include "ClientFixture.h"

#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/windows/chat/CMyChatSubjectWin.h"
#include "framework/ui/SHitRecord.h"

#include <deque>
#include <map>

namespace {

using Bytes = peer::Bytes;

struct ChatWin : FakePrivateChat {
    FakeUserList list;
    CWindow* parent = nullptr;
    std::vector<std::pair<Uint16, Uint16>> placements;
    ChatWin() : FakePrivateChat(0) {}
    CMyUserListView* GetUserList() override { return &list; }
    void GetSubject(Pstr out) override
    {
        out[0] = Uint8(std::min<size_t>(subject.size(), 255));
        std::copy_n(subject.data(), out[0], out + 1);
    }
    void SetAutoBounds(Uint16 p, Uint16 o) override { placements.emplace_back(p, o); }
};

struct SubjectDialog : CMyChatSubjectWin {
    static inline std::deque<Uint32> hits;
    static inline std::string shownText;
    static inline bool selectedAll = false;
    static inline int alive = 0;
    std::string text;
    SubjectDialog() { ++alive; }
    ~SubjectDialog() override { --alive; }
    void SetText(CPstr t) override { text = Str(t); shownText = text; }
    void GetText(Pstr out) override
    {
        out[0] = Uint8(std::min<size_t>(text.size(), 255));
        std::copy_n(text.data(), out[0], out + 1);
    }
    void SelectAllText() override { selectedAll = true; }
    Uint32 WaitForHit() override
    {
        // The user types over the selected subject before the first hit.
        text = typed;
        Uint32 hit = hits.empty() ? kHitCancel : hits.front();
        if (!hits.empty())
            hits.pop_front();
        return hit;
    }
    static inline std::string typed;
    static CMyChatSubjectWin* Make()
    {
        return new SubjectDialog;
    }
};

std::vector<ChatWin*> gMade;
CMyPrivateChatWin* MakeChat(CWindow* parent)
{
    auto* w = new ChatWin;
    w->parent = parent;
    gMade.push_back(w);
    return w;
}

Bytes ChatID(Uint32 id) { return peer::FieldList().AddInteger(114, id).Encode(); }

Bytes UserEntry(Uint16 id, Uint16 icon, Uint16 flags, const std::string& name)
{
    Bytes b = {Uint8(id >> 8), Uint8(id), Uint8(icon >> 8), Uint8(icon), Uint8(flags >> 8), Uint8(flags),
               Uint8(name.size() >> 8), Uint8(name.size())};
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

struct PrivateChatTest : ClientTest {
    void SetUp() override
    {
        ClientTest::SetUp();
        gMade.clear();
        SubjectDialog::hits.clear();
        SubjectDialog::typed.clear();
        SubjectDialog::shownText.clear();
        SubjectDialog::selectedAll = false;
        CMyPrivateChatWin::SetMaker(MakeChat);
        CMyChatSubjectWin::SetMaker(SubjectDialog::Make);
    }
    void TearDown() override
    {
        CMyPrivateChatWin::SetMaker(nullptr);
        CMyChatSubjectWin::SetMaker(nullptr);
        ClientTest::TearDown();
        EXPECT_EQ(0, SubjectDialog::alive);
    }
    void Hit(CWindow* window, Uint32 id)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = kHitAction;
        app->HandleViewHit(window, &hit);
    }
    FakeInvite* Invite(Uint32 chatID)
    {
        auto* w = new FakeInvite;
        w->SetChatID(chatID);
        serials[w] = w->GetSerial();
        return w;
    }
    // Leaves a marker chat (116 with 0xFFFF) and returns the requests before it.
    std::vector<peer::Transaction> RequestsThroughMarker()
    {
        auto* marker = new FakePrivateChat(0xFFFF);
        app->LeaveChat(marker);
        auto isMarker = [](const peer::Transaction& t) { return t.Type() == 116 && t.data == ChatID(0xFFFF); };
        EXPECT_TRUE(PumpUntil([&] { auto r = server.Requests(); return !r.empty() && isMarker(r.back()); }));
        auto sent = server.Requests();
        if (!sent.empty())
            sent.pop_back();
        // Only the chat requests, not those of the login road.
        std::vector<peer::Transaction> chat;
        for (auto& t : sent)
            if (t.Type() >= 112 && t.Type() <= 120)
                chat.push_back(t);
        return chat;
    }
    bool InWindowList(CWindow* w) { return CWindow::IsLive(w, serials[w]); }
    std::map<CWindow*, Uint64> serials; // of the invitations made
};

} // namespace

TEST_F(PrivateChatTest, JoiningOpensOneWindowAndFillsItFromTheReply)
{
    LogInToPeer();
    server.OnRequest(115, peer::Reply::Ok(peer::FieldList()
                                              .AddText(115, "Plans")
                                              .Add(300, UserEntry(7, 414, 2, "ann"))
                                              .Add(300, UserEntry(0x1234, 0xFFFF, 0, "bob"))));
    FakeInvite* invite = Invite(0x10203);
    Hit(invite, kCmdAcceptChat);
    EXPECT_FALSE(InWindowList(invite));
    ASSERT_EQ(1u, gMade.size());
    ChatWin* win = gMade[0];
    EXPECT_EQ(win, app->FindPrivateChatWin(0x10203));
    EXPECT_EQ(app->mainWindow, win->parent);
    EXPECT_TRUE(win->IsVisible());
    EXPECT_EQ(1, win->buttonUpdates);
    EXPECT_EQ((std::vector<std::pair<Uint16, Uint16>>{{2, 0}, {12, 0}}), win->placements);
    EXPECT_EQ("Joining private chat...", tasksWin.list.added.back());

    ASSERT_TRUE(PumpUntil([&] { return win->list.setUsers > 0; }));
    auto join = server.RequestsOfType(115);
    ASSERT_EQ(1u, join.size());
    EXPECT_EQ(ChatID(0x10203), join[0].data); // 4 bytes for an id above 0xFFFF
    EXPECT_EQ("Plans", win->subject);
    EXPECT_TRUE(win->list.notConnected);
    ASSERT_EQ(2u, win->list.rows.size());
    EXPECT_EQ(7, win->list.rows[0].id);
    EXPECT_EQ("ann", win->list.rows[0].name);
    EXPECT_EQ(0x1234, win->list.rows[1].id);
    EXPECT_EQ(-1, win->list.rows[1].icon);
    EXPECT_EQ("bob", win->list.rows[1].name);
    EXPECT_TRUE(PumpUntil([&] { app->DeleteFinishedTasks(); return app->tasks.GetCount() == 0; }));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PrivateChatTest, JoiningAChatAlreadyOpenOnlyDropsTheInvitation)
{
    LogInToPeer();
    auto* open = new FakePrivateChat(9);
    FakeInvite* invite = Invite(9);
    const Uint32 tasks = app->tasks.GetCount();
    Hit(invite, kCmdAcceptChat);
    EXPECT_FALSE(InWindowList(invite));
    EXPECT_TRUE(gMade.empty());
    EXPECT_EQ(open, app->FindPrivateChatWin(9));
    int chats = 0;
    for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat())
        ++chats;
    EXPECT_EQ(1, chats);
    EXPECT_EQ(tasks, app->tasks.GetCount());
    EXPECT_TRUE(RequestsThroughMarker().empty());
}

TEST_F(PrivateChatTest, JoinReplyForAClosedWindowIsDroppedAndAnErrorClosesTheWindow)
{
    LogInToPeer();
    server.OnRequest(115, peer::Reply::Ok(peer::FieldList().AddText(115, "late")).Delay(std::chrono::milliseconds(30)));
    Hit(Invite(3), kCmdAcceptChat);
    ASSERT_EQ(1u, gMade.size());
    delete gMade[0]; // closed by the user while the reply is on its way
    EXPECT_TRUE(PumpUntil([&] { app->DeleteFinishedTasks(); return app->tasks.GetCount() == 0; }));
    EXPECT_EQ(nullptr, app->FindPrivateChatWin(3));

    server.OnRequest(115, peer::Reply::Error(5, "No such chat"));
    Hit(Invite(4), kCmdAcceptChat);
    ASSERT_EQ(2u, gMade.size());
    ASSERT_TRUE(PumpUntil([&] { return app->FindPrivateChatWin(4) == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] {
        for (auto& a : alerts.shown)
            if (a.text.find("No such chat") != std::string::npos)
                return true;
        return false;
    }));
}

TEST_F(PrivateChatTest, DecliningSendsOneRejectWithOnlyTheChatID)
{
    LogInToPeer();
    FakeInvite* invite = Invite(0x42);
    Hit(invite, kCmdDeclineChat);
    EXPECT_FALSE(InWindowList(invite));
    EXPECT_TRUE(gMade.empty());
    auto sent = RequestsThroughMarker();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(114, sent[0].Type());
    EXPECT_EQ((Bytes{0, 1, 0, 114, 0, 2, 0, 0x42}), sent[0].data);
    EXPECT_EQ(0, sent[0].header.isReply);
}

TEST_F(PrivateChatTest, LeavingDeletesTheWindowAndSendsLeave)
{
    LogInToPeer();
    auto* win = new FakePrivateChat(0x70000);
    app->LeaveChat(win);
    app->LeaveChat(nullptr);
    EXPECT_EQ(nullptr, app->FindPrivateChatWin(0x70000));
    auto sent = RequestsThroughMarker();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(116, sent[0].Type());
    EXPECT_EQ(ChatID(0x70000), sent[0].data);
}

TEST_F(PrivateChatTest, SettingTheSubjectSendsWhatTheDialogHolds)
{
    LogInToPeer();
    ChatWin* win = static_cast<ChatWin*>(MakeChat(nullptr));
    win->SetChatID(12);
    win->subject = "old subject";
    struct Case { std::string typed; std::deque<Uint32> hits; Bytes expected; };
    const std::string longest(255, 's');
    const Case cases[] = {
        {"new one", {1}, peer::FieldList().AddInteger(114, 12).AddText(115, "new one").Encode()},
        // An empty subject clears it: field 115 with no data.
        {"", {1}, Bytes{0, 2, 0, 114, 0, 2, 0, 12, 0, 115, 0, 0}},
        {longest, {7, 0, 1}, peer::FieldList().AddInteger(114, 12).AddText(115, longest).Encode()},
    };
    for (const Case& c : cases) {
        SubjectDialog::typed = c.typed;
        SubjectDialog::hits = c.hits;
        Hit(win, kCmdSetChatSubject);
        EXPECT_TRUE(SubjectDialog::hits.empty());
        EXPECT_EQ(0, SubjectDialog::alive);
    }
    EXPECT_EQ("old subject", win->subject); // changes when the server says so
    auto sent = RequestsThroughMarker();
    ASSERT_EQ(std::size(cases), sent.size());
    for (size_t i = 0; i < sent.size(); i++) {
        EXPECT_EQ(120, sent[i].Type());
        EXPECT_EQ(cases[i].expected, sent[i].data) << i;
    }
}

TEST_F(PrivateChatTest, TheDialogStartsWithTheCurrentSubjectSelected)
{
    LogInToPeer();
    ChatWin* win = static_cast<ChatWin*>(MakeChat(nullptr));
    win->SetChatID(5);
    win->subject = "current";
    SubjectDialog::hits = {2};
    Hit(win, kCmdSetChatSubject);
    EXPECT_EQ("current", SubjectDialog::shownText);
    EXPECT_TRUE(SubjectDialog::selectedAll);
}

TEST_F(PrivateChatTest, CancelNotLoggedInOrNoDialogSendNothing)
{
    LogInToPeer();
    ChatWin* win = static_cast<ChatWin*>(MakeChat(nullptr));
    win->SetChatID(5);
    SubjectDialog::typed = "never";

    SubjectDialog::hits = {3, 2};
    Hit(win, kCmdSetChatSubject);
    EXPECT_TRUE(SubjectDialog::hits.empty());

    app->state &= Uint8(~kStateLoggedIn);
    SubjectDialog::hits = {1};
    Hit(win, kCmdSetChatSubject);
    EXPECT_TRUE(SubjectDialog::hits.empty());
    app->state |= kStateLoggedIn;

    CMyChatSubjectWin::SetMaker(nullptr);
    Hit(win, kCmdSetChatSubject);
    Hit(nullptr, kCmdSetChatSubject);
    Hit(nullptr, kCmdAcceptChat);
    Hit(nullptr, kCmdDeclineChat);

    // Without the private chat window, the invitation goes away and nothing is joined.
    CMyPrivateChatWin::SetMaker(nullptr);
    FakeInvite* invite = Invite(8);
    Hit(invite, kCmdAcceptChat);
    EXPECT_FALSE(InWindowList(invite));
    EXPECT_TRUE(RequestsThroughMarker().empty());
    EXPECT_EQ(0, SubjectDialog::alive);
}

TEST_F(PrivateChatTest, InvitingSendsOneUserIDPerUserAndOpensTheNewChat)
{
    LogInToPeer();
    server.OnRequest(112, peer::Reply::Ok(peer::FieldList()
                                              .AddInteger(114, 0x20001)
                                              .AddInteger(103, 5)
                                              .AddInteger(104, 0xFFFE)
                                              .AddInteger(112, 3)
                                              .AddText(102, "carl")));
    app->InviteToNewChat(5);
    app->InviteToNewChat(0); // no user: nothing
    EXPECT_EQ("Opening private chat...", tasksWin.list.added.back());
    ASSERT_TRUE(PumpUntil([&] { return app->FindPrivateChatWin(0x20001) != nullptr; }));
    ChatWin* win = gMade.at(0);
    EXPECT_TRUE(win->IsVisible());
    ASSERT_EQ(1u, win->list.rows.size());
    EXPECT_EQ(5, win->list.rows[0].id);
    EXPECT_EQ(-2, win->list.rows[0].icon);
    EXPECT_EQ(3, win->list.rows[0].flags);
    EXPECT_EQ("carl", win->list.rows[0].name);

    const Uint32 ids[] = {5, 0x12345};
    new CMyInviteNewChatTask(ids, 2);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(112).size() == 2; }));
    auto sent = server.RequestsOfType(112);
    EXPECT_EQ((Bytes{0, 1, 0, 103, 0, 2, 0, 5}), sent[0].data);
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(103, 0x12345).Encode(), sent[1].data);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PrivateChatTest, WithoutASessionTheErrorPassesOnAndNoWindowStays)
{
    // Not connected: the answer cannot be sent; the windows are gone all the same.
    for (Uint32 hit : {Uint32(kCmdAcceptChat), Uint32(kCmdDeclineChat)}) {
        FakeInvite* invite = Invite(6);
        bool raised = false;
        try {
            Hit(invite, hit);
        } catch (const SError&) {
            raised = true;
        }
        EXPECT_TRUE(raised) << hit;
        EXPECT_FALSE(InWindowList(invite)) << hit;
        EXPECT_EQ(nullptr, CMyPrivateChatWin::GetFirst()) << hit;
    }
    EXPECT_EQ(0u, app->tasks.GetCount());
}
