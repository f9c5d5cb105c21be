// Private messages: how a delivered one (104) is shown by server version,
// its option and the user's options; writing, replying and the notice of a
// recipient gone, at the peer byte for byte.
#include "CommandFixture.h"

#include "client/windows/chat/CMyCouldNotSendPrivMsgWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMySendPrivMsgWin.h"

namespace {

// Copies the bytes out and leaves the handle with the caller. A null handle reads as an empty
// string.
std::string HandleText(SHandle h)
{
    std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
    if (!s.empty())
        UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
    return s;
}

// A received-message window that keeps what it is given. It enters itself in made, oldest first,
// and its destructor takes it out, so the tests see a window close as made getting shorter.
struct FakePrivMsgWin : CMyPrivMsgWin {
    static inline std::vector<FakePrivMsgWin*> made;
    bool noReply = false;
    std::string text, quote;
    SHandle held = nullptr;
    ~FakePrivMsgWin() override
    {
        UMemory::DisposeHandle(held);
        made.erase(std::remove(made.begin(), made.end(), this), made.end());
    }
    void UpdateButtons() override {}
    // The window owns the handle from here until its destructor. It must live that long, because
    // GetMessageText hands it out again when a reply quotes the message.
    void SetMessageText(SHandle h) override
    {
        text = HandleText(h);
        held = h;
    }
    // Unlike the message, the quotation is not asked for again, so its handle is disposed of as
    // soon as it is copied.
    void ShowQuote(SHandle h) override
    {
        quote = HandleText(h);
        UMemory::DisposeHandle(h);
    }
    SHandle GetMessageText() override { return held; }
    static CMyPrivMsgWin* Make(CWindow*, bool noReply)
    {
        auto* w = new FakePrivMsgWin;
        w->noReply = noReply;
        made.push_back(w);
        return w;
    }
};

// The records are static because the window has already gone when a test looks at them.
struct FakeSendPrivMsgWin : CMySendPrivMsgWin {
    static inline DialogScript script;
    static inline int made = 0;
    static inline std::string recipient, quoted;
    TestTextView entry;
    void SetRecipient(CPstr name) override { recipient = Str(name); }
    CTextView* GetEntryText() override { return &entry; }
    void SetQuotedText(SHandle h) override
    {
        quoted = HandleText(h);
        UMemory::DisposeHandle(h);
    }
    // The script is attached before the window is handed back, so its steps are ready when the
    // caller runs the dialog. The count shows whether a dialog was opened at all.
    static CMySendPrivMsgWin* Make()
    {
        ++made;
        auto* w = new FakeSendPrivMsgWin;
        script.Play(w);
        return w;
    }
};

// Notes the name and the unsent text, then presses 1 by itself, so a test need not script the
// notice. The text is copied before its handle is disposed of.
struct FakeCouldNotSendWin : CMyCouldNotSendPrivMsgWin {
    static inline std::vector<std::pair<std::string, std::string>> shown; // name, text
    static CMyCouldNotSendPrivMsgWin* Make(CPstr name, SHandle text)
    {
        shown.emplace_back(Str(name), HandleText(text));
        UMemory::DisposeHandle(text);
        auto* w = new FakeCouldNotSendWin;
        DialogScript script;
        script.Press(1);
        script.Play(w);
        return w;
    }
};

// The step runs long after this call has returned, so it holds its own copy of the text. The cast
// is right only for scripts played to FakeSendPrivMsgWin.
DialogScript::Act Typing(const std::string& text)
{
    return [text](CWindow& w) { Type(static_cast<FakeSendPrivMsgWin&>(w).GetEntryText(), text); };
}

struct PrivateMessageCommandTest : CommandTest {
    // The records are static and outlive a test, so they are emptied first. User 5 goes into the
    // list because a reply looks for its recipient there; all rights are granted so that a test
    // can revoke the one it is about.
    void SetUp() override
    {
        CommandTest::SetUp();
        FakePrivMsgWin::made.clear();
        FakeSendPrivMsgWin::made = 0;
        FakeSendPrivMsgWin::script.Clear();
        FakeSendPrivMsgWin::recipient.clear();
        FakeSendPrivMsgWin::quoted.clear();
        FakeCouldNotSendWin::shown.clear();
        CMyPrivMsgWin::SetMaker(FakePrivMsgWin::Make);
        CMySendPrivMsgWin::SetMaker(FakeSendPrivMsgWin::Make);
        CMyCouldNotSendPrivMsgWin::SetMaker(FakeCouldNotSendWin::Make);
        LogInToPeer();
        GrantAll();
        userList.users.AddUser(5, 414, 0, P("Admin").data());
    }
    void TearDown() override
    {
        // Each delete shortens made through the destructor, so the loop takes the last one until
        // none is left; walking the vector while it shrinks would break its iterators.
        while (!FakePrivMsgWin::made.empty())
            delete FakePrivMsgWin::made.back();
        CMyPrivMsgWin::SetMaker(nullptr);
        CMySendPrivMsgWin::SetMaker(nullptr);
        CMyCouldNotSendPrivMsgWin::SetMaker(nullptr);
        CommandTest::TearDown();
    }
    // A 104 from user 5, handled; with option 0 the field is left out.
    void Receive(Uint16 option, const std::string& text, const std::string& quote = "")
    {
        // An empty text or quotation leaves its field out altogether, so a message without field
        // 101 can be delivered too.
        peer::FieldList f;
        f.AddInteger(103, 5).AddText(102, "Admin");
        if (option)
            f.AddInteger(113, option);
        if (!text.empty())
            f.AddText(101, text);
        if (!quote.empty())
            f.AddText(214, quote);
        DeliverAndSettle(104, f);
        UApplication::ProcessMessages(); // a notice's alert is posted
    }
    // The options of the 108s the peer saw since from.
    std::vector<Uint32> AnswersSince(size_t from)
    {
        // The index counts all 108s since the start of the test, oldest first, so a count taken
        // before an event picks out what came after it. A request without field 113 is given as 0.
        std::vector<Uint32> options;
        auto sent = RequestsThroughMarker(108);
        for (size_t i = from; i < sent.size(); i++)
            options.push_back(sent[i].fields.Integer(113).value_or(0));
        return options;
    }
};

} // namespace

TEST_F(PrivateMessageCommandTest, ReceiptByServerVersionOptionAndTheUsersOptions)
{
    // The four things a user can see; each combination below expects exactly one of them.
    enum Shown { kWindow, kWindowNoReply, kAlert, kNothing };
    struct UserOptions { const char* name; Uint8 bits; };
    const UserOptions users[] = {
        {"none", 0},
        {"refuse", kOptRefusePrivateMessages},
        {"auto", kOptAutomaticResponse},
        {"auto+refuse", kOptAutomaticResponse | kOptRefusePrivateMessages},
    };
    SetPstr(app->options.autoResponse, "away");
    // The two versions lie on either side of a change: below 151 the client itself applies the
    // user's options, from 151 on it shows the message and answers nothing. At 150 with "refuse",
    // option 1 shows nothing and sends 2; at 151 it opens a window and sends nothing.
    for (Uint16 version : {150, 151}) {
        for (const UserOptions& u : users) {
            for (Uint16 option = 0; option <= 4; option++) {
                SCOPED_TRACE(std::to_string(version) + " " + u.name + " option " + std::to_string(option));
                app->serverVersion = version;
                app->options.opt = u.bits;
                const bool old = version < 151;
                // Only options 0 and 1 may be answered. The answers themselves go out as 2 or 4,
                // so one answer never calls forth another.
                const bool answerable = option < 2;
                // What the user options make of it on an old server.
                const bool dropped = old && (u.bits & kOptRefusePrivateMessages);
                // The automatic response goes before the refusal: with both bits set the answer is
                // 4, and yet the message is dropped. With the refusal alone the answer is 2.
                std::vector<Uint32> answers;
                if (old && answerable && (u.bits & kOptAutomaticResponse))
                    answers = {4};
                else if (old && answerable && u.bits == kOptRefusePrivateMessages)
                    answers = {2};
                // Options 2 and 3 are notices and come as alerts, 4 comes in a window without a
                // reply, 0 and 1 in an ordinary one. A refusal on an old server overrides this,
                // for the notices as well.
                Shown shown = option == 2 || option == 3 ? kAlert : option == 4 ? kWindowNoReply : kWindow;
                if (dropped)
                    shown = kNothing;

                // Answers from earlier rounds are still in the peer's list, so only those after
                // this count belong to this round.
                const size_t sentBefore = server.RequestsOfType(108).size();
                ordered.shown.clear();
                Receive(option, "hello");
                EXPECT_EQ(answers, AnswersSince(sentBefore));
                EXPECT_EQ(shown == kWindow || shown == kWindowNoReply, FakePrivMsgWin::made.size() == 1);
                if (!FakePrivMsgWin::made.empty()) {
                    FakePrivMsgWin* w = FakePrivMsgWin::made[0];
                    EXPECT_EQ(shown == kWindowNoReply, w->noReply);
                    EXPECT_EQ("hello", w->text);
                    EXPECT_EQ("Private message from: Admin", TitleOf(*w));
                    EXPECT_EQ(5, w->GetUserID());
                    EXPECT_TRUE(w->IsVisible());
                    // The next round expects to find one window at most, so this one has to go
                    // first.
                    delete w;
                }
                ASSERT_EQ(shown == kAlert ? 1u : 0u, ordered.shown.size());
                if (shown == kAlert) {
                    EXPECT_EQ("Private message from: Admin", ordered.shown[0].title);
                    EXPECT_EQ("hello", ordered.shown[0].text);
                }
            }
        }
    }
    // The automatic response carries its text.
    auto sent = RequestsThroughMarker(108);
    // The rounds above compare only the option number. Here the whole request is compared: user,
    // option 4 and the text "away".
    auto firstAuto = std::find_if(sent.begin(), sent.end(), [](auto& t) { return t.fields.Integer(113) == 4u; });
    ASSERT_NE(sent.end(), firstAuto);
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 4).AddText(101, "away").Encode(), firstAuto->data);
}

TEST_F(PrivateMessageCommandTest, ANoticeWithoutTextShowsNothingAndAQuotationTravelsWithTheWindow)
{
    app->serverVersion = 151;
    // A notice is nothing but its text, so without field 101 there is no alert to show, and no
    // window opens in its place.
    Receive(2, "");
    Receive(3, "");
    EXPECT_TRUE(ordered.shown.empty());
    EXPECT_TRUE(FakePrivMsgWin::made.empty());
    Receive(1, "yes", "are you there?");
    ASSERT_EQ(1u, FakePrivMsgWin::made.size());
    EXPECT_EQ("yes", FakePrivMsgWin::made[0]->text);
    EXPECT_EQ("are you there?", FakePrivMsgWin::made[0]->quote);
}

TEST_F(PrivateMessageCommandTest, WithoutAWindowAMessageIsAnAlert)
{
    app->serverVersion = 151;
    // Takes out the maker that SetUp installed, so no window can be made and the message has to
    // fall back to an alert.
    CMyPrivMsgWin::SetMaker(nullptr);
    Receive(1, "still read");
    ASSERT_EQ(1u, ordered.shown.size());
    EXPECT_EQ("Private message from: Admin", ordered.shown[0].title);
    EXPECT_EQ("still read", ordered.shown[0].text);
}

TEST_F(PrivateMessageCommandTest, WhileMinimisedMessagesWaitFirstOrLastAsTheOptionSays)
{
    app->serverVersion = 151;
    // With the toolbar collapsed the windows are still made, but wait unseen in hiddenWindows.
    SetCollapsed(toolbar, true);
    Receive(1, "one");
    // The option decides for the message that arrives, not for those already waiting. "one" is
    // added at the end, "two" goes before it, and "three", with the option off again, goes last:
    // two, one, three.
    app->options.opt = kOptPrivMsgAtBack;
    Receive(1, "two");
    app->options.opt = 0;
    Receive(1, "three");
    ASSERT_EQ(3u, FakePrivMsgWin::made.size());
    ASSERT_EQ(3u, app->hiddenWindows.GetCount());
    std::vector<std::string> order;
    for (Uint32 i = 1; i <= 3; i++)
        order.push_back(static_cast<FakePrivMsgWin*>(app->hiddenWindows.GetItem(i))->text);
    EXPECT_EQ((std::vector<std::string>{"two", "one", "three"}), order);
    for (FakePrivMsgWin* w : FakePrivMsgWin::made)
        EXPECT_FALSE(w->IsVisible());
}

TEST_F(PrivateMessageCommandTest, AReplyQuotesTheMessageAndClosesItsWindow)
{
    app->serverVersion = 151;
    Receive(1, "question");
    ASSERT_EQ(1u, FakePrivMsgWin::made.size());
    FakePrivMsgWin* received = FakePrivMsgWin::made[0];
    // The first press finds the entry empty: it rings and leaves the dialog open. The typing step
    // waits for that bell, as text that came in earlier would let the first press send the
    // message.
    const int bells = Bells();
    FakeSendPrivMsgWin::script.Press(kDialogAction)
        .Then(Typing("answer"), [&] { return Bells() > bells; })
        .Press(kDialogAction);
    // The received window is deleted inside this call, so the pointer must not be used after it.
    Hit(received, kCmdReplyPrivateMessage);
    EXPECT_EQ("Admin", FakeSendPrivMsgWin::recipient);
    EXPECT_EQ("question", FakeSendPrivMsgWin::quoted);
    EXPECT_TRUE(FakePrivMsgWin::made.empty()) << "the received window closes";
    auto sent = RequestsThroughMarker(108);
    ASSERT_EQ(1u, sent.size());
    // The first message comes back as the quotation in field 214, after the answer's own text in
    // 101.
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 1).AddText(101, "answer").AddText(214, "question")
                  .Encode(),
              sent[0].data);
}

TEST_F(PrivateMessageCommandTest, TheRecipientLeavingWhileTypingGivesTheNotice)
{
    app->serverVersion = 151;
    Receive(1, "question");
    // The user is still listed when the dialog opens and gone when the button is pressed, so the
    // list must be looked at again on sending. The typed text is handed to the notice, nothing
    // reaches the peer, and the received window closes all the same.
    FakeSendPrivMsgWin::script.Then(Typing("too late"))
        .Then([&](CWindow&) { userList.users.RemoveUser(5, nullptr); })
        .Press(kDialogAction);
    Hit(FakePrivMsgWin::made.at(0), kCmdReplyPrivateMessage);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Admin", "too late"}}), FakeCouldNotSendWin::shown);
    EXPECT_TRUE(FakePrivMsgWin::made.empty());
    EXPECT_TRUE(RequestsThroughMarker(108).empty());
}

TEST_F(PrivateMessageCommandTest, ReplyRefusals)
{
    app->serverVersion = 151;
    Receive(1, "question");
    FakePrivMsgWin* received = FakePrivMsgWin::made.at(0);
    // User 5 stays gone for all three replies, yet the second alert names the right and the third
    // the connection. Both are therefore tested before the user is looked up.
    userList.users.RemoveUser(5, nullptr);
    Hit(received, kCmdReplyPrivateMessage);
    // From this version on the right to send counts, so revoking bit 40 now stops the reply.
    app->serverVersion = 182;
    Revoke(40);
    Hit(received, kCmdReplyPrivateMessage);
    app->ResetSession();
    Hit(received, kCmdReplyPrivateMessage);
    ASSERT_EQ(3u, ordered.shown.size());
    EXPECT_EQ("The user Admin is no longer connected to the Server.", ordered.shown[0].text);
    EXPECT_EQ("Server Message", ordered.shown[0].title);
    EXPECT_EQ(kAlertIconStop, ordered.shown[0].kind);
    EXPECT_EQ("You are not allowed to send private messages.", ordered.shown[1].text);
    EXPECT_EQ("Connection Closed", ordered.shown[2].title);
    EXPECT_EQ("You are no longer connected to the Server.", ordered.shown[2].text);
    // Each refusal comes before the dialog is made, so the user never types a text that cannot go
    // out.
    EXPECT_EQ(0, FakeSendPrivMsgWin::made);
    EXPECT_EQ(1u, FakePrivMsgWin::made.size()) << "the received window stays";
}

TEST_F(PrivateMessageCommandTest, ANewMessageIsLoggedAndSentAndTheRightCountsFrom182)
{
    // Version 0 (no version in the login reply): no bit-40 test.
    app->serverVersion = 0;
    Revoke(40);
    // Steps for one dialog only: the second call must be turned away before it opens another.
    FakeSendPrivMsgWin::script.Then(Typing("hi")).Press(kDialogAction);
    app->DoSendPrivateMessage(5, P("Admin").data());
    // The right has been missing all along; only the version changes between the two calls, and
    // with it the outcome.
    app->serverVersion = 182;
    app->DoSendPrivateMessage(5, P("Admin").data());
    EXPECT_EQ(1, FakeSendPrivMsgWin::made);
    ASSERT_EQ(1u, ordered.shown.size());
    EXPECT_EQ("You are not allowed to send private messages.", ordered.shown[0].text);
    // User 0 or not logged in: a beep.
    const int bells = Bells();
    app->DoSendPrivateMessage(0, P("nobody").data());
    EXPECT_EQ(bells + 1, Bells());
    auto sent = RequestsThroughMarker(108);
    ASSERT_EQ(1u, sent.size());
    // A new message has no field 214, unlike a reply, and only the first of the three calls sent
    // anything.
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 1).AddText(101, "hi").Encode(), sent[0].data);
}

TEST_F(PrivateMessageCommandTest, F9RaisesTheOldestReceivedWindow)
{
    app->HandleKeyCommand(kCmdShowPrivMsg, nullptr); // none: nothing
    app->serverVersion = 151;
    Receive(1, "first");
    Receive(1, "second");
    ASSERT_EQ(2u, FakePrivMsgWin::made.size());
    // The newer window is put in front first, so the older one can be there at the end only
    // because the command raised it.
    FakePrivMsgWin::made[1]->BringToFront(true);
    app->HandleKeyCommand(kCmdShowPrivMsg, nullptr);
    // The front window is asked for within the layer that the received windows share.
    EXPECT_EQ(FakePrivMsgWin::made[0], CWindow::GetFront(FakePrivMsgWin::made[0]->GetLayer()));
}
