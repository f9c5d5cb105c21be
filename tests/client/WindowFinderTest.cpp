// Finding the window that shows a path, and whether a dialog class is open.
#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PathWin : CMyItemsWin {
    std::vector<Uint8> path;
    Uint16 kind;
    explicit PathWin(std::vector<Uint8> p, Uint16 k = kItemsFiles) : path(std::move(p)), kind(k) {}
    Uint16 GetItemsKind() const override { return kind; }
    Uint32 GetPathLength() const override { return Uint32(path.size()); }
    const Uint8* GetPathBytes() const override { return path.empty() ? nullptr : path.data(); }
    Uint32 GetPathChecksum() const override { return path.empty() ? 0 : UMemory::AddBytes(path.data(), Uint32(path.size()), 0); }
    void UpdateButtons() override {}
    void SaveLayout() override {}
};

struct OtherWin : CWindow {};

const std::vector<Uint8> kDocs = {0, 1, 0, 0, 4, 'D', 'o', 'c', 's'};
const std::vector<Uint8> kSame = {0, 1, 0, 0, 4, 'D', 'o', 'c', 's'};
// Same byte sum as kDocs, other bytes.
const std::vector<Uint8> kAnagram = {0, 1, 0, 0, 4, 's', 'c', 'o', 'D'};

} // namespace

TEST(WindowFinder, FindsTheFirstWindowOfTheKindAndPathWithOrWithoutItsChecksum)
{
    Uint32 sum = UMemory::AddBytes(kDocs.data(), Uint32(kDocs.size()), 0);
    EXPECT_EQ(nullptr, FindFileWinByPath(kDocs.data(), Uint32(kDocs.size()), sum)) << "no window open";
    OtherWin other;
    PathWin newsDocs(kDocs, kItemsNewsCategories), root({}), anagram(kAnagram, kItemsArticles), docs(kDocs),
        docs2(kSame);
    EXPECT_EQ(&docs, FindFileWinByPath(kDocs.data(), Uint32(kDocs.size()), sum));
    EXPECT_EQ(&newsDocs, FindNewsCategoryWinByPath(kDocs.data(), Uint32(kDocs.size()), 0));
    EXPECT_EQ(&anagram, FindArticleWinByPath(kAnagram.data(), Uint32(kAnagram.size()), 0));
    EXPECT_EQ(nullptr, FindFileWinByPath(kAnagram.data(), Uint32(kAnagram.size()), 0))
        << "the same byte sum is not the same path";
    EXPECT_EQ(&root, FindFileWinByPath(nullptr, 0, 0));
    const Uint8 noLevels[2] = {0, 0};
    EXPECT_EQ(&root, FindFileWinByPath(noLevels, 2, 0)) << "a path of no levels is the root";
    EXPECT_EQ(nullptr, FindNewsCategoryWinByPath(nullptr, 0, 0));
    const std::vector<Uint8> app = {0, 1, 0, 0, 3, 'A', 'p', 'p'};
    EXPECT_EQ(nullptr, FindFileWinByPath(app.data(), Uint32(app.size()), 0));

    EXPECT_EQ(&root, FirstRootOrFirstItemsWin(kItemsFiles));
    EXPECT_EQ(&newsDocs, FirstRootOrFirstItemsWin(kItemsNewsCategories)) << "no root: the first";
    EXPECT_EQ(&anagram, FirstItemsWin(kItemsArticles));
}

TEST(WindowFinder, AWindowOfTheClassIsOpen)
{
    EXPECT_FALSE(IsWindowOpen<PathWin>());
    {
        OtherWin other;
        EXPECT_FALSE(IsWindowOpen<PathWin>());
        EXPECT_TRUE(IsWindowOpen<OtherWin>());
        PathWin win({});
        EXPECT_TRUE(IsWindowOpen<PathWin>());
        EXPECT_TRUE(IsWindowOpen<CMyItemsWin>()) << "a subclass counts";
    }
    EXPECT_FALSE(IsWindowOpen<OtherWin>());
}
