// The paned files window: folders in the tree, the selected folder's items in
// the list, arrow keys listing only the folder they rest on, double clicks in
// either pane, and actions answered by one pane at a time.
#include "FileWindowFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/views/CMyFileTreeView.h"
#include "client/views/CMyListStatusView.h"
#include "framework/views/CIconButtonView.h"
#include "client/windows/files/CMyFileExplWin.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CPaneView.h"

#include <filesystem>

namespace {

struct ExplorerTest : FileWindowTest {
    CMyFileExplWin* win = nullptr;

    void Open(Uint32 folders = 2)
    {
        app->options.fileLayout = kLayoutExplorer;
        Advance(1000); // no arrow key lately
        app->DoShowFiles();
        win = dynamic_cast<CMyFileExplWin*>(static_cast<CMyItemsWin*>(app->fileWinList.GetItem(1)));
        ASSERT_TRUE(win);
        ASSERT_TRUE(PumpUntil([&] { return win->GetFileTree()->GetNodeCount() == folders; }));
    }
    std::vector<std::string> ListRows() const
    {
        std::vector<std::string> names;
        for (Uint32 i = 1; i <= win->GetFileList()->GetItemCount(); ++i) {
            const SMyFileItem* row = win->GetFileList()->GetRow(i);
            names.emplace_back(reinterpret_cast<const char*>(row->Name()), row->nameLength);
        }
        return names;
    }
    Uint32 Node(const std::string& name) const { return NodeNamed(win->GetFileTree(), name); }
    std::size_t Lists() { return files.Server().RequestsOfType(200).size(); }
    void Hit(Uint32 id, Uint32 value = 0x2000)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = kHitAction;
        hit.value = value;
        app->HandleViewHit(win, &hit);
    }
};

} // namespace

TEST_F(ExplorerTest, TheListShowsTheFolderSelectedInTheTree)
{
    Open();
    EXPECT_EQ(CMyListStatusView::kStatusEmpty, win->GetFileList()->GetStatus()) << "nothing selected yet";
    EXPECT_TRUE(ListRows().empty());
    ASSERT_TRUE(win->GetFileTree()->SelectItem(Node("Docs"), true));
    ASSERT_TRUE(PumpUntil([&] { return ListRows() == std::vector<std::string>{"a.txt", "Inner"}; }));

    // A double click on a folder of the list selects it in the tree, which lists it.
    win->GetSplit()->SetFocusView(nullptr);
    ASSERT_TRUE(win->GetFileList()->SelectItemByName(P("Inner").data()));
    Hit(kCmdFileExplListHit);
    ASSERT_TRUE(PumpUntil([&] { return ListRows() == std::vector<std::string>{"b.txt"}; }));
    Uint8 name[256];
    win->GetFileTree()->GetSelectedItemInfo(name, nullptr, nullptr, nullptr);
    EXPECT_EQ("Inner", std::string(reinterpret_cast<char*>(name + 1), name[0]));

    // A double click on a file of the list downloads it from that folder.
    ASSERT_TRUE(win->GetFileList()->SelectItemByName(P("b.txt").data()));
    Hit(kCmdFileExplListHit);
    ASSERT_TRUE(PumpUntil([&] { return local.Exists("Downloads/b.txt") && Unfinished() == 0; }));
    EXPECT_EQ("bee", Text(local, "Downloads/b.txt"));
    EXPECT_TRUE(alerts.Texts().empty());
}

TEST_F(ExplorerTest, ArrowKeysListOnlyTheFolderTheyRestOnFor500Ms)
{
    for (int i = 0; i < 8; ++i)
        std::filesystem::create_directories(remote.At("Sub" + std::to_string(i)));
    Open(10);
    ASSERT_TRUE(win->GetFileTree()->SelectItem(Node("Docs"), true));
    ASSERT_TRUE(PumpUntil([&] { return ListRows().size() == 2 && Unfinished() == 0; }));
    app->cacheList->Clear();
    const std::size_t before = Lists();
    SKeyEvent down;
    down.keyCode = kKeyCodeDown;
    for (int i = 0; i < 9; ++i) {
        win->GetFileTree()->KeyDown(down);
        Advance(100);
        PumpFor(5ms);
    }
    EXPECT_EQ(before, Lists()) << "nothing listed while the keys come";
    Advance(400);
    ASSERT_TRUE(PumpUntil([&] { return Lists() == before + 1 && Unfinished() == 0; }));
    PumpFor(20ms);
    EXPECT_EQ(before + 1, Lists());
}

TEST_F(ExplorerTest, ItemAndFolderComeFromOnePaneEvenWithoutTheFocus)
{
    Open();
    ASSERT_TRUE(win->GetFileTree()->SelectItem(Node("Docs"), true));
    ASSERT_TRUE(PumpUntil([&] { return ListRows().size() == 2; }));
    ASSERT_TRUE(win->GetFileList()->SelectItemByName(P("a.txt").data()));
    auto answer = [&] {
        Uint8 name[256];
        win->GetSelectedItem(name, nullptr, nullptr, nullptr);
        Uint32 length = 0;
        bool mustFree = false;
        const Uint8* path = win->GetPath(length, mustFree);
        std::pair<std::string, peer::Bytes> out{std::string(reinterpret_cast<char*>(name + 1), name[0]),
                                                peer::Bytes(path, path + length)};
        EXPECT_TRUE(mustFree);
        UMemory::Dispose(const_cast<Uint8*>(path));
        return out;
    };
    // The tree pane held the focus last: its folder row with the root as its folder.
    auto tree = answer();
    EXPECT_EQ("Docs", tree.first);
    EXPECT_TRUE(tree.second.empty());
    // The list pane: its file with the folder it shows, never the root.
    win->GetSplit()->SetFocusView(nullptr);
    ASSERT_TRUE(win->GetSplit()->GetFocusView() == nullptr || !win->ListPaneFocused());
    win->DoOpenItem(0, false); // the list's file: this makes the list the acting pane
    auto list = answer();
    EXPECT_EQ("a.txt", list.first);
    EXPECT_EQ(peer::PathList({"Docs"}), list.second);
    ASSERT_TRUE(PumpUntil([&] { return local.Exists("Downloads/a.txt") && Unfinished() == 0; }));
}

TEST_F(ExplorerTest, AnUploadAsksAboutTheFolderDroppedOnNotTheListPane)
{
    Open();
    // The list pane shows nothing; the question is about Docs, which holds a folder Inner.
    EXPECT_TRUE(ListRows().empty());
    files.Server().OnRequest(213, peer::Reply::Ignore());
    const std::string inner = local.path + "/Inner";
    std::filesystem::create_directories(inner);
    win->GetFileTree()->GetDrops().AddDroppedRef(UFileSys::NewRefFromPath(inner.data(), Uint32(inner.size())));
    const auto docs = peer::PathList({"Docs"});
    app->DoUploadItems(win, &win->GetFileTree()->GetDrops(), docs.data(), Uint32(docs.size()));
    EXPECT_EQ(std::vector<Int16>{kAlertResumeUpload}, alerts.Resources());
    ASSERT_TRUE(PumpUntil([&] { return files.Server().RequestsOfType(213).size() == 1; }));
    const auto upload = files.Server().RequestsOfType(213).front();
    EXPECT_EQ(docs, upload.fields.Data(202));
    EXPECT_TRUE(upload.fields.Has(204)) << "resumed";
    EXPECT_TRUE(ListRows().empty());
}

// A wider window widens the tree pane; the list pane keeps its width and
// moves with the window's right edge, its size column and bar in sight.
TEST_F(ExplorerTest, WideningWidensTheTreeAndMovesTheList)
{
    Open();
    auto* tree = dynamic_cast<CView*>(win->GetFileTree()->GetHandler());
    auto* list = dynamic_cast<CView*>(win->GetFileList()->GetHandler());
    ASSERT_TRUE(tree && list);
    const SRect treeBefore = tree->GetBounds(), listBefore = list->GetBounds();
    EXPECT_EQ(treeBefore, (SRect{-1, 0, 250, 291}));
    EXPECT_EQ(listBefore, (SRect{255, 0, 521, 291}));
    SRect bounds;
    win->GetBounds(bounds);
    win->SetWindowBounds({bounds.left, bounds.top, bounds.right + 200, bounds.bottom + 100});
    EXPECT_EQ(tree->GetBounds(), (SRect{-1, 0, 450, 391}));
    EXPECT_EQ(list->GetBounds(), (SRect{455, 0, 721, 391}));
    EXPECT_LT(tree->GetBounds().right, list->GetBounds().left) << "the panes do not overlap";
}

TEST_F(ExplorerTest, ADoubleClickInTheTreeOpensTheFolderThereAndGoBackClimbsAgain)
{
    Open();
    EXPECT_FALSE(win->GetButton(kCmdGoBack)->IsEnabled()) << "the top folder has no parent";
    ASSERT_TRUE(win->GetFileTree()->SelectItem(Node("Docs"), true));
    Hit(kCmdFileExplTreeHit);
    ASSERT_TRUE(PumpUntil([&] { return Node("Inner") != 0 && Node("Docs") == 0; })) << "the tree shows Docs' items";
    EXPECT_EQ(1u, app->fileWinList.GetCount()) << "the same window took the folder";
    EXPECT_EQ(peer::PathList({"Docs"}), peer::Bytes(win->GetPathBytes(), win->GetPathBytes() + win->GetPathLength()));
    EXPECT_TRUE(win->GetButton(kCmdGoBack)->IsEnabled());

    Hit(kCmdGoBack);
    ASSERT_TRUE(PumpUntil([&] { return Node("Docs") != 0; })) << "the tree shows the top folder again";
    EXPECT_EQ(0u, win->GetPathLength());
    EXPECT_FALSE(win->GetButton(kCmdGoBack)->IsEnabled());
}
