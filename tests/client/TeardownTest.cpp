// Deleting tasks early, one table over the task classes: the task leaves
// the array and its row last, nothing more reaches the server (no kill
// request outside the server's queue), the tracker's status reads "Closed"
// only for an unfinished listing; and destructors whose calls into windows
// fail still do the rest of their part.
#include "ClientFixture.h"
#include "ServerListProbe.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyDeleteUserTask.h"
#include "client/tasks/CMyDisconnectUserTask.h"
#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetBannerTimeTask.h"
#include "client/tasks/CMyGetClientInfoTask.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/tasks/CMyGetOldNewsTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#include "client/tasks/CMyKillDownloadTask.h"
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
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "client/tasks/CMyStartupGetNewsCatListTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/servers/CMyServerList.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UFieldData.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/TrackerServer.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds each task from a table, lets it get under way against a peer that ignores its request,
// deletes it, and compares the request count, task count, row and status with what was noted
// before. A second test swaps in windows that throw and deletes three tasks under them. The
// fixture supplies what both lean on: a scratch folder with one file and one folder to upload, and
// a server list probe hooked into the application for the length of a test. Base set-up has to
// come first and base teardown after the probe is unhooked.
struct TeardownTest : ClientTest {
    std::string local;
    ServerListProbe servers{3};

    void SetUp() override
    {
        ClientTest::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/mirolan-teardown-XXXXXX";
        local = mkdtemp(pattern);
        std::ofstream(local + "/up.txt") << "some bytes";
        fs::create_directories(local + "/upfolder");
        std::ofstream(local + "/upfolder/a.txt") << "a";
        app->serverList = &servers.list;
    }
    void TearDown() override
    {
        // The probe is a member of the fixture, so the application lets go of it before its own
        // teardown starts. The folder is removed after that, when base teardown can no longer want
        // a file in it.
        app->serverList = nullptr;
        ClientTest::TearDown();
        fs::remove_all(local);
    }
    // Makes a reference from the path alone; the name need not exist yet, as with the two download
    // targets, which SetUp does not create. The result is a raw pointer, which the callers here
    // put straight into an StFileRef.
    SFileRef* Ref(const std::string& name)
    {
        std::string path = local + "/" + name;
        return UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    }
};

// Every task class, deleted while its request is outstanding (or, for the
// tasks that send none, while it runs).
TEST_F(TeardownTest, DeletedEarlyEveryTaskLeavesLastAndSendsNothingMore)
{
    LogInToPeer();
    // Installed after the login, which needs real replies. From here on a request stays
    // outstanding, so the tasks below are deleted while they still wait.
    server.OnAnyRequest([](const peer::Transaction&) { return peer::Reply::Ignore(); });
    auto name = P("thing"), none = P(""), text = P("text");
    const peer::Bytes path = peer::PathList({"Docs"});
    // Points into path, and the lambdas below capture these locals by reference, so all of them
    // must stay declared outside the table and outlive the loop.
    const void* p = path.data();
    const Uint32 n = Uint32(path.size());
    const Uint8 access[8] = {};
    const Uint32 users[] = {7};
    peer::TrackerServer tracker;
    const std::uint16_t trackerPort = tracker.Start();
    // The tracker gets a script that does not answer. The listing therefore connects but cannot
    // finish, which is the state whose status must read "Closed" after the delete.
    peer::TrackerServer::Script silent;
    silent.answer = false;
    tracker.SetScript(silent);
    auto trackerAddress = P("127.0.0.1:" + std::to_string(trackerPort));

    struct Case {
        const char* what;
        // Construction is put off until the loop calls this, because making a task also registers
        // it. Were the tasks built with the table, they would all be running at once and the
        // counts taken per case would mean nothing.
        std::function<CMyTask*()> start;
        // True when the task sends one request to the server. It sets both the wait before the
        // delete and the total expected after it.
        bool sendsRequest;
    };
    const Case cases[] = {
        {"broadcast", [&] { return new CMyBroadcastTask("hi", 2); }, true},
        {"private message", [&] { return new CMySendPrivMsgTask(7, "hi", 2, 0); }, true},
        {"online users", [&] { return new CMyGetOnlineUsersTask("Users"); }, true},
        {"keep-alive", [&] { return new CMyKeepConnectionAliveTask(); }, true},
        {"message board", [&] { return new CMyGetOldNewsTask(); }, true},
        {"message board post", [&] { return new CMyOldPostNewsTask("hi", 2); }, true},
        {"file list", [&] { return new CMyGetFileListTask(p, n, false); }, true},
        {"start-up file list", [&] { return new CMyStartupGetFileListTask(p, n, name.data()); }, true},
        {"news bundles", [&] { return new CMyGetNewsCatListTask(p, n, false); }, true},
        {"start-up news bundles", [&] { return new CMyStartupGetNewsCatListTask(p, n, name.data()); }, true},
        {"article list", [&] { return new CMyGetNewsArtListTask(p, n); }, true},
        {"article", [&] { return new CMyGetNewsArticleDataTask(p, n, 5, name.data(), "text/plain", 0); }, true},
        {"post article", [&] { return new CMyPostNewsTextArticle(p, n, 0, name.data(), 0, "hi", 2); }, true},
        {"delete article", [&] { return new CMyNewsDeleteArticTask(p, n, 5, name.data(), 0); }, true},
        {"delete news item", [&] { return new CMyDeleteNewsFldrItemTask(name.data(), 1, p, n); }, true},
        {"new category", [&] { return new CMyNewNewsCatTask(p, n, name.data()); }, true},
        {"new bundle", [&] { return new CMyNewNewsFldrTask(p, n, name.data()); }, true},
        {"kill download", [&] { return new CMyKillDownloadTask(77); }, true},
        {"account list", [&] { return new CMyOpenUserListTask(); }, true},
        {"account changes", [&] { return new CMySetUserListTask(UFieldData::New()); }, true},
        {"new account", [&] { return new CMyNewUserTask(name.data(), name.data(), text.data(), access); }, true},
        {"delete account", [&] { return new CMyDeleteUserTask(name.data()); }, true},
        {"change account", [&] { return new CMySetUserTask(name.data(), name.data(), text.data(), access); }, true},
        {"open account", [&] { return new CMyOpenUserTask(name.data()); }, true},
        {"disconnect user", [&] { return new CMyDisconnectUserTask(7, name.data(), 2); }, true},
        {"user information", [&] { return new CMyGetClientInfoTask(7, name.data()); }, true},
        {"delete file", [&] { return new CMyDeleteFileTask(p, n, name.data(), 0); }, true},
        {"new folder", [&] { return new CMyNewFolderTask(p, n, name.data()); }, true},
        {"file information", [&] { return new CMyGetFileInfoTask(p, n, name.data()); }, true},
        {"set file information", [&] { return new CMySetFileInfoTask(p, n, name.data(), text.data(), none.data()); }, true},
        {"move", [&] { return new CMyMoveFileTask(name.data(), p, n, nullptr, 0); }, true},
        {"alias", [&] { return new CMyMakeFileAliasTask(name.data(), nullptr, 0, p, n); }, true},
        {"invitation", [&] { return new CMyInviteNewChatTask(users, 1); }, true},
        {"join", [&] { return new CMyJoinChatTask(9); }, true},
        {"download",
         [&] {
             // The StFileRef ends with the lambda, while the task runs on until the loop deletes
             // it. The case thus also covers a task that outlives its caller's reference.
             StFileRef ref(Ref("down.bin"));
             return new CMyDownloadFileTask(p, n, name.data(), name.data(), ref.Get(), false, false, true, false);
         },
         true},
        {"folder download",
         [&] {
             StFileRef ref(Ref("downfolder"));
             return new CMyDownloadFldrTask(p, n, name.data(), ref.Get(), false, false);
         },
         true},
        {"preview", [&] { return new CMyViewFileTask(p, n, name.data(), name.data(), FourCC("TEXT"), 0, false, true); },
         true},
        {"upload",
         [&] {
             StFileRef ref(Ref("up.txt"));
             return new CMyUploadFileTask(p, n, ref.Get(), false, false);
         },
         true},
        {"folder upload",
         [&] {
             StFileRef ref(Ref("upfolder"));
             return new CMyUploadFldrTask(p, n, ref.Get(), false, false);
         },
         true},
        {"banner", [&] { return new CMyDownloadBannerTask(FourCC("JPEG"), none.data()); }, true},
        {"placeholder", [&] { return new CMyDummyTask("Waiting", false); }, false},
        {"tracker listing",
         [&] { return new CMyGetTrackServListTask(trackerAddress.data(), name.data(), 3, none.data(), none.data()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A baseline per case, since the peer's record also holds the login and the earlier cases.
        // If 5 requests are recorded here, a sending task must bring it to 6 and a silent one must
        // leave it at 5, before and after the delete.
        const size_t before = server.Requests().size();
        // Drops what an earlier case left in the probe, so that the status read at the end belongs
        // to this task.
        servers.Clear();
        CMyTask* task = c.start();
        // Checked before any pumping: the constructor itself has to list the task.
        ASSERT_TRUE(app->IsTaskListed(task));
        if (c.sendsRequest) {
            // Waits for exactly one more request. A task that had already sent a second one would
            // not satisfy this and would fail here.
            ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == before + 1; }));
        } else {
            PumpFor(10ms);
        }
        // Asked while the task is alive, because dynamic_cast reads the object. The answer is kept
        // for the status check after the delete.
        const bool isTracker = dynamic_cast<CMyGetTrackServListTask*>(task) != nullptr;
        if (isTracker) {
            // Without this wait the listing could be deleted before it had opened its connection,
            // and closing a live one would go untested.
            ASSERT_TRUE(PumpUntil([&] { return tracker.ConnectionCount() > 0; }));
        }
        // Taken right before the delete and compared as a difference, so that other tasks in the
        // array do not matter.
        const Uint32 count = app->tasks.GetCount();
        delete task;
        // From here on the pointer serves as a key to look up; nothing may be read through it.
        EXPECT_FALSE(app->IsTaskListed(task));
        EXPECT_EQ(count - 1, app->tasks.GetCount());
        EXPECT_EQ(0u, tasksWin.list.rows.count(task));
        // Gives a late request time to reach the peer. Counting at once would pass even if the
        // destructor had sent something.
        PumpFor(30ms);
        EXPECT_EQ(before + (c.sendsRequest ? 1 : 0), server.Requests().size()) << "nothing more after the delete";
        // The streamed text is evaluated only when the check fails, so shown[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
        EXPECT_EQ(isTracker ? "Closed" : "", servers.TaskStatus());
    }
    EXPECT_FALSE(fs::exists(local + "/down.bin.mpf")) << "an empty partial file goes";
    // Deleting tasks with requests outstanding must leave the connection they shared standing.
    EXPECT_TRUE(app->IsConnected());
}

// Windows that fail while tasks are destroyed: each destructor still does
// the rest of its part, and the task still leaves the array.
struct ThrowingToolbar : FakeToolbar {
    // Can be switched off so that a task may be constructed under this toolbar and have it fail
    // only in the destructor.
    bool failing = true;
    void UpdateButtons() override
    {
        if (failing)
            throw std::runtime_error("toolbar");
    }
};
// Only removal throws; adding a row still works as in the base, so tasks can be created while this
// list is installed.
struct ThrowingTaskList : FakeTaskList {
    void RemoveTask(CMyTask*) override { throw std::runtime_error("tasks"); }
};
struct ThrowingTasksWin : FakeTasksWin {
    ThrowingTaskList failing;
    // Hands out the failing list in place of the inherited one.
    CMyTaskListView* GetTaskList() override { return &failing; }
};

TEST_F(TeardownTest, FailingWindowsDoNotStopADestructor)
{
    ThrowingToolbar failingToolbar;
    ThrowingTasksWin failingTasks;
    auto address = P("127.0.0.1:" + std::to_string(port)), none = P("");
    // Runs with the ordinary windows still in place; the failing ones are installed afterwards, so
    // that the failures fall on the destructors.
    app->Connect(address.data(), nullptr, none.data(), none.data(), 0, 0);
    app->toolbarWindow = &failingToolbar;
    app->tasksWindow = &failingTasks;
    CMyTask* connect = nullptr;
    // Connect's result does not give the task, so it is looked up by type. Items are numbered from
    // 1, hence the loop runs up to and including the count. The array gives untyped pointers,
    // which must become CMyTask pointers before dynamic_cast can work on them.
    for (Uint32 i = 1; i <= app->tasks.GetCount(); i++)
        if (auto* t = dynamic_cast<CMyConnectTask*>(static_cast<CMyTask*>(app->tasks.GetItem(i))))
            connect = t;
    ASSERT_TRUE(connect);
    // Makes the null check below mean something: there has to be a session for the destructor to
    // remove.
    ASSERT_TRUE(app->session);
    // Destructors are noexcept unless declared otherwise, so an exception escaping one would
    // normally end the whole test program instead of being reported here. The window failures have
    // to be caught inside.
    EXPECT_NO_THROW(delete connect);
    EXPECT_FALSE(app->IsTaskListed(connect));
    EXPECT_EQ(nullptr, app->session) << "the session goes although the toolbar failed";

    auto* placeholder = new CMyDummyTask("Waiting", false);
    EXPECT_NO_THROW(delete placeholder);
    EXPECT_FALSE(app->IsTaskListed(placeholder));

    // The task takes a length, so the closing zero is left out: the array has 26 bytes and 25 are
    // passed.
    const char url[] = "http://127.0.0.1:1/banner";
    failingToolbar.failing = false;
    auto* banner = new CMyGetBannerTimeTask(none.data(), url, Uint32(sizeof url - 1), 0);
    failingToolbar.failing = true;
    EXPECT_NO_THROW(delete banner);
    EXPECT_FALSE(app->IsTaskListed(banner));
    // The failing windows are locals of this test. The application must point back at the
    // fixture's windows before they go out of scope, or teardown would reach dead objects.
    app->toolbarWindow = &toolbar;
    app->tasksWindow = &tasksWin;
}

} // namespace
