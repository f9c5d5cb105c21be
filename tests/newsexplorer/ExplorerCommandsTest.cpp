// The explorer with the rest of the client: its hits open the selected
// article, a composer for a new thread and one for a reply; article text
// windows moving or coming forward move its selection; the news text style
// reaches its text pane.
#include "ExplorerFixture.h"

#include "client/app/SMyFontInfo.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "framework/ui/SHitRecord.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "platform/graphics/surface.h"

#include <algorithm>

namespace {

struct ExplorerCommandsTest : ExplorerTest {
    void TearDown() override
    {
        ForEachWindow<CMyNewsArticTextWin>([](CMyNewsArticTextWin* w) { delete w; });
        ExplorerTest::TearDown();
    }
    void Hit(Uint32 id)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = kHitAction;
        app->HandleViewHit(win, &hit);
    }
    static std::vector<CMyNewsArticTextWin*> Composers()
    {
        std::vector<CMyNewsArticTextWin*> out;
        ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) {
            if (w->IsComposer())
                out.push_back(w);
        });
        return out;
    }
    static std::string Title(CMyNewsArticTextWin* w)
    {
        Uint8 t[256];
        w->GetTitle(t, sizeof t);
        return std::string(reinterpret_cast<char*>(t + 1), t[0]);
    }
};

const peer::Bytes kTalk = peer::PathList({"Talk"});

} // namespace

TEST_F(ExplorerCommandsTest, ItsHitsOpenTheArticleAComposerAndAReply)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(3, "Any plans?");

    Hit(kCmdExplArticleHit);
    CMyNewsArticTextWin* reader = CMyNewsArticTextWin::FindOpen(3, kTalk.data(), Uint32(kTalk.size()), 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->IsComposer());
    EXPECT_EQ(reader->GetReadList(), win->GetArticleTree()->GetReadList());
    ASSERT_NE(reader->GetReadList(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return reader->HasText(); }));

    Hit(kCmdReplyArticle);
    ASSERT_EQ(Composers().size(), 1u);
    EXPECT_EQ(Composers()[0]->GetParentID(), 3u);
    EXPECT_EQ(Title(Composers()[0]), "Re: Weekend");

    Hit(kCmdNewArticle);
    std::vector<Uint32> parents;
    for (CMyNewsArticTextWin* c : Composers())
        parents.push_back(c->GetParentID());
    std::sort(parents.begin(), parents.end());
    EXPECT_EQ(parents, (std::vector<Uint32>{0, 3}));
}

TEST_F(ExplorerCommandsTest, AnUntitledArticleOpensAndWithoutACategoryNothingOpens)
{
    Open();
    ShowCategory("Talk", 3);
    win->GetArticleTree()->SetDisclosure(ArticleRow(1), 2);
    ShowArticle(2, "A reply without a title.");
    Hit(kCmdExplArticleHit);
    EXPECT_NE(CMyNewsArticTextWin::FindOpen(2, kTalk.data(), Uint32(kTalk.size()), 0), nullptr);

    // Nothing selected: New Article is there, and opens nothing.
    win->GetCategoryTree()->DeselectAll();
    EXPECT_TRUE(win->GetNewArticleButton()->IsEnabled());
    Hit(kCmdNewArticle);
    Hit(kCmdReplyArticle);
    Hit(kCmdExplArticleHit);
    EXPECT_TRUE(Composers().empty());
}

TEST_F(ExplorerCommandsTest, ArticleWindowsMoveTheSelectionOfTheSameCategoryOnly)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(1, "Welcome to the talk.");
    const Uint32 size = Uint32(kTalk.size());

    // A reader moved from 1 to its reply 2: the thread opens, 2 is read and shown.
    app->MoveArticleSelection(kTalk.data(), size, 0, 1, 2);
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 2u);
    EXPECT_TRUE(win->GetArticleTree()->GetItem(ArticleRow(2))->read & 1);
    ASSERT_TRUE(PumpUntil([&] { return Text() == "A reply without a title."; }));
    // From an article no longer selected, or in another category: nothing.
    app->MoveArticleSelection(kTalk.data(), size, 0, 1, 3);
    const auto cat1 = peer::PathList({"Cat 1"});
    app->MoveArticleSelection(cat1.data(), Uint32(cat1.size()), 0, 2, 3);
    app->SelectArticleInLists(cat1.data(), Uint32(cat1.size()), 0, 3);
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 2u);

    // A reader of 3 came forward: 3 selected, without a read mark of its own.
    app->SelectArticleInLists(kTalk.data(), size, 0, 3);
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 3u);
    ASSERT_TRUE(PumpUntil([&] { return Text() == "Any plans?"; }));
}

TEST_F(ExplorerCommandsTest, TheNewsTextStyleReachesTheTextPane)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(3, "Any plans?");
    // Below the one line of text: the pane's background.
    CScrollerView* pane = win->GetTextPane();
    const SPoint inside = InWindow(pane, pane->GetBounds());
    EXPECT_EQ(Display().ReadPixel(Id(), inside.x, inside.y), platform::graphics::MakePixel(255, 255, 255));
    SMyFontInfo style;
    style.backColor = {0xFFFF, 0xFFFF, 0};
    style.size = 20;
    app->SetNewsFont(style);
    Settle();
    EXPECT_EQ(Display().ReadPixel(Id(), inside.x, inside.y), platform::graphics::MakePixel(255, 255, 0));
}
