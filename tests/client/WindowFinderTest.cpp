// Finding the window that shows a path, and whether a dialog class is open.
#include "client/app/MyWindowFinders.h"
#include "client/app/CMyApplication.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void* Copy(const std::vector<Uint8>& p)
{
    return p.empty() ? nullptr : UMemory::NewCopy(p.data(), Uint32(p.size()));
}

struct PathWin : CMyItemsWin {
    Uint16 kind;
    explicit PathWin(const std::vector<Uint8>& p, Uint16 k = kItemsFiles)
        : CMyItemsWin(nullptr, {0, 0, 100, 100}, Copy(p), Uint32(p.size()), 0), kind(k)
    {
    }
    Uint16 GetItemsKind() const override { return kind; }
    void SetListState(Int32) override {}
    void SetListStatusText(CPstr) override {}
    void LoadContents() override {}
    void UpdateButtons() override {}
    void RestoreLayout() override {}
    void SaveLayout() override {}
};

struct OtherWin : CWindow {};

const std::vector<Uint8> kDocs = {0, 1, 0, 0, 4, 'D', 'o', 'c', 's'};
const std::vector<Uint8> kSame = {0, 1, 0, 0, 4, 'D', 'o', 'c', 's'};
// Same byte sum as kDocs, other bytes.
const std::vector<Uint8> kAnagram = {0, 1, 0, 0, 4, 's', 'c', 'o', 'D'};
const std::vector<Uint8> kNoLevels = {0, 0};

} // namespace

TEST(WindowFinder, FindsTheFirstWindowOfTheKindAndPathWithOrWithoutItsChecksum)
{
    // The file windows are those of the application's list, which the real
    // ones join in their constructors.
    CMyApplication application;
    gApp = &application;
    struct SListed {
        CMyApplication& app;
        ~SListed()
        {
            app.fileWinList.Clear();
            gApp = nullptr;
        }
    } listed{application};
    Uint32 sum = UMemory::AddBytes(kDocs.data(), Uint32(kDocs.size()), 0);
    EXPECT_EQ(nullptr, FindFileWinByPath(kDocs.data(), Uint32(kDocs.size()), sum)) << "no window open";
    OtherWin other;
    PathWin newsDocs(kDocs, kItemsNewsCategories), root({}), anagram(kAnagram, kItemsArticles), docs(kDocs),
        docs2(kSame);
    for (CMyItemsWin* w : {static_cast<CMyItemsWin*>(&root), static_cast<CMyItemsWin*>(&docs),
                           static_cast<CMyItemsWin*>(&docs2)})
        application.fileWinList.AddItem(w);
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

TEST(WindowFinder, FindTellsPathsApartByLengthAndBytesInListOrder)
{
    PathWin docs(kDocs), anagram(kAnagram), docs2(kSame), root({});
    const std::vector<Uint8> longer = {0, 1, 0, 0, 5, 'D', 'o', 'c', 's', 0};
    CPtrList list;
    for (CMyItemsWin* w : {static_cast<CMyItemsWin*>(&anagram), static_cast<CMyItemsWin*>(&docs),
                           static_cast<CMyItemsWin*>(&docs2), static_cast<CMyItemsWin*>(&root)})
        list.AddItem(w);
    const Uint32 sum = UMemory::AddBytes(kDocs.data(), Uint32(kDocs.size()), 0);
    EXPECT_EQ(sum, anagram.GetPathChecksum()) << "the fixture's paths share their sum";
    struct Case {
        const char* what;
        const std::vector<Uint8>* path;
        Uint32 length;
        Uint32 sum;
        CMyItemsWin* found;
    };
    const Case cases[] = {
        {"the first of equal paths", &kDocs, Uint32(kDocs.size()), sum, &docs},
        {"a sum of 0 is computed", &kDocs, Uint32(kDocs.size()), 0, &docs},
        {"equal sum, other bytes", &kAnagram, Uint32(kAnagram.size()), 0, &anagram},
        {"a shorter path", &kDocs, Uint32(kDocs.size()) - 1, 0, nullptr},
        {"a longer path", &longer, Uint32(longer.size()), 0, nullptr},
        {"the root", nullptr, 0, 0, &root},
        {"a path of no levels is the root", &kNoLevels, 2, 0, &root},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, CMyItemsWin::Find(list, c.path ? c.path->data() : nullptr, c.length, c.sum)) << c.what;
    EXPECT_EQ(nullptr, CMyItemsWin::Find(CPtrList(), kDocs.data(), Uint32(kDocs.size()), 0)) << "an empty list";
}
