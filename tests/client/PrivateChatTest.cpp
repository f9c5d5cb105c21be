// Answering invitations, joining, leaving and the chat subject, through the
// view-hit dispatcher and compared at the peer byte for byte.
#include "ClientFixture.h"

#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/windows/chat/CMyChatSubjectWin.h"
#include "client/app/MyWindowFinders.h"
#include "client/views/SMyUserListItem.h"
#include "framework/ui/SHitRecord.h"
#include "framework/views/UEditText.h"
#include "tests/support/DialogScript.h"

#include <deque>
#include <map>

namespace {

using Bytes = peer::Bytes;

// The user at the real Chat Subject dialog: types, then presses.
DialogScript& SubjectUser()
{
    // One script serves all tests of this file and outlives each fixture, so SetUp and TearDown
    // both clear it; steps left over would otherwise play into the next test's dialog.
    static DialogScript script;
    return script;
}

// The cast is unchecked. It holds because the script is attached only to windows of
// CMyChatSubjectWin.
CTextView* SubjectEntry(CWindow& w)
{
    return static_cast<CMyChatSubjectWin&>(w).GetEntry();
}

void Type(CTextView* field, const std::string& text)
{
    field->SetText(text.data(), Uint32(text.size()));
}

// The buffer gets its size from the view before the text is read into it; an empty view gives an
// empty string without asking the engine.
std::string TextOf(CTextView* view)
{
    std::string s(view->GetTextLength(), '\0');
    if (!s.empty())
        UEditText::GetText(view->GetEngine(), s.data(), Uint32(s.size()));
    return s;
}

// The real user list's rows: id, flags, name.
struct Row {
    Uint16 id, flags;
    std::string name;
    // Lets EXPECT_EQ compare whole lists of rows at once, order included.
    bool operator==(const Row&) const = default;
};
// Rows are counted from 1, so the last index is the count itself. The name is copied by its stored
// length and needs no terminator; an index without a row is left out.
std::vector<Row> RowsOf(CMyUserListView* list)
{
    std::vector<Row> rows;
    for (Uint32 i = 1; i <= list->GetItemCount(); i++)
        if (const SMyUserListItem* r = list->GetRow(i))
            rows.push_back({r->userID, r->flags, std::string(reinterpret_cast<const char*>(r->Name()), r->nameLength)});
    return rows;
}

Bytes ChatID(Uint32 id) { return peer::FieldList().AddInteger(114, id).Encode(); }

// Builds one user as the server sends it: id, icon, flags and name length as 16-bit numbers, high
// byte first, then the name. User 7 with icon 414, flags 2 and name "ann" gives 0 7, 1 158, 0 2, 0
// 3 and the three letters.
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
        SubjectUser().Clear();
        SubjectUser().PlayEach<CMyChatSubjectWin>(&subjectDialogs);
    }
    // The script is static but holds the address of this fixture's counter, so it is cleared while
    // the counter still exists. No subject dialog may be open by then.
    void TearDown() override
    {
        SubjectUser().Clear();
        EXPECT_FALSE(IsWindowOpen<CMyChatSubjectWin>());
        ClientTest::TearDown();
    }
    int subjectDialogs = 0;
    // Sends a command the way a click in the window would, so a test covers the choice of handler
    // as well as the handler. The window may be null.
    void Hit(CWindow* window, Uint32 id)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = kHitAction;
        app->HandleViewHit(window, &hit);
    }
    // The serial is noted while the window lives. Afterwards the pointer serves as a key only, and
    // the serial tells this window from a later one at the same address.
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
        // Requests arrive in the order they were sent, so once the marker is the last one at the
        // peer, all earlier ones are there too. That lets a test show that nothing was sent
        // without waiting for some fixed time. No test may use 0xFFFF as a chat of its own.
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
    // Meant for windows made by Invite: for others the map has no serial and would supply 0.
    bool InWindowList(CWindow* w) { return CWindow::IsLive(w, serials[w]); }
    std::map<CWindow*, Uint64> serials; // of the invitations made
};

} // namespace

TEST_F(PrivateChatTest, JoiningOpensOneWindowAndFillsItFromTheReply)
{
    LogInToPeer();
    // The reply is set up before the hit that asks for it. The second user has an id and an icon
    // that fill both bytes, so swapped bytes would show.
    server.OnRequest(115, peer::Reply::Ok(peer::FieldList()
                                              .AddText(115, "Plans")
                                              .Add(300, UserEntry(7, 414, 2, "ann"))
                                              .Add(300, UserEntry(0x1234, 0xFFFF, 0, "bob"))));
    FakeInvite* invite = Invite(0x10203);
    Hit(invite, kCmdAcceptChat);
    // These checks run before anything is pumped: the invitation closes and the chat window opens
    // at once, still empty. The reply fills it later.
    EXPECT_FALSE(InWindowList(invite));
    CMyPrivateChatWin* win = CMyPrivateChatWin::GetFirst();
    ASSERT_NE(nullptr, win);
    EXPECT_EQ(nullptr, win->GetNextChat());
    EXPECT_EQ(win, app->FindPrivateChatWin(0x10203));
    EXPECT_TRUE(win->IsVisible());
    EXPECT_EQ("Joining private chat...", tasksWin.list.added.back());

    ASSERT_TRUE(PumpUntil([&] { return win->GetUserList()->GetItemCount() > 0; }));
    auto join = server.RequestsOfType(115);
    ASSERT_EQ(1u, join.size());
    EXPECT_EQ(ChatID(0x10203), join[0].data); // 4 bytes for an id above 0xFFFF
    Uint8 subject[256];
    win->GetSubject(subject);
    EXPECT_EQ("Plans", Str(subject));
    EXPECT_EQ((std::vector<Row>{{7, 2, "ann"}, {0x1234, 0, "bob"}}), RowsOf(win->GetUserList()));
    // Finished tasks stay in the list until they are deleted, so the condition does that itself on
    // every round.
    EXPECT_TRUE(PumpUntil([&] { app->DeleteFinishedTasks(); return app->tasks.GetCount() == 0; }));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PrivateChatTest, JoiningAChatAlreadyOpenOnlyDropsTheInvitation)
{
    LogInToPeer();
    auto* open = new FakePrivateChat(9);
    FakeInvite* invite = Invite(9);
    // Compared with the count after the hit, so tasks left from logging in do not matter.
    const Uint32 tasks = app->tasks.GetCount();
    Hit(invite, kCmdAcceptChat);
    EXPECT_FALSE(InWindowList(invite));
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
    // The delay leaves time to delete the window before the answer comes.
    server.OnRequest(115, peer::Reply::Ok(peer::FieldList().AddText(115, "late")).Delay(std::chrono::milliseconds(30)));
    Hit(Invite(3), kCmdAcceptChat);
    ASSERT_NE(nullptr, app->FindPrivateChatWin(3));
    delete app->FindPrivateChatWin(3); // closed by the user while the reply is on its way
    // The task must still come to its end when the reply finds no window for chat 3, and must not
    // open a new one.
    EXPECT_TRUE(PumpUntil([&] { app->DeleteFinishedTasks(); return app->tasks.GetCount() == 0; }));
    EXPECT_EQ(nullptr, app->FindPrivateChatWin(3));

    server.OnRequest(115, peer::Reply::Error(5, "No such chat"));
    Hit(Invite(4), kCmdAcceptChat);
    // The window is open before the server has answered; the error then closes it again.
    ASSERT_NE(nullptr, app->FindPrivateChatWin(4));
    ASSERT_TRUE(PumpUntil([&] { return app->FindPrivateChatWin(4) == nullptr; }));
    // The alert gets its own wait, since it need not be up yet when the window has gone. The
    // server's words are searched for, as other text may stand around them.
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
    EXPECT_EQ(nullptr, CMyPrivateChatWin::GetFirst());
    auto sent = RequestsThroughMarker();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(114, sent[0].Type());
    // One field, number 114, two bytes long, with the value 0x0042; each number has its high byte
    // first. A reason or a name would add a second field.
    EXPECT_EQ((Bytes{0, 1, 0, 114, 0, 2, 0, 0x42}), sent[0].data);
    EXPECT_EQ(0, sent[0].header.isReply);
}

TEST_F(PrivateChatTest, LeavingDeletesTheWindowAndSendsLeave)
{
    LogInToPeer();
    auto* win = new FakePrivateChat(0x70000);
    app->LeaveChat(win);
    // A null window is accepted and sends nothing: only one request comes before the marker.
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
    auto* win = new CMyPrivateChatWin(nullptr);
    win->SetChatID(12);
    win->SetSubject(P("old subject").data());
    // The hits reach the dialog in turn. Hit 1 sends and closes; 7 and 0 leave it open, so the
    // last case needs all three.
    struct Case { std::string typed; std::vector<Uint32> hits; Bytes expected; };
    // 255 is the most a Pascal string's length byte can count. The last case types 258 bytes, and
    // its "xyz" must be missing from the request.
    const std::string longest(255, 's');
    const Case cases[] = {
        {"new one", {1}, peer::FieldList().AddInteger(114, 12).AddText(115, "new one").Encode()},
        // An empty subject clears it: field 115 with no data.
        {"", {1}, Bytes{0, 2, 0, 114, 0, 2, 0, 12, 0, 115, 0, 0}},
        // Other hits wait; more than 255 bytes go out cut.
        {longest + "xyz", {7, 0, 1}, peer::FieldList().AddInteger(114, 12).AddText(115, longest).Encode()},
    };
    // All steps are queued before the hit, because the dialog runs inside it: when Hit returns,
    // the script is through and the window is gone.
    for (const Case& c : cases) {
        // The user types over the selected subject before the first hit.
        SubjectUser().Then([t = c.typed](CWindow& w) { Type(SubjectEntry(w), t); });
        for (Uint32 h : c.hits)
            SubjectUser().Press(h);
        Hit(win, kCmdSetChatSubject);
        EXPECT_TRUE(SubjectUser().Finished());
        EXPECT_FALSE(IsWindowOpen<CMyChatSubjectWin>());
    }
    Uint8 subject[256];
    win->GetSubject(subject);
    EXPECT_EQ("old subject", Str(subject)); // changes when the server says so
    auto sent = RequestsThroughMarker();
    // One request for each case, in the same order, so the index pairs them below.
    ASSERT_EQ(std::size(cases), sent.size());
    for (size_t i = 0; i < sent.size(); i++) {
        EXPECT_EQ(120, sent[i].Type());
        EXPECT_EQ(cases[i].expected, sent[i].data) << i;
    }
    delete win;
}

TEST_F(PrivateChatTest, TheDialogStartsWithTheCurrentSubjectSelected)
{
    LogInToPeer();
    auto* win = new CMyPrivateChatWin(nullptr);
    win->SetChatID(5);
    win->SetSubject(P("current").data());
    std::string shown;
    // The start values could not pass the checks, so the script must really have read the
    // selection. "current" has seven letters, hence 0 to 7. The locals can be captured by
    // reference since the dialog ends before Hit returns.
    Uint32 selStart = 1, selEnd = 0;
    SubjectUser()
        .Then([&](CWindow& w) {
            shown = TextOf(SubjectEntry(w));
            UEditText::GetSelection(SubjectEntry(w)->GetEngine(), selStart, selEnd);
        })
        .Press(2);
    Hit(win, kCmdSetChatSubject);
    EXPECT_EQ("current", shown);
    EXPECT_EQ(0u, selStart);
    EXPECT_EQ(7u, selEnd);
    delete win;
}

TEST_F(PrivateChatTest, CancelNotLoggedInOrNoWindowSendNothing)
{
    LogInToPeer();
    auto* win = new CMyPrivateChatWin(nullptr);
    win->SetChatID(5);
    // Hit 3 leaves the dialog open and hit 2 cancels it; the typed text must not go out either
    // way.
    SubjectUser().Then([](CWindow& w) { Type(SubjectEntry(w), "never"); }).Press(3).Press(2);
    Hit(win, kCmdSetChatSubject);
    EXPECT_TRUE(SubjectUser().Finished());

    // Only the flag goes, not the connection, so a request sent in spite of it would reach the
    // peer and be found before the marker. The dialog still opens, and its hit 1 sends nothing.
    app->state &= Uint8(~kStateLoggedIn);
    SubjectUser().Then([](CWindow& w) { Type(SubjectEntry(w), "never"); }).Press(1);
    Hit(win, kCmdSetChatSubject);
    EXPECT_TRUE(SubjectUser().Finished());
    app->state |= kStateLoggedIn;

    // A dialog whose window goes while it waits ends as Cancel.
    SubjectUser().Then([](CWindow& w) { delete &w; });
    Hit(win, kCmdSetChatSubject);
    EXPECT_TRUE(SubjectUser().Finished());

    Hit(nullptr, kCmdSetChatSubject);
    Hit(nullptr, kCmdAcceptChat);
    Hit(nullptr, kCmdDeclineChat);
    delete win;
    EXPECT_TRUE(RequestsThroughMarker().empty());
}

TEST_F(PrivateChatTest, InvitingSendsOneUserIDPerUserAndOpensTheNewChat)
{
    LogInToPeer();
    // The reply carries the new chat's id and one user in separate fields. The row expected below
    // takes its id from 103, its flags from 112 and its name from 102.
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
    CMyPrivateChatWin* win = app->FindPrivateChatWin(0x20001);
    EXPECT_TRUE(win->IsVisible());
    EXPECT_EQ((std::vector<Row>{{5, 3, "carl"}}), RowsOf(win->GetUserList()));

    // The task is made directly here to invite two users at once.
    const Uint32 ids[] = {5, 0x12345};
    new CMyInviteNewChatTask(ids, 2);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(112).size() == 2; }));
    auto sent = server.RequestsOfType(112);
    EXPECT_EQ((Bytes{0, 1, 0, 103, 0, 2, 0, 5}), sent[0].data);
    // Field 103 is repeated for each user, and 0x12345 needs four bytes. That this is the second
    // request also shows that the call with user 0 sent none.
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(103, 0x12345).Encode(), sent[1].data);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PrivateChatTest, WithoutASessionTheErrorPassesOnAndNoWindowStays)
{
    // Not connected: the answer cannot be sent; the windows are gone all the same.
    for (Uint32 hit : {Uint32(kCmdAcceptChat), Uint32(kCmdDeclineChat)}) {
        FakeInvite* invite = Invite(6);
        bool raised = false;
        // The error leaves the dispatcher and is caught here, so the windows can be checked after
        // it. Without the flag, a hit that raised nothing would go unnoticed.
        try {
            Hit(invite, hit);
        } catch (const SError&) {
            raised = true;
        }
        EXPECT_TRUE(raised) << hit;
        EXPECT_FALSE(InWindowList(invite)) << hit;
        EXPECT_EQ(nullptr, CMyPrivateChatWin::GetFirst()) << hit;
    }
    // A join that could not be sent leaves no task behind either.
    EXPECT_EQ(0u, app->tasks.GetCount());
}
