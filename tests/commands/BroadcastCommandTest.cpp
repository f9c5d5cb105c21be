// The broadcast and the message-board post: what "Send" does with the
// text, byte for byte at the peer, and when the window keeps it.
#include "CommandFixture.h"

namespace {

struct BroadcastCommandTest : CommandTest {
    // All tests start logged in and with every access bit set, so when nothing is sent the cause
    // is the text, a cancel or the session, not the rights.
    void SetUp() override
    {
        CommandTest::SetUp();
        LogInToPeer();
        GrantAll();
    }
};

// W must be the class of the window the script plays, as the cast is unchecked. The text is
// captured by value because the step runs after the argument is gone.
template <class W>
DialogScript::Act Typing(const std::string& text)
{
    return [text](CWindow& w) { Type(static_cast<W&>(w).GetEntryText(), text); };
}

} // namespace

TEST_F(BroadcastCommandTest, BroadcastSendsTheExactTextAndBeepsAtAnEmptyOrOversizedOne)
{
    const std::string huge(65536, 'h');
    // A byte beyond ASCII, bare carriage returns and one at the very end show that nothing is
    // converted or trimmed.
    const std::string lines = "first\r\x80second\r";
    int bells = Bells();
    // A step with a condition waits for it, so the bells pace the script: the empty text rings the
    // first, 65536 characters the second, and the third press sends.
    FakeBroadcastWin::script.Press(kDialogAction)
        .Then(Typing<CMyBroadcastWin>(huge), [&] { return Bells() == bells + 1; })
        .Press(kDialogAction)
        .Then([&](CWindow& w) {
            EXPECT_EQ(huge, FieldText(static_cast<CMyBroadcastWin&>(w).GetEntryText())) << "the window keeps the text";
            Type(static_cast<CMyBroadcastWin&>(w).GetEntryText(), lines);
        }, [&] { return Bells() == bells + 2; })
        .Press(kDialogAction);
    Hit(nullptr, kCmdBroadcast);
    EXPECT_TRUE(FakeBroadcastWin::script.Finished());
    EXPECT_FALSE(IsWindowOpen<CMyBroadcastWin>());
    auto sent = server.WaitForRequest(355);
    ASSERT_TRUE(sent);
    EXPECT_EQ(peer::FieldList().Add(101, peer::Bytes(lines.begin(), lines.end())).Encode(), sent->data);
    EXPECT_EQ(1u, RequestsThroughMarker(355).size());
    EXPECT_EQ("Broadcasting...", tasksWin.list.added.back());
}

TEST_F(BroadcastCommandTest, APostGoesOutEvenEmptyAndCancelSendsNothing)
{
    const std::string text = "line one\rline two\r";
    // Each script is used up before its command returns, so the next can be added to the same
    // object.
    FakeEnterMsgWin::script.Press(kDialogCancel);
    Hit(nullptr, kCmdPostMessage);
    FakeEnterMsgWin::script.Press(kDialogAction);
    Hit(nullptr, kCmdPostMessage);
    FakeEnterMsgWin::script.Then(Typing<CMyEnterMsgWin>(text)).Press(kDialogAction);
    Hit(nullptr, kCmdPostMessage);
    EXPECT_EQ(3, FakeEnterMsgWin::made);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(103).size() == 2; }));
    auto posts = RequestsThroughMarker(103);
    ASSERT_EQ(2u, posts.size());
    // An empty post has no fields at all, rather than a text field of length zero.
    EXPECT_EQ(peer::FieldList().Encode(), posts[0].data);
    EXPECT_EQ(peer::FieldList().Add(101, peer::Bytes(text.begin(), text.end())).Encode(), posts[1].data);
}

TEST_F(BroadcastCommandTest, APostTooLongForOneFieldBeepsAndStays)
{
    const int bells = Bells();
    FakeEnterMsgWin::script.Then(Typing<CMyEnterMsgWin>(std::string(70000, 'p')))
        .Press(kDialogAction)
        .Then([](CWindow& w) { EXPECT_EQ(70000u, FieldText(static_cast<CMyEnterMsgWin&>(w).GetEntryText()).size()); },
              [&] { return Bells() > bells; })
        .Press(kDialogCancel);
    Hit(nullptr, kCmdPostMessage);
    EXPECT_TRUE(FakeEnterMsgWin::script.Finished());
    EXPECT_TRUE(RequestsThroughMarker(103).empty());
}

TEST_F(BroadcastCommandTest, APostAfterTheSessionEndedSendsNothing)
{
    // The press waits until the client has dropped its session; earlier, the post could still go
    // out.
    FakeEnterMsgWin::script.Then(Typing<CMyEnterMsgWin>("late"))
        .Then([&](CWindow&) { server.Close(0, true); })
        .Press(kDialogAction, [&] { return app->session == nullptr; });
    Hit(nullptr, kCmdPostMessage);
    EXPECT_TRUE(FakeEnterMsgWin::script.Finished());
    EXPECT_FALSE(IsWindowOpen<CMyEnterMsgWin>());
    // Read directly, since a marker would need the session that has just ended.
    EXPECT_TRUE(server.RequestsOfType(103).empty());
}
