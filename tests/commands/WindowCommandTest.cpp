// Showing the main windows, opening the root files and news windows and
// the message board, and closing windows by their kind.
#include "NewsWinRecorders.h"

#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyFileTreeWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UServerVersions.h"
#include "framework/ui/UKeyboard.h"

#include <algorithm>

namespace {

// Exercises the commands that show, open and close windows, sending them as keys, close-box hits
// or menu items. The recording windows write their layout saves to a shared log, which
// LayoutSaves() returns. Opening a window can add to that log, so tests clear it after the setup
// and before the step they measure. TearDown deletes the remaining file and news windows before
// the base fixture ends.
struct WindowCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        LayoutSaves().clear();
    }
    void TearDown() override
    {
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        CommandTest::TearDown();
    }
    void Key(Uint32 command) { app->HandleKeyCommand(command, nullptr); }
    void CloseBox(CWindow* w) { Hit(w, kCloseHitID); }
    // The serial is checked along with the pointer because a new window may get the address of a
    // deleted one. Take the serial before the close; afterwards the window may not be read.
    bool Live(CWindow* w, Uint64 serial) { return CWindow::IsLive(w, serial); }
    static std::string Title(CWindow* w)
    {
        char buffer[256];
        return std::string(buffer, UWindow::GetTitle(w->GetRecord(), buffer, sizeof(buffer)));
    }
    // The file windows the commands made: every one but those the test opened.
    std::vector<CMyItemsWin*> MadeFileWins(std::initializer_list<CMyItemsWin*> opened)
    {
        std::vector<CMyItemsWin*> made;
        // The list counts from 1, so the last valid index is GetCount() itself.
        for (Uint32 i = 1; i <= app->fileWinList.GetCount(); ++i) {
            auto* w = static_cast<CMyItemsWin*>(app->fileWinList.GetItem(i));
            if (std::find(opened.begin(), opened.end(), w) == opened.end())
                made.push_back(w);
        }
        return made;
    }
    // The root listings the peer was asked for, once the first has arrived
    // and the link has passed everything after it.
    size_t RootListings()
    {
        // A listing request without field 202 names no path, which makes it one for the root. The
        // negated test adds 1 for such a request and 0 for the others.
        auto count = [&] {
            size_t n = 0;
            for (auto& t : server.RequestsOfType(200))
                n += !t.fields.Has(202);
            return n;
        };
        // The result is not checked: if no listing arrives in time, the count returned is 0 and
        // the caller's expectation fails.
        PumpUntil([&] { return count() > 0; });
        RequestsThroughMarker(200);
        return count();
    }
    void Minimise(CWindow* w)
    {
        // Minimises through the display, as a desktop would, and then pumps the event loop so that
        // the window can learn of it before IsCollapsed is asked.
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
        // Without a window that is really collapsed, the check for restoring it would pass for no
        // reason.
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
    EXPECT_EQ(0u, app->fileWinList.GetCount()) << "not logged in: nothing";
    LogInToPeer();
    app->options.fileLayout = kLayoutTree;
    // A subfolder window is open before the key is pressed, to show that it does not count as the
    // root and that a root window is still made.
    RecordingFileWin* sub = RecordingFileWin::Open("Docs");
    Key(kCmdFiles);
    std::vector<CMyItemsWin*> made = MadeFileWins({sub});
    ASSERT_EQ(1u, made.size()) << "subfolder windows only: a new root";
    CMyItemsWin* root = made[0];
    EXPECT_EQ(kItemsFiles, root->GetItemsKind());
    EXPECT_NE(nullptr, dynamic_cast<CMyFileTreeWin*>(root)) << "the layout of its time";
    EXPECT_EQ(nullptr, root->GetPathBytes());
    EXPECT_TRUE(root->IsVisible());
    EXPECT_EQ(1u, RootListings());

    // The layout option changes while a tree root is open. The key must raise that same window,
    // not build a second one in the new layout.
    app->options.fileLayout = kLayoutExplorer;
    // Puts the subfolder in front, so that the root can only be foremost if the command raised it.
    sub->BringToFront(true);
    Key(kCmdFiles);
    EXPECT_EQ(1u, MadeFileWins({sub}).size()) << "the open root comes forward";
    EXPECT_EQ(root, CWindow::GetFront(kWindowLayerDocument));
    // The peer's record still holds the first listing, so 1 means that the second key press asked
    // for nothing.
    EXPECT_EQ(1u, RootListings()) << "no second listing";

    Key(kCmdNews);
    EXPECT_EQ(1u, MadeFileWins({sub}).size());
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
    // The count covers the whole test, so a second fetch would make it 2. The same window pointer
    // above shows that the close box only hid the board.
    EXPECT_EQ(1u, RequestsThroughMarker(101).size()) << "shown again without 101";
}

TEST_F(WindowCommandTest, EachKindOfWindowClosesItsOwnWay)
{
    LogInToPeer();
    // Files: the layout of the root window is kept, whichever closes.
    RecordingFileWin* filesRoot = RecordingFileWin::Open("");
    RecordingFileWin* files = RecordingFileWin::Open("Docs");
    // Opening the Docs window made the root save its layout once already. Resetting the counter
    // leaves only the save caused by the close.
    filesRoot->layoutsSaved = 0; // a new window keeps the family's layout first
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

    // The close box is expected to delete all three, which is why nothing here frees them.
    CWindow* gone[] = {new CMyViewFileWin(nullptr), new CMyFileInfoWin(nullptr, false), new CMyServerInfoWin(nullptr)};
    for (CWindow* w : gone) {
        serial = w->GetSerial();
        CloseBox(w);
        EXPECT_FALSE(Live(w, serial));
    }

    // This window is a local, so a close that deleted it would free memory that was never
    // allocated with new. The null window after it must simply be ignored.
    CWindow other;
    CloseBox(&other);
    CloseBox(nullptr);
    EXPECT_TRUE(Live(&other, other.GetSerial())) << "not in the table: left alone";
    EXPECT_TRUE(Events().empty());
}

TEST_F(WindowCommandTest, WritingThePreferencesKeepsTheLayoutOfEveryFamily)
{
    RecordingFileWin::Open("Docs");
    RecordingFileWin::Open("");
    RecordingNewsCatWin::OpenAt(LevelPath("Board"));
    RecordingArticleWin::OpenAt(LevelPath("Cat"));
    LayoutSaves().clear();
    app->WritePrefs();
    std::vector<std::string> saved = LayoutSaves();
    // Only which layouts are saved matters here, not the order of the families, hence the sort.
    std::sort(saved.begin(), saved.end());
    // One entry for each family. Two file windows are open, Docs and the root, and the root's
    // layout is the one written.
    EXPECT_EQ((std::vector<std::string>{"1:root", "2:Board", "3:Cat"}), saved);
}

TEST_F(WindowCommandTest, CloseAllKeepsTheLayoutsAndClosesOnlyItsKind)
{
    Key(kCmdCloseFileWindows); // none open: nothing
    app->DoCloseAllNewsWins();
    EXPECT_TRUE(LayoutSaves().empty());
    RecordingFileWin::Open("Docs");
    RecordingFileWin::Open("");
    RecordingFileWin::Open("Pub");
    RecordingNewsCatWin::OpenAt(LevelPath("Board"));
    RecordingArticleWin::OpenAt(LevelPath("Cat"));
    LayoutSaves().clear(); // each new file window kept the family's layout first
    Key(kCmdCloseFileWindows);
    EXPECT_EQ((std::vector<std::string>{"1:root"}), LayoutSaves()) << "the root's layout is the one kept";
    EXPECT_FALSE(FirstItemsWin(kItemsFiles));
    EXPECT_TRUE(FirstItemsWin(kItemsNewsCategories));
    app->DoCloseAllNewsWins();
    // The log was not cleared after the file windows closed, so "1:root" is still its first entry.
    // The order counts here: the article window saves before the category window.
    EXPECT_EQ((std::vector<std::string>{"1:root", "3:Cat", "2:Board"}), LayoutSaves());
    EXPECT_FALSE(FirstItemsWin(kItemsNewsCategories));
    EXPECT_FALSE(FirstItemsWin(kItemsArticles));
}

namespace {

// Stands in as the active window. It keeps each key event and reports it as handled.
struct KeyRecordingWin : CWindow {
    KeyRecordingWin() : CWindow(SRect{40, 40, 240, 140}, kWindowLayerDocument) {}
    bool HandleKeyDown(const SKeyEvent& event) override
    {
        keys.push_back(event);
        return true;
    }
    std::vector<SKeyEvent> keys;
};

} // namespace

// The items tried here are 300 plus the command's number, so 306 is command 6. Refusals are
// checked first, with no rights, because the alert's text shows which command was reached without
// opening anything.
TEST_F(WindowCommandTest, TheClientMenuReachesEveryCommandItNumbers)
{
    LogInToPeer();
    app->serverVersion = kServerVersionAdmin;
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    // Without rights each gated command answers with its own refusal.
    const struct {
        Int16 item;
        const char* refusal;
    } refused[] = {
        {303, "You are not allowed to broadcast."},
        {313, "You are not allowed to create new accounts."},
        {314, "You are not allowed to get account information."},
        {315, "You are not allowed to administer accounts."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.item);
        // Clearing the alerts makes the count of 1 and the index 0 belong to this item alone.
        ordered.shown.clear();
        app->HandleMenuCommand(0, c.item);
        ASSERT_EQ(1u, ordered.shown.size());
        EXPECT_EQ(c.refusal, ordered.shown[0].text);
    }
    GrantAll();
    app->HandleMenuCommand(0, 306);
    EXPECT_TRUE(app->msgBoardWindow) << "6: the message board";
    app->HandleMenuCommand(0, 308);
    EXPECT_TRUE(FirstItemsWin(kItemsFiles)) << "8: the files";
    app->HandleMenuCommand(0, 305);
    EXPECT_TRUE(FirstItemsWin(kItemsNewsCategories)) << "5: the news";
}

TEST_F(WindowCommandTest, TheEditingMenuSendsItsKeysToTheActiveWindow)
{
    app->HandleMenuCommand(0, 204); // no active window: nothing, and no fault
    auto* win = new KeyRecordingWin;
    win->SetVisible(1);
    // Keys go to the active window, and activation arrives through the event loop. Choosing an
    // item sooner would find no active window, as in the call above.
    ASSERT_TRUE(PumpUntil([&] { return UWindow::GetActive() == win->GetRecord(); }));
    const struct {
        Int16 item;
        // Most items stand for Command with a letter: 204, for example, sends Command and 'c'.
        // Item 206 sends the keypad clear key code with no modifier. Items 202 and 209 still send
        // an event, with Command but neither character nor key code.
        Uint16 character, keyCode, modifiers;
    } cases[] = {
        {201, 'z', 0, kModifierCommand}, {203, 'x', 0, kModifierCommand}, {204, 'c', 0, kModifierCommand},
        {205, 'v', 0, kModifierCommand}, {206, 0, kKeyCodeKeypadClear, 0}, {208, 'a', 0, kModifierCommand},
        {202, 0, 0, kModifierCommand},   {209, 0, 0, kModifierCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        win->keys.clear();
        app->HandleMenuCommand(0, c.item);
        // The key is waited for, not expected at once. The list was emptied beforehand, so the
        // first entry is this item's key.
        ASSERT_TRUE(PumpUntil([&] { return !win->keys.empty(); }));
        EXPECT_EQ(c.character, win->keys[0].character);
        EXPECT_EQ(c.keyCode, win->keys[0].keyCode);
        EXPECT_EQ(c.modifiers, win->keys[0].modifiers);
    }
    delete win;
}
