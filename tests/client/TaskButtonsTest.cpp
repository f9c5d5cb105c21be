// The Tasks window's Kill Task and Begin Task on real transfers against the
// peer's transfer port, and "Disconnect when Complete": the connection asked
// for while a transfer runs is made once the transfer has ended.
#include "tests/transfer/TransferFixture.h"

#include "client/windows/quit/CMyQuitDialogs.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "tests/peer/PeerBytes.h"

#include <algorithm>

namespace {

// A real preview window that can act while it opens; the views take it
// as the free window to reuse.
struct PreviewWindow : CMyViewFileWin {
    // Holds the windows alive now: the constructor adds and the destructor removes. An empty list
    // therefore proves that the program deleted the window itself.
    static inline std::vector<PreviewWindow*> made;
    static inline std::function<void()> whileOpening;
    PreviewWindow() : CMyViewFileWin(nullptr) { made.push_back(this); }
    ~PreviewWindow() override { made.erase(std::remove(made.begin(), made.end(), this), made.end()); }
    bool BeginView(CMyViewFileTask* t, const void* key, Uint32 keyLength, CPstr name, Uint32 type, Uint32 creator,
                   Uint32 fileSize, Uint32 expected, Uint32 refNum, bool newWindow) override
    {
        const bool ok = CMyViewFileWin::BeginView(t, key, keyLength, name, type, creator, fileSize, expected, refNum,
                                                  newWindow);
        // The hook is moved out and cleared before it runs, so it fires once even if it leads to
        // another BeginView. It may end this very view, so after run() only the local ok is read,
        // no member.
        if (auto run = std::move(whileOpening)) {
            whileOpening = nullptr;
            run();
        }
        return ok;
    }
};

// "Confirm Disconnect" answered with "Disconnect when Complete"; the wait
// runs the loop as the default one does, moving the manual clock for the reaping.
struct WhenCompleteDialogs : CMyQuitDialogs {
    int confirmations = 0, waits = 0;
    std::function<bool(const std::function<bool()>&)> pumpUntil;
    Int16 ConfirmDisconnect(CPstr, Uint32) override
    {
        ++confirmations;
        return 3;
    }
    Int16 WaitForTransfers() override
    {
        ++waits;
        // Returns 1 once no transfer task is counted, or 2 if the pump gives up first. pumpUntil
        // must be set before this dialog can be asked.
        return pumpUntil([] { return gApp->CountTransferTasks() == 0; }) ? 1 : 2;
    }
};

class TaskButtonsTest : public TransferTest {
protected:
    FakeTasksWin tasksWin;

    void SetUp() override
    {
        TransferTest::SetUp();
        app->tasksWindow = &tasksWin;
    }
    void TearDown() override
    {
        // Each delete shortens the list through the destructor, which is what ends this loop.
        // Windows left by a failed test are removed here too.
        while (!PreviewWindow::made.empty())
            delete PreviewWindow::made.back();
        PreviewWindow::whileOpening = nullptr;
        app->tasksWindow = nullptr;
        TransferTest::TearDown();
    }
    // Sends the button hit as the Tasks window would, with the given task selected. The selection
    // is cleared afterwards because the hit may have ended the task, and the pointer must not stay
    // behind.
    void Press(CMyTask* selected, Uint32 button)
    {
        tasksWin.selected = selected;
        SHitRecord hit;
        hit.id = button;
        hit.type = kHitAction;
        app->HandleViewHit(&tasksWin, &hit);
        tasksWin.selected = nullptr;
    }
    CMyViewFileTask* View(const std::string& name)
    {
        // Not leaked: the constructor records the window in made, and either the program or
        // TearDown deletes it.
        new PreviewWindow();
        CMyViewFileTask::sScanPosition = 0;
        peer::Bytes path = peer::PathList({"docs"});
        return new CMyViewFileTask(path.data(), Uint32(path.size()), P(name).data(), P(name).data(), FourCC("TEXT"),
                                   FourCC("ttxt"), false, false);
    }
    // The task reports through gone after this function has returned, so the caller's flag must
    // live as long as the task does.
    CMyDownloadFileTask* Download(const std::string& name, bool queued, Uint8& gone)
    {
        peer::Bytes path = peer::PathList({"docs"});
        StFileRef target(LocalRef(name));
        Uint8 cut = 0;
        return new CMyDownloadFileTask(path.data(), Uint32(path.size()), P(name).data(), P(name).data(),
                                       target.Get(), false, queued, true, false, &gone, &cut);
    }
};

} // namespace

TEST_F(TaskButtonsTest, KillTaskEndsAViewItsConnectionAndItsWindow)
{
    remote.Write("docs/long.txt", Pattern(100000, 7));
    struct Case {
        const char* name;
        bool whileItsWindowOpens;
    };
    for (const Case& c : {Case{"receiving", false}, Case{"while its window opens", true}}) {
        SCOPED_TRACE(c.name);
        peer::TransferFaults stall;
        // Stalling after 5000 of 100000 bytes keeps the transfer open, so the kill always meets an
        // unfinished one.
        stall.stallAfter = 5000;
        files.SetFaults(stall);
        // The number of sessions so far is also the index of the next one. With 1 session already
        // recorded, this view's is Sessions()[1], and the wait below is for 2.
        const std::size_t session = files.Transfers().Sessions().size();
        CMyViewFileTask* task = View("long.txt");
        // Set after View returns because it needs the task pointer; it then runs from BeginView
        // while the loop below is pumped.
        if (c.whileItsWindowOpens)
            PreviewWindow::whileOpening = [&] { Press(task, kCmdKillTask); };
        if (!c.whileItsWindowOpens) {
            ASSERT_TRUE(PumpUntil([&] { return task->received > 0; }));
            ASSERT_EQ(PreviewWindow::made.size(), 1u);
            Press(task, kCmdKillTask);
        }
        // Gone from the list, its window with it, the transfer cut.
        ASSERT_TRUE(PumpUntil([&] {
            // The clock is manual, so the ended task is only cleared from the list if the test
            // moves time on.
            Advance(600);
            return !Listed(task);
        }));
        EXPECT_TRUE(PreviewWindow::made.empty());
        ASSERT_TRUE(files.Transfers().WaitForSessions(session + 1));
        ASSERT_TRUE(files.Transfers().WaitForDone(session));
        EXPECT_TRUE(files.Transfers().Sessions()[session].clientClosed);
        EXPECT_LT(files.Transfers().Sessions()[session].payloadSent, 100000u);
        EXPECT_TRUE(alerts.shown.empty());
        EXPECT_TRUE(app->IsLoggedIn());
        files.SetFaults({});
    }
}

TEST_F(TaskButtonsTest, BeginTaskStartsAQueuedDownloadAtOnce)
{
    remote.Write("docs/one.bin", Pattern(10000, 4));
    remote.Write("docs/two.bin", Pattern(10000, 5));
    peer::TransferFaults stall;
    stall.stallAfter = 100;
    files.SetFaults(stall);
    Uint8 firstGone = 0, secondGone = 0;
    auto* first = Download("one.bin", false, firstGone);
    auto* second = Download("two.bin", true, secondGone);
    ASSERT_TRUE(PumpUntil([&] { return first->received > 0; }));
    // Gives the queued download time to start wrongly before its stage is checked.
    PumpFor(30ms);
    ASSERT_EQ(second->stage, CMyDownloadTask::kStageQueued);
    // Begin Task on the running one asks nothing new.
    Press(first, kCmdBeginTask);
    PumpFor(30ms);
    EXPECT_EQ(files.Server().RequestsOfType(202).size(), 1u);
    EXPECT_EQ(second->stage, CMyDownloadTask::kStageQueued);

    // Lifted for the second transfer only in effect: the first has already stalled and stays so,
    // which shows that Begin Task doesn't wait for it.
    files.SetFaults({});
    Press(second, kCmdBeginTask);
    // secondGone is tested first, since the task must not be read once it is gone.
    ASSERT_TRUE(PumpUntil([&] { return secondGone || second->IsFinished(); }));
    EXPECT_FALSE(secondGone);
    EXPECT_EQ(local.Read("two.bin"), Pattern(10000, 5));
    EXPECT_EQ(files.Server().RequestsOfType(202).size(), 2u);
    EXPECT_TRUE(Listed(first)) << "the first still waits on its stalled transfer";
    EXPECT_FALSE(first->IsFinished());
    // Deleted while firstGone is still in scope, as the task holds its address.
    delete first;
}

TEST_F(TaskButtonsTest, DisconnectWhenCompleteConnectsOnceTheTransferEnded)
{
    peer::MirolanServer next;
    next.OnRequest(107, peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)));
    const std::uint16_t nextPort = next.Start();
    WhenCompleteDialogs dialogs;
    dialogs.pumpUntil = [this](const std::function<bool()>& done) {
        return PumpUntil([&] {
            // A finished task counts as a transfer until it is reaped, and reaping follows the
            // manual clock. Without this step the count would not reach zero and the wait would
            // run out.
            Advance(kReapPeriod);
            return done();
        });
    };
    CMyQuitDialogs::Install(&dialogs);

    remote.Write("docs/big.bin", Pattern(200000, 9));
    peer::TransferFaults paced;
    // 200000 bytes in pieces of 20000 make 10 pieces, and with 20 ms between them the transfer
    // lasts about 180 ms, long enough for Connect to arrive in the middle.
    paced.pieceSize = 20000;
    paced.pieceGap = 20ms;
    files.SetFaults(paced);
    Uint8 gone = 0;
    auto* download = Download("big.bin", false, gone);
    ASSERT_TRUE(PumpUntil([&] { return download->received > 0; }));

    auto address = P("127.0.0.1:" + std::to_string(nextPort));
    app->Connect(address.data(), P("Next").data(), P("other").data(), P("pw").data(), 0, 1);
    EXPECT_EQ(dialogs.confirmations, 1);
    EXPECT_TRUE(app->IsLoggedIn()) << "still connected while the transfer runs";
    // Connect has returned without waiting: it leaves one queued message, and handling that in the
    // loop below opens the wait dialog, which pumps the loop again from inside.
    EXPECT_EQ(UMessageQueue::Count(UApplication::GetQueue(), kMsgDisconnectWhenComplete), 1u);

    // The wait runs the loop until the transfer is done; then the saved
    // connection is made, without asking again.
    ASSERT_TRUE(PumpUntil([&] { return !next.RequestsOfType(107).empty(); }, 20000ms));
    EXPECT_EQ(dialogs.waits, 1);
    EXPECT_TRUE(gone) << "finished and reaped";
    EXPECT_EQ(local.Read("big.bin"), Pattern(200000, 9)) << "complete before the connection was cut";
    EXPECT_EQ(dialogs.confirmations, 1);
    auto login = next.RequestsOfType(107).front();
    // The login and password arrive complemented, and match those given to Connect, so they were
    // kept through the wait.
    EXPECT_EQ(login.fields.Data(105), peer::Complement("other"));
    EXPECT_EQ(login.fields.Data(106), peer::Complement("pw"));
    ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn(); }));
    EXPECT_EQ(app->serverAddress.port, nextPort);
    EXPECT_EQ(Str(app->serverName), "Next");
    // A zero length byte means the saved connection has been used up and can't be made a second
    // time.
    EXPECT_EQ(app->pendingConnect.address[0], 0);

    // dialogs is a local, so it is uninstalled before it goes out of scope.
    CMyQuitDialogs::Install(nullptr);
    app->Disconnect();
    next.Stop();
}
