// The public and private chat windows through the real dispatcher: their
// layouts before and after a resize, what the core writes into them, the
// keys they take, subjects, user drops and leaving; a chat log that cannot
// grow costs none of their lines.
#include "ChatWindowFixture.h"

#include "client/app/CMyChatLog.h"
#include "client/app/MyClientIDs.h"
#include "client/app/UMyDataFolder.h"
#include "client/views/CMySubjectView.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/chat/MyChatParts.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/views/CIconButtonView.h"
#include "platform/display_offscreen.h"
#include "tests/support/FileSizeLimit.h"

#include <atomic>
#include <functional>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

struct ChatWinTest : ChatWindowTest {
    CMyPublicChatWin* chat = nullptr;
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        chat = new CMyPublicChatWin(nullptr);
        app->publicChatWindow = chat;
    }
    void TearDown() override
    {
        app->publicChatWindow = nullptr;
        delete chat;
        ChatWindowTest::TearDown();
    }
    void Hit(CWindow* w, Uint32 id, Uint32 type = kHitAction, const void* data = nullptr, Uint16 n = 0)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = type;
        hit.dataLength = n;
        if (n)
            std::memcpy(hit.data, data, n);
        app->HandleViewHit(w, &hit);
    }
    // Requests of a type the peer saw up to a marker line sent after them.
    std::vector<peer::Transaction> RequestsThrough(std::uint16_t type)
    {
        static const Uint8 kMarker[] = "#marker";
        auto marked = [&] {
            for (auto& t : server.RequestsOfType(105))
                if (t.data == peer::FieldList().AddText(101, "#marker").Encode())
                    return true;
            return false;
        };
        StFieldData fields;
        UFieldData::AddField(fields, kFieldData, kMarker, 7);
        UTransactSession::SendTransaction(app->session, kTranChatSend, fields);
        EXPECT_TRUE(PumpUntil(marked));
        return server.RequestsOfType(type);
    }
};

TEST_F(ChatWinTest, ThePublicChatLaysOutAndResizesAsItsPartsSay)
{
    EXPECT_EQ("Public Chat", TitleOf(*chat));
    EXPECT_EQ("0,0,360,193", RectText(ContentOf(*chat)));
    EXPECT_EQ("5,5,355,142", RectText(InWindow(chat->GetChatScroller())));
    EXPECT_EQ("5,145,355,188", RectText(InWindow(chat->GetEntryScroller())));
    // Larger: both widen, the entry keeps its height at the bottom.
    SRect r;
    chat->GetBounds(r);
    chat->SetWindowBounds({r.left, r.top, r.left + 500, r.top + 300});
    EXPECT_EQ("5,5,495,249", RectText(InWindow(chat->GetChatScroller())));
    EXPECT_EQ("5,252,495,295", RectText(InWindow(chat->GetEntryScroller())));
}

TEST_F(ChatWinTest, LinesAndNoticesFollowTheCoreAndEscapeEmptiesTheEntryAnywhere)
{
    LogInToPeer();
    chat->SetVisible(1);
    // The first line of an empty chat loses its leading CR; a lone CR adds nothing.
    Deliver(106, peer::FieldList().AddText(101, "\r"), [&] { return true; });
    PumpFor(20ms);
    EXPECT_EQ("", TextOf(chat->GetChatText()));
    Deliver(106, peer::FieldList().AddText(101, "\r ann:  hi"), [&] { return TextOf(chat->GetChatText()) != ""; });
    EXPECT_EQ(" ann:  hi", TextOf(chat->GetChatText()));
    // Many lines scroll to the bottom while the entry has the focus...
    for (int i = 0; i < 30; i++)
        server.SendUnasked(106, peer::FieldList().AddText(101, "\r line " + std::to_string(i)));
    ASSERT_TRUE(PumpUntil([&] { return TextOf(chat->GetChatText()).find("line 29") != std::string::npos; }));
    EXPECT_TRUE(chat->GetChatScroller()->IsScrolledToBottom());
    // ...and not while the user reads in the chat text.
    chat->GetChatScroller()->ScrollToTop();
    chat->GetChatText()->SetState(kViewActive);
    Deliver(106, peer::FieldList().AddText(101, "\r later"),
            [&] { return TextOf(chat->GetChatText()).find("later") != std::string::npos; });
    Int32 h = 0, v = -1;
    chat->GetChatScroller()->GetScrollPosition(h, v);
    EXPECT_EQ(0, v);

    Type(chat->GetEntryText(), "typed");
    EXPECT_TRUE(chat->HandleKeyDown(KeyOf(27, kKeyCodeEscape)));
    EXPECT_EQ("", TextOf(chat->GetEntryText()));
    // Return in the entry sends the line as 105.
    Type(chat->GetEntryText(), "hello there");
    Hit(chat, kCmdSendPublicChat);
    auto sent = RequestsThrough(105);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(peer::FieldList().AddText(101, "hello there").Encode(), sent[sent.size() - 2].data);
    EXPECT_EQ("", TextOf(chat->GetEntryText()));
}

// The chat windows give their texts the chat's limit. A chat text at its
// limit (a small one here) drops its oldest lines for each new line the
// server sends, says so once in the chat and raises no alert; the newest
// line is always shown last.
TEST_F(ChatWinTest, AFullChatDropsItsOldestLinesAndSaysSoOnce)
{
    EXPECT_EQ(chat->GetChatText()->GetTextLimit(), MyChatParts::kChatTextLimit);
    CMyPrivateChatWin priv(nullptr);
    EXPECT_EQ(priv.GetChatText()->GetTextLimit(), MyChatParts::kChatTextLimit);

    LogInToPeer();
    chat->SetVisible(1);
    constexpr Uint32 kLimit = 2000;
    chat->GetChatText()->SetTextLimit(kLimit);
    const std::string kNotice = "The chat is full";
    auto count = [&](const std::string& what) {
        const std::string text = TextOf(chat->GetChatText());
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    auto send = [&](int from, int to) {
        for (int i = from; i < to; i++)
            server.SendUnasked(106, peer::FieldList().AddText(101, "\r guest:  line " + std::to_string(i) +
                                                                       std::string(Uint32(i % 30), '.')));
        const std::string last = " guest:  line " + std::to_string(to - 1) + std::string(Uint32((to - 1) % 30), '.');
        ASSERT_TRUE(PumpUntil([&] {
            const std::string text = TextOf(chat->GetChatText());
            return text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0;
        })) << TextOf(chat->GetChatText()).substr(0, 200);
    };
    // just past the limit: the notice once
    send(0, 80);
    EXPECT_EQ(count(kNotice), 1u);
    EXPECT_LE(chat->GetChatText()->GetTextLength(), kLimit);
    // many limits later: never again, the text still at its limit
    send(80, 600);
    EXPECT_EQ(count(kNotice), 0u);
    EXPECT_LE(chat->GetChatText()->GetTextLength(), kLimit);
    EXPECT_GT(chat->GetChatText()->GetTextLength(), kLimit * 3 / 4);
    EXPECT_EQ(TextOf(chat->GetChatText()).compare(0, 14, " guest:  line "), 0) << "a whole line first";
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown.front().text;
    EXPECT_TRUE(chat->GetChatScroller()->IsScrolledToBottom());
}

// A chat log that cannot grow (here at the file size limit) costs no line:
// each line and private message the server sends is still shown, the failure
// is told once, and the log stays as it was.
TEST_F(ChatWinTest, WhatTheChatLogCannotTakeIsStillShownAndTheFailureToldOnce)
{
    alerts.InstallErrorAlerts();
    struct Uninstall {
        ~Uninstall() { FakeAlerts::RemoveErrorAlerts(); }
    } uninstall;
    LogInToPeer();
    chat->SetVisible(1);
    app->chatLog->SetEnabled(true);
    const std::string path = UMyDataFolder::GetDataFolderPath() + "/" + CMyChatLog::kFileName;
    const std::uintmax_t size = std::filesystem::file_size(path);
    auto messageWindow = [] {
        CMyPrivMsgWin* found = nullptr;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (auto* m = dynamic_cast<CMyPrivMsgWin*>(w))
                found = m;
        return found;
    };
    {
        FileSizeLimit limit(size + 20);
        for (int i = 0; i < 3; i++)
            server.SendUnasked(106, peer::FieldList().AddText(101, "\r ann:  line " + std::to_string(i)));
        server.SendUnasked(104, peer::FieldList().AddInteger(103, 5).AddText(102, "Admin").AddText(101, "hi"));
        ASSERT_TRUE(PumpUntil([&] { return messageWindow() != nullptr; })) << TextOf(chat->GetChatText());
    }
    const std::string text = TextOf(chat->GetChatText());
    for (int i = 0; i < 3; i++)
        EXPECT_NE(std::string::npos, text.find("ann:  line " + std::to_string(i))) << text;
    EXPECT_EQ(1u, alerts.Errors().size());
    EXPECT_EQ(size, std::filesystem::file_size(path));
    delete messageWindow();
    app->chatLog->SetEnabled(false);
}

TEST_F(ChatWinTest, PublicChatWithAltEmptiesTheChatByButtonAndKeyAndShowsNothing)
{
    LogInToPeer();
    SetSomeAccess({9, 10});
    toolbar.UpdateButtons();
    toolbar.SetVisible(1);
    CIconButtonView* button = toolbar.GetButton(kCmdPublicChat);
    ASSERT_TRUE(button && button->IsEnabled());
    // The program's keys, as its window services install them.
    UWindow::SetKeyCommands(CMyApplication::kKeyCommands, Uint32(std::size(CMyApplication::kKeyCommands)),
                            &CApplication::AppMessageProc, app);
    struct StKeys {
        ~StKeys() { UWindow::SetKeyCommands(nullptr, 0, nullptr, nullptr); }
    } keys;
    CTextView* text = chat->GetChatText();
    const Int32 emptyHeight = text->GetBounds().Height();
    auto lines = [&](const std::string& tag) {
        for (int i = 0; i < 20; i++)
            server.SendUnasked(106, peer::FieldList().AddText(101, "\r " + tag + " " + std::to_string(i)));
        ASSERT_TRUE(PumpUntil([&] { return TextOf(text).find(tag + " 19") != std::string::npos; }));
        ASSERT_GT(text->GetBounds().Height(), emptyHeight);
    };
    struct Case {
        const char* how;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Alt-click", [&] { Click(toolbar, button, platform::display::kModAlt); }},
        {"Alt-Control-click", [&] { Click(toolbar, button, platform::display::kModAlt | platform::display::kModControl); }},
        {"Alt+F3", [&] { Key(toolbar, kKeyCodeF1 + 2, platform::display::kModAlt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        lines(c.how);
        c.act();
        EXPECT_EQ("", TextOf(text));
        EXPECT_EQ(emptyHeight, text->GetBounds().Height()) << "regrown to its empty height";
        EXPECT_FALSE(chat->IsVisible()) << "emptied, not shown";
    }
    // Without Alt the same button and key show the chat and keep its text.
    lines("kept");
    Click(toolbar, button, platform::display::kModControl);
    EXPECT_TRUE(chat->IsVisible());
    EXPECT_NE(std::string::npos, TextOf(text).find("kept 19"));
    chat->SetVisible(0);
    Key(toolbar, kKeyCodeF1 + 2, 0);
    EXPECT_TRUE(chat->IsVisible());
    EXPECT_NE(std::string::npos, TextOf(text).find("kept 19"));
}

// The user information text as well: read-only texts put the caret first.
TEST_F(ChatWinTest, TabbingIntoAChatOrUserInformationTextSelectsNothing)
{
    auto* priv = new CMyPrivateChatWin(nullptr);
    auto* info = new CMyUserInfoWin(nullptr);
    for (CWindow* w : {static_cast<CWindow*>(chat), static_cast<CWindow*>(priv), static_cast<CWindow*>(info)}) {
        CTextView* text = w == chat ? chat->GetChatText() : w == priv ? priv->GetChatText() : info->GetText();
        SCOPED_TRACE(w == chat ? "public" : w == priv ? "private" : "user information");
        text->SetText("one\rtwo", 7);
        w->SetVisible(1);
        w->BringToFront(true);
        Settle();
        // Stepped into by the focus, the chat text puts the caret first.
        ASSERT_TRUE(PumpUntil([&] { return text->GetState() == kViewInactive; }));
        ASSERT_TRUE(text->TabFocusNext());
        Uint32 start = 1, end = 1;
        UEditText::GetSelection(text->GetEngine(), start, end);
        EXPECT_EQ(0u, start);
        EXPECT_EQ(0u, end);
        w->SetVisible(0);
    }
    delete info;
    delete priv;
}

TEST_F(ChatWinTest, PrivateChatLayoutAndSubjects)
{
    CMyPrivateChatWin w(nullptr);
    EXPECT_EQ("Private Chat", TitleOf(w));
    EXPECT_EQ("0,0,565,208", RectText(ContentOf(w)));
    EXPECT_EQ("5,5,355,140", RectText(InWindow(w.GetChatScroller())));
    EXPECT_EQ("360,28,560,188", RectText(InWindow(w.GetUserScroller())));
    EXPECT_EQ("-1,193,566,209", RectText(InWindow(w.GetSubjectView())));
    EXPECT_EQ("5,145,355,188", RectText(InWindow(dynamic_cast<CView*>(w.GetEntryText()->GetHandler()))));
    const char* buttons[3] = {"360,3,384,27", "387,3,411,27", "414,3,438,27"};
    const Uint32 ids[3] = {kCmdPrivateChat, kCmdPrivateMessage, kCmdGetInfo};
    for (Uint32 b = 0; b < 3; b++) {
        EXPECT_EQ(buttons[b], RectText(InWindow(w.GetButton(b)))) << b;
        EXPECT_EQ(ids[b], w.GetButton(b)->GetID()) << b;
    }
    EXPECT_EQ(kCmdChatUserList, w.GetUserList()->GetID());
    EXPECT_EQ(kCmdSetChatSubject, w.GetSubjectView()->GetID());
    struct Case {
        std::string subject, title;
    };
    const std::string s49(49, 'a'), s50 = std::string(49, 'a') + "b";
    const Case cases[] = {
        {"", "Private Chat"},
        {"Plans", "Private Chat:  Plans"},
        {s49, "Private Chat:  " + s49},                     // 64 characters, whole
        {s50, "Private Chat:  " + s49 + "..."},             // cut at 64, dots added
        {std::string(255, 'z'), "Private Chat:  " + std::string(49, 'z') + "..."},
    };
    for (const Case& c : cases) {
        w.SetSubject(P(c.subject).data());
        EXPECT_EQ(c.title, TitleOf(w)) << c.subject.size();
        Uint8 back[256];
        w.GetSubject(back);
        EXPECT_EQ(c.subject, Str(back)) << "the subject line keeps it whole";
    }
    // Wider: the user column moves with the right edge, the subject stretches.
    SRect r;
    w.GetBounds(r);
    w.SetWindowBounds({r.left, r.top, r.left + 665, r.top + 208});
    EXPECT_EQ("-1,193,666,209", RectText(InWindow(w.GetSubjectView())));
    EXPECT_EQ(660, InWindow(w.GetUserScroller()).right);
    EXPECT_EQ(460, InWindow(w.GetButton(0)).left) << "the buttons go with the user column";
}

TEST_F(ChatWinTest, TwoPrivateChatsKeepTheirOwnLinesAndClosingLeavesOnce)
{
    LogInToPeer();
    auto* a = new CMyPrivateChatWin(nullptr);
    auto* b = new CMyPrivateChatWin(nullptr);
    a->SetChatID(0x101);
    b->SetChatID(0x102);
    EXPECT_EQ(b, CMyPrivateChatWin::GetFirst()) << "newest first";
    EXPECT_EQ(a, b->GetNextChat());
    Deliver(106, peer::FieldList().AddInteger(114, 0x101).AddText(101, "\r to a"),
            [&] { return TextOf(a->GetChatText()) != ""; });
    Deliver(106, peer::FieldList().AddInteger(114, 0x102).AddText(101, "\r to b"),
            [&] { return TextOf(b->GetChatText()) != ""; });
    Deliver(119, peer::FieldList().AddInteger(114, 0x102).AddText(115, "B's"),
            [&] { return TitleOf(*b) != "Private Chat"; });
    EXPECT_EQ(" to a", TextOf(a->GetChatText()));
    EXPECT_EQ(" to b", TextOf(b->GetChatText()));
    EXPECT_EQ("Private Chat", TitleOf(*a));
    EXPECT_EQ("Private Chat:  B's", TitleOf(*b));
    // Escape empties the entry.
    Type(a->GetEntryText(), "x");
    a->HandleKeyDown(KeyOf(27, kKeyCodeEscape));
    EXPECT_EQ("", TextOf(a->GetEntryText()));

    // The close box leaves the chat: 116 once; the end of the connection none.
    Hit(a, kCloseHitID, kHitClose);
    EXPECT_EQ(nullptr, app->FindPrivateChatWin(0x101));
    auto left = RequestsThrough(116);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(peer::FieldList().AddInteger(114, 0x101).Encode(), left[0].data);
    app->Disconnect();
    EXPECT_EQ(nullptr, CMyPrivateChatWin::GetFirst()) << "the connection took its chats";
    EXPECT_EQ(1u, server.RequestsOfType(116).size());
}

// The list reports a drop as kind 4 with the user id and the chat id, 4
// bytes each; only that record invites.
TEST_F(ChatWinTest, ADropOnTheListInvitesOnlyWithItsEightBytes)
{
    LogInToPeer();
    auto* w = new CMyPrivateChatWin(nullptr);
    w->SetChatID(0x10203);
    const Uint32 ids[2] = {7, 0x10203};
    Uint8 eight[8], nine[9] = {};
    std::memcpy(eight, ids, 8);
    std::memcpy(nine, ids, 8);
    Hit(w, kCmdChatUserList, kHitDrop, eight, 8);
    Hit(w, kCmdChatUserList, kHitDrop, nine, 9);
    Hit(w, kCmdChatUserList, kHitDrop, eight, 4);
    auto invites = RequestsThrough(113);
    ASSERT_EQ(1u, invites.size());
    EXPECT_EQ(peer::FieldList().AddInteger(103, 7).AddInteger(114, 0x10203).Encode(), invites[0].data);
    // Not logged in: no invitation.
    app->state &= Uint8(~kStateLoggedIn);
    Hit(w, kCmdChatUserList, kHitDrop, eight, 8);
    app->state |= kStateLoggedIn;
    EXPECT_EQ(1u, RequestsThrough(113).size());
    delete w;
}

// A drag out of Online Users carries one user, the first selected row,
// whatever row the press was on; a private chat's own user dropped back
// onto its list invites no one.
TEST_F(ChatWinTest, ADragOfThreeUsersCarriesTheFirstAndTheChatsOwnInvitesNoOne)
{
    LogInToPeer();
    UDragAndDrop::Init();
    auto& display = *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    auto id = [](CWindow& w) { return w.GetRecord()->window; };
    CMyUserListWin users(nullptr);
    for (auto [user, name] : {std::pair<Uint16, const char*>{1, "Bob"}, {2, "Madam"}, {3, "Ada"}, {4, "Cy"}})
        users.GetUserList()->AddUser(user, 414, 0, P(name).data());
    users.SetWindowBounds({20, 20, 220, 240});
    users.SetVisible(1);
    auto* target = new CMyPrivateChatWin(nullptr);
    target->SetChatID(0x55);
    target->GetUserList()->AddUser(9, 414, 0, P("Eve").data());
    target->SetWindowBounds({300, 20, 865, 228});
    target->SetVisible(1);
    PumpFor(20ms);
    // The point of a row, in its window's content.
    auto rowPoint = [](CMyUserListView* list, Uint32 row) {
        SRect r;
        list->GetItemRect(row, r);
        const SRect in = InWindow(list);
        const SRect& b = list->GetBounds();
        return SPoint{in.left + 30, in.top + (r.top - b.top) + (r.bottom - r.top) / 2};
    };
    // The press and the first moves start the drag. The rest must come
    // from inside the drag's own loop, which runs only what is posted after
    // it began: a helper thread keeps posting until the drag has taken it.
    auto drag = [&](CWindow& from, SPoint start, CWindow& to, SPoint end) {
        auto moved = std::make_shared<std::atomic<bool>>(false);
        const platform::display::WindowId target = id(to);
        auto rest = [&display, moved, target, end] {
            if (*moved || !display.IsDragging())
                return;
            *moved = true;
            display.Move(target, end.x - 5, end.y - 5);
            display.Move(target, end.x, end.y);
            display.Release(target, 1, end.x, end.y);
        };
        std::thread poster([this, moved, rest] {
            for (int i = 0; i < 2000 && !*moved; i++) {
                loop->Post(rest);
                std::this_thread::sleep_for(5ms);
            }
        });
        display.Press(id(from), 1, start.x, start.y);
        display.Move(id(from), start.x + 4, start.y + 4);
        display.Move(id(from), start.x + 10, start.y + 10);
        EXPECT_TRUE(PumpUntil([&] { return *moved && !display.IsDragging(); }));
        poster.join();
    };

    for (Uint32 row : {2u, 3u, 4u})
        users.GetUserList()->SetItemSelected(row, true);
    drag(users, rowPoint(users.GetUserList(), 3), *target, {460, 110});
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(113).empty(); }));
    auto invites = server.RequestsOfType(113);
    EXPECT_EQ(peer::FieldList().AddInteger(103, 2).AddInteger(114, 0x55).Encode(), invites[0].data)
        << "Madam, the first of the three";
    for (Uint32 row : {2u, 3u, 4u})
        EXPECT_TRUE(users.GetUserList()->IsItemSelected(row)) << row;

    target->GetUserList()->SetItemSelected(1, true);
    drag(*target, rowPoint(target->GetUserList(), 1), *target, {460, 150});
    PumpFor(20ms);
    EXPECT_EQ(1u, RequestsThrough(113).size()) << "the chat's own drag";
    delete target;
}

} // namespace
