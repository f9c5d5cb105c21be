// The files window in the list layout against the peer's real folder: its
// toolbar by selection, rights and server version, the listings it takes,
// opening folders and downloading files, going up, type-ahead, and the
// server's text when a folder cannot be listed.
#include "FileWindowFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/views/CMyListStatusView.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"

#include <cstring>
#include <filesystem>

namespace {

peer::Bytes PathOf(std::initializer_list<std::string> levels)
{
    return peer::PathList(levels);
}

void* Copy(const peer::Bytes& p)
{
    return p.empty() ? nullptr : UMemory::NewCopy(p.data(), Uint32(p.size()));
}

} // namespace

TEST_F(FileWindowTest, TheToolbarFollowsTheSelectionTheRightsAndTheServerVersion)
{
    const peer::Bytes docs = PathOf({"Docs"});
    CMyFileListWin win(nullptr, Copy(docs), Uint32(docs.size()), 0);
    enum Sel { kNone, kText, kJpeg, kOther, kFolder };
    struct Case {
        const char* what;
        Uint16 version;
        std::initializer_list<unsigned> bits;
        Sel sel;
        bool root;
        bool download, upload, view, info, newFolder, deleteShown;
        Int32 viewIcon;
    };
    const Case cases[] = {
        {"nothing selected", 190, {0, 1, 2, 5, 6, 39}, kNone, false, false, true, false, false, true, false, 245},
        {"a text file", 190, {0, 1, 2}, kText, false, true, true, true, true, false, true, 247},
        {"a picture", 190, {2}, kJpeg, false, true, false, true, true, false, false, 246},
        {"another file", 190, {2}, kOther, false, true, false, true, true, false, false, 245},
        {"a file without bit 2", 190, {39}, kText, false, false, false, false, true, false, false, 247},
        {"a folder at 182 needs bit 39", 182, {2, 6}, kFolder, false, false, false, false, true, false, true, 245},
        {"a folder at 182 with 39", 182, {39}, kFolder, false, true, false, false, true, false, false, 245},
        {"a folder at 181 takes bit 2", 181, {2}, kFolder, false, true, false, false, true, false, false, 245},
        {"a folder at 181 without 2", 181, {39, 5}, kFolder, false, false, false, false, true, true, false, 245},
        {"no Upload at the root", 190, {1}, kText, true, false, false, false, true, false, false, 247},
        {"Delete hidden without bit 0", 190, {2, 6}, kText, false, true, false, true, true, false, false, 247},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->serverVersion = c.version;
        SetAccess(c.bits);
        Uint32 type = 0;
        std::string name;
        switch (c.sel) {
        case kNone: break;
        case kText: type = FourCC("TEXT"), name = "a.txt"; break;
        case kJpeg: type = FourCC("JPEG"), name = "p.jpg"; break;
        case kOther: type = FourCC("BINA"), name = "x.bin"; break;
        case kFolder: type = FourCC("fldr"), name = "Inner"; break;
        }
        win.CMyFileWin::UpdateButtons(P(name).data(), c.root ? nullptr : docs.data(),
                                      c.root ? 0 : Uint32(docs.size()), type, c.sel == kFolder);
        EXPECT_EQ(c.download, win.GetButton(kCmdDownload)->IsEnabled());
        EXPECT_EQ(c.upload, win.GetButton(kCmdUpload)->IsEnabled());
        EXPECT_EQ(c.view, win.GetButton(kCmdViewFile)->IsEnabled());
        EXPECT_EQ(c.info, win.GetButton(kCmdGetInfo)->IsEnabled());
        EXPECT_EQ(c.newFolder, win.GetButton(kCmdNewFolder)->IsEnabled());
        EXPECT_EQ(c.deleteShown, win.GetButton(kCmdDelete)->IsVisible());
        EXPECT_EQ(c.viewIcon, win.GetViewIcon());
        EXPECT_TRUE(win.GetButton(kCmdRefresh)->IsEnabled());
        EXPECT_TRUE(win.GetButton(kCmdOpenDownloadFolder)->IsEnabled());
    }
}

TEST_F(FileWindowTest, TheTypedTextStandsRightOfRefreshAndDeleteKeepsToTheRightEdge)
{
    CMyFileListWin win(nullptr, nullptr, 0, 0);
    SRect label = win.GetSearchLabel()->GetBounds(), refresh = win.GetButton(kCmdRefresh)->GetBounds();
    EXPECT_GT(label.left, refresh.right);
    SRect r;
    win.GetBounds(r);
    win.SetWindowBounds({r.left, r.top, r.right + 100, r.bottom});
    SRect del = win.GetButton(kCmdDelete)->GetBounds();
    EXPECT_EQ(Int32(r.right - r.left + 100 - 3), del.right);
}

TEST_F(FileWindowTest, ListingsReachTheWindowOfTheirPathAndAreDroppedWhenItIsGone)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    EXPECT_EQ((std::vector<std::string>{"Docs", "notes.txt", "Pictures", "Readme"}), Rows(win));
    EXPECT_EQ(CMyListStatusView::kStatusRows, win->GetFileList()->GetStatus());
    EXPECT_FALSE(win->GetButton(kCmdGoBack)->IsEnabled()) << "the root has no parent";
    EXPECT_TRUE(app->cacheList->GetFileList(nullptr, 0)) << "the list window caches its listing";
    // The window shows Docs; a listing of the root now has no window.
    ASSERT_TRUE(Select(win, "Docs"));
    DoubleClick(win);
    ASSERT_TRUE(PumpUntil([&] { return Rows(win) == std::vector<std::string>{"a.txt", "Inner"}; }));
    app->cacheList->Clear();
    app->DoRequestFileList(nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return files.Server().RequestsOfType(200).size() == 3 && Unfinished() == 0; }));
    EXPECT_FALSE(app->cacheList->GetFileList(nullptr, 0)) << "no window of the root: dropped, not cached";
    // An empty folder says so.
    std::filesystem::create_directories(remote.At("Docs/Empty"));
    Press(win, kCmdRefresh);
    EXPECT_EQ(CMyListStatusView::kStatusLoading, win->GetFileList()->GetStatus());
    ASSERT_TRUE(PumpUntil([&] { return Rows(win).size() == 3; }));
    ASSERT_TRUE(Select(win, "Empty"));
    DoubleClick(win);
    ASSERT_TRUE(PumpUntil([&] { return win->GetFileList()->GetStatus() == CMyListStatusView::kStatusEmpty; }));
    EXPECT_TRUE(Rows(win).empty());
}

// Go Back stands enabled as built until a listing says whether the window
// has a parent, in every layout; the root's listing disables it.
TEST_F(FileWindowTest, GoBackChangesOnlyWithAListing)
{
    const peer::Bytes docs = PathOf({"Docs"});
    for (Uint8 layout : {kLayoutList, kLayoutTree, kLayoutExplorer}) {
        SCOPED_TRACE(int(layout));
        for (bool root : {false, true}) {
            app->cacheList->Clear();
            CMyItemsWin* made = CMyItemsWin::New(kItemsFiles, layout, app->mainWindow,
                                                 static_cast<Uint8*>(root ? nullptr : Copy(docs)),
                                                 root ? 0 : Uint32(docs.size()), 0);
            auto* win = dynamic_cast<CMyFileWin*>(made);
            ASSERT_NE(win, nullptr);
            made->SetVisible(1);
            made->LoadContents();
            EXPECT_TRUE(win->GetButton(kCmdGoBack)->IsEnabled()) << "before its listing, root " << root;
            ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(root ? nullptr : docs.data(), root ? 0 : Uint32(docs.size())) != nullptr; }));
            PumpFor(10ms);
            EXPECT_EQ(!root, win->GetButton(kCmdGoBack)->IsEnabled()) << "after its listing, root " << root;
            delete made;
        }
    }
}

TEST_F(FileWindowTest, DoubleClicksOpenFoldersByTheOptionAndAltAndDownloadFiles)
{
    CMyFileListWin* root = ShowRoot();
    ASSERT_TRUE(root);
    ASSERT_TRUE(Select(root, "Readme"));
    DoubleClick(root);
    ASSERT_TRUE(PumpUntil([&] { return local.Exists("Downloads/Readme") && Unfinished() == 0; }));
    EXPECT_EQ("read me first", Text(local, "Downloads/Readme"));
    EXPECT_FALSE(local.Exists("Downloads/Readme.mpf"));

    // A folder: the same window, titled by it.
    ASSERT_TRUE(Select(root, "Docs"));
    DoubleClick(root);
    EXPECT_EQ("Docs", Title(root));
    ASSERT_TRUE(PumpUntil([&] { return Rows(root).size() == 2; }));
    EXPECT_TRUE(root->GetButton(kCmdGoBack)->IsEnabled());
    EXPECT_EQ(1u, app->fileWinList.GetCount());

    // With Alt: a new window of Inner, 20 pixels down and right.
    ASSERT_TRUE(Select(root, "Inner"));
    DoubleClick(root, kModifierAlt);
    ASSERT_EQ(2u, app->fileWinList.GetCount());
    CMyFileListWin* inner = FileWin(2);
    EXPECT_EQ("Inner", Title(inner));
    SRect a, b;
    root->GetBounds(a);
    inner->GetBounds(b);
    EXPECT_EQ(a.left + 20, b.left);
    EXPECT_EQ(a.top + 20, b.top);
    ASSERT_TRUE(PumpUntil([&] { return Rows(inner) == std::vector<std::string>{"b.txt"}; }));

    // Opening a folder that a window shows brings that window: no third.
    ASSERT_TRUE(Select(root, "Inner"));
    DoubleClick(root);
    EXPECT_EQ(2u, app->fileWinList.GetCount());
    EXPECT_EQ("Docs", Title(root));

    // Backspace goes up in the same window; at the root it does nothing.
    SKeyEvent backspace;
    backspace.keyCode = 145;
    root->HandleKeyDown(backspace);
    EXPECT_EQ("Files", Title(root));
    EXPECT_TRUE(root->IsRoot());
    ASSERT_TRUE(PumpUntil([&] { return Rows(root).size() == 4; }));
    root->HandleKeyDown(backspace);
    EXPECT_EQ("Files", Title(root));

    // With the option set, the reverse: a plain double click opens a window.
    app->options.opt |= kOptSeparateFolderWindows;
    ASSERT_TRUE(Select(root, "Pictures"));
    DoubleClick(root);
    EXPECT_EQ(3u, app->fileWinList.GetCount());
    EXPECT_EQ("Files", Title(root));
    EXPECT_TRUE(alerts.Texts().empty());
}

TEST_F(FileWindowTest, TypedLettersSelectTheFirstNameHoldingThemInAnyCase)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    auto type = [&](const std::string& text) {
        for (char ch : text) {
            SKeyEvent key;
            key.character = Uint8(ch);
            EXPECT_TRUE(win->HandleKeyDown(key));
        }
        Advance(1000);
    };
    auto selected = [&] {
        Uint8 name[256];
        win->GetSelectedItem(name, nullptr, nullptr, nullptr);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    };
    type("ME");
    EXPECT_EQ("Readme", selected());
    type("zzz");
    EXPECT_EQ("", selected()) << "no match: nothing stays selected";
    type("tes");
    EXPECT_EQ("notes.txt", selected());
}

TEST_F(FileWindowTest, AFolderThatCannotBeListedShowsTheServersText)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    const std::size_t lists = files.Server().RequestsOfType(200).size();
    app->DoOpenFolderWin(win, P("Gone").data(), nullptr, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return files.Server().RequestsOfType(200).size() == lists + 2 && Unfinished() == 0; }));
    EXPECT_EQ("Gone", Title(win));
    EXPECT_EQ(CMyListStatusView::kStatusCustom, win->GetFileList()->GetStatus()) << "never Loading... for ever";
    EXPECT_TRUE(alerts.Texts().empty()) << "the parent is listed quietly";
}

TEST_F(FileWindowTest, ADropHitIsReadOnlyAsFarAsItsDataHoldsIt)
{
    auto hit = [](std::initializer_list<int> bytes) { return std::vector<Uint8>(bytes.begin(), bytes.end()); };
    auto machine16 = [](Uint16 v, std::vector<Uint8>& out) {
        Uint8 b[2];
        std::memcpy(b, &v, 2);
        out.push_back(b[0]);
        out.push_back(b[1]);
    };
    std::vector<Uint8> good = hit({3, 'a', 'b', 'c'});
    machine16(4, good);
    for (int b : {0, 1, 0, 0})
        good.push_back(Uint8(b));
    std::vector<Uint8> root = hit({1, 'x'});
    machine16(0, root);
    std::vector<Uint8> longPath = hit({1, 'x'});
    machine16(100, longPath);
    longPath.push_back(0);
    struct Case {
        const char* what;
        std::vector<Uint8> data;
        bool ok;
        std::string name;
        Uint32 pathLength;
    };
    const Case cases[] = {
        {"name and path", good, true, "abc", 4},
        {"a root item: no path", root, true, "x", 0},
        {"a path longer than the data", longPath, false, "", 0},
        {"a name longer than the data", hit({9, 'a'}), false, "", 0},
        {"no room for the path length", hit({1, 'a', 0}), false, "", 0},
        {"an empty name", hit({0, 0, 0}), false, "", 0},
        {"nothing", {}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uint8 name[256];
        const Uint8* path = nullptr;
        Uint32 length = 99;
        EXPECT_EQ(c.ok, CMyFileWin::ReadDropHit(c.data.data(), Uint32(c.data.size()), name, path, length));
        EXPECT_EQ(c.name, std::string(reinterpret_cast<char*>(name + 1), name[0]));
        EXPECT_EQ(c.pathLength, length);
        EXPECT_EQ(c.pathLength != 0, path != nullptr);
    }
}

// The resume question runs the loop: the user takes the window up to the
// root meanwhile, which frees the folder's bytes the drop was given; the
// upload still goes to the folder dropped on.
TEST_F(FileWindowTest, ADropUploadsIntoItsFolderWhenTheWindowMovesOnDuringTheQuestion)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    ASSERT_TRUE(Select(win, "Docs"));
    DoubleClick(win);
    ASSERT_TRUE(PumpUntil([&] { return Rows(win) == std::vector<std::string>{"a.txt", "Inner"}; }));
    struct MovingAlerts : FakeAlerts {
        CMyFileListWin* win = nullptr;
        Int16 RunResource(Int16 id, CPstr p) override
        {
            gApp->DoOpenParentFolderWin(win, 0);
            return FakeAlerts::RunResource(id, p);
        }
    } moving;
    moving.win = win;
    moving.answer = 1; // resume
    CAlertServices::Install(&moving);
    files.Server().OnRequest(213, peer::Reply::Ignore());
    std::filesystem::create_directories(local.path + "/Inner");
    const std::string inner = local.path + "/Inner";
    win->GetFileList()->GetDrops().AddDroppedRef(UFileSys::NewRefFromPath(inner.data(), Uint32(inner.size())));
    win->DoUploadItems(false);
    CAlertServices::Install(&alerts);
    EXPECT_EQ(std::vector<Int16>{kAlertResumeUpload}, moving.Resources()) << "Docs holds a folder Inner";
    EXPECT_TRUE(win->IsRoot());
    ASSERT_TRUE(PumpUntil([&] { return files.Server().RequestsOfType(213).size() == 1; }));
    const auto upload = files.Server().RequestsOfType(213).front();
    EXPECT_EQ("Inner", upload.fields.Text(201));
    EXPECT_EQ(PathOf({"Docs"}), upload.fields.Data(202));
    EXPECT_TRUE(upload.fields.Has(204)) << "resumed";
}
