#include "ClientFixture.h"

#include "client/tasks/CMyTransactTask.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UTransactIDs.h"

namespace {

std::vector<std::string> gSteps;

struct StepTask : CMyTask {
    std::string name;
    bool transfer = false;
    bool fail = false;
    std::function<void()> onProcess;
    StepTask(const char* row, std::string n) : CMyTask(row), name(std::move(n)) {}
    void Process() override
    {
        gSteps.push_back(name);
        if (onProcess)
            onProcess();
        if (fail)
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
    }
    bool IsActiveTransfer() override { return transfer && !IsFinished(); }
};

// A step that ends its task and then fails.
struct GoneTask : CMyTask {
    GoneTask() : CMyTask("Gone") {}
    void Process() override
    {
        delete this;
        Fail(kErrorClassNetwork, kErrorTransactionTimeout);
    }
};

// A task that sends one request and takes its reply through the base.
struct EchoTask : CMyTransactTask {
    bool done = false;
    EchoTask() : CMyTransactTask("Echo")
    {
        UFieldData::AddInteger(fields, kFieldUserId, 7);
        SendRequest(kTranGetClientInfo);
        SetProgress(1, 2);
    }
    void Process() override
    {
        if (!TakeReply())
            return;
        done = true;
        SetProgress(2, 2);
        Finish();
    }
};

// A request whose reply is awaited; counts its steps.
struct WaitingTask : CMyTransactTask {
    int steps = 0;
    bool done = false;
    explicit WaitingTask(Uint32 userID, Uint32 timeoutMs = 0) : CMyTransactTask("Waiting")
    {
        UFieldData::AddInteger(fields, kFieldUserId, userID);
        SendRequest(kTranGetClientInfo, timeoutMs);
    }
    void Process() override
    {
        ++steps;
        if (!TakeReply())
            return;
        done = true;
        Finish();
    }
};

} // namespace

struct TaskListTest : ClientTest {
    void SetUp() override
    {
        ClientTest::SetUp();
        gSteps.clear();
    }
};

TEST_F(TaskListTest, TasksRegisterAndAreSteppedInCreationOrder)
{
    auto* a = new StepTask("A", "a");
    auto* b = new StepTask(static_cast<const char*>(nullptr), "b"); // no row, stepped all the same
    EXPECT_EQ(2u, app->tasks.GetCount());
    EXPECT_EQ(1u, tasksWin.list.rows.size());
    // A task made inside another's step is stepped in the same pass.
    bool made = false;
    a->onProcess = [&] {
        if (!made)
            new StepTask("C", "c");
        made = true;
    };
    app->ProcessTasks();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), gSteps);
    EXPECT_EQ(2, app->activeTasks); // two rows, none queued
    EXPECT_GE(toolbar.statusUpdates, 1);

    // Finished tasks are skipped and reaped by the one-shot timer.
    b->Finish();
    gSteps.clear();
    app->ProcessTasks();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), gSteps);
    EXPECT_TRUE(UTimer::IsRunning(app->reapTimer));
    Advance(500);
    EXPECT_FALSE(app->IsTaskListed(b));
    EXPECT_EQ(2u, app->tasks.GetCount());
    UApplication::PostMessage(kMsgReapTasks, nullptr, 0, 0);
    UApplication::ProcessMessages();
    EXPECT_EQ(2u, app->tasks.GetCount());
}

TEST_F(TaskListTest, QueuedTransfersWaitForTheFirst)
{
    auto* first = new StepTask("D1", "d1");
    auto* second = new StepTask("D2", "d2");
    first->transfer = second->transfer = true;
    second->stage = 0;
    EXPECT_TRUE(app->IsFirstTransfer(first));
    EXPECT_FALSE(app->IsFirstTransfer(second));
    StepTask outside(static_cast<const char*>(nullptr), "x");
    app->tasks.RemoveItem(&outside);
    EXPECT_TRUE(app->IsFirstTransfer(&outside)); // not in the array
    app->ProcessTasks();
    EXPECT_EQ(1, app->queuedTasks);
    EXPECT_EQ(1, app->activeTasks);
    first->Finish();
    EXPECT_TRUE(app->IsFirstTransfer(second));
}

TEST_F(TaskListTest, AFailingTaskIsDeletedAndItsErrorShown)
{
    auto* good = new StepTask("G", "g");
    auto* bad = new StepTask("B", "b");
    auto* after = new StepTask("H", "h");
    bad->fail = true;
    UApplication::PostMessage(kMsgTransportData, nullptr, 0, 0);
    UApplication::ProcessMessages();
    ASSERT_GE(gSteps.size(), 3u);
    EXPECT_EQ("b", gSteps[1]);
    EXPECT_EQ("g", gSteps[2]); // the rest of that step was skipped
    EXPECT_TRUE(app->IsTaskListed(good));
    EXPECT_FALSE(app->IsTaskListed(bad));
    EXPECT_TRUE(app->IsTaskListed(after));
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
}

// The task is gone when its error arrives: the step asks only whether it is
// listed (under AddressSanitizer, asking its kind reads freed memory).
TEST_F(TaskListTest, ATaskGoneInItsFailingStepIsNotReadAgain)
{
    auto* before = new StepTask("A", "a");
    new GoneTask();
    auto* after = new StepTask("C", "c");
    EXPECT_THROW(app->ProcessTasks(), SError);
    EXPECT_EQ(2u, app->tasks.GetCount());
    EXPECT_TRUE(app->IsTaskListed(before));
    EXPECT_TRUE(app->IsTaskListed(after));
    EXPECT_EQ(std::vector<std::string>{"a"}, gSteps);
    gSteps.clear();
    app->ProcessTasks();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), gSteps);
}

TEST_F(TaskListTest, IdleRunsTheTasksThenTheDispatcher)
{
    LogInToPeer();
    auto* t = new StepTask("S", "s");
    t->onProcess = [&] { gSteps.push_back("chat:" + publicChat.text.Text()); };
    server.SendUnasked(106, peer::FieldList().AddText(101, "line"));
    ASSERT_TRUE(PumpUntil([&] { return publicChat.text.Text() == "line"; }));
    // The step that received the line ran the task first, before the line was shown.
    ASSERT_FALSE(gSteps.empty());
    EXPECT_EQ("chat:", gSteps.back());
}

TEST_F(TaskListTest, TasksWaitingForTheirReplyAreSteppedOnlyWhenItComes)
{
    LogInToPeer();
    server.OnRequest(kTranGetClientInfo, peer::Reply::Ignore());
    std::vector<WaitingTask*> waiting;
    for (Uint32 i = 0; i < 3; ++i)
        waiting.push_back(new WaitingTask(i));
    waiting[2]->stage = 0; // queued when it began to wait
    new StepTask("S", "s");
    ASSERT_TRUE(server.WaitForRequest(kTranGetClientInfo, peer::Millis(5000), 2));
    UApplication::ProcessMessages();
    gSteps.clear();
    for (int pass = 0; pass < 5; ++pass)
        app->ProcessTasks();
    EXPECT_EQ(5u, gSteps.size()); // the task with work is stepped every pass
    for (WaitingTask* task : waiting)
        EXPECT_EQ(1, task->steps); // the first step found no reply; none since
    EXPECT_EQ(1, app->queuedTasks);

    // The reply to the second wakes the second alone.
    auto request = server.WaitForRequest(kTranGetClientInfo, peer::Millis(5000), 1);
    ASSERT_TRUE(request);
    peer::Message reply;
    reply.isReply = 1;
    reply.id = request->Id();
    server.Send(reply);
    ASSERT_TRUE(PumpUntil([&] { return waiting[1]->done; }));
    EXPECT_EQ(2, waiting[1]->steps);
    EXPECT_EQ(1, waiting[0]->steps);
    EXPECT_EQ(1, waiting[2]->steps);

    // A reply's time running out wakes its task, which fails as it did.
    auto* late = new WaitingTask(9, 1000);
    ASSERT_TRUE(server.WaitForRequest(kTranGetClientInfo, peer::Millis(5000), 3));
    ASSERT_TRUE(PumpUntil([&] { return late->steps == 1; }));
    alerts.shown.clear();
    Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(late); }));
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
    EXPECT_EQ(1, waiting[0]->steps);
}

TEST_F(TaskListTest, TransactionTasksCheckTheirReply)
{
    LogInToPeer();
    // Error 0 with a text: the text is shown and the task goes on.
    server.QueueReply(kTranGetClientInfo, peer::Reply::Ok(peer::FieldList().AddText(100, "Be nice")));
    auto* ok = new EchoTask();
    ASSERT_TRUE(PumpUntil([&] { return ok->done; }));
    auto request = server.WaitForRequest(kTranGetClientInfo);
    ASSERT_TRUE(request);
    EXPECT_EQ(std::optional<std::uint32_t>(7), request->fields.Integer(kFieldUserId));
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ("Server Message", alerts.shown[0].title);
    EXPECT_EQ("Be nice", alerts.shown[0].text);
    EXPECT_EQ(1002, alerts.shown[0].kind);
    alerts.shown.clear();

    // An error with a text: only the server's text reaches the user.
    server.QueueReply(kTranGetClientInfo, peer::Reply::Error(1, "No such user"));
    auto* refused = new EchoTask();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(refused); }));
    PumpFor(20ms);
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ("No such user", alerts.shown[0].text);
    alerts.shown.clear();

    // An error without a text fails visibly with the generic error.
    static std::string errorAlert;
    errorAlert.clear();
    UError::SetAlertProc([](const char* caption, const Uint8*, Uint32) { errorAlert = caption; });
    server.QueueReply(kTranGetClientInfo, peer::Reply::Error(1));
    auto* failed = new EchoTask();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(failed); }));
    PumpFor(20ms);
    UError::SetAlertProc(nullptr);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ("ERROR", errorAlert);
}

TEST_F(TaskListTest, CheckReplyTable)
{
    struct Case { Uint32 error; const char* text; bool throws; bool silent; bool posts; };
    const Case cases[] = {
        {0, nullptr, false, false, false},
        {0, "note", false, false, true},
        {5, nullptr, true, false, false},
        {5, "refused", true, true, true},
    };
    for (const Case& c : cases) {
        StFieldData fields;
        if (c.text)
            UFieldData::AddCString(fields, kFieldErrorText, c.text);
        Drain();
        bool threw = false, silent = false;
        try {
            app->CheckReply(c.error, fields);
        } catch (const SError& e) {
            threw = true;
            silent = e.IsSilent();
            EXPECT_EQ(kErrorClassGeneral, e.errClass);
            EXPECT_EQ(kErrorFailed, e.code);
        }
        EXPECT_EQ(c.throws, threw) << c.error;
        EXPECT_EQ(c.silent, silent) << c.error;
        EXPECT_EQ(c.posts ? 1u : 0u, UMessageQueue::Count(UApplication::GetQueue(), kMsgServerError));
    }
    UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
}
