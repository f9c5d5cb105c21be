// What the explorer shows for a selection: arrow keys list only the
// category and fetch only the article they rest on, a click at once; late
// replies for another selection change nothing; a bundle empties the
// articles; an untitled article reads like any other; a history that
// cannot be read leaves the articles without marks; the first listing sets
// the buttons.
#include "ExplorerFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/views/CMyTreeStatusView.h"
#include "framework/views/CIconButtonView.h"

#include <filesystem>

namespace {

std::unique_ptr<Listing> ArticleReply(const std::string& flavour, const std::string& text)
{
    return std::make_unique<Listing>(peer::FieldList().AddText(327, flavour).AddText(333, text));
}

} // namespace

TEST_F(ExplorerTest, ArrowKeysListOnlyTheCategoryTheyRestOnAndAClickListsAtOnce)
{
    Open();
    ShowCategory("Cat 1", 1);
    EXPECT_EQ(Asked(371), 1u) << "the click listed at once";
    for (int i = 0; i < 5; ++i) {
        if (i)
            Advance(200);
        Key(kKeyCodeDown);
    }
    EXPECT_EQ(SelectedCategory(), "Cat 6");
    Advance(499);
    PumpFor(30ms);
    EXPECT_EQ(Asked(371), 1u) << "nothing listed while the keys come";
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Asked(371) == 2; }));
    EXPECT_EQ(PathAsked(371, 1), std::vector<std::string>{"Cat 6"});
    ASSERT_TRUE(PumpUntil([&] { return win->GetArticleTree()->GetNodeCount() == 1; }));
    Advance(1000);
    PumpFor(30ms);
    EXPECT_EQ(Asked(371), 2u) << "one list for the five keys";

    // A click long after the last key lists at once, without time passing.
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Talk")));
    ASSERT_TRUE(PumpUntil([&] { return Asked(371) == 3; }));
    EXPECT_EQ(PathAsked(371, 2), std::vector<std::string>{"Talk"});
    // Coming back to a listed category takes its list from the cache.
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Cat 6")));
    EXPECT_EQ(win->GetArticleTree()->GetNodeCount(), 1u);
    PumpFor(30ms);
    EXPECT_EQ(Asked(371), 3u);
}

TEST_F(ExplorerTest, ArrowKeysFetchOnlyTheArticleTheyRestOn)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(1, "Welcome to the talk.");
    EXPECT_EQ(Asked(400), 1u);
    Key(kKeyCodeDown); // the collapsed thread of 1 is one row: on to 3
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 3u);
    Advance(499);
    PumpFor(30ms);
    EXPECT_EQ(Asked(400), 1u);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Text() == "Any plans?"; }));
    EXPECT_EQ(Asked(400), 2u);
    EXPECT_EQ(ArticleAsked(1), 3u);
}

TEST_F(ExplorerTest, LateListsAndTextsForAnotherSelectionChangeNothing)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(1, "Welcome to the talk.");

    // The list of another category, as a slow reply would bring it.
    const auto cat1 = peer::PathList({"Cat 1"});
    Listing other(peer::FieldList().Add(321, peer::NewsStore::ArticleBlock({{7, 0, 0, "Late", "x", "late"}})));
    app->SetArticleList(cat1.data(), Uint32(cat1.size()), other);
    EXPECT_EQ(win->GetArticleTree()->GetNodeCount(), 3u);
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 1u);
    EXPECT_EQ(Text(), "Welcome to the talk.");

    // Article 3 chosen; the reply for 1 comes after: the pane stays empty
    // until 3's own reply.
    const auto talk = peer::PathList({"Talk"});
    auto late = ArticleReply("text/plain", "late text of 1");
    win->GetArticleTree()->SelectArticle(3);
    EXPECT_EQ(Text(), "");
    app->SetArticleText(talk.data(), Uint32(talk.size()), 1, *late);
    EXPECT_EQ(Text(), "");
    ASSERT_TRUE(PumpUntil([&] { return Text() == "Any plans?"; }));
    app->SetArticleText(talk.data(), Uint32(talk.size()), 1, *late);
    EXPECT_EQ(Text(), "Any plans?");
    // The same id in another category, and another flavour: still 3's text.
    app->SetArticleText(cat1.data(), Uint32(cat1.size()), 3, *late);
    auto html = ArticleReply("text/html", "<p>3</p>");
    app->SetArticleText(talk.data(), Uint32(talk.size()), 3, *html);
    auto prefixed = ArticleReply("text/plainer", "3, but not plain");
    app->SetArticleText(talk.data(), Uint32(talk.size()), 3, *prefixed);
    EXPECT_EQ(Text(), "Any plans?");
}

TEST_F(ExplorerTest, ABundleEmptiesTheArticlesAndDisablesNewArticleAndReply)
{
    Open();
    ShowCategory("Talk", 3);
    EXPECT_TRUE(win->GetNewArticleButton()->IsEnabled());
    EXPECT_FALSE(win->GetReplyButton()->IsEnabled()) << "no article selected yet";
    ShowArticle(1, "Welcome to the talk.");
    EXPECT_TRUE(win->GetReplyButton()->IsEnabled());

    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Bundle")));
    EXPECT_EQ(win->GetArticleTree()->GetNodeCount(), 0u);
    EXPECT_EQ(win->GetArticleTree()->GetStatus(), kListStatusEmpty) << "\"0 items in list\"";
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(win->GetNewArticleButton()->IsEnabled());
    EXPECT_FALSE(win->GetReplyButton()->IsEnabled());

    // A category again, without the right to post: both stay off.
    Grant({20});
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Talk")));
    EXPECT_EQ(win->GetArticleTree()->GetNodeCount(), 3u);
    EXPECT_FALSE(win->GetNewArticleButton()->IsEnabled());
    EXPECT_FALSE(win->GetReplyButton()->IsEnabled());
}

// The window takes its button states from its first listing, by the
// rights the user has then: until it arrives they stand as built.
TEST_F(ExplorerTest, TheButtonsStandAsBuiltUntilTheFirstListingSetsThemByTheRights)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutExplorer;
    struct Case {
        const char* what;
        std::initializer_list<Uint32> bits;
        bool post, newCategory, newBundle;
    } cases[] = {
        {"no news rights", {}, false, false, false},
        {"every news right", {20, 21, 33, 34, 35, 36, 37}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grant(c.bits);
        app->DoShowNews();
        win = dynamic_cast<CMyNewsCategoryExplWin*>(FindNewsCategoryWinByPath(nullptr, 0, 0));
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(win->GetCategoryTree()->GetNodeCount(), 0u) << "the listing is still asked for";
        EXPECT_TRUE(win->GetNewArticleButton()->IsEnabled());
        EXPECT_TRUE(win->GetReplyButton()->IsEnabled());
        EXPECT_TRUE(win->GetNewCategoryButton()->IsEnabled());
        EXPECT_TRUE(win->GetNewBundleButton()->IsEnabled());
        EXPECT_TRUE(win->GetDeleteButton()->IsVisible());

        ASSERT_TRUE(PumpUntil([&] { return win->GetCategoryTree()->GetNodeCount() == 8; }));
        EXPECT_EQ(win->GetNewArticleButton()->IsEnabled(), c.post);
        EXPECT_FALSE(win->GetReplyButton()->IsEnabled()) << "no article selected";
        EXPECT_EQ(win->GetNewCategoryButton()->IsEnabled(), c.newCategory);
        EXPECT_EQ(win->GetNewBundleButton()->IsEnabled(), c.newBundle);
        EXPECT_FALSE(win->GetDeleteButton()->IsVisible()) << "nothing selected";
        delete win;
        win = nullptr;
        app->cacheList->Clear();
    }
}

TEST_F(ExplorerTest, AnUntitledArticleIsFetchedLikeAnyOther)
{
    Open();
    ShowCategory("Talk", 3);
    win->GetArticleTree()->SetDisclosure(ArticleRow(1), 2);
    ShowArticle(2, "A reply without a title.");
    EXPECT_EQ(ArticleAsked(0), 2u);
    EXPECT_TRUE(win->GetReplyButton()->IsEnabled());
}

TEST_F(ExplorerTest, AHistoryThatCannotBeReadListsTheArticlesWithoutMarks)
{
    // Talk's run of read ids on disk, then the file gone.
    const auto key = peer::NewsStore::MakeKey(20);
    app->newsHistory->GetReadList(key.data())->SetRead(1, true);
    app->newsHistory->Flush();
    std::filesystem::remove(std::filesystem::path(programFolder.path) / "Data" / "News History");
    Open();
    ShowCategory("Talk", 3);
    EXPECT_EQ(win->GetArticleTree()->GetReadList(), nullptr);
    EXPECT_TRUE(win->GetArticleTree()->IsDrawnBold(ArticleRow(1))) << "no marks to read";
    ShowArticle(1, "Welcome to the talk.");
    EXPECT_TRUE(alerts.shown.empty());
}
