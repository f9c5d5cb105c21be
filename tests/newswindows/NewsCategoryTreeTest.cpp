// The category tree: rows to news paths and back, listings placed under
// their bundle, lazy unfolding, Refresh's bundle and the explorer's arrow
// rule.
#include "NewsFixtures.h"
#include "tests/support/ManualLoop.h"

#include "client/windows/news/CMyNewsCategoryHost.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"

#include <gtest/gtest.h>

namespace {

struct Host : CMyNewsCategoryHost {
    int updates = 0, shown = 0, delayed = 0;
    std::vector<Bytes> requested;
    void UpdateButtons() override { ++updates; }
    void RequestListing(const Uint8* path, Uint32 size) override { requested.emplace_back(path, path + size); }
    void ShowCategoryArticles() override { ++shown; }
    void DelayShowCategoryArticles() override { ++delayed; }
};

struct TreeFixture : ::testing::Test {
    ManualLoop loop;
    Bytes windowPath;
    const Uint8* pathPtr = nullptr;
    Uint32 pathSize = 0;
    Host host;
    std::unique_ptr<CMyNewsCategoryTreeView> tree;

    void Make(const Bytes& path = {}, bool treeWindow = true)
    {
        windowPath = path;
        pathPtr = windowPath.empty() ? nullptr : windowPath.data();
        pathSize = Uint32(windowPath.size());
        tree = std::make_unique<CMyNewsCategoryTreeView>(nullptr, SRect{0, 0, 300, 400}, &pathPtr, &pathSize,
                                                         treeWindow);
        tree->SetHost(&host);
        tree->SetVisible(true);
        tree->SetState(kViewActive);
    }
    bool List(const Bytes& path, const peer::FieldList& fields)
    {
        Listing listing(fields);
        return tree->ReadCategoryList(path.empty() ? nullptr : path.data(), Uint32(path.size()), listing, nullptr);
    }
    Bytes PathOfRow(Uint32& row)
    {
        Uint32 size = 0;
        Uint8* p = tree->GetRowPath(row, size);
        Bytes b(p, p + size);
        UMemory::Dispose(p);
        return b;
    }
    Uint32 RowOf(const Bytes& path)
    {
        Uint32 row = 999;
        return tree->FindBundleRow(path.empty() ? nullptr : path.data(), Uint32(path.size()), row) ? row : 999;
    }
    std::string NameOf(Uint32 row)
    {
        const SNewsCatItm* i = tree->GetItem(row);
        return i ? std::string(reinterpret_cast<const char*>(i->Name()), i->nameLength) : "-";
    }
    // Root tree: A holding B holding the category Cat; A also holds Talk.
    void Fill(const Bytes& base)
    {
        auto at = [&](std::initializer_list<std::string> more) {
            Bytes p = base.empty() ? Bytes{0, 0} : base;
            p[1] = Uint8(p[1] + more.size());
            for (const std::string& l : more) {
                p.insert(p.end(), {0, 0, Uint8(l.size())});
                p.insert(p.end(), l.begin(), l.end());
            }
            return p;
        };
        ASSERT_TRUE(List(base, peer::FieldList().Add(323, NewsStore::BundleEntry("A", 2))));
        ASSERT_TRUE(List(at({"A"}), peer::FieldList()
                                         .Add(323, NewsStore::BundleEntry("B", 1))
                                         .Add(323, NewsStore::CategoryEntry("Talk", 0, NewsStore::MakeKey(1), 0))));
        ASSERT_TRUE(List(at({"A", "B"}),
                         peer::FieldList().Add(323, NewsStore::CategoryEntry("Cat", 0, NewsStore::MakeKey(2), 0))));
    }
};

TEST_F(TreeFixture, ARowsPathInARootTreeAndInASubBundleWindow)
{
    struct Case {
        const char* what;
        Bytes window;
        Bytes bundleOfCat;
    } cases[] = {
        {"root tree: two levels", {}, PathOf({"A", "B"})},
        {"window of W/X: four levels", PathOf({"W", "X"}), PathOf({"W", "X", "A", "B"})},
    };
    for (const Case& c : cases) {
        Make(c.window);
        Fill(c.window);
        // A, B, Cat, Talk in tree order
        ASSERT_EQ(NameOf(3), "Cat") << c.what;
        Uint32 row = 3;
        EXPECT_EQ(PathOfRow(row), c.bundleOfCat) << c.what;
        EXPECT_EQ(row, 2u) << "a category stands for its bundle";
        EXPECT_EQ(RowOf(c.bundleOfCat), 2u) << c.what;
        Uint32 zero = 0;
        EXPECT_EQ(PathOfRow(zero), c.window) << "row 0 is the window's own path";
        EXPECT_EQ(RowOf(c.window), 0u) << c.what;
        // the selected category's own path, and its key
        tree->ExpandItem(1);
        tree->ExpandItem(2);
        ASSERT_TRUE(tree->SelectItem(3, true));
        Uint32 size = 0;
        Uint8 key[16];
        Uint8* p = tree->GetSelectedCategoryPath(size, key);
        Bytes own = c.bundleOfCat;
        own[1] = Uint8(own[1] + 1);
        own.insert(own.end(), {0, 0, 3, 'C', 'a', 't'});
        EXPECT_EQ(Bytes(p, p + size), own) << c.what;
        EXPECT_EQ(key[0], NewsStore::MakeKey(2)[0]);
        UMemory::Dispose(p);
    }
}

TEST_F(TreeFixture, PathsThatNameNoLoadedBundle)
{
    Make(PathOf({"W"}));
    Fill(PathOf({"W"}));
    struct Bad {
        const char* what;
        Bytes path;
    } bad[] = {
        {"outside the window's bundle", PathOf({"V", "A"})},
        {"a bundle never listed", PathOf({"W", "A", "B", "Z"})},
        {"a category is no bundle", PathOf({"W", "A", "Talk"})},
        {"case matters", PathOf({"W", "a"})},
        {"an empty name", PathOf({"W", ""})},
        {"a level past the end", [] { Bytes b = PathOf({"W", "A"}); b.pop_back(); return b; }()},
        {"more levels than bytes", [] { Bytes b = PathOf({"W", "A"}); b[1] = 9; return b; }()},
        {"shorter than a level", Bytes{0, 1, 0, 0}},
        {"the root while the window has a path", {}},
    };
    const Uint32 rows = tree->GetNodeCount();
    for (const Bad& b : bad) {
        EXPECT_EQ(RowOf(b.path), 999u) << b.what;
        EXPECT_FALSE(List(b.path, peer::FieldList().Add(323, NewsStore::BundleEntry("x", 0)))) << b.what;
    }
    EXPECT_EQ(tree->GetNodeCount(), rows) << "nothing was added through a bad path";
}

TEST_F(TreeFixture, ABundlesCountFollowsItsListedChildren)
{
    Make();
    ASSERT_TRUE(List({}, peer::FieldList().Add(323, NewsStore::BundleEntry("A", 7))));
    EXPECT_EQ(tree->GetItem(1)->count, 7u);
    peer::FieldList five;
    for (const char* n : {"e", "d", "c", "b", "a"})
        five.Add(323, NewsStore::BundleEntry(n, 0));
    ASSERT_TRUE(List(PathOf({"A"}), five));
    EXPECT_EQ(tree->GetItem(1)->count, 5u);
    EXPECT_EQ(NameOf(2), "a") << "children sorted by name";
    EXPECT_EQ(NameOf(6), "e");
}

TEST_F(TreeFixture, UnfoldingABundleAsksOnceThenKeepsItsRows)
{
    struct Case {
        const char* what;
        Bytes window;
        peer::Bytes entry;
        Uint16 field;
    } cases[] = {
        {"current-form bundle", {}, NewsStore::BundleEntry("A", 1), 323},
        // an older-form bundle is a bundle too: its own path is asked for,
        // and the window's rows stay
        {"older-form bundle in a sub-bundle window", PathOf({"W"}), NewsStore::OldEntry(1, "A"), 320},
    };
    for (const Case& c : cases) {
        Make(c.window);
        host.requested.clear();
        ASSERT_TRUE(List(c.window, peer::FieldList().Add(c.field, c.entry).Add(c.field, c.field == 323
                                                                                  ? NewsStore::BundleEntry("Z", 0)
                                                                                  : NewsStore::OldEntry(10, "Z"))));
        Bytes a = c.window.empty() ? PathOf({"A"}) : PathOf({"W", "A"});
        tree->SetDisclosure(1, 2);
        ASSERT_EQ(host.requested.size(), 1u) << c.what;
        EXPECT_EQ(host.requested[0], a) << c.what;
        EXPECT_EQ(tree->GetNodeCount(), 2u) << c.what << ": the other rows stay";
        // the listing arrives
        ASSERT_TRUE(List(a, peer::FieldList().Add(c.field, c.field == 323 ? NewsStore::BundleEntry("in", 0)
                                                                          : NewsStore::OldEntry(10, "in"))));
        EXPECT_EQ(NameOf(2), "in") << c.what;
        tree->SetDisclosure(1, 1);
        tree->SetDisclosure(1, 2);
        EXPECT_EQ(host.requested.size(), 1u) << c.what << ": unfolding again does not ask";
    }
}

TEST_F(TreeFixture, RefreshTakesTheSelectedBundleWithoutAskingItself)
{
    Make();
    Fill({});
    tree->ExpandItem(1);
    Uint32 size = 0;
    bool isCategory = true;
    auto refresh = [&] {
        Uint8* p = tree->OpenSelectedBundle(size, isCategory);
        Bytes b(p, p + size);
        UMemory::Dispose(p);
        return b;
    };
    // a category: its bundle A
    ASSERT_EQ(NameOf(4), "Talk");
    ASSERT_TRUE(tree->SelectItem(4, true));
    host.requested.clear();
    EXPECT_EQ(refresh(), PathOf({"A"}));
    EXPECT_FALSE(isCategory);
    EXPECT_EQ(tree->GetNodeCount(), 1u) << "A's loaded rows went";
    EXPECT_TRUE(tree->IsNodeSelected(1));
    EXPECT_EQ(tree->GetDisclosure(1), 2);
    // a collapsed bundle: itself, expanded without a request of its own
    tree->RemoveAllItems();
    Fill({});
    tree->ExpandItem(1);
    tree->DeselectAll();
    ASSERT_EQ(NameOf(2), "B");
    ASSERT_EQ(tree->GetDisclosure(2), 1);
    ASSERT_TRUE(tree->SelectItem(2, true));
    host.requested.clear();
    EXPECT_EQ(refresh(), PathOf({"A", "B"}));
    EXPECT_EQ(tree->GetDisclosure(2), 2);
    EXPECT_EQ(tree->GetChildCount(2), 0u);
    EXPECT_TRUE(host.requested.empty()) << "the window asks once, not the expansion";
    // nothing selected: the root, every row gone
    tree->DeselectAll();
    EXPECT_EQ(refresh(), Bytes());
    EXPECT_EQ(tree->GetNodeCount(), 0u);
}

TEST_F(TreeFixture, TheExplorerRefreshesASelectedCategory)
{
    Make({}, false);
    Fill({});
    tree->ExpandItem(1);
    ASSERT_TRUE(tree->SelectItem(4, true));
    Uint32 size = 0;
    bool isCategory = false;
    Uint8* p = tree->OpenSelectedBundle(size, isCategory);
    EXPECT_TRUE(isCategory);
    EXPECT_EQ(Bytes(p, p + size), PathOf({"A", "Talk"}));
    UMemory::Dispose(p);
    EXPECT_EQ(tree->GetNodeCount(), 4u) << "nothing removed";
}

TEST_F(TreeFixture, ArrowKeysDelayTheExplorersArticles)
{
    Make({}, false);
    ASSERT_TRUE(List({}, peer::FieldList()
                             .Add(323, NewsStore::CategoryEntry("a", 0, NewsStore::MakeKey(1), 0))
                             .Add(323, NewsStore::CategoryEntry("b", 0, NewsStore::MakeKey(2), 0))
                             .Add(323, NewsStore::CategoryEntry("c", 0, NewsStore::MakeKey(3), 0))));
    loop.Advance(1000);
    tree->SelectItem(1, true);
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.delayed, 0);
    SKeyEvent down;
    down.keyCode = kItemKeyDown;
    tree->KeyDown(down);
    tree->KeyDown(down);
    EXPECT_EQ(host.shown, 1) << "within 500 ms of an arrow key the explorer waits";
    EXPECT_GE(host.delayed, 2);
    loop.Advance(501);
    tree->DeselectAll();
    tree->SelectItem(1, true);
    EXPECT_GT(host.shown, 1);
    EXPECT_GT(host.updates, 0);
}

TEST_F(TreeFixture, NamesAmongVisibleRows)
{
    Make();
    Fill({});
    EXPECT_EQ(tree->SelectItemByName(Pascal("talk").data()), 0u) << "Talk is hidden in A";
    tree->ExpandItem(1);
    const Uint32 row = tree->SelectItemByName(Pascal("talk").data());
    EXPECT_EQ(NameOf(row), "Talk");
    Uint8 name[256];
    EXPECT_EQ(tree->GetSelectedItem(name, nullptr), kNewsKindCategory);
    EXPECT_EQ(NameOf(tree->SearchByText(Pascal("AL").data())), "Talk");
}

} // namespace
