// The reader of an article against the peer's news: what its reply fills
// in, how it is found again, and how it moves to the neighbours of its
// article with and without Alt.
#include "ArticleFixture.h"

#include "client/app/CNZReadList.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "framework/base/UApplication.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CIconButtonView.h"

namespace {

// Checks readers at three depths: opened through the application with the peer answering, filled
// by hand from a made-up reply, and built alone to measure their layout. Where the peer takes
// part, a command changes the window at once and the reply comes later, so checks made straight
// after a Hit see what the reader knew beforehand, and those after PumpUntil see what the server
// said. Requests are counted before an action and again after a short pump, which gives an
// unwanted one time to arrive. Tests that depend on rights or on the peer log in first; the one
// that feeds replies by hand needs no connection.
TEST_F(ArticleTest, AReaderShowsTheArticleItsReplyDescribes)
{
    LogIn();
    CMyNewsArticTextWin* w = Open(2, "Re: Welcome", general);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsComposer());
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(Title(w), "Re: Welcome");
    EXPECT_EQ(Label(w->GetTitleLabel()), "Re: Welcome");
    EXPECT_EQ(Label(w->GetPosterLabel()), "guest");
    EXPECT_EQ(Label(w->GetCategoryLabel()), "General News");
    EXPECT_FALSE(Label(w->GetDateLabel()).empty());
    EXPECT_EQ(Text(w->GetArticleText()), "Thank you!");
    EXPECT_FALSE(UEditText::IsEditable(w->GetArticleText()->GetEngine())) << "a reader is read-only";
    // article 2 answers 1 and is answered by 3, alone in its level
    EXPECT_EQ(w->GetParentID(), 1u);
    EXPECT_EQ(w->GetFirstReplyID(), 3u);
    EXPECT_EQ(Buttons(w), "1001");
    EXPECT_TRUE(readList->IsRead(2)) << "building a reader marks its article read";
    // Field 326 of the request names the article, and field 327 the flavour of text wanted.
    EXPECT_EQ(LastAskedID(400), 2u);
    EXPECT_EQ(server.RequestsOfType(400).back().fields.Text(327), "text/plain");

    // a second opening fronts the same window and asks nothing more
    const auto asked = Asked(400);
    app->DoOpenArticle(Copy(general), Uint32(general.size()), 0, 2, Pascal("Re: Welcome").data(), readList,
                       {0, 0, 10, 10});
    EXPECT_EQ(CountTextWins(), 1u);
    PumpFor(20ms);
    EXPECT_EQ(Asked(400), asked);
    // the same id in another category is another article
    EXPECT_NE(Open(2, "Re: Welcome", chatter), w) << "Chatter has no article 2: refused, but its own window";
    // The inequality above would hold for a null as well; it is the count that shows the refused
    // article has a window of its own.
    EXPECT_EQ(CountTextWins(), 2u);
}

TEST_F(ArticleTest, FindOpenSkipsComposers)
{
    LogIn();
    CMyNewsArticTextWin* composer = NewComposer(general);
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->IsComposer());
    EXPECT_EQ(Reader(0, general), nullptr) << "a composer has id 0, and is never found";
    // This composer answers article 1 but its own id is 0, so the opening below must make a reader
    // and not front the composer.
    app->DoReplyArticle(Copy(general), Uint32(general.size()), 0, 1, Pascal("Welcome").data(), readList);
    CMyNewsArticTextWin* w = Open(1, "Welcome", general);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsComposer()) << "a reply composer answering 1 does not count as its reader";
    // The new composer, the reply composer and the reader.
    EXPECT_EQ(CountTextWins(), 3u);
}

} // namespace

namespace {

// Replies of 400 as any server may send them, into a reader that already
// shows "old text".
TEST_F(ArticleTest, ARepliesFieldsAreReadAsTheyCome)
{
    // Ids are read high byte first from 1, 2 or 4 bytes: {0x01, 0x02} is 0x102, or 258. Three
    // bytes count as no id, so the last case ends with previous 0 and its button off.
    auto id = [](std::initializer_list<Uint8> b) { return Bytes(b); };
    const Bytes date = {0x07, 0xEA, 0, 0, 0, 0x01, 0x51, 0x80}; // 2026, a day in
    // 65535 is the largest length that 16 bits can express.
    const std::string big(65535, 'x');
    // What the reader holds after the reply. A text of "old text" means that the reply left it
    // alone, which happens for a missing flavour and for one that is not exactly "text/plain"; an
    // empty text means that the flavour fitted but no text came. The buttons are in the order of
    // Buttons: parent, previous, next, first reply.
    struct Case {
        const char* what;
        peer::FieldList reply;
        std::string text, date; // "" none, "*" some
        std::string buttons;
        Uint32 previous, next;
    } cases[] = {
        {"no date", peer::FieldList().AddText(328, "T").AddText(327, "text/plain").AddText(333, "new"), "new", "",
         "0000", 0, 0},
        {"a date", peer::FieldList().Add(330, date).AddText(327, "text/plain").AddText(333, "new"), "new", "*", "0000",
         0, 0},
        {"another flavour keeps the text",
         peer::FieldList().AddText(328, "T").Add(330, date).AddText(327, "text/html").AddText(333, "<b>"), "old text",
         "*", "0000", 0, 0},
        {"a flavour that only begins so", peer::FieldList().AddText(327, "text/plainer").AddText(333, "new"),
         "old text", "", "0000", 0, 0},
        {"no flavour", peer::FieldList().AddText(333, "new"), "old text", "", "0000", 0, 0},
        {"no text field empties", peer::FieldList().AddText(327, "text/plain"), "", "", "0000", 0, 0},
        {"the largest field whole", peer::FieldList().AddText(327, "text/plain").AddText(333, big), big, "", "0000", 0,
         0},
        {"ids of 1 and 2 bytes",
         peer::FieldList().Add(331, id({7})).Add(332, id({0x01, 0x02})).Add(335, id({0, 0, 0, 9})).Add(336, id({1})),
         "old text", "", "1111", 7, 0x102},
        {"an id of 3 bytes is none", peer::FieldList().Add(331, id({0, 0, 7})), "old text", "", "0000", 0, 0},
    };
    for (const Case& c : cases) {
        // Built directly, with no read list and no request, so that nothing but the reply given
        // below can change it.
        auto* w = new CMyNewsArticTextWin(app->mainWindow, nullptr, false, 9, Copy(general), Uint32(general.size()),
                                          0, 0);
        w->GetArticleText()->SetText("old text", 8);
        // With 3 in all four, a button that is off afterwards was turned off by the reply: an id
        // the reply leaves out is cleared, not kept.
        w->SetPreviousArticle(3); // all four set before: the reply decides
        w->SetNextArticle(3);
        w->SetParentArticle(3);
        w->SetFirstReplyArticle(3);
        Listing reply(c.reply);
        w->SetContentsFromFields(reply);
        EXPECT_EQ(Text(w->GetArticleText()), c.text) << c.what;
        // Only whether there is a date is compared, not how it is written.
        EXPECT_EQ(Label(w->GetDateLabel()).empty(), c.date.empty()) << c.what << ": " << Label(w->GetDateLabel());
        EXPECT_EQ(Buttons(w), c.buttons) << c.what;
        EXPECT_EQ(w->GetPreviousID(), c.previous) << c.what;
        EXPECT_EQ(w->GetNextID(), c.next) << c.what;
        // Each case starts with a fresh window, so no text or id carries over to the next.
        delete w;
    }
}

TEST_F(ArticleTest, ATitleOfFortyCharactersGivesAWindowTitleOfThirtyOne)
{
    LogIn();
    const std::string forty(40, 'T');
    CMyNewsArticTextWin* composer = NewComposer(general);
    ASSERT_NE(composer, nullptr);
    Type(composer->GetTitleField(), forty);
    // Stands for the field's own report of an edit, which Type does not bring about; handling it
    // copies the title to the window, cut to 31 characters.
    Hit(composer, kCmdNewReply, kHitChanged);
    EXPECT_EQ(Title(composer), forty.substr(0, 31));
    EXPECT_EQ(Text(composer->GetTitleField()), forty) << "the field itself takes any length";
    // the edited mark is cleared, so the next key reports again
    EXPECT_EQ(composer->GetTitleField()->GetOptions() & kViewChanged, 0);
    // a reader's title label is cut by nothing but the window title of its reply
    auto* reader = new CMyNewsArticTextWin(app->mainWindow, nullptr, false, 9, Copy(general), Uint32(general.size()),
                                           0, 0);
    Listing reply(peer::FieldList().AddText(328, forty));
    reader->SetContentsFromFields(reply);
    EXPECT_EQ(Label(reader->GetTitleLabel()), forty);
    reader->SyncTitle();
    EXPECT_EQ(Label(reader->GetTitleLabel()), forty) << "SyncTitle leaves a reader alone";
    delete reader;
}

// Each navigation command, with and without Alt, from article 11 of Threads.
TEST_F(ArticleTest, NavigationPresetsTheNeighboursAndFetchesTheTarget)
{
    LogIn();
    // The preset is what the target can know from the article left behind. Moving on from 11 to 12
    // makes 11 the previous one, "0100"; going down to 13 makes 11 the parent, "1000"; going up to
    // 10 presets nothing.
    struct Case {
        Uint32 command;
        Uint32 target;
        std::string preset; // parent, previous, next, first reply
        Uint32 parent, previous, next, firstReply;
    } cases[] = {
        {kCmdNextArticle, 12, "0100", 0, 11, 0, 0},
        {kCmdFirstReplyArticle, 13, "1000", 11, 0, 0, 0},
        {kCmdParentArticle, 10, "0000", 0, 0, 0, 0},
    };
    for (bool alt : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::to_string(c.command) + (alt ? " with Alt" : "");
            CMyNewsArticTextWin* w = Open(11, "Re: Plans", threads);
            ASSERT_NE(w, nullptr) << what;
            // The ids come with the reply; with a next of 0 the command would do nothing.
            ASSERT_EQ(w->GetNextID(), 12u);
            const auto asked = Asked(400);
            // No messages are pumped between this and the check of the buttons, so the reply
            // cannot have set them yet.
            Hit(w, c.command, alt ? kHitAltAction : kHitAction);
            CMyNewsArticTextWin* target = Reader(c.target, threads);
            ASSERT_NE(target, nullptr) << what;
            EXPECT_EQ(target == w, !alt) << what << ": in place without Alt, a new reader with it";
            EXPECT_EQ(Buttons(target), c.preset) << what << ": known before the reply";
            // Without Alt the same window now bears the target's id, so no reader of 11 is left;
            // with Alt the old one stays beside the new.
            EXPECT_EQ(Reader(11, threads) != nullptr, alt) << what;
            ASSERT_TRUE(Shows(target, c.target)) << what;
            EXPECT_EQ(Asked(400), asked + 1) << what;
            EXPECT_EQ(LastAskedID(400), c.target) << what;
            ASSERT_TRUE(PumpUntil([&] { return Text(target->GetArticleText()) != ""; })) << what;
            EXPECT_EQ(Title(target), c.target == 10 ? "Plans" : c.target == 13 ? "Re: Re: Plans" : "Re: Plans")
                << what;
            // Needed before the next round: a reader of 11 left open would be fronted without a
            // request, and Open would wait for one in vain.
            ForEachWindow<CMyNewsArticTextWin>([](CMyNewsArticTextWin* x) { delete x; });
        }
    }
    // the previous one, from 12
    CMyNewsArticTextWin* w = Open(12, "Re: Plans", threads);
    ASSERT_NE(w, nullptr);
    Hit(w, kCmdPrevArticle);
    EXPECT_EQ(w->GetArticleID(), 11u);
    EXPECT_EQ(Buttons(w), "0010") << "its next is the article it came from";
    ASSERT_TRUE(Shows(w, 11));
    ASSERT_TRUE(PumpUntil([&] { return Text(w->GetArticleText()) == "A party."; }));
    // Article 11 has parent 10, no previous, next 12 and first reply 13.
    EXPECT_EQ(Buttons(w), "1011") << "then the reply's own";
}

TEST_F(ArticleTest, ATargetOpenElsewhereComesForwardAndTheCurrentCloses)
{
    LogIn();
    // Articles 10 and 14 both begin threads, which makes them neighbours. The one opened last is
    // in front, so the first has to come forward to pass the checks below.
    CMyNewsArticTextWin* first = Open(10, "Plans", threads);
    CMyNewsArticTextWin* second = Open(14, "Another", threads);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetPreviousID(), 10u);
    const auto asked = Asked(400);
    // with Alt both stay
    Hit(second, kCmdPrevArticle, kHitAltAction);
    EXPECT_EQ(CountTextWins(), 2u);
    EXPECT_EQ(CWindow::GetFront(kWindowLayerDocument), first);
    // without Alt the current one goes
    Hit(second, kCmdPrevArticle);
    // The window that goes is the one the command came from, and only because its target already
    // has a reader; otherwise it would have moved in place.
    EXPECT_EQ(CountTextWins(), 1u);
    EXPECT_EQ(Reader(14, threads), nullptr);
    EXPECT_EQ(CWindow::GetFront(kWindowLayerDocument), first);
    PumpFor(20ms);
    EXPECT_EQ(Asked(400), asked) << "nothing fetched: it is shown";
    // a related id of 0 does nothing
    ASSERT_EQ(first->GetParentID(), 0u);
    Hit(first, kCmdParentArticle);
    Hit(first, kCmdParentArticle, kHitAltAction);
    EXPECT_EQ(first->GetArticleID(), 10u);
    EXPECT_EQ(CountTextWins(), 1u);
    PumpFor(20ms);
    EXPECT_EQ(Asked(400), asked);
}

// Control-arrows and R reach a reader; the modifiers go on without Control.
TEST_F(ArticleTest, TheKeysOfAReader)
{
    LogIn({20}); // no right to post: Reply is disabled
    CMyNewsArticTextWin* w = Open(11, "Re: Plans", threads);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->GetReplyButton()->IsEnabled());
    // The key only sends a hit, which is handled when messages are processed; without that step
    // the checks after each key would come too early.
    auto key = [&](Uint16 code, Uint16 character, Uint16 modifiers) {
        SKeyEvent e;
        e.keyCode = code;
        e.character = character;
        e.modifiers = modifiers;
        w->HandleKeyDown(e);
        UApplication::ProcessMessages(); // the hits it sent
    };
    key(kKeyCodeDown, 0, kModifierControl);
    EXPECT_EQ(w->GetArticleID(), 12u) << "Control-Down: the next";
    ASSERT_TRUE(Shows(w, 12));
    key(kKeyCodeLeft, 0, kModifierControl);
    EXPECT_EQ(w->GetArticleID(), 10u) << "Control-Left: the parent";
    ASSERT_TRUE(Shows(w, 10));
    // Going up to a parent presets no first reply, so Control-Right has nowhere to go until the
    // reply for 10 has brought 11.
    ASSERT_TRUE(PumpUntil([&] { return w->GetFirstReplyID() == 11; }));
    key(kKeyCodeRight, 0, kModifierControl | kModifierAlt);
    EXPECT_EQ(w->GetArticleID(), 10u) << "with Alt as well: a new window";
    CMyNewsArticTextWin* reply = Reader(11, threads);
    ASSERT_NE(reply, nullptr);
    key(kKeyCodeDown, 0, 0);
    EXPECT_EQ(w->GetArticleID(), 10u) << "Down alone moves nothing";
    // R, either case, opens a composer even with Reply disabled
    key('r', 'r', 0);
    // The reader of 10, the reader of 11 that Alt opened, and the composer.
    ASSERT_TRUE(PumpUntil([&] { return CountTextWins() == 3; }));
    CMyNewsArticTextWin* composer = nullptr;
    ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* x) {
        if (x->IsComposer())
            composer = x;
    });
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->GetParentID(), 10u);
    EXPECT_EQ(Title(composer), "Re: Plans");
    EXPECT_EQ(Text(composer->GetTitleField()), "Re: Plans");
    // and posting it is refused for the missing right, the composer kept
    Type(composer->GetArticleText(), "Me too.");
    // The right to post is tested when sending, not when the composer opens, so the text written
    // so far stays in its window.
    Hit(composer, kCmdSendArticle);
    EXPECT_EQ(alerts.shown.back().text, "You are not allowed to post articles.");
    EXPECT_TRUE(composer->IsVisible());
    PumpFor(20ms);
    EXPECT_EQ(Asked(410), 0u);
}

TEST_F(ArticleTest, GoBackOpensTheArticleListAndTheFrontReaderSelectsItsRow)
{
    LogIn();
    CMyNewsArticTextWin* w = Open(13, "Re: Re: Plans", threads);
    ASSERT_NE(w, nullptr);
    // The command names no window, so the reader has to be in front for its category to be the one
    // opened.
    ASSERT_EQ(CWindow::GetFront(kWindowLayerDocument), w);
    app->HandleKeyCommand(kCmdGoBack, nullptr);
    auto* list = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(threads.data(), Uint32(threads.size()), 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Title(list), "Threads");
    EXPECT_EQ(list->GetTreeView()->GetReadList(), readList);
    // The list window is there at once, but its rows come with the peer's answer, and no article
    // can be selected before that.
    ASSERT_TRUE(PumpUntil([&] { return list->GetTreeView()->GetNodeCount() > 0; }));
    EXPECT_EQ(list->GetTreeView()->GetSelectedArticle(nullptr), 0u);
    // the reader comes to the front: its article is selected, its thread opened
    w->BringToFront(true);
    // Article 13 lies two levels below 10, so its row is reached only by opening 10 and then 11.
    ASSERT_TRUE(PumpUntil([&] { return list->GetTreeView()->GetSelectedArticle(nullptr) == 13; }));
    // a second Go Back fronts the same list
    w->BringToFront(true);
    // Lets the change of front window take effect before the command goes to whichever is in
    // front.
    PumpFor(10ms);
    app->HandleKeyCommand(kCmdGoBack, nullptr);
    EXPECT_EQ(CWindow::GetFront(kWindowLayerDocument), list);
    std::size_t lists = 0;
    ForEachWindow<CMyNewsArticleTreeWin>([&](CMyNewsArticleTreeWin*) { ++lists; });
    EXPECT_EQ(lists, 1u);
    // moving the reader moves the list's selection along, and marks it read
    w->BringToFront(true);
    PumpFor(10ms);
    Hit(w, kCmdParentArticle);
    // Checked without pumping: the selection and the read mark follow the move itself, not the
    // reply for 11.
    EXPECT_EQ(list->GetTreeView()->GetSelectedArticle(nullptr), 11u);
    EXPECT_TRUE(readList->IsRead(11));
}

TEST_F(ArticleTest, TheNewsFontReachesEveryArticleWindow)
{
    LogIn();
    CMyNewsArticTextWin* reader = Open(10, "Plans", threads);
    CMyNewsArticTextWin* composer = NewComposer(threads);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(composer, nullptr);
    SMyFontInfo font;
    font.textColor = {0xFFFF, 0, 0};
    // Above the upper limit on purpose, so that 50 in the checks shows the limit at work as well
    // as the change.
    font.size = 80; // kept within 4..50
    app->SetNewsFont(font);
    for (CMyNewsArticTextWin* w : {reader, composer}) {
        const SFontDesc* f = UEditText::GetFont(w->GetArticleText()->GetEngine());
        EXPECT_EQ(f->color[0], 0xFFFF);
        EXPECT_EQ(f->size, 50);
        EXPECT_EQ(std::string(f->faceName), std::string(UEditText::GetFont(reader->GetArticleText()->GetEngine())->faceName))
            << "the face stays";
    }
    // a new window takes it when it opens
    CMyNewsArticTextWin* later = Open(14, "Another", threads);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(UEditText::GetFont(later->GetArticleText()->GetEngine())->size, 50);
}

} // namespace

namespace {

// The values, the frame and the title field grow with the width, the text
// with width and height; never smaller than 300 x 250.
TEST_F(ArticleTest, TheWindowGrowsItsHeaderWideAndItsTextBothWays)
{
    // Comes first because Reply is enabled by bit 21, which LogIn grants by default.
    LogIn();
    for (bool compose : {false, true}) {
        // A composer has no article of its own, hence id 0; the reader gets 10. Neither sends a
        // request, as only the layout is measured.
        auto* w = new CMyNewsArticTextWin(app->mainWindow, readList, compose, compose ? 0 : 10, Copy(threads),
                                          Uint32(threads.size()), 0, 0);
        EXPECT_EQ(w->GetRecord()->minWidth, 300);
        EXPECT_EQ(w->GetRecord()->minHeight, 250);
        SRect b;
        w->GetBounds(b);
        EXPECT_EQ(b.right - b.left, 300);
        auto width = [](CView* v) { return v->GetBounds().right - v->GetBounds().left; };
        // Only a composer has its title field measured; a reader shows its title in a label.
        const Int32 titleWidth = compose ? width(w->GetTitleField()) : 0;
        // From 300 to 500 wide, so whatever grows with the width gains 200. The category label
        // keeps its left edge at 90 and ends 10 short of the window, at 490.
        w->SetWindowBounds({b.left, b.top, b.left + 500, b.top + 400});
        EXPECT_EQ(w->GetCategoryLabel()->GetBounds().right, 490) << compose;
        EXPECT_EQ(w->GetCategoryLabel()->GetBounds().left, 90) << compose;
        const SRect text = w->GetTextScroller()->GetBounds();
        EXPECT_EQ(text.right, compose ? 503 : 502) << "past the edge: its frame lies outside";
        // The text passes the bottom by as much as the right edge: 2 for a reader, giving 402, and
        // 3 for a composer, giving 403.
        EXPECT_EQ(text.bottom, compose ? 403 : 402);
        EXPECT_EQ(text.top, compose ? 127 : 126) << "the text keeps its top";
        if (compose) {
            EXPECT_EQ(width(w->GetTitleField()), titleWidth + 200);
            EXPECT_EQ(w->GetSendButton()->GetBounds().left, 3);
        } else {
            EXPECT_EQ(w->GetTitleLabel()->GetBounds().right, 490);
            EXPECT_EQ(w->GetReplyButton()->GetBounds().left, 54) << "the buttons keep their place";
            EXPECT_TRUE(w->GetReplyButton()->IsEnabled()) << "a path and bit 21";
        }
        delete w;
    }
}

} // namespace
