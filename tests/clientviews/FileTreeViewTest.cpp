// The file tree: server paths to nodes and back, listings into folders,
// the folders-only counts, the drop target and the explorer's arrow rule.
#include "FieldFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyFileTreeView.h"
#include "client/views/CMyFileExplHost.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/ui/CDragAndDropHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<Uint8>;

Bytes PathOf(std::initializer_list<std::string> levels)
{
    Bytes b = {0, Uint8(levels.size())};
    for (const std::string& l : levels) {
        b.insert(b.end(), {0, 0, Uint8(l.size())});
        b.insert(b.end(), l.begin(), l.end());
    }
    return b;
}

struct Explorer : CMyFileExplHost {
    int updates = 0, shown = 0, timers = 0;
    void UpdateButtons() override { ++updates; }
    std::vector<Bytes> listed;
    void ShowListing(const Uint8* path, Uint32 length) override { listed.emplace_back(path, path + length); }
    void ShowSelectedFolder() override { ++shown; }
    void StartSelectionTimer() override { ++timers; }
};

// A window that lets every drag copy.
struct CopyHandler : CDragAndDropHandler {
    void DragWithin(CDragAndDroppable*, const SDragEvent& event) override
    {
        UDragAndDrop::SetDragAction(GetDragRecord(event), kDragActionCopy);
    }
};

struct TreeFixture : ::testing::Test {
    ManualLoop loop;
    Bytes base;
    const Uint8* basePtr = nullptr;
    Uint32 baseLength = 0;
    Explorer host;
    std::unique_ptr<CMyFileTreeView> tree;

    void Make(bool showFiles, const Bytes& basePath = {})
    {
        base = basePath;
        basePtr = base.empty() ? nullptr : base.data();
        baseLength = Uint32(base.size());
        tree = std::make_unique<CMyFileTreeView>(nullptr, SRect{0, 0, 300, 400}, &basePtr, &baseLength, showFiles);
        tree->SetHost(&host);
        tree->SetVisible(true);
        tree->SetState(kViewActive);
    }
    bool List(const Bytes& path, const peer::FieldList& fields)
    {
        Reply reply(fields);
        return tree->SetListing(path.empty() ? nullptr : path.data(), Uint32(path.size()), reply);
    }
    Bytes PathOfNode(Uint32 node)
    {
        Uint32 length = 0;
        Uint8* p = tree->BuildPath(node, length);
        Bytes b(p, p + length);
        UMemory::Dispose(p);
        return b;
    }
    Uint32 NodeOf(const Bytes& path)
    {
        Uint32 node = 999;
        return tree->FindNodeByPath(path.data(), Uint32(path.size()), node) ? node : 999;
    }
    std::string NameOf(Uint32 node)
    {
        const SMyFileItem* i = tree->GetItem(node);
        return std::string(reinterpret_cast<const char*>(i->Name()), i->nameLength);
    }
};

TEST_F(TreeFixture, PathsToNodesAndBack)
{
    Make(true, PathOf({"pub"}));
    const Bytes root = PathOf({"pub"});
    ASSERT_TRUE(List(root, peer::FieldList().Add(200, FileEntry("fldr", "b")).Add(200, FileEntry("fldr", "a"))
                               .Add(200, FileEntry("TEXT", "f.txt"))));
    // a, b, f.txt in name order
    ASSERT_EQ(NameOf(1), "a");
    ASSERT_TRUE(List(PathOf({"pub", "a"}), peer::FieldList().Add(200, FileEntry("fldr", "deep"))));
    const Uint32 deep = NodeOf(PathOf({"pub", "a", "deep"}));
    ASSERT_NE(deep, 999u);
    EXPECT_EQ(NameOf(deep), "deep");
    EXPECT_EQ(PathOfNode(deep), PathOf({"pub", "a", "deep"}));
    EXPECT_EQ(NodeOf(root), 0u) << "the base path is node 0";
    EXPECT_EQ(PathOfNode(0), root);
    // a file stands for its folder
    const Uint32 file = 4; // a, deep, b, f.txt
    ASSERT_EQ(NameOf(file), "f.txt");
    Uint32 n = file;
    EXPECT_EQ(PathOfNode(n), root);

    struct Bad {
        const char* what;
        Bytes path;
    } bad[] = {
        {"outside the base", PathOf({"other", "a"})},
        {"no such folder", PathOf({"pub", "zz"})},
        {"a file is no folder", PathOf({"pub", "f.txt"})},
        {"case matters", PathOf({"pub", "A"})},
        {"an empty name", PathOf({"pub", ""})},
        {"a level past the block", [] { Bytes b = PathOf({"pub", "a"}); b.pop_back(); return b; }()},
        {"more levels than bytes", [] { Bytes b = PathOf({"pub", "a"}); b[1] = 5; return b; }()},
        {"shorter than a level", Bytes{0, 1, 0, 0}},
        {"empty while there is a base", {}},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(NodeOf(b.path), 999u) << b.what;
        EXPECT_FALSE(List(b.path, peer::FieldList().Add(200, FileEntry("fldr", "x")))) << b.what;
    }
    EXPECT_EQ(tree->GetNodeCount(), 4u) << "nothing was inserted through a bad path";
}

TEST_F(TreeFixture, NoBasePathMeansTheRoot)
{
    Make(true);
    ASSERT_TRUE(List({}, peer::FieldList().Add(200, FileEntry("fldr", "Docs"))));
    EXPECT_EQ(PathOfNode(1), PathOf({"Docs"}));
    Uint32 none = 0, length = 7;
    EXPECT_EQ(tree->BuildPath(none, length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(NodeOf(PathOf({"Docs"})), 1u);
}

TEST_F(TreeFixture, FolderCountsFollowTheMode)
{
    peer::FieldList reply;
    for (int i = 0; i < 3; ++i)
        reply.Add(200, FileEntry("fldr", "d" + std::to_string(i)));
    for (int i = 0; i < 10; ++i)
        reply.Add(200, FileEntry("TEXT", "f" + std::to_string(i)));
    // Fields other than 200 are no entries and do not count.
    reply.AddText(300, "xxxxxxxx");
    reply.AddText(201, "more");
    struct Case {
        bool showFiles;
        Uint32 nodes;
    } cases[] = {{false, 3}, {true, 13}};
    for (const Case& c : cases) {
        Make(c.showFiles);
        ASSERT_TRUE(List({}, peer::FieldList().Add(200, FileEntry("fldr", "top", 99))));
        ASSERT_TRUE(List(PathOf({"top"}), reply));
        EXPECT_EQ(tree->GetNodeCount(), 1 + c.nodes) << c.showFiles;
        EXPECT_EQ(tree->GetItem(1)->size, 13u) << c.showFiles;
        tree->RemoveChildren(PathOf({"top"}).data(), Uint32(PathOf({"top"}).size()));
        EXPECT_EQ(tree->GetNodeCount(), 1u);
    }
}

TEST_F(TreeFixture, DropTargetIsTheFolderUnderTheName)
{
    Make(true, PathOf({"pub"}));
    ASSERT_TRUE(List(PathOf({"pub"}), peer::FieldList().Add(200, FileEntry("fldr", "Folder")).Add(200, FileEntry("TEXT", "zfile"))));
    pixelart::Image img(300, 400);
    tree->Draw(*img.ctx, tree->GetBounds(), 32); // measures the names
    SRect folder, file;
    ASSERT_TRUE(tree->GetNodeContentRect(1, folder));
    ASSERT_TRUE(tree->GetNodeContentRect(2, file));
    SMouseEvent e;
    e.x = folder.left + 30;
    e.y = (folder.top + folder.bottom) / 2;
    SDragRecord* record = UDragAndDrop::NewDrag();
    e.extra = reinterpret_cast<std::uintptr_t>(record);
    tree->DragEnter(e);
    EXPECT_EQ(tree->GetDropTarget(), 0u) << "without a window nothing is a target";
    CopyHandler handler;
    tree->SetDragHandler(&handler);
    tree->DragEnter(e);
    EXPECT_EQ(tree->GetDropTarget(), 1u);
    // right of the name: nothing
    e.x = folder.left + 28 + tree->GetItem(1)->nameWidth + 5;
    tree->DragMove(e);
    EXPECT_EQ(tree->GetDropTarget(), 0u);
    // a top-level file's name: its folder is the base, node 0
    e.x = file.left + 30;
    e.y = (file.top + file.bottom) / 2;
    tree->DragMove(e);
    EXPECT_EQ(tree->GetDropTarget(), 0u);
    // dropped on the folder: its path
    e.x = folder.left + 30;
    e.y = (folder.top + folder.bottom) / 2;
    tree->DragMove(e);
    tree->DragLeave(e);
    Uint32 length = 0;
    Uint8* path = tree->TakeDropTargetPath(length);
    EXPECT_EQ(Bytes(path, path + length), PathOf({"pub", "Folder"}));
    UMemory::Dispose(path);
    // then on empty space: the base path
    e.y = 390;
    tree->DragEnter(e);
    tree->DragLeave(e);
    path = tree->TakeDropTargetPath(length);
    EXPECT_EQ(Bytes(path, path + length), PathOf({"pub"}));
    UMemory::Dispose(path);
    UDragAndDrop::DisposeDrag(record);
}

TEST_F(TreeFixture, ArrowKeysDelayTheExplorersListing)
{
    Make(false);
    ASSERT_TRUE(List({}, peer::FieldList().Add(200, FileEntry("fldr", "a")).Add(200, FileEntry("fldr", "b"))
                             .Add(200, FileEntry("fldr", "c"))));
    loop.Advance(1000);
    tree->SelectItem(1, true); // a click long after any arrow key
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.timers, 0);
    SKeyEvent down;
    down.keyCode = kItemKeyDown;
    tree->KeyDown(down);
    tree->KeyDown(down);
    EXPECT_EQ(host.shown, 1) << "arrow keys start the timer instead";
    EXPECT_GE(host.timers, 2);
    // a click more than 500 ms after the last arrow key lists at once
    loop.Advance(501);
    const int timers = host.timers;
    tree->DeselectAll();
    tree->SelectItem(1, true);
    EXPECT_GT(host.shown, 1);
    EXPECT_EQ(host.timers, timers);
    EXPECT_GT(host.updates, 0);
}

TEST_F(TreeFixture, SelectedPaths)
{
    Make(true, PathOf({"pub"}));
    ASSERT_TRUE(List(PathOf({"pub"}), peer::FieldList().Add(200, FileEntry("fldr", "A")).Add(200, FileEntry("TEXT", "t"))));
    ASSERT_TRUE(List(PathOf({"pub", "A"}), peer::FieldList().Add(200, FileEntry("fldr", "B"))));
    Uint32 length = 0;
    auto take = [&](Uint8* p) {
        Bytes b(p, p + length);
        UMemory::Dispose(p);
        return b;
    };
    EXPECT_EQ(take(tree->GetSelectedPath(length)), PathOf({"pub"})) << "nothing selected: the base";
    tree->ExpandItem(1);
    ASSERT_TRUE(tree->SelectItem(2, true)); // A/B
    EXPECT_EQ(take(tree->GetSelectedPath(length)), PathOf({"pub", "A", "B"}));
    EXPECT_EQ(take(tree->GetSelectedFolderPath(length)), PathOf({"pub", "A"}));
    tree->DeselectAll();
    ASSERT_TRUE(tree->SelectItem(3, true)); // the top-level file t
    EXPECT_EQ(take(tree->GetSelectedFolderPath(length)), PathOf({"pub"}));
    Uint8 name[256];
    EXPECT_FALSE(tree->GetSelectedItemInfo(name, nullptr, nullptr, nullptr));
    EXPECT_EQ(name[0], 1);
    EXPECT_TRUE(tree->FindItem("B"_pstr, PathOf({"pub", "A"}).data(),
                               Uint32(PathOf({"pub", "A"}).size()), true));
    EXPECT_FALSE(tree->FindItem("B"_pstr, PathOf({"pub"}).data(),
                                Uint32(PathOf({"pub"}).size()), true));

    // the selected folder's child by name, case ignored
    tree->DeselectAll();
    ASSERT_TRUE(tree->SelectItem(1, true));
    EXPECT_EQ(tree->SelectItemInSelectedFolder("b"_pstr), 2u);
    EXPECT_TRUE(tree->IsNodeSelected(2));
    EXPECT_EQ(tree->SelectItemInSelectedFolder("x"_pstr), 0u) << "B is no folder with children";
    EXPECT_EQ(tree->SelectItemByName("T"_pstr), 3u);
    EXPECT_EQ(tree->SearchByText("b"_pstr), 2u);
}

TEST_F(TreeFixture, OpeningAndExpandingFoldersAskForTheirListing)
{
    Make(true, PathOf({"pub"}));
    ASSERT_TRUE(List(PathOf({"pub"}), peer::FieldList().Add(200, FileEntry("fldr", "A")).Add(200, FileEntry("fldr", "B"))));
    // expanding a folder with no children yet lists it
    tree->ExpandItem(2);
    ASSERT_EQ(host.listed.size(), 1u);
    EXPECT_EQ(host.listed[0], PathOf({"pub", "B"}));
    ASSERT_TRUE(List(PathOf({"pub", "B"}), peer::FieldList().Add(200, FileEntry("TEXT", "x"))));
    // opening the selected folder drops its children and expands it itself
    ASSERT_TRUE(tree->SelectItem(2, true));
    Uint32 length = 0;
    Uint8* path = tree->OpenSelectedFolder(length);
    EXPECT_EQ(Bytes(path, path + length), PathOf({"pub", "B"}));
    UMemory::Dispose(path);
    EXPECT_EQ(tree->GetChildCount(2), 0u);
    EXPECT_EQ(host.listed.size(), 1u) << "the window lists what it was given";
    // with nothing selected every item goes and the base path comes back
    tree->DeselectAll();
    path = tree->OpenSelectedFolder(length);
    EXPECT_EQ(Bytes(path, path + length), PathOf({"pub"}));
    UMemory::Dispose(path);
    EXPECT_EQ(tree->GetNodeCount(), 0u);
}

} // namespace
