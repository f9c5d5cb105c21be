// The agreement once per session (shown where alerts go while there is no
// agreement window), and Kill Task and Begin Task by the task's class.
#include "CommandFixture.h"

#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDummyTask.h"

namespace {

struct AgreementCommandTest : CommandTest {
    void Store(const char* text, bool banner, Uint8 none)
    {
        UMemory::DisposeHandle(app->agreementText);
        app->ClearBanner();
        app->agreementText = text ? UMemory::NewHandleCopy(text, Int32(strlen(text))) : nullptr;
        app->bannerData = banner ? UMemory::NewHandleCopy("\xFF\xD8pic", 5) : nullptr;
        app->bannerKind = banner ? FourCC("JPEG") : 0;
        app->noAgreement = none;
        app->serverVersion = 150; // the agreement road
    }
    size_t Agreed() { return RequestsThroughMarker(kTranAgreed).size(); }
};

} // namespace

TEST_F(AgreementCommandTest, WhatIsHeldDecidesTheWindowAndTheAgreedRequest)
{
    struct Case {
        const char* name;
        const char* text;
        bool banner;
        Uint8 none;
        bool alert, bannerKept;
    };
    const Case cases[] = {
        {"no agreement, banner dropped", "Rules", true, 1, false, false},
        {"neither text nor banner", nullptr, false, 0, false, false},
        {"a banner alone stays stored", nullptr, true, 0, false, true},
        {"text", "Rules", false, 0, true, false},
    };
    LogInToPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Agreed();
        ordered.shown.clear();
        app->agreementShown = 0; // a new session's agreement
        Store(c.text, c.banner, c.none);
        app->HandleMessage(nullptr, kMsgShowAgreement, nullptr, 0);
        EXPECT_EQ(before + 1, Agreed());
        ASSERT_EQ(c.alert ? 1u : 0u, ordered.shown.size());
        if (c.alert) {
            EXPECT_EQ("Agreement", ordered.shown[0].title);
            EXPECT_EQ("Rules", ordered.shown[0].text);
        }
        EXPECT_EQ(c.bannerKept, app->bannerData != nullptr);
        app->ClearBanner();
    }
}

TEST_F(AgreementCommandTest, OncePerSessionAndNothingAfterTheConnectionDropped)
{
    LogInToPeer();
    Store("Rules", false, 0);
    // A second 1105 while the text is up, and another after it, do nothing.
    ordered.whileUp = [&] { app->DoShowAgreement(); };
    app->DoShowAgreement();
    app->DoShowAgreement();
    EXPECT_EQ(1u, ordered.shown.size());
    EXPECT_EQ(1u, Agreed());

    // A new session: the agreement is acted on again; a drop while it is up sends nothing.
    app->ResetSession();
    LogInToPeer();
    Store("Rules", false, 0);
    ordered.whileUp = [&] {
        server.Close(1, true); // the second session's connection
        ASSERT_TRUE(PumpUntil([&] { return !app->IsConnected(); }));
    };
    app->DoShowAgreement();
    EXPECT_EQ(2u, ordered.Texts().size());
    EXPECT_EQ(0u, app->tasks.GetCount()) << "no agreed task";
    EXPECT_EQ(1u, server.RequestsOfType(kTranAgreed).size());
}

namespace {

struct TaskCommandTest : CommandTest {};

} // namespace

TEST_F(TaskCommandTest, KillAndBeginByTheSelectedTasksClass)
{
    struct Case {
        const char* name;
        std::function<CMyTask*()> make;
        bool disconnects, stays;
    };
    const Case cases[] = {
        {"connect step", [] { return new CMyConnectTask(); }, true, false},
        {"agreement placeholder", [] { return new CMyDummyTask("Loading Agreement...", true); }, true, false},
        {"other placeholder", [] { return new CMyDummyTask("Something", false); }, false, true},
        {"a request", [] { return new CMyBroadcastTask("x", 1); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogInToPeer();
        publicChat.text.Set("");
        CMyTask* task = c.make();
        tasksWin.selected = task;
        // Begin Task on anything but a transfer does nothing.
        Hit(&tasksWin, kCmdBeginTask);
        EXPECT_TRUE(app->IsTaskListed(task));
        Hit(&tasksWin, kCmdKillTask);
        EXPECT_EQ(c.disconnects, !app->IsConnected());
        EXPECT_EQ(c.disconnects, publicChat.text.Text().find("\rDisconnected at ") == 0);
        EXPECT_EQ(c.stays, app->IsTaskListed(task));
        if (app->IsTaskListed(task))
            delete task;
        tasksWin.selected = nullptr;
        app->ResetSession();
    }
    // A finished task is left alone.
    LogInToPeer();
    auto* done = new CMyDummyTask("Done", true);
    done->Finish();
    tasksWin.selected = done;
    Hit(&tasksWin, kCmdKillTask);
    EXPECT_TRUE(app->IsConnected());
    EXPECT_TRUE(app->IsTaskListed(done));
    tasksWin.selected = nullptr;
}
