// The files window in the tree layout: folders unfold in place with one
// listing each, every window takes every listing and the application caches
// it (also with no window left), actions apply to the selected row's folder.
#include "FileWindowFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/views/CMyFileTreeView.h"
#include "client/windows/files/CMyFileTreeWin.h"

namespace {

struct FileTreeWindowTest : FileWindowTest {
    CMyFileTreeWin* Tree(Uint32 n = 1) const
    {
        return dynamic_cast<CMyFileTreeWin*>(static_cast<CMyItemsWin*>(app->fileWinList.GetItem(n)));
    }
    // Node names in tree order, indented by level.
    static std::vector<std::string> Nodes(CMyFileTreeWin* win)
    {
        std::vector<std::string> out;
        CMyFileTreeView* tree = win->GetFileTree();
        SMyFileItem* item = nullptr;
        Uint32 node = 0;
        while (tree->GetNextItem(&item, &node, false))
            out.push_back(std::string(2 * (tree->GetItemLevel(node) - 1), ' ')
                          + std::string(reinterpret_cast<const char*>(item->Name()), item->nameLength));
        return out;
    }
    static Uint32 NodeNamed(CMyFileTreeWin* win, const std::string& name)
    {
        return FileWindowTest::NodeNamed(win->GetFileTree(), name);
    }
};

} // namespace

TEST_F(FileTreeWindowTest, FoldersUnfoldInPlaceListedOnceAndCachedWithoutAWindow)
{
    app->options.fileLayout = kLayoutTree;
    app->DoShowFiles();
    CMyFileTreeWin* win = Tree();
    ASSERT_TRUE(win);
    ASSERT_TRUE(PumpUntil([&] { return Nodes(win).size() == 4; }));
    EXPECT_EQ((std::vector<std::string>{"Docs", "notes.txt", "Pictures", "Readme"}), Nodes(win));
    EXPECT_TRUE(app->cacheList->GetFileList(nullptr, 0)) << "the application caches in the tree layout";
    const std::size_t lists = files.Server().RequestsOfType(200).size();
    win->GetFileTree()->ExpandItem(NodeNamed(win, "Docs"));
    ASSERT_TRUE(PumpUntil([&] { return Nodes(win).size() == 6; }));
    EXPECT_EQ((std::vector<std::string>{"Docs", "  a.txt", "  Inner", "notes.txt", "Pictures", "Readme"}), Nodes(win));
    EXPECT_EQ(lists + 1, files.Server().RequestsOfType(200).size());

    // Actions apply to the selected row's folder: a file in Docs downloads from Docs.
    ASSERT_TRUE(win->GetFileTree()->SelectItem(NodeNamed(win, "a.txt"), true));
    Uint32 length = 0;
    bool mustFree = false;
    const Uint8* path = win->GetPath(length, mustFree);
    EXPECT_TRUE(mustFree);
    EXPECT_EQ(peer::PathList({"Docs"}), peer::Bytes(path, path + length));
    UMemory::Dispose(const_cast<Uint8*>(path));
    SHitRecord hit;
    hit.id = kCmdFileTreeHit;
    hit.type = kHitAction;
    hit.value = 0x2000;
    app->HandleViewHit(win, &hit);
    ASSERT_TRUE(PumpUntil([&] { return local.Exists("Downloads/a.txt") && Unfinished() == 0; }));
    EXPECT_EQ("abc", Text(local, "Downloads/a.txt"));

    // Refresh of the selection's folder drops its rows and lists it again.
    win->GetFileTree()->DeselectAll();
    ASSERT_TRUE(win->GetFileTree()->SelectItem(NodeNamed(win, "Docs"), true));
    Put(remote, "Docs/c.txt", "sea");
    Press(win, kCmdRefresh);
    ASSERT_TRUE(PumpUntil([&] { return Nodes(win).size() == 7; }));
    EXPECT_EQ("  c.txt", Nodes(win)[2]);

    // With the window gone the listing is still cached.
    delete win;
    app->cacheList->Clear();
    app->DoRequestFileList(peer::PathList({"Docs"}).data(), Uint32(peer::PathList({"Docs"}).size()));
    const auto docs = peer::PathList({"Docs"});
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(docs.data(), Uint32(docs.size())) != nullptr; }));
    EXPECT_TRUE(alerts.Texts().empty());
}
