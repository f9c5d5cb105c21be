// Showing the main windows, opening the root files and news windows and
// the message board, and closing windows by their kind.
#include "NewsWinRecorders.h"

#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/toolbar/CMyServerInfoWin.h"
#include "client/windows/toolbar/CMyViewFileWin.h"
#include "framework/base/UMemory.h"

namespace {

struct FakeFileInfoWin : CMyFileInfoWin {
    void SetInfo(CPstr, CPstr, CPstr, Int16) override {}
};

struct WindowCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        FakeItemsWin::made.clear();
        FakeItemsWin::saves.clear();
        CMyItemsWin::SetMaker(&FakeItemsWin::Make);
    }
    void TearDown() override
    {
        CMyItemsWin::SetMaker(nullptr);
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        CommandTest::TearDown();
    }
    void Key(Uint32 command) { app->HandleKeyCommand(command, nullptr); }
    void CloseBox(CWindow* w) { Hit(w, kCloseHitID); }
    bool Live(CWindow* w, Uint64 serial) { return CWindow::IsLive(w, serial); }
    static std::string Title(CWindow* w)
    {
        char buffer[256];
        return std::string(buffer, UWindow::GetTitle(w->GetRecord(), buffer, sizeof(buffer)));
    }
    void Minimise(CWindow* w)
    {
        static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay())->Minimise(w->GetRecord()->window);
        PumpFor(5ms);
    }
};

} // namespace

TEST_F(WindowCommandTest, MainWindowsComeBackAsTheyWereClosed)
{
    struct Case {
        Uint32 command;
        CWindow* window;
    } cases[] = {{kCmdPublicChat, &publicChat}, {kCmdTasks, &tasksWin}, {kCmdUsers, &userList}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Key(c.command);
        EXPECT_TRUE(c.window->IsVisible()) << "without a connection too";
        CloseBox(c.window);
        EXPECT_FALSE(c.window->IsVisible()) << "hidden, not destroyed";
        Key(c.command);
        EXPECT_TRUE(c.window->IsVisible());
        Minimise(c.window);
        ASSERT_TRUE(c.window->IsCollapsed());
        Key(c.command);
        EXPECT_FALSE(c.window->IsCollapsed()) << "restored";
        Key(c.command);
        EXPECT_TRUE(c.window->IsVisible()) << "never hidden by its own key";
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(WindowCommandTest, TheRootFilesWindowOpensOnceInTheLayoutOfItsTime)
{
    Key(kCmdFiles);
    EXPECT_TRUE(FakeItemsWin::made.empty()) << "not logged in: nothing";
    LogInToPeer();
    app->options.fileLayout = kLayoutTree;
    FakeItemsWin* sub = FakeItemsWin::Open(kItemsFiles, "Docs");
    Key(kCmdFiles);
    ASSERT_EQ(1u, FakeItemsWin::made.size()) << "subfolder windows only: a new root";
    FakeItemsWin* root = FakeItemsWin::made[0];
    EXPECT_EQ(kItemsFiles, root->kind);
    EXPECT_EQ(kLayoutTree, root->layout);
    EXPECT_EQ(nullptr, root->path);
    EXPECT_TRUE(root->IsVisible());
    EXPECT_EQ(1, root->loads);

    app->options.fileLayout = kLayoutExplorer;
    sub->BringToFront(true);
    Key(kCmdFiles);
    EXPECT_EQ(1u, FakeItemsWin::made.size()) << "the open root comes forward";
    EXPECT_EQ(root, CWindow::GetFront(kWindowLayerDocument));
    EXPECT_EQ(1, root->loads) << "no second listing";

    Key(kCmdNews);
    EXPECT_EQ(1u, FakeItemsWin::made.size()) << "news windows are the real ones";
    auto* news = dynamic_cast<CMyNewsCategoryListWin*>(FirstItemsWin(kItemsNewsCategories));
    ASSERT_TRUE(news) << "the list layout";
    EXPECT_EQ(nullptr, news->GetPathBytes());
    EXPECT_EQ("News", Title(news));
}

TEST_F(WindowCommandTest, TheBoardIsFetchedOnceAndThenOnlyShown)
{
    LogInToPeer();
    app->SetServerName(P("Demo").data());
    Key(kCmdMsgBoard);
    ASSERT_TRUE(app->msgBoardWindow);
    CWindow* board = app->msgBoardWindow;
    EXPECT_EQ("Msg Board (Demo)", Title(board));
    EXPECT_EQ(1u, RequestsThroughMarker(101).size());
    CloseBox(board);
    EXPECT_FALSE(board->IsVisible());
    Key(kCmdMsgBoard);
    EXPECT_EQ(board, app->msgBoardWindow.Get());
    EXPECT_TRUE(board->IsVisible());
    EXPECT_EQ(1u, RequestsThroughMarker(101).size()) << "shown again without 101";
}

TEST_F(WindowCommandTest, EachKindOfWindowClosesItsOwnWay)
{
    LogInToPeer();
    // Files: the layout of the root window is kept, whichever closes.
    FakeItemsWin* filesRoot = FakeItemsWin::made.emplace_back(new FakeItemsWin(kItemsFiles, 0, nullptr, 0));
    FakeItemsWin* files = FakeItemsWin::Open(kItemsFiles, "Docs");
    Uint64 serial = files->GetSerial();
    CloseBox(files);
    EXPECT_FALSE(Live(files, serial));
    EXPECT_EQ(1, filesRoot->layoutsSaved);

    struct Case {
        Uint16 kind;
        const char* name;
    } kinds[] = {{kItemsNewsCategories, "news"}, {kItemsArticles, "articles"}};
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.name);
        CMyItemsWin* w = c.kind == kItemsArticles
                             ? static_cast<CMyItemsWin*>(RecordingArticleWin::OpenAt(LevelPath("Board")))
                             : RecordingNewsCatWin::OpenAt(LevelPath("Board"));
        serial = w->GetSerial();
        Key(kCmdCloseWindow); // Ctrl+W: the active window
        EXPECT_FALSE(Live(w, serial));
    }

    CWindow* gone[] = {new CMyViewFileWin(nullptr), new FakeFileInfoWin, new CMyServerInfoWin(nullptr)};
    for (CWindow* w : gone) {
        serial = w->GetSerial();
        CloseBox(w);
        EXPECT_FALSE(Live(w, serial));
    }

    CWindow other;
    CloseBox(&other);
    CloseBox(nullptr);
    EXPECT_TRUE(Live(&other, other.GetSerial())) << "not in the table: left alone";
    EXPECT_TRUE(Events().empty());
}

TEST_F(WindowCommandTest, CloseAllKeepsTheLayoutsAndClosesOnlyItsKind)
{
    Key(kCmdCloseFileWindows); // none open: nothing
    app->DoCloseAllNewsWins();
    EXPECT_TRUE(FakeItemsWin::saves.empty());
    FakeItemsWin::Open(kItemsFiles, "Docs");
    FakeItemsWin::made.emplace_back(new FakeItemsWin(kItemsFiles, 0, nullptr, 0));
    FakeItemsWin::Open(kItemsFiles, "Pub");
    RecordingNewsCatWin::OpenAt(LevelPath("Board"));
    RecordingArticleWin::OpenAt(LevelPath("Cat"));
    Key(kCmdCloseFileWindows);
    EXPECT_EQ((std::vector<std::string>{"1:root"}), FakeItemsWin::saves) << "the root's layout is the one kept";
    EXPECT_FALSE(FirstItemsWin(kItemsFiles));
    EXPECT_TRUE(FirstItemsWin(kItemsNewsCategories));
    app->DoCloseAllNewsWins();
    EXPECT_EQ((std::vector<std::string>{"1:root", "3:Cat", "2:Board"}), FakeItemsWin::saves);
    EXPECT_FALSE(FirstItemsWin(kItemsNewsCategories));
    EXPECT_FALSE(FirstItemsWin(kItemsArticles));
}
