// The real Tasks window over the logged-in client: Kill Task and Begin
// Task by the selected task's class and stage, and its views on resizing;
// the application's counts of the transfers and of the server tasks, which
// a disconnect and a quit would cut.
#include "tests/client/ClientFixture.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyDeleteUserTask.h"
#include "client/tasks/CMyDisconnectUserTask.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetClientInfoTask.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/tasks/CMyMakeFileAliasTask.h"
#include "client/tasks/CMyMoveFileTask.h"
#include "client/tasks/CMyNewFolderTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/tasks/CMyNewUserTask.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/tasks/CMyOldPostNewsTask.h"
#include "client/tasks/CMyOpenUserListTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "client/tasks/CMySendPrivMsgTask.h"
#include "client/tasks/CMySetFileInfoTask.h"
#include "client/tasks/CMySetUserListTask.h"
#include "client/tasks/CMySetUserTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UFieldData.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "tests/peer/FlatFile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Adds a real Tasks window to the client's fixture. The tests make tasks directly, put them in a
// stage by hand and read the buttons, so no transfer has to run. The window is handed to the
// application and not deleted here.
struct TasksWindowTest : ClientTest {
    CMyTasksWin* win = nullptr;
    void SetUp() override
    {
        ClientTest::SetUp();
        win = new CMyTasksWin(nullptr);
        // The application has to know the window before any task is made, as the tests expect a
        // new task to have its row at once.
        app->tasksWindow = win;
    }
    void TearDown() override
    {
        ClientTest::TearDown(); // the tasks go before their window, one of the program's
    }
    // Selects the task's row alone; false when it has none.
    bool Select(CMyTask* task)
    {
        // The row's number, counted from 1. A task without a row returns false before the
        // selection is touched.
        Uint32 position = 0;
        if (!win->GetTaskList()->FindRow(task, &position))
            return false;
        // Every row is set, not only the wanted one, so a selection left from before cannot make
        // two.
        for (Uint32 i = 1; i <= win->GetTaskList()->GetRowCount(); ++i)
            win->GetTaskList()->SetItemSelected(i, i == position);
        return true;
    }
};

TEST_F(TasksWindowTest, ButtonsFollowTheSelectedTasksClassAndStage)
{
    LogInToPeer();
    // The peer leaves every request unanswered, so no reply finishes a task or changes the stage
    // that the test gave it.
    server.OnAnyRequest([](const peer::Transaction&) { return peer::Reply::Ignore(); });
    // After the login the title names the server; before it, the title is "Tasks" alone, as the
    // last test shows.
    EXPECT_EQ(TitleOf(*win), "Tasks (127.0.0.1)");
    const peer::Bytes path = peer::PathList({"Docs"});
    auto name = P("a.txt");
    const char bannerUrl[] = "http://127.0.0.1:1/banner";
    // A task, the stage to put it in, and whether each button is then enabled.
    struct Case {
        const char* what;
        std::function<CMyTask*()> make;
        Uint16 stage;
        bool kill, begin;
    };
    // Some pairs differ in one thing only. The two placeholders are of the same class, and the
    // flag in the second argument decides whether Kill Task is offered. The two previews are built
    // alike, and the stage decides: 0 is queued and may begin, 1 is running and can only be
    // killed.
    const Case cases[] = {
        {"agreement placeholder", [] { return new CMyDummyTask("Waiting for agreement", true); }, 1, true, false},
        {"other placeholder", [] { return new CMyDummyTask("Something", false); }, 1, false, false},
        {"agreed step", [] { return new CMyAgreedTask(); }, 1, true, false},
        {"banner fetch",
         [&] { return new CMyGetBannerTask(name.data(), bannerUrl, Uint32(sizeof bannerUrl - 1), 0); }, 1, true,
         false},
        {"file list", [&] { return new CMyGetFileListTask(path.data(), Uint32(path.size()), false); }, 1, false,
         false},
        {"queued preview",
         [&] {
             return new CMyViewFileTask(path.data(), Uint32(path.size()), name.data(), name.data(), FourCC("TEXT"), 0,
                                        false, true);
         },
         0, true, true},
        {"running preview",
         [&] {
             return new CMyViewFileTask(path.data(), Uint32(path.size()), name.data(), name.data(), FourCC("TEXT"), 0,
                                        false, true);
         },
         1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMyTask* task = c.make();
        // Set before the row is selected, as the buttons are read straight after the selection.
        task->stage = c.stage;
        ASSERT_TRUE(Select(task));
        EXPECT_EQ(win->GetSelectedTask(), task);
        EXPECT_EQ(win->GetKillButton()->IsEnabled(), c.kill);
        EXPECT_EQ(win->GetBeginButton()->IsEnabled(), c.begin);
        // The test deletes the task itself. The window must drop the row and turn off both buttons
        // by then, since no loop runs between this and the checks.
        delete task;
        EXPECT_FALSE(win->GetKillButton()->IsEnabled()) << "the row went with its selection";
        EXPECT_FALSE(win->GetBeginButton()->IsEnabled());
    }
}

// Every class that a disconnect (the transfers) or a quit (the server tasks)
// would cut, and requests that only read: each counted
// from its start until it is deleted, finished or not, and the transfers
// killable and, while queued, to be begun from the Tasks window.
TEST_F(TasksWindowTest, TheCountsAndTheButtonsTakeEveryTransferAndServerTask)
{
    LogInToPeer();
    server.OnAnyRequest([](const peer::Transaction&) { return peer::Reply::Ignore(); });
    // Real files for the uploads, which need something on disk: a folder with one file in it and a
    // single file beside it. The download targets "got.txt" and "got" are only named, not created.
    TempFolder local("mirolan-counted-");
    const std::filesystem::path folder = std::filesystem::path(local.path) / "up";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.txt") << "some text";
    std::ofstream(std::filesystem::path(local.path) / "b.txt") << "more text";
    // Turns a name in the temporary folder into a new file reference. The path string lives until
    // the call ends, and its length is passed along with it.
    auto ref = [&](const std::string& name) {
        const std::string p = (std::filesystem::path(local.path) / name).string();
        return UFileSys::NewRefFromPath(p.data(), Uint32(p.size()));
    };
    // These own the references and stand outside the loop, so they outlast every task that is
    // given one through Get.
    StFileRef file(ref("b.txt")), upFolder(ref("up")), target(ref("got.txt")), targetFolder(ref("got"));
    const peer::Bytes path = peer::PathList({"Docs"});
    const peer::Bytes dest = peer::PathList({"Other"});
    const void* p = path.data();
    const Uint32 n = Uint32(path.size());
    // Pascal strings: a length byte, then the characters. Tasks that take plain text get
    // text.data() + 1 and text[0], which for "hello" is the five letters and 5.
    auto name = P("a.txt"), other = P("b.txt"), text = P("hello"), login = P("guest");
    const Uint8 access[8] = {};
    const Uint32 users[] = {2, 3};
    // The two flags say which counts the task adds to. Every transfer here is a server task as
    // well, but not the other way round.
    struct Case {
        const char* what;
        std::function<CMyTask*()> make;
        bool transfer, server;
    };
    // The transfers come first, then tasks that count for a quit only, then those that count for
    // neither. A file view is a transfer like a download. Opening an account or the account list
    // counts as a server task, while a file or article list does not. A new task class needs a row
    // here with the flags expected of it.
    const Case cases[] = {
        {"file download",
         [&] { return new CMyDownloadFileTask(p, n, name.data(), name.data(), target.Get(), false, false, true, false); },
         true, true},
        {"file view",
         [&] { return new CMyViewFileTask(p, n, name.data(), name.data(), FourCC("TEXT"), 0, false, true); }, true,
         true},
        {"folder download",
         [&] { return new CMyDownloadFldrTask(p, n, name.data(), targetFolder.Get(), false, false); }, true, true},
        {"file upload", [&] { return new CMyUploadFileTask(p, n, file.Get(), false, false); }, true, true},
        {"folder upload", [&] { return new CMyUploadFldrTask(p, n, upFolder.Get(), false, false); }, true, true},
        {"delete file", [&] { return new CMyDeleteFileTask(p, n, name.data(), 0); }, false, true},
        {"new folder", [&] { return new CMyNewFolderTask(p, n, name.data()); }, false, true},
        {"set file info", [&] { return new CMySetFileInfoTask(p, n, name.data(), other.data(), text.data()); }, false,
         true},
        {"move file", [&] { return new CMyMoveFileTask(name.data(), p, n, dest.data(), Uint32(dest.size())); }, false,
         true},
        {"make alias", [&] { return new CMyMakeFileAliasTask(name.data(), p, n, dest.data(), Uint32(dest.size())); },
         false, true},
        {"delete news item", [&] { return new CMyDeleteNewsFldrItemTask(name.data(), 2, p, n); }, false, true},
        {"new bundle", [&] { return new CMyNewNewsFldrTask(p, n, name.data()); }, false, true},
        {"new category", [&] { return new CMyNewNewsCatTask(p, n, name.data()); }, false, true},
        {"post article",
         [&] { return new CMyPostNewsTextArticle(p, n, 0, name.data(), 0, text.data() + 1, text[0]); }, false, true},
        {"delete article", [&] { return new CMyNewsDeleteArticTask(p, n, 7, name.data(), 0); }, false, true},
        {"message board post", [&] { return new CMyOldPostNewsTask(text.data() + 1, text[0]); }, false, true},
        {"private message", [&] { return new CMySendPrivMsgTask(2, text.data() + 1, text[0], 0); }, false, true},
        {"broadcast", [&] { return new CMyBroadcastTask(text.data() + 1, text[0]); }, false, true},
        {"open account list", [&] { return new CMyOpenUserListTask(); }, false, true},
        {"save account list", [&] { return new CMySetUserListTask(UFieldData::New()); }, false, true},
        {"new account",
         [&] { return new CMyNewUserTask(name.data(), login.data(), text.data(), access); }, false, true},
        {"delete account", [&] { return new CMyDeleteUserTask(login.data()); }, false, true},
        {"save account", [&] { return new CMySetUserTask(name.data(), login.data(), text.data(), access); }, false,
         true},
        {"open account", [&] { return new CMyOpenUserTask(login.data()); }, false, true},
        {"disconnect user", [&] { return new CMyDisconnectUserTask(2, name.data(), 0); }, false, true},
        {"chat invitation", [&] { return new CMyInviteNewChatTask(users, 2); }, false, true},
        {"join chat", [&] { return new CMyJoinChatTask(5); }, false, true},
        // requests that only read
        {"file list", [&] { return new CMyGetFileListTask(p, n, false); }, false, false},
        {"file info", [&] { return new CMyGetFileInfoTask(p, n, name.data()); }, false, false},
        {"user info", [&] { return new CMyGetClientInfoTask(2, name.data()); }, false, false},
        {"article list", [&] { return new CMyGetNewsArtListTask(p, n); }, false, false},
        {"placeholder", [&] { return new CMyDummyTask("Something", false); }, false, false},
    };
    // The counts before any case, so that tasks left from the login do not matter: each check is
    // for a difference from these.
    const Uint32 transfers = app->CountTransferTasks(), serverTasks = app->CountServerTasks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMyTask* task = c.make();
        // A flag adds 1 or 0: a folder upload raises both counts by one, a new folder the second
        // alone, a file list neither. The count rises on construction, before the task has a stage
        // from the test.
        EXPECT_EQ(app->CountTransferTasks(), transfers + c.transfer);
        EXPECT_EQ(app->CountServerTasks(), serverTasks + c.server);
        // The same task goes through both stages. A transfer can be killed in either but begun
        // only at 0; for the rest both buttons stay off throughout.
        for (Uint16 stage : {0, 1}) {
            SCOPED_TRACE(stage == 0 ? "queued" : "started");
            task->stage = stage;
            ASSERT_TRUE(Select(task));
            EXPECT_EQ(win->GetKillButton()->IsEnabled(), c.transfer);
            EXPECT_EQ(win->GetBeginButton()->IsEnabled(), c.transfer && stage == 0);
            Uint32 row = 0;
            ASSERT_TRUE(win->GetTaskList()->FindRow(task, &row));
            // Clearing the row must turn Kill Task off, and it leaves the next stage to start from
            // a fresh selection, which sets the buttons again.
            win->GetTaskList()->SetItemSelected(row, false);
            EXPECT_FALSE(win->GetKillButton()->IsEnabled());
        }
        // Finishing and deleting are checked apart, because only the second may lower the counts.
        task->Finish();
        EXPECT_EQ(app->CountTransferTasks(), transfers + c.transfer) << "finished, it counts until deleted";
        EXPECT_EQ(app->CountServerTasks(), serverTasks + c.server);
        // Back to the starting counts, which also readies them for the next case.
        delete task;
        EXPECT_EQ(app->CountTransferTasks(), transfers);
        EXPECT_EQ(app->CountServerTasks(), serverTasks);
    }
}

TEST_F(TasksWindowTest, ConstructionAndResizing)
{
    // No login in this test, so there is no server to name.
    EXPECT_EQ(TitleOf(*win), "Tasks");
    EXPECT_FALSE(win->IsVisible());
    // The buttons are 24 square with 3 around them: 3 to 27, then 30 to 54. The list starts at 30,
    // right under them.
    EXPECT_EQ(win->GetKillButton()->GetBounds(), (SRect{3, 3, 27, 27}));
    EXPECT_EQ(win->GetBeginButton()->GetBounds(), (SRect{30, 3, 54, 27}));
    // The button's ID is the command it stands for.
    EXPECT_EQ(win->GetKillButton()->GetID(), Uint32(kCmdKillTask));
    EXPECT_EQ(win->GetBeginButton()->GetID(), Uint32(kCmdBeginTask));
    EXPECT_EQ(Str(win->GetKillButton()->GetTooltipText()), "Kill Task");
    EXPECT_EQ(Str(win->GetBeginButton()->GetTooltipText()), "Begin Task");
    // The scroller reaches one pixel past the window on the left, right and bottom.
    EXPECT_EQ(win->GetScroller()->GetBounds(), (SRect{-1, 30, 251, 121}));
    // A window of 400 by 300, so the scroller ends at 401 and 301 while its left and top stay at
    // -1 and 30.
    win->SetWindowBounds({100, 100, 500, 400});
    EXPECT_EQ(win->GetScroller()->GetBounds(), (SRect{-1, 30, 401, 301})) << "the list follows the window";
    EXPECT_EQ(win->GetKillButton()->GetBounds(), (SRect{3, 3, 27, 27})) << "the buttons stay at the top left";
    const Int32 listWidth = win->GetTaskList()->GetBounds().right - win->GetTaskList()->GetBounds().left;
    // The list inside must have grown with its scroller, now 402 wide. The limit is loose, as the
    // scroller needs some of that width for itself.
    EXPECT_GT(listWidth, 350);
    win->HandleZoom(); // no zoom bounds are granted: nothing changes
    SRect r;
    win->GetBounds(r);
    EXPECT_EQ(r, (SRect{100, 100, 500, 400}));
}

} // namespace
