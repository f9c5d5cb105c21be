// Article lists read into the threaded article tree: the block's checks,
// threading, the 10,000-row cap, cut titles, read marks to and from the
// category's read list, and the rows as drawn.
#include "NewsFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/windows/news/CMyNewsArticleTreeView.h"

#include <gtest/gtest.h>

namespace {

using Article = NewsStore::Article;

Article A(std::uint32_t id, std::uint32_t parent, const std::string& title = "t", std::string text = "x")
{
    Article a;
    a.id = id;
    a.parent = parent;
    a.title = title;
    a.poster = "p";
    a.text = std::move(text);
    return a;
}

struct ArticleTreeFixture : ::testing::Test {
    ManualLoop loop;
    std::unique_ptr<CNZReadList> readList = std::make_unique<CNZReadList>();
    std::unique_ptr<CMyNewsArticleTreeView> tree =
        std::make_unique<CMyNewsArticleTreeView>(nullptr, SRect{0, 0, 500, 400}, readList.get());

    bool Read(const peer::Bytes& block) { return tree->ReadArticleList(block.data(), Uint32(block.size())); }
    bool Read(const std::vector<Article>& list) { return Read(NewsStore::ArticleBlock(list)); }
    // "id@level" in tree order
    std::vector<std::string> Shape()
    {
        std::vector<std::string> out;
        for (Uint32 n = 1; n <= tree->GetNodeCount(); ++n)
            out.push_back(std::to_string(tree->GetItem(n)->id) + "@" + std::to_string(tree->GetItemLevel(n)));
        return out;
    }
    std::vector<Uint32> ReadIDs() const
    {
        return std::vector<Uint32>(readList->GetIDs(), readList->GetIDs() + readList->GetCount());
    }
};

TEST_F(ArticleTreeFixture, BlocksThatKeepEmptyOrFillTheTree)
{
    ASSERT_TRUE(Read({A(1, 0), A(2, 0)}));
    struct Case {
        const char* what;
        peer::Bytes block;
        bool result;
        std::size_t rows;
    } cases[] = {
        {"7 bytes keep the rows", peer::Bytes(7, 0), false, 2},
        {"a header string past the end keeps the rows", peer::Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 'a'}, false, 2},
        {"count 0 empties", NewsStore::ArticleBlock({}), false, 0},
    };
    for (const Case& c : cases) {
        if (tree->GetNodeCount() == 0) {
            ASSERT_TRUE(Read({A(1, 0), A(2, 0)}));
        }
        EXPECT_EQ(Read(c.block), c.result) << c.what;
        EXPECT_EQ(tree->GetNodeCount(), c.rows) << c.what;
    }
}

TEST_F(ArticleTreeFixture, RepliesGoUnderTheirParentsThatCameBefore)
{
    // 5 answers 4 before 4 is listed: a thread of its own
    ASSERT_TRUE(Read({A(1, 0), A(2, 1), A(3, 2), A(5, 4), A(4, 0), A(6, 1)}));
    EXPECT_EQ(Shape(), (std::vector<std::string>{"1@1", "2@2", "3@3", "6@2", "5@1", "4@1"}));
    EXPECT_EQ(tree->GetDisclosure(1), 1) << "a top-level parent is collapsed";
    EXPECT_EQ(tree->GetDisclosure(2), 2) << "a deeper one expanded";
    EXPECT_EQ(tree->GetDisclosure(5), 0) << "no replies, no triangle";
}

TEST_F(ArticleTreeFixture, ARepliesParentIsTheFirstRowOfItsIDInTreeOrder)
{
    // the second 9 is listed later but lands in the first thread, so 5 and
    // the third 9 go under it; 3 answering itself starts a thread
    ASSERT_TRUE(Read({A(1, 0), A(2, 0), A(9, 2), A(9, 1), A(5, 9), A(9, 9), A(3, 3)}));
    EXPECT_EQ(Shape(), (std::vector<std::string>{"1@1", "9@2", "5@3", "9@3", "2@1", "9@2", "3@1"}));
    EXPECT_EQ(tree->GetDisclosure(2), 2);
    EXPECT_EQ(tree->GetDisclosure(6), 0);
}

TEST_F(ArticleTreeFixture, TenThousandRowsAtMostAndCutTitles)
{
    std::vector<Article> many;
    for (std::uint32_t i = 1; i <= 12000; ++i)
        many.push_back(A(i, 0, i == 1 ? std::string(40, 'T') : "t"));
    peer::Bytes block = NewsStore::ArticleBlock(many);
    ASSERT_TRUE(Read(block));
    EXPECT_EQ(tree->GetNodeCount(), 10000u);
    EXPECT_EQ(readList->listedCount, 10000u);
    EXPECT_EQ(tree->GetItem(1)->title[0], 31);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tree->GetItem(1)->title + 1), 31), std::string(31, 'T'));
}

TEST_F(ArticleTreeFixture, AnArticleCutShortStopsTheReadingAndKeepsTheReadList)
{
    // as the history loads it: 99 is no longer listed
    auto* ids = static_cast<Uint32*>(UMemory::New(8));
    ids[0] = 1;
    ids[1] = 99;
    readList = std::make_unique<CNZReadList>(ids, 2, 8);
    tree->SetReadList(readList.get());
    peer::Bytes block = NewsStore::ArticleBlock({A(1, 0), A(2, 0), A(3, 0), A(4, 0), A(5, 0, "fifth")});
    block.resize(block.size() - 3);
    EXPECT_TRUE(Read(block));
    EXPECT_EQ(tree->GetNodeCount(), 4u);
    EXPECT_EQ(ReadIDs(), (std::vector<Uint32>{1, 99})) << "a broken list drops nothing";
    EXPECT_EQ(tree->GetItem(1)->read, 1);
    EXPECT_EQ(tree->GetItem(2)->read, 0);
    // a whole list drops the ids it no longer holds
    ASSERT_TRUE(Read({A(1, 0), A(2, 0)}));
    EXPECT_EQ(ReadIDs(), (std::vector<Uint32>{1}));
}

TEST_F(ArticleTreeFixture, ACollapsedThreadWithAnUnreadReplyIsBold)
{
    readList->SetRead(1, true);
    readList->SetRead(2, true);
    ASSERT_TRUE(Read({A(1, 0), A(2, 1), A(3, 2), A(4, 0)}));
    readList->SetRead(4, true);
    tree->GetItem(4)->read = 1;
    EXPECT_TRUE(tree->IsDrawnBold(1)) << "read, but its collapsed thread hides 3";
    EXPECT_FALSE(tree->IsDrawnBold(4));
    tree->ExpandItem(1);
    EXPECT_FALSE(tree->IsDrawnBold(1)) << "opened: the reply shows for itself";
    EXPECT_FALSE(tree->IsDrawnBold(2)) << "expanded already";
    EXPECT_TRUE(tree->IsDrawnBold(3));
}

TEST_F(ArticleTreeFixture, AltClickTogglesTheRowAndTheReadList)
{
    ASSERT_TRUE(Read({A(7, 0), A(8, 0)}));
    tree->SetVisible(true);
    tree->SetState(kViewActive);
    SMouseEvent click;
    click.modifiers = kModifierAlt;
    tree->NodeMouseDown(2, click);
    EXPECT_EQ(tree->GetItem(2)->read, 1);
    EXPECT_EQ(ReadIDs(), std::vector<Uint32>{8});
    tree->NodeMouseDown(2, click);
    EXPECT_EQ(tree->GetItem(2)->read, 0);
    EXPECT_TRUE(ReadIDs().empty());
    click.modifiers = 0;
    tree->NodeMouseDown(2, click);
    EXPECT_EQ(tree->GetItem(2)->read, 0) << "a plain click marks nothing";
}

TEST_F(ArticleTreeFixture, SelectingAnArticleOpensItsThread)
{
    ASSERT_TRUE(Read({A(1, 0, "Hello"), A(2, 1, "Re: Hello"), A(3, 0, "Other")}));
    tree->SelectArticleMarkRead(2);
    EXPECT_EQ(tree->GetDisclosure(1), 2);
    Uint8 title[32];
    EXPECT_EQ(tree->GetSelectedArticle(title), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Re: Hello");
    EXPECT_EQ(tree->GetItem(2)->read, 1);
    tree->SelectArticle(42);
    EXPECT_EQ(tree->GetSelectedArticle(nullptr), 0u) << "an id not listed selects nothing";
    tree->SetDisclosure(1, 1);
    EXPECT_EQ(tree->SearchByTitle(Pascal("re:").data()), 0u) << "hidden rows are not searched";
    EXPECT_EQ(tree->SearchByTitle(Pascal("THE").data()), 3u);
}

TEST_F(ArticleTreeFixture, SizesInKilobytesRoundedUpAndAGreyTitleWithoutData)
{
    Article none = A(4, 0, "none");
    none.hasData = false;
    ASSERT_TRUE(Read({A(1, 0, "a", std::string(1, 'x')), A(2, 0, "b", std::string(1024, 'x')),
                      A(3, 0, "c", std::string(1025, 'x')), none}));
    EXPECT_EQ(tree->GetItem(1)->size, 1u);
    EXPECT_EQ(tree->GetItem(3)->size, 1025u);
    EXPECT_EQ(tree->GetItem(4)->flavourCount, 0u);
    tree->SetVisible(true);
    tree->SetState(kViewActive);
    pixelart::Image img(500, 400);
    tree->Draw(*img.ctx, tree->GetBounds(), 32);
    // the fourth row's title is grey: no black pixel in it, but ink
    SRect row;
    tree->GetItemRect(4, row);
    bool black = false, ink = false;
    for (Int32 y = row.top + 3; y < row.bottom - 2; ++y)
        for (Int32 x = row.left + 24; x < row.left + 120; ++x) {
            black |= img.At(x, y) == 0;
            ink |= img.At(x, y) != 0xFFFFFF;
        }
    EXPECT_TRUE(ink) << img.Art();
    EXPECT_FALSE(black) << img.Art();
}

} // namespace
