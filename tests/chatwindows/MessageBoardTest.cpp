// The message board against the peer: one window and one request a
// connection, posts at the top, its font; and the commands that send what
// the message dialogs hold.
#include "MessageWindowFixture.h"

namespace {

struct MessageBoardTest : MessageWindowTest {
    void SetUp() override
    {
        MessageWindowTest::SetUp();
        LogInToPeer();
        GrantAll();
    }
    std::string Board() { return FieldText(app->msgBoardWindow->GetBoardText()); }
};

} // namespace

TEST_F(MessageBoardTest, TwoMsgBoardCommandsMakeOneWindowAndOneRequest)
{
    Hit(nullptr, kCmdMsgBoard);
    ASSERT_NE(nullptr, app->msgBoardWindow.Get());
    ASSERT_TRUE(PumpUntil([&] { return Board() == "fetched\r"; }));
    CMyOldNewsWin* board = app->msgBoardWindow;
    EXPECT_EQ("Msg Board (" + Str(app->serverName) + ")", TitleOf(*board));
    EXPECT_TRUE(board->IsVisible());
    EXPECT_EQ(0u, board->GetBoardText()->GetEngine()->selEnd);
    // Closed, it only hides; the next command shows it again without asking.
    Hit(board, kCloseHitID, kHitClose);
    EXPECT_FALSE(board->IsVisible());
    Hit(nullptr, kCmdMsgBoard);
    EXPECT_EQ(board, app->msgBoardWindow.Get());
    EXPECT_TRUE(board->IsVisible());
    EXPECT_EQ(1u, RequestsThroughMarker(101).size());
}

TEST_F(MessageBoardTest, PostsComeInAtTheTopAndNoneBeforeTheWindow)
{
    // Before the window: dropped.
    server.SendUnasked(102, peer::FieldList().AddText(101, "too early\r"));
    // Unasked messages are handled in their order: once the chat line that
    // follows it is shown, the post has been handled too.
    server.SendUnasked(106, peer::FieldList().AddText(101, "\r after the post"));
    ASSERT_TRUE(PumpUntil([&] { return FieldText(publicChat.GetChatText()).find("after the post") != std::string::npos; }));
    Hit(nullptr, kCmdMsgBoard);
    ASSERT_TRUE(PumpUntil([&] { return Board() == "fetched\r"; })) << Board();
    server.SendUnasked(102, peer::FieldList().AddText(101, "B\r"));
    server.SendUnasked(102, peer::FieldList().AddText(101, "A\r"));
    ASSERT_TRUE(PumpUntil([&] { return Board() == "A\rB\rfetched\r"; })) << Board();
    // The field grows with it.
    CTextView* text = app->msgBoardWindow->GetBoardText();
    EXPECT_EQ(text->GetFullHeight(), text->GetBounds().Height());
}

TEST_F(MessageBoardTest, TheNewsFontIsClampedAndKeepsTheFace)
{
    Hit(nullptr, kCmdMsgBoard);
    CTextView* text = app->msgBoardWindow->GetBoardText();
    const std::string face = text->GetEngine()->font->faceName;
    struct Case { Uint16 asked; Int32 size; } cases[] = {{2, 4}, {80, 50}, {14, 14}};
    for (const Case& c : cases) {
        SMyFontInfo font;
        font.size = c.asked;
        font.textColor = {0x1111, 0x2222, 0x3333};
        font.backColor = {0xEEEE, 0xDDDD, 0xCCCC};
        app->SetNewsFont(font);
        EXPECT_EQ(c.size, FontSize(text)) << c.asked;
        EXPECT_EQ(face, text->GetEngine()->font->faceName);
        EXPECT_EQ(font.textColor, TextColor(text));
    }
}

TEST_F(MessageBoardTest, APostTypedInTheDialogReachesTheBoardOfEveryone)
{
    Hit(nullptr, kCmdMsgBoard);
    ASSERT_TRUE(PumpUntil([&] { return Board() == "fetched\r"; }));
    FakeEnterMsgWin::script.Then([](CWindow& w) { Type(static_cast<CMyEnterMsgWin&>(w).GetEntryText(), "hello\rall"); })
        .Press(kDialogAction);
    Hit(app->msgBoardWindow, kCmdPostMessage);
    ASSERT_TRUE(PumpUntil([&] { return Board().find("hello\rall") != std::string::npos; })) << Board();
    EXPECT_EQ(0u, Board().find("From guest")) << "at the top";
    auto posts = RequestsThroughMarker(103);
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(peer::FieldList().AddText(101, "hello\rall").Encode(), posts[0].data);
}

TEST_F(MessageBoardTest, NotLoggedInTheBoardIsNotMade)
{
    app->ResetSession();
    Hit(nullptr, kCmdMsgBoard);
    EXPECT_EQ(nullptr, app->msgBoardWindow.Get());
}

// The reply keeps what it took from the received window: a window closed
// while the answer is typed costs nothing and is not touched again.
TEST_F(MessageBoardTest, AReplyOutlivesItsReceivedWindow)
{
    app->serverVersion = 151;
    ScriptedDialog<CMySendPrivMsgWin>::Arm();
    DeliverAndSettle(104, peer::FieldList().AddInteger(103, 2).AddText(102, "Mira").AddText(101, "question"));
    CMyPrivMsgWin* received = nullptr;
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (auto* r = dynamic_cast<CMyPrivMsgWin*>(w))
            received = r;
    ASSERT_NE(nullptr, received);
    const int bells = Bells();
    ScriptedDialog<CMySendPrivMsgWin>::script.Press(kDialogAction) // empty: a beep, the dialog stays
        .Then([&](CWindow& w) {
            delete received;
            Type(static_cast<CMySendPrivMsgWin&>(w).GetEntryText(), "answer");
        }, [&] { return Bells() > bells; })
        .Press(kDialogAction);
    Hit(received, kCmdReplyPrivateMessage);
    EXPECT_FALSE(IsWindowOpen<CMySendPrivMsgWin>());
    auto sent = RequestsThroughMarker(108);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(peer::FieldList().AddInteger(103, 2).AddInteger(113, 1).AddText(101, "answer").AddText(214, "question")
                  .Encode(),
              sent[0].data);
    // The peer's user answers, quoting it.
    ASSERT_TRUE(PumpUntil([&] {
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (auto* r = dynamic_cast<CMyPrivMsgWin*>(w))
                return FieldText(r->GetQuoteView()) == "answer";
        return false;
    }));
    for (CWindow* w = CWindow::GetFirstWindow(); w;) {
        CWindow* next = w->GetNextWindow();
        if (dynamic_cast<CMyPrivMsgWin*>(w))
            delete w;
        w = next;
    }
}

// A field's first edit reports id 0: the dialog goes on, it is no end.
TEST_F(MessageBoardTest, TypingIntoABroadcastKeepsItOpenUntilSend)
{
    FakeBroadcastWin::script
        .Then([&](CWindow& w) {
            for (char c : std::string("hi all")) {
                const Uint16 code = c == ' ' ? Uint16(kKeyCodeSpace) : Uint16(Uint8(c));
                Display().KeyDown(Id(w), code, char32_t(c), 0);
                Display().KeyUp(Id(w), code, char32_t(c), 0);
            }
        })
        .Press(kDialogAction, [] {
            auto* w = dynamic_cast<CMyBroadcastWin*>(CWindow::GetFront(kWindowLayerModal));
            return w && FieldText(w->GetEntryText()) == "hi all";
        });
    Hit(nullptr, kCmdBroadcast);
    EXPECT_TRUE(FakeBroadcastWin::script.Finished());
    auto sent = RequestsThroughMarker(355);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(peer::FieldList().AddText(101, "hi all").Encode(), sent[0].data);
}
