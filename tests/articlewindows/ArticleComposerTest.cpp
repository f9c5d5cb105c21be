// Composers against the peer's news: their titles, posting (410) and what
// a refusal leaves, the close question, and the ends of windows that the
// close table, the options and the end of a connection bring.
#include "ArticleFixture.h"

#include "tests/peer/FlatFile.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "framework/base/UApplication.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "platform/display_offscreen.h"

namespace {

struct ComposerTest : ArticleTest {
    platform::display::OffscreenDisplay* display = nullptr;
    void SetUp() override
    {
        ArticleTest::SetUp();
        display = dynamic_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
        ASSERT_NE(display, nullptr);
    }
    CMyNewsArticTextWin* Reply(Uint32 id, const std::string& title, const Bytes& path)
    {
        app->DoReplyArticle(Copy(path), Uint32(path.size()), 0, id, Pascal(title).data(), readList);
        CMyNewsArticTextWin* found = nullptr;
        ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) {
            if (w->IsComposer() && w->GetParentID() == id)
                found = w;
        });
        return found;
    }
    // A composer holding a title and a text, as the user leaves it.
    CMyNewsArticTextWin* Written(const std::string& title, const std::string& text)
    {
        CMyNewsArticTextWin* w = NewComposer(threads);
        Type(w->GetTitleField(), title);
        w->SyncTitle();
        Type(w->GetArticleText(), text);
        return w;
    }
    // A reader, an empty composer and one holding text, then the end of the
    // connection: the one with text and its serial.
    void HoldTextPastTheConnection(CMyNewsArticTextWin*& kept, Uint64& serial)
    {
        LogIn();
        ASSERT_NE(Open(10, "Plans", threads), nullptr);
        NewComposer(threads);
        kept = Written("Kept", "mine");
        serial = kept->GetSerial();
        DropConnection();
        ASSERT_TRUE(PumpUntil([&] { return !app->IsConnected(); }));
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> out;
        for (const auto& t : server.RequestsOfType(410))
            out.push_back(t.fields.Text(328));
        return out;
    }
    void Key(CWindow* w, Uint16 code, char32_t c)
    {
        display->KeyDown(w->GetRecord()->window, code, c, 0);
        display->KeyUp(w->GetRecord()->window, code, c, 0);
    }
};

TEST_F(ComposerTest, ReplyTitlesBeginWithReOnce)
{
    LogIn();
    const std::string forty(40, 'a');
    struct Case {
        std::string answered, title;
    } cases[] = {
        {"Hello", "Re: Hello"},
        {"Re: Hello", "Re: Hello"},
        {"RE: Hello", "Re: RE: Hello"},
        {"Re:", "Re: Re:"},
        {"", "Re: "},
        {forty, "Re: " + forty.substr(0, 27)},
        {"Re: " + forty, ("Re: " + forty).substr(0, 31)},
    };
    Uint32 id = 100;
    for (const Case& c : cases) {
        CMyNewsArticTextWin* w = Reply(++id, c.answered, threads);
        ASSERT_NE(w, nullptr) << c.answered;
        EXPECT_EQ(Title(w), c.title) << c.answered;
        EXPECT_EQ(Text(w->GetTitleField()), c.title) << c.answered;
        EXPECT_TRUE(w->IsVisible());
        EXPECT_EQ(w->GetArticleID(), 0u);
        EXPECT_EQ(w->GetReadList(), readList);
        EXPECT_EQ(Label(w->GetCategoryLabel()), "Threads");
        EXPECT_EQ(Label(w->GetPosterLabel()), "") << "poster and date stay empty";
        EXPECT_EQ(static_cast<CContainerView*>(w->GetView())->GetFocusView(), w->GetTextScroller())
            << "titled already: ready for the text";
    }
    // no title for a new thread: the field starts empty and the window follows it
    CMyNewsArticTextWin* fresh = NewComposer(threads);
    EXPECT_EQ(Title(fresh), "");
    EXPECT_EQ(fresh->GetParentID(), 0u);
    EXPECT_EQ(fresh->GetReplyButton(), nullptr);
    EXPECT_NE(fresh->GetSendButton(), nullptr);
}

TEST_F(ComposerTest, SendPostsTheTitleAndTextAndAGoodAnswerEndsTheComposer)
{
    LogIn();
    CMyNewsArticTextWin* w = Reply(11, "Re: Plans", threads);
    ASSERT_NE(w, nullptr);
    Type(w->GetArticleText(), "On the roof.\rAt nine.");
    const Uint64 serial = w->GetSerial();
    Hit(w, kCmdSendArticle);
    EXPECT_TRUE(CWindow::IsLive(w, serial)) << "kept, out of sight, until the answer";
    EXPECT_FALSE(w->IsVisible());
    ASSERT_TRUE(PumpUntil([&] { return !CWindow::IsLive(w, serial); }));
    ASSERT_EQ(Asked(410), 1u);
    const peer::FieldList post = server.RequestsOfType(410)[0].fields;
    EXPECT_EQ(post.Text(328), "Re: Plans");
    EXPECT_EQ(post.Integer(326), 11u) << "the article answered";
    EXPECT_EQ(post.Text(327), "text/plain");
    EXPECT_EQ(post.Text(333), "On the roof.\rAt nine.");
    EXPECT_EQ(peer::ParsePathList(post.Data(325)), (std::vector<std::string>{"Community", "Threads"}));
    EXPECT_EQ(CountTextWins(), 0u);
}

TEST_F(ComposerTest, ARefusedPostShowsTheComposerAgainWithItsText)
{
    LogIn();
    // the peer refuses a reply to an article it does not hold
    CMyNewsArticTextWin* w = Reply(999, "Gone", threads);
    ASSERT_NE(w, nullptr);
    Type(w->GetArticleText(), "Still here?");
    const Uint64 serial = w->GetSerial();
    Hit(w, kCmdSendArticle);
    EXPECT_FALSE(w->IsVisible());
    ASSERT_TRUE(PumpUntil([&] { return w->IsVisible(); }));
    ASSERT_TRUE(CWindow::IsLive(w, serial));
    EXPECT_EQ(Text(w->GetArticleText()), "Still here?");
    EXPECT_EQ(Title(w), "Re: Gone");
    EXPECT_EQ(Asked(410), 1u);
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(alerts.shown.begin(), alerts.shown.end(), [](const FakeAlerts::Alert& a) {
            return a.text.find("could not be found") != std::string::npos;
        });
    })) << "the server's text is shown";
    // a connection lost before the answer does the same
    server.OnRequest(410, peer::Reply::Ignore());
    Hit(w, kCmdSendArticle);
    ASSERT_TRUE(PumpUntil([&] { return Asked(410) == 2; }));
    EXPECT_FALSE(w->IsVisible());
    DropConnection();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsConnected(); }));
    ASSERT_TRUE(CWindow::IsLive(w, serial));
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(Text(w->GetArticleText()), "Still here?");
}

TEST_F(ComposerTest, AnEmptyTitleSendsNothingAndAnEmptyTextAsks)
{
    LogIn();
    CMyNewsArticTextWin* untitled = NewComposer(threads);
    Type(untitled->GetArticleText(), "text without a title");
    Hit(untitled, kCmdSendArticle);
    EXPECT_TRUE(untitled->IsVisible());
    EXPECT_TRUE(alerts.shown.empty());

    CMyNewsArticTextWin* empty = Written("Title only", "");
    const Uint64 serial = empty->GetSerial();
    alerts.answer = 1; // back to editing
    Hit(empty, kCmdSendArticle);
    EXPECT_EQ(AlertsOf(162), 1u);
    EXPECT_TRUE(CWindow::IsLive(empty, serial));
    alerts.answer = 2; // discard
    Hit(empty, kCmdSendArticle);
    EXPECT_EQ(AlertsOf(162), 2u);
    EXPECT_FALSE(CWindow::IsLive(empty, serial));
    PumpFor(20ms);
    EXPECT_EQ(Asked(410), 0u);
    // without the right to post: refused, kept
    Grant({20});
    CMyNewsArticTextWin* w = Written("Plans", "text");
    Hit(w, kCmdSendArticle);
    EXPECT_EQ(alerts.shown.back().text, "You are not allowed to post articles.");
    EXPECT_EQ(alerts.shown.back().title, "Server Message");
    EXPECT_TRUE(w->IsVisible());
}

// An article belongs to a category: without the category's path neither
// opening nor sending has anything to act on, and no refusal is shown.
TEST_F(ComposerTest, WithoutACategoryPathTheArticleCommandsDoNothing)
{
    LogIn();
    for (bool rights : {false, true}) {
        SCOPED_TRACE(rights ? "with the rights" : "without them");
        if (rights)
            Grant({20, 21});
        else
            Grant({});
        alerts.shown.clear();
        const std::size_t windows = CountTextWins();
        app->DoOpenArticle(nullptr, 0, 0, 10, Pascal("Plans").data(), readList, {0, 0, 9, 9});
        EXPECT_EQ(CountTextWins(), windows) << "no reader";
        app->DoNewArticle(nullptr, 0, 0, readList, {60, 60, 560, 260});
        CMyNewsArticTextWin* w = Newest();
        ASSERT_EQ(CountTextWins(), windows + 1);
        Type(w->GetTitleField(), "Plans");
        w->SyncTitle();
        Type(w->GetArticleText(), "text");
        Hit(w, kCmdSendArticle);
        EXPECT_TRUE(w->IsVisible()) << "kept, not sent";
        EXPECT_TRUE(alerts.shown.empty());
    }
    PumpFor(20ms);
    EXPECT_EQ(Asked(400) + Asked(410), 0u);
}

// Keypad Enter presses Send from either text; Return in the title only
// brings the window title up to date, in the text it is a line end.
TEST_F(ComposerTest, KeypadEnterSendsAndReturnInTheTextIsALineEnd)
{
    LogIn();
    CMyNewsArticTextWin* w = NewComposer(threads);
    ASSERT_TRUE(PumpUntil([&] { return w->GetTitleField()->GetState() == kViewActive; }))
        << "a new thread's composer opens in its title";
    for (char c : std::string("Hi"))
        Key(w, Uint16(Uint8(c)), char32_t(c));
    ASSERT_TRUE(PumpUntil([&] { return Title(w) == "Hi"; })) << "the window title follows the field";
    Key(w, kKeyCodeReturn, '\r');
    PumpFor(20ms);
    EXPECT_EQ(Text(w->GetTitleField()), "Hi");
    EXPECT_EQ(Asked(410), 0u);
    static_cast<CContainerView*>(w->GetView())->SetFocusView(w->GetTextScroller());
    for (char c : std::string("one"))
        Key(w, Uint16(Uint8(c)), char32_t(c));
    Key(w, kKeyCodeReturn, '\r');
    Key(w, 't', 't');
    ASSERT_TRUE(PumpUntil([&] { return Text(w->GetArticleText()) == "one\rt"; })) << Text(w->GetArticleText());
    EXPECT_EQ(Asked(410), 0u);
    Key(w, kKeyCodeKeypadEnter, '\r');
    PumpFor(10ms);
    Advance(200); // Send shows itself pressed a moment first
    ASSERT_TRUE(PumpUntil([&] { return Asked(410) == 1; }));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Hi"});
    EXPECT_EQ(server.RequestsOfType(410)[0].fields.Text(333), "one\rt");
    // from the title field as well
    CMyNewsArticTextWin* second = Written("Two", "more");
    static_cast<CContainerView*>(second->GetView())->SetFocusView(second->GetTitleScroller());
    ASSERT_TRUE(PumpUntil([&] { return second->GetTitleField()->GetState() == kViewActive; }));
    Key(second, kKeyCodeKeypadEnter, '\r');
    PumpFor(10ms);
    Advance(200);
    ASSERT_TRUE(PumpUntil([&] { return Asked(410) == 2; }));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Hi", "Two"}));
}

// The close question by its answer, from the close table (the close box,
// Control-W).
TEST_F(ComposerTest, ClosingAComposerAsksAndKeepsItOnAnyAnswerButSendAndDiscard)
{
    LogIn();
    struct Case {
        Int16 answer;
        bool title;
        const char* what;
        bool closed, posted, beeped;
    } cases[] = {
        {1, true, "send", true, true, false},
        {1, false, "send without a title", false, false, true},
        {2, true, "discard", true, false, false},
        {3, true, "keep", false, false, false},
        {0, true, "no alert", false, false, false},
        {-1, true, "a failed alert", false, false, false},
        {7, true, "an unknown button", false, false, false},
    };
    for (const Case& c : cases) {
        CMyNewsArticTextWin* w = Written(c.title ? c.what : "", "unsent");
        const Uint64 serial = w->GetSerial();
        const auto asked = Asked(410), questions = AlertsOf(161);
        const int bells = display->Bells();
        alerts.answer = c.answer;
        app->DoCloseWindow(w);
        EXPECT_EQ(AlertsOf(161), questions + 1) << c.what;
        if (c.posted) {
            ASSERT_TRUE(PumpUntil([&] { return Asked(410) == asked + 1 && !CWindow::IsLive(w, serial); })) << c.what;
        }
        EXPECT_EQ(!CWindow::IsLive(w, serial), c.closed) << c.what;
        EXPECT_EQ(display->Bells() > bells, c.beeped) << c.what;
        PumpFor(10ms);
        EXPECT_EQ(Asked(410), asked + (c.posted ? 1 : 0)) << c.what;
        if (CWindow::IsLive(w, serial)) {
            EXPECT_EQ(Text(w->GetArticleText()), "unsent") << c.what;
            delete w;
        }
    }
    // an empty text closes without a question, a title or not; so does a reader
    CMyNewsArticTextWin* empty = Written("A title", "");
    const auto questions = AlertsOf(161);
    app->DoCloseWindow(empty);
    CMyNewsArticTextWin* reader = Open(10, "Plans", threads);
    ASSERT_NE(reader, nullptr);
    app->DoCloseWindow(reader);
    EXPECT_EQ(CountTextWins(), 0u);
    EXPECT_EQ(AlertsOf(161), questions);
}

// The options' new news layout closes every news window: a composer that
// holds text is asked first.
TEST_F(ComposerTest, CloseAllNewsWindowsAsksAComposerThatHoldsText)
{
    LogIn();
    CMyNewsArticTextWin* reader = Open(10, "Plans", threads);
    ASSERT_NE(reader, nullptr);
    CMyNewsArticTextWin* blank = NewComposer(threads);
    CMyNewsArticTextWin* kept = Written("Kept", "mine");
    const Uint64 keptSerial = kept->GetSerial();
    alerts.answer = 3;
    app->DoCloseAllNewsWins();
    EXPECT_EQ(AlertsOf(161), 1u) << "the reader and the empty composer go unasked";
    EXPECT_EQ(CountTextWins(), 1u);
    ASSERT_TRUE(CWindow::IsLive(kept, keptSerial));
    EXPECT_EQ(Text(kept->GetArticleText()), "mine");
    (void)blank;
    alerts.answer = 2;
    app->DoCloseAllNewsWins();
    EXPECT_EQ(CountTextWins(), 0u);
    // none open: nothing happens
    app->DoCloseAllNewsWins();
    EXPECT_EQ(AlertsOf(161), 2u);
}

// The end of the connection closes the news windows unasked, but a
// composer that holds text stays with it; its Send beeps from then on.
TEST_F(ComposerTest, AComposerWithTextOutlivesItsConnection)
{
    CMyNewsArticTextWin* kept = nullptr;
    Uint64 serial = 0;
    ASSERT_NO_FATAL_FAILURE(HoldTextPastTheConnection(kept, serial));
    EXPECT_EQ(CountTextWins(), 1u);
    ASSERT_TRUE(CWindow::IsLive(kept, serial));
    EXPECT_TRUE(kept->IsSessionGone());
    EXPECT_EQ(kept->GetReadList(), nullptr) << "the history's flush frees the read lists";
    EXPECT_EQ(AlertsOf(161), 0u) << "nobody was asked";
    // Send beeps, also after a new login
    LogIn();
    const int bells = display->Bells();
    Hit(kept, kCmdSendArticle);
    EXPECT_EQ(display->Bells(), bells + 1);
    EXPECT_TRUE(kept->IsVisible());
    PumpFor(20ms);
    EXPECT_EQ(Asked(410), 0u);
    // and it closes through its question
    alerts.answer = 2;
    app->DoCloseWindow(kept);
    EXPECT_FALSE(CWindow::IsLive(kept, serial));
}

// Quitting asks every composer that holds text: keeping one keeps the
// program running, discarding closes it; readers and empty composers go
// unasked.
TEST_F(ComposerTest, QuittingAsksEveryComposerThatHoldsText)
{
    CMyNewsArticTextWin* kept = nullptr;
    Uint64 serial = 0;
    ASSERT_NO_FATAL_FAILURE(HoldTextPastTheConnection(kept, serial));
    ASSERT_TRUE(CWindow::IsLive(kept, serial));
    alerts.answer = 3;
    EXPECT_FALSE(app->ConfirmQuit());
    EXPECT_EQ(AlertsOf(161), 1u);
    ASSERT_TRUE(CWindow::IsLive(kept, serial));
    EXPECT_EQ(Text(kept->GetArticleText()), "mine");
    // Send beeps without its session and keeps it too
    alerts.answer = 1;
    EXPECT_FALSE(app->ConfirmQuit());
    EXPECT_TRUE(CWindow::IsLive(kept, serial));
    alerts.answer = 2;
    EXPECT_TRUE(app->ConfirmQuit());
    EXPECT_FALSE(CWindow::IsLive(kept, serial));
    EXPECT_EQ(AlertsOf(161), 3u);
}

// One request per article and path, whoever asked first.
TEST_F(ComposerTest, APendingRequestIsNotSentTwice)
{
    LogIn();
    server.OnRequest(400, peer::Reply::Ignore());
    app->DoRequestArticle(threads.data(), Uint32(threads.size()), 10, Pascal("Plans").data());
    ASSERT_TRUE(PumpUntil([&] { return Asked(400) == 1; }));
    app->DoOpenArticle(Copy(threads), Uint32(threads.size()), 0, 10, Pascal("Plans").data(), readList, {0, 0, 9, 9});
    app->DoRequestArticle(threads.data(), Uint32(threads.size()), 10, Pascal("Plans").data());
    EXPECT_NE(Reader(10, threads), nullptr);
    // another category's article 10 is another request
    app->DoRequestArticle(general.data(), Uint32(general.size()), 10, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Asked(400) == 2; }));
    PumpFor(20ms);
    EXPECT_EQ(Asked(400), 2u);
    // without the right to read: refused, nothing asked, no window
    Grant({21});
    app->DoOpenArticle(Copy(threads), Uint32(threads.size()), 0, 12, Pascal("Re: Plans").data(), readList,
                       {0, 0, 9, 9});
    app->DoRequestArticle(threads.data(), Uint32(threads.size()), 12, nullptr);
    EXPECT_EQ(Reader(12, threads), nullptr);
    EXPECT_EQ(alerts.shown.back().text, "You are not allowed to read articles.");
    // logged out: nothing at all
    const auto shown = alerts.shown.size();
    DropConnection();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsLoggedIn(); }));
    app->DoOpenArticle(Copy(threads), Uint32(threads.size()), 0, 12, nullptr, nullptr, {0, 0, 9, 9});
    app->DoNewArticle(Copy(threads), Uint32(threads.size()), 0, nullptr, {0, 0, 9, 9});
    app->DoReplyArticle(Copy(threads), Uint32(threads.size()), 0, 12, nullptr, nullptr);
    EXPECT_EQ(CountTextWins(), 0u);
    EXPECT_GE(alerts.shown.size(), shown);
}

// Deleting asks first and tests the right after (alert 163 with the title).
TEST_F(ComposerTest, DeletingWithoutTheRightConfirmsThenRefuses)
{
    LogIn({20, 21});
    CMyNewsArticTextWin* from = NewComposer(threads);
    alerts.answer = 2;
    app->DoDeleteArticle(from, threads.data(), Uint32(threads.size()), 11, Pascal("Re: Plans").data());
    ASSERT_GE(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[0].id, 163);
    EXPECT_EQ(alerts.shown[0].text, "Re: Plans");
    EXPECT_EQ(alerts.shown[1].text, "You are not allowed to delete articles.");
    PumpFor(20ms);
    EXPECT_EQ(Asked(411), 0u);
    // with it, the open reader of that article goes and the deletion is asked
    Grant({20, 21, 33});
    CMyNewsArticTextWin* w = Open(11, "Re: Plans", threads);
    ASSERT_NE(w, nullptr);
    app->DoDeleteArticle(from, threads.data(), Uint32(threads.size()), 11, Pascal("Re: Plans").data());
    EXPECT_EQ(Reader(11, threads), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Asked(411) == 1; }));
    EXPECT_EQ(server.RequestsOfType(411)[0].fields.Integer(337), 1u) << "with its replies";
}

} // namespace

namespace {

// More text than one field holds: the error says so, nothing is sent, and
// the composer keeps all of it.
TEST_F(ComposerTest, ATextTooLongForOneFieldIsRefusedAndKept)
{
    LogIn();
    alerts.InstallErrorAlerts();
    const std::string text(70000, 'x');
    CMyNewsArticTextWin* w = Written("Long", text);
    w->GetSendButton()->Hit(kHitAction, 1, 0); // as a click reports it
    const bool shown = PumpUntil([&] {
        return std::any_of(alerts.shown.begin(), alerts.shown.end(), [](const FakeAlerts::Alert& a) {
            return a.text.find("too large to be sent in one piece") != std::string::npos;
        });
    });
    FakeAlerts::RemoveErrorAlerts();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(Text(w->GetArticleText()).size(), text.size());
    for (Uint32 i = 1; i <= app->tasks.GetCount(); ++i)
        EXPECT_EQ(dynamic_cast<CMyPostNewsTextArticle*>(static_cast<CMyTask*>(app->tasks.GetItem(i))), nullptr);
    PumpFor(20ms);
    EXPECT_EQ(Asked(410), 0u);
}

} // namespace
