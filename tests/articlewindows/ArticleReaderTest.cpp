// The reader of an article against the peer's news: what its reply fills
// in, how it is found again, and how it moves to the neighbours of its
// article with and without Alt.
#include "ArticleFixture.h"

#include "client/app/CNZReadList.h"
#include "client/app/MyClientIDs.h"
#include "framework/views/CIconButtonView.h"

namespace {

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
    // article 2 answers 1, is answered by 3, and has 1 before it and 3 after it in the list
    EXPECT_EQ(w->GetParentID(), 1u);
    EXPECT_EQ(w->GetFirstReplyID(), 3u);
    EXPECT_EQ(Buttons(w), "1111");
    EXPECT_TRUE(readList->IsRead(2)) << "building a reader marks its article read";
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
    EXPECT_EQ(CountTextWins(), 2u);
}

TEST_F(ArticleTest, FindOpenSkipsComposers)
{
    LogIn();
    CMyNewsArticTextWin* composer = NewComposer(general);
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->IsComposer());
    EXPECT_EQ(Reader(0, general), nullptr) << "a composer has id 0, and is never found";
    app->DoReplyArticle(Copy(general), Uint32(general.size()), 0, 1, Pascal("Welcome").data(), readList);
    CMyNewsArticTextWin* w = Open(1, "Welcome", general);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsComposer()) << "a reply composer answering 1 does not count as its reader";
    EXPECT_EQ(CountTextWins(), 3u);
}

} // namespace
