// Private messages: how a delivered one (104) is shown by server version,
// its option and the user's options; writing, replying and the notice of a
// recipient gone, at the peer byte for byte.
#include "CommandFixture.h"

#include "client/windows/chat/CMyCouldNotSendPrivMsgWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMySendPrivMsgWin.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"

namespace {

// Copies a handle's bytes into a string. A null handle counts as size 0, and an empty result skips
// the read, so neither case reaches ReadFromHandle.
std::string HandleText(SHandle h)
{
    std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
    if (!s.empty())
        UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
    return s;
}

// The received-message windows the program made, oldest first.
std::vector<CMyPrivMsgWin*> Received()
{
    // The result is a separate list of pointers, so a caller may delete the windows while looping
    // over it. Hidden windows are included, because the walk does not look at visibility.
    std::vector<CMyPrivMsgWin*> out;
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (auto* r = dynamic_cast<CMyPrivMsgWin*>(w))
            out.push_back(r);
    return out;
}

std::string LabelText(CLabelView* label)
{
    return HandleText(label->GetText());
}

using SendDialog = ScriptedDialog<CMySendPrivMsgWin>;
using NoticeDialog = ScriptedDialog<CMyCouldNotSendPrivMsgWin>;

// What a Send Message dialog was given, read from it by a script step.
struct SeenDialog {
    std::string recipient, quoted;
    bool quoteShown = false;
};

DialogScript::Act Noting(SeenDialog& seen)
{
    // The step holds a reference, so the SeenDialog must outlive the script run. The texts are
    // copied while the dialog is open, which lets a test check them after it has closed.
    return [&seen](CWindow& w) {
        auto& d = static_cast<CMySendPrivMsgWin&>(w);
        seen.recipient = LabelText(d.GetRecipientLabel());
        seen.quoted = FieldText(d.GetQuoteText());
        seen.quoteShown = d.GetQuoteScroller()->IsVisible();
    };
}

DialogScript::Act Typing(const std::string& text)
{
    // The text is captured by value, since the step runs long after this call has returned.
    return [text](CWindow& w) { Type(static_cast<CMySendPrivMsgWin&>(w).GetEntryText(), text); };
}

struct PrivateMessageCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        // Both dialogs are armed before any test can cause one to open. The notice gets its steps
        // here, for all tests, while each test scripts the Send dialog for itself.
        SendDialog::Arm();
        NoticeDialog::Arm();
        shown.clear();
        // The notice, read and closed.
        NoticeDialog::script.Then([this](CWindow& w) { NoteNotice(static_cast<CMyCouldNotSendPrivMsgWin&>(w)); })
            .Press(1);
        LogInToPeer();
        // All rights are granted at the start, so a test about a missing right takes away just
        // that one with Revoke.
        GrantAll();
        // User 5 is the sender in every Receive. A reply looks for this entry, and removing it is
        // how the tests make the recipient leave.
        userList.users.AddUser(5, 414, 0, P("Admin").data());
    }
    void TearDown() override
    {
        // Received windows outlive the test body unless a reply closed them or the test deleted
        // them, and a leftover would upset the counts in the next test.
        for (CMyPrivMsgWin* w : Received())
            delete w;
        SendDialog::script.Clear();
        NoticeDialog::script.Clear();
        CommandTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> shown; // the notices: name line, text
    void NoteNotice(CMyCouldNotSendPrivMsgWin& w)
    {
        shown.emplace_back(LabelText(w.GetLabel()), FieldText(w.GetTextView()));
    }
    // A 104 from user 5, handled; with option 0 the field is left out.
    void Receive(Uint16 option, const std::string& text, const std::string& quote = "")
    {
        // Field 113 carries the option, 101 the text and 214 the quotation. The last two are left
        // out when empty, which is how a message without text is made.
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
        std::vector<Uint32> options;
        // The argument from is the number of 108s already on record, so the loop starts at the
        // first new one. An answer without field 113 is listed as 0.
        auto sent = RequestsThroughMarker(108);
        for (size_t i = from; i < sent.size(); i++)
            options.push_back(sent[i].fields.Integer(113).value_or(0));
        return options;
    }
};

} // namespace

TEST_F(PrivateMessageCommandTest, ReceiptByServerVersionOptionAndTheUsersOptions)
{
    // The four outcomes a delivered message can have. The expected one is worked out below from
    // version, user options and message option, over 2 x 4 x 5 = 40 combinations.
    enum Shown { kWindow, kWindowNoReply, kAlert, kNothing };
    struct UserOptions { const char* name; Uint8 bits; };
    const UserOptions users[] = {
        {"none", 0},
        {"refuse", kOptRefusePrivateMessages},
        {"auto", kOptAutomaticResponse},
        {"auto+refuse", kOptAutomaticResponse | kOptRefusePrivateMessages},
    };
    SetPstr(app->options.autoResponse, "away");
    // 150 and 151 lie on either side of the change. From 151 on, the user's options neither drop a
    // message nor cause an answer here.
    for (Uint16 version : {150, 151}) {
        for (const UserOptions& u : users) {
            for (Uint16 option = 0; option <= 4; option++) {
                SCOPED_TRACE(std::to_string(version) + " " + u.name + " option " + std::to_string(option));
                app->serverVersion = version;
                app->options.opt = u.bits;
                const bool old = version < 151;
                // Options 0 and 1 are ordinary messages. Options 2 and 3 appear as alerts and 4 as
                // a window without a reply button, and none of these three is ever answered, so
                // two programs cannot go on answering each other.
                const bool answerable = option < 2;
                // What the user options make of it on an old server.
                const bool dropped = old && (u.bits & kOptRefusePrivateMessages);
                // Dropping and answering are separate matters. With version 150, both user options
                // and option 1, the text "away" goes back as a 4 and nothing is shown. With option
                // 2 the message is dropped without an answer.
                std::vector<Uint32> answers;
                // The automatic response takes precedence over the refusal, so a 2 is expected
                // only when refusing is the single option set.
                if (old && answerable && (u.bits & kOptAutomaticResponse))
                    answers = {4};
                else if (old && answerable && u.bits == kOptRefusePrivateMessages)
                    answers = {2};
                Shown shown = option == 2 || option == 3 ? kAlert : option == 4 ? kWindowNoReply : kWindow;
                if (dropped)
                    shown = kNothing;

                // The record is not cleared between rounds, because the check after the loops
                // searches it for the first automatic response. Each round therefore remembers
                // where its own answers begin.
                const size_t sentBefore = server.RequestsOfType(108).size();
                ordered.shown.clear();
                Receive(option, "hello");
                EXPECT_EQ(answers, AnswersSince(sentBefore));
                EXPECT_EQ(shown == kWindow || shown == kWindowNoReply, Received().size() == 1);
                // The window is deleted after the checks, so the next round again expects either
                // none or exactly one.
                if (!Received().empty()) {
                    CMyPrivMsgWin* w = Received()[0];
                    EXPECT_EQ(shown == kWindowNoReply, w->GetReplyButton() == nullptr);
                    EXPECT_EQ("hello", FieldText(w->GetMessageView()));
                    EXPECT_EQ("Private message from: Admin", TitleOf(*w));
                    EXPECT_EQ(5, w->GetUserID());
                    EXPECT_TRUE(w->IsVisible());
                    delete w;
                }
                // This has to be an ASSERT, because the lines below index the first alert.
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
    // Field 113 is optional, and a request without it compares unequal to 4.
    auto firstAuto = std::find_if(sent.begin(), sent.end(), [](auto& t) { return t.fields.Integer(113) == 4u; });
    ASSERT_NE(sent.end(), firstAuto);
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 4).AddText(101, "away").Encode(), firstAuto->data);
}

TEST_F(PrivateMessageCommandTest, ANoticeWithoutTextShowsNothingAndAQuotationTravelsWithTheWindow)
{
    app->serverVersion = 151;
    // Options 2 and 3 would raise an alert if they had a text. Without one they show neither an
    // alert nor a window.
    Receive(2, "");
    Receive(3, "");
    EXPECT_TRUE(ordered.shown.empty());
    EXPECT_TRUE(Received().empty());
    Receive(1, "yes", "are you there?");
    ASSERT_EQ(1u, Received().size());
    EXPECT_EQ("yes", FieldText(Received()[0]->GetMessageView()));
    EXPECT_EQ("are you there?", FieldText(Received()[0]->GetQuoteView()));
}

TEST_F(PrivateMessageCommandTest, WhileMinimisedMessagesWaitFirstOrLastAsTheOptionSays)
{
    app->serverVersion = 151;
    // While the toolbar is collapsed, new message windows are created but stay hidden and queue in
    // hiddenWindows.
    SetCollapsed(toolbar, true);
    Receive(1, "one");
    // With this option a message goes to the head of the queue and without it to the tail. The
    // queue grows from "one" to "two, one" and then to "two, one, three".
    app->options.opt = kOptPrivMsgAtBack;
    Receive(1, "two");
    app->options.opt = 0;
    Receive(1, "three");
    ASSERT_EQ(3u, Received().size());
    ASSERT_EQ(3u, app->hiddenWindows.GetCount());
    std::vector<std::string> order;
    // The list counts from 1, so the loop runs from 1 to 3 inclusive.
    for (Uint32 i = 1; i <= 3; i++)
        order.push_back(FieldText(static_cast<CMyPrivMsgWin*>(app->hiddenWindows.GetItem(i))->GetMessageView()));
    EXPECT_EQ((std::vector<std::string>{"two", "one", "three"}), order);
    for (CMyPrivMsgWin* w : Received())
        EXPECT_FALSE(w->IsVisible());
}

TEST_F(PrivateMessageCommandTest, AReplyQuotesTheMessageAndClosesItsWindow)
{
    app->serverVersion = 151;
    Receive(1, "question");
    ASSERT_EQ(1u, Received().size());
    CMyPrivMsgWin* received = Received()[0];
    const int bells = Bells();
    SeenDialog seen;
    // The first press comes with nothing typed, which beeps and leaves the dialog open. The typing
    // step is tied to that bell, so the answer is entered only after the refusal.
    SendDialog::script.Then(Noting(seen))
        .Press(kDialogAction)
        .Then(Typing("answer"), [&] { return Bells() > bells; })
        .Press(kDialogAction);
    Hit(received, kCmdReplyPrivateMessage);
    EXPECT_EQ("Admin", seen.recipient);
    EXPECT_EQ("question", seen.quoted);
    EXPECT_TRUE(seen.quoteShown);
    EXPECT_TRUE(Received().empty()) << "the received window closes";
    auto sent = RequestsThroughMarker(108);
    // Exactly one request also shows that the empty press sent nothing.
    ASSERT_EQ(1u, sent.size());
    // A reply carries the original message in field 214 after its own text. A new message has no
    // such field.
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 1).AddText(101, "answer").AddText(214, "question")
                  .Encode(),
              sent[0].data);
}

TEST_F(PrivateMessageCommandTest, TheRecipientLeavingWhileTypingGivesTheNotice)
{
    app->serverVersion = 151;
    Receive(1, "question");
    // The user is removed between typing and sending, so the dialog opens normally and the
    // recipient is found missing only when the button is pressed.
    SendDialog::script.Then(Typing("too late\rsecond line"))
        .Then([&](CWindow&) { userList.users.RemoveUser(5, nullptr); })
        .Press(kDialogAction);
    // Using at(0) makes a missing window throw, where plain indexing would be undefined behaviour.
    Hit(Received().at(0), kCmdReplyPrivateMessage);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Could not send the private message to user Admin because the user is no longer connected to the "
              "Server.\r\rA copy of your original message is below:",
              shown[0].first);
    EXPECT_EQ("too late\rsecond line", shown[0].second);
    EXPECT_EQ(1, NoticeDialog::made);
    EXPECT_FALSE(IsWindowOpen<CMyCouldNotSendPrivMsgWin>());
    // The received window closes although the reply was never sent; the notice keeps the typed
    // text for the user.
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(RequestsThroughMarker(108).empty());
}

TEST_F(PrivateMessageCommandTest, ReplyRefusals)
{
    app->serverVersion = 151;
    Receive(1, "question");
    CMyPrivMsgWin* received = Received().at(0);
    // The obstacles pile up: the user stays gone while the right and then the connection are lost
    // as well. The alerts therefore also fix the order of the tests, which is connection first,
    // then the right, then the recipient.
    userList.users.RemoveUser(5, nullptr);
    Hit(received, kCmdReplyPrivateMessage);
    // The right is looked at only from version 182 on, so the version is raised before it is
    // revoked.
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
    // Each refusal comes before a Send dialog is made.
    EXPECT_EQ(0, SendDialog::made);
    EXPECT_EQ(1u, Received().size()) << "the received window stays";
}

TEST_F(PrivateMessageCommandTest, ANewMessageIsLoggedAndSentAndTheRightCountsFrom182)
{
    // Version 0 (no version in the login reply): no bit-40 test.
    app->serverVersion = 0;
    Revoke(40);
    SendDialog::script.Then(Typing("hi")).Press(kDialogAction);
    app->DoSendPrivateMessage(5, P("Admin").data());
    app->serverVersion = 182;
    // The same call with the same missing right is now refused before a dialog opens, so the count
    // of dialogs stays at 1.
    app->DoSendPrivateMessage(5, P("Admin").data());
    EXPECT_EQ(1, SendDialog::made);
    ASSERT_EQ(1u, ordered.shown.size());
    EXPECT_EQ("You are not allowed to send private messages.", ordered.shown[0].text);
    // User 0 or not logged in: a beep.
    const int bells = Bells();
    app->DoSendPrivateMessage(0, P("nobody").data());
    EXPECT_EQ(bells + 1, Bells());
    auto sent = RequestsThroughMarker(108);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(peer::FieldList().AddInteger(103, 5).AddInteger(113, 1).AddText(101, "hi").Encode(), sent[0].data);
}

TEST_F(PrivateMessageCommandTest, F9RaisesTheOldestReceivedWindow)
{
    app->HandleKeyCommand(kCmdShowPrivMsg, nullptr); // none: nothing
    app->serverVersion = 151;
    Receive(1, "first");
    Receive(1, "second");
    ASSERT_EQ(2u, Received().size());
    // The newer window is put in front first, so that raising the older one is a visible change.
    Received()[1]->BringToFront(true);
    app->HandleKeyCommand(kCmdShowPrivMsg, nullptr);
    EXPECT_EQ(Received()[0], CWindow::GetFront(Received()[0]->GetLayer()));
}

TEST_F(PrivateMessageCommandTest, TheUserCommandsOfAReceivedWindowActOnItsSender)
{
    app->serverVersion = 151;
    Receive(1, "hello");
    CMyPrivMsgWin* received = Received().at(0);
    // The key commands act on the front window, so the test makes no sense unless the received one
    // is there.
    ASSERT_EQ(received, CWindow::GetFront(kWindowLayerDocument));
    // Ctrl-F9, Ctrl-F4 and the client information on the front window (the
    // information window then comes in front), then its two buttons.
    app->HandleKeyCommand(kCmdPrivateMessage, nullptr);
    app->HandleKeyCommand(kCmdPrivateChat, nullptr);
    app->HandleKeyCommand(kCmdGetInfo, nullptr);
    Hit(received, kCmdPrivateChat);
    Hit(received, kCmdGetInfo);
    const auto sender = peer::FieldList().AddInteger(103, 5).Encode();
    auto invites = RequestsThroughMarker(112);
    // One invitation comes from the key and one from the button, and likewise for the information
    // requests. All four must carry the sender's ID and nothing more.
    ASSERT_EQ(2u, invites.size());
    auto asked = RequestsThroughMarker(303);
    ASSERT_EQ(2u, asked.size());
    for (auto* sent : {&invites[0], &invites[1], &asked[0], &asked[1]})
        EXPECT_EQ(sender, sent->data);
    EXPECT_EQ(0, SendDialog::made) << "Ctrl-F9 writes no new message from here";
}

TEST_F(PrivateMessageCommandTest, AMessageTooLongForOneFieldBeepsAndKeepsTheText)
{
    // 65536 is one more than a 16-bit length can express.
    const std::string huge(65536, 'm');
    const int bells = Bells();
    // The check waits for the bell, which shows that the press was handled, and then finds the
    // dialog still open with its text. Cancel is needed to end the dialog.
    SendDialog::script.Then(Typing(huge))
        .Press(kDialogAction)
        .Then([&](CWindow& w) { EXPECT_EQ(huge, FieldText(static_cast<CMySendPrivMsgWin&>(w).GetEntryText())); },
              [&] { return Bells() == bells + 1; })
        .Press(kDialogCancel);
    app->DoSendPrivateMessage(5, P("Admin").data());
    // Without this, a dialog that closed early would skip the text check unnoticed.
    EXPECT_TRUE(SendDialog::script.Finished());
    EXPECT_FALSE(IsWindowOpen<CMySendPrivMsgWin>());
    EXPECT_TRUE(RequestsThroughMarker(108).empty());
}
