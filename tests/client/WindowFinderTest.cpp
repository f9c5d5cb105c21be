// Finding the window that shows a path, and whether a dialog class is open.
#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PathWin : CMyItemsWin {
    std::vector<Uint8> path;
    explicit PathWin(std::vector<Uint8> p) : path(std::move(p)) {}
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

TEST(WindowFinder, FindsTheFirstWindowOfThePathWithOrWithoutItsChecksum)
{
    PathWin root({}), anagram(kAnagram), docs(kDocs), docs2(kSame);
    CPtrList list;
    list.AddItem(&root);
    list.AddItem(&anagram);
    list.AddItem(&docs);
    list.AddItem(&docs2);
    Uint32 sum = UMemory::AddBytes(kDocs.data(), Uint32(kDocs.size()), 0);
    EXPECT_EQ(&docs, FindFileWinByPath(list, kDocs.data(), Uint32(kDocs.size()), sum));
    EXPECT_EQ(&docs, FindNewsCategoryWinByPath(list, kDocs.data(), Uint32(kDocs.size()), 0));
    EXPECT_EQ(&anagram, FindArticleWinByPath(list, kAnagram.data(), Uint32(kAnagram.size()), 0));
    EXPECT_EQ(&root, FindFileWinByPath(list, nullptr, 0, 0));
    const Uint8 noLevels[2] = {0, 0};
    EXPECT_EQ(&root, FindFileWinByPath(list, noLevels, 2, 0)) << "a path of no levels is the root";
    const std::vector<Uint8> other = {0, 1, 0, 0, 3, 'A', 'p', 'p'};
    EXPECT_EQ(nullptr, FindFileWinByPath(list, other.data(), Uint32(other.size()), 0));
    EXPECT_EQ(nullptr, FindFileWinByPath(CPtrList(), kDocs.data(), Uint32(kDocs.size()), 0));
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
