// The decisions of the quit and disconnect confirmations, the wind-down of
// what still runs, and the quit that saves the preferences.
#include "ClientFixture.h"

#include "client/windows/quit/CMyQuitDialogs.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyTask.h"
#include "framework/base/UTimer.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Records every question with its count before answering it from the front of the script, so a
// test can check both what was asked and how many tasks the question named.
struct ScriptedDialogs : CMyQuitDialogs {
    std::deque<Int16> answers;
    std::vector<std::pair<std::string, Uint32>> asked;
    // Runs after a question is recorded and before its answer is read, so a test can change the
    // client's state while the dialog would be up.
    std::function<void()> whileAsked;
    Int16 Next(const std::string& what, Uint32 n)
    {
        asked.push_back({what, n});
        if (whileAsked)
            whileAsked();
        // A script that has run out answers 2, the cancel answer, so a question the test did not
        // foresee still gets an answer instead of reading an empty queue.
        Int16 a = answers.empty() ? 2 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    Int16 ConfirmDisconnect(CPstr, Uint32 n) override { return Next("confirm disconnect", n); }
    Int16 ConfirmQuit(CPstr, Uint32 n) override { return Next("confirm quit", n); }
    // The two wait dialogs are given no count, so they are recorded with 0.
    Int16 WaitForTransfers() override { return Next("wait transfers", 0); }
    Int16 WaitForServerTasks() override { return Next("wait server tasks", 0); }
};

// A task that holds the quit until it is let go.
struct StubbornTask : CMyTask {
    bool deletable = false;
    int stops = 0;
    StubbornTask() : CMyTask("stubborn") {}
    bool CanDeleteNow() override { return deletable; }
    void Stop() override { ++stops; }
};

struct QuitTest : ClientTest {
    ScriptedDialogs dialogs;
    std::filesystem::path folder;
    void SetUp() override
    {
        ClientTest::SetUp();
        // The client holds a bare pointer to a member of this fixture, so TearDown must take it
        // back before the fixture goes away.
        CMyQuitDialogs::Install(&dialogs);
        folder = programFolder.path;
    }
    void TearDown() override
    {
        CMyQuitDialogs::Install(nullptr);
        ClientTest::TearDown();
    }
    // A server task whose reply waits until the test is done with it.
    CMyTask* SlowServerTask()
    {
        // The reply is held back for a minute, far longer than a test runs, so the task is still
        // waiting whenever the quit decisions look at it.
        server.OnRequest(382, peer::Reply::Ok().Delay(60000ms));
        return new CMyNewNewsCatTask(nullptr, 0, P("Talk").data());
    }
    // Looks at the queue itself and not at an effect of the message, so a test can see that a
    // request was posted before anything handles it.
    bool Posted(Uint32 id) { return UMessageQueue::Count(UApplication::GetQueue(), id) > 0; }
};

} // namespace

TEST_F(QuitTest, NotConnectedQuitsAndDisconnectsWithoutAsking)
{
    EXPECT_TRUE(app->ConfirmQuit());
    // Starts at a value other than 0, so the check below proves that ConfirmDisconnect wrote to
    // it.
    Uint8 later = 7;
    EXPECT_TRUE(app->ConfirmDisconnect(&later));
    EXPECT_EQ(0, later);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(QuitTest, ConnectedAlwaysAsksAndCancelKeepsRunning)
{
    LogInToPeer();
    // With nothing running "when complete" is not offered: that answer waits again.
    dialogs.answers = {3, 2};
    // The first question uses up the 3 and the second the 2, which refuses the quit: two entries
    // are recorded, the first with a count of 0.
    EXPECT_FALSE(app->ConfirmQuit());
    ASSERT_EQ(2u, dialogs.asked.size());
    EXPECT_EQ(0u, dialogs.asked[0].second);
    dialogs.answers = {1};
    EXPECT_TRUE(app->ConfirmQuit());
    // No transfer runs, so a disconnect asks nothing.
    dialogs.asked.clear();
    EXPECT_TRUE(app->ConfirmDisconnect(nullptr));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(QuitTest, WaitingForTasksPostsTheRequestAndTheWaitStartsTheQuitTimer)
{
    LogInToPeer();
    CMyTask* task = SlowServerTask();
    dialogs.answers = {3};
    // With one task running, 3 is accepted at once. ConfirmQuit still returns false, because the
    // quit is put off and not carried out now.
    EXPECT_FALSE(app->ConfirmQuit());
    ASSERT_EQ(1u, dialogs.asked.size());
    EXPECT_EQ(1u, dialogs.asked[0].second);
    EXPECT_TRUE(app->IsTaskListed(task));
    EXPECT_TRUE(Posted(kMsgQuitWhenComplete));

    dialogs.answers = {2};
    // Called directly, so both answers of the wait dialog can be tried in turn: 2 leaves the timer
    // off, 1 starts it.
    app->QuitWhenComplete();
    EXPECT_FALSE(UTimer::IsRunning(app->quitTimer)) << "cancelled: nothing later";
    dialogs.answers = {1};
    app->QuitWhenComplete();
    EXPECT_TRUE(UTimer::IsRunning(app->quitTimer));
}

TEST_F(QuitTest, WaitChosenAsTheLastTaskEndsActsAsNow)
{
    LogInToPeer();
    CMyTask* task = SlowServerTask();
    dialogs.answers = {3};
    // The task ends after the question was recorded and before the 3 is returned. Nothing is left
    // to wait for by then, so the answer counts as a plain yes.
    dialogs.whileAsked = [&] { delete task; };
    EXPECT_TRUE(app->ConfirmQuit());
}

TEST_F(QuitTest, QuitWaitsForStubbornTasksThenSavesThePreferences)
{
    LogInToPeer();
    app->uploadedBytes = 12345;
    auto* stubborn = new StubbornTask();
    // The task is stopped once but refuses deletion, so it stays listed and the quit timer is left
    // running to try again.
    app->Quit();
    EXPECT_FALSE(UApplication::IsQuitting());
    EXPECT_EQ(1, stubborn->stops);
    EXPECT_TRUE(app->IsTaskListed(stubborn));
    EXPECT_TRUE(UTimer::IsRunning(app->quitTimer));

    stubborn->deletable = true;
    // The clock moves only when told to, so each round advances it by 500 ms to let the quit timer
    // fire and find the task deletable.
    ASSERT_TRUE(PumpUntil([&] {
        Advance(500);
        return UApplication::IsQuitting();
    }));
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(nullptr, app->quitTimer);
    app->Quit(); // once quit, again does nothing

    std::ifstream in(folder / "Data" / "Mirolan Prefs", std::ios::binary);
    ASSERT_TRUE(in) << "preferences written";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the fixed offsets read below.
    ASSERT_GE(bytes.size(), 784u);
    EXPECT_EQ(7, Uint8(bytes[0]));
    EXPECT_EQ(0, Uint8(bytes[1]));
    // uploaded bytes at 196, little-endian
    EXPECT_EQ(12345u, Uint32(Uint8(bytes[196])) | Uint32(Uint8(bytes[197])) << 8 | Uint32(Uint8(bytes[198])) << 16
                          | Uint32(Uint8(bytes[199])) << 24);
}
