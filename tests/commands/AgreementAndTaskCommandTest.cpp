// The agreement once per session in its window (Agree goes on, Disagree
// disconnects, a drop ends the wait with neither), and Kill Task and Begin
// Task by the task's class.
#include "CommandFixture.h"

#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "tests/support/BmpBytes.h"

namespace {

// Puts the agreement's text and banner directly on the app, then judges the outcome by the window
// AgreementAnswer saw and by the agreed requests that reached the peer.
struct AgreementCommandTest : CommandTest {
    // Whatever an earlier call left is released first, so the app holds exactly what is passed: a
    // null text or an empty banner leaves that handle null.
    void Store(const char* text, const std::string& banner, Uint32 kind, Uint8 none)
    {
        UMemory::DisposeHandle(app->agreementText);
        // Nulled at once because a null text assigns nothing below, and the app would go on
        // pointing at the disposed handle.
        app->agreementText = nullptr;
        app->ClearBanner();
        if (text)
            app->agreementText = UMemory::NewHandleCopy(text, Int32(strlen(text)));
        if (!banner.empty()) {
            app->bannerData = UMemory::NewHandleCopy(banner.data(), Int32(banner.size()));
            app->bannerKind = kind;
        }
        app->noAgreement = none;
        app->serverVersion = 150; // the agreement road
    }
    // Counting behind a marker chat line means that a request sent before the call has already
    // arrived, so an unchanged count proves none was sent. The marker needs a live session.
    size_t Agreed() { return RequestsThroughMarker(kTranAgreed).size(); }
};

} // namespace

TEST_F(AgreementCommandTest, WhatIsHeldDecidesTheWindowAndTheAgreedRequest)
{
    const std::string picture = BmpBytes(40, 20), broken = "\xFF\xD8pic";
    // A header claiming a picture wider than any decoder takes.
    const std::string huge = BmpBytes(2, 2, 0, 0, 0, 20000);
    struct Case {
        const char* name;
        const char* text;
        std::string banner;
        Uint32 kind;
        Uint8 none;
        // In order: whether a window opens at all, whether it had a picture, and whether
        // bannerData is still held after the message.
        bool window, bannerShown, bannerKept;
    };
    // The last column depends on what became of the banner: one shown and agreed to is gone, as is
    // the one too large to decode, but the broken bytes stay stored. The agreed request is
    // expected from every row, window or not.
    const Case cases[] = {
        {"no agreement, banner dropped", "Rules", picture, FourCC("BMP "), 1, false, false, false},
        {"neither text nor banner", nullptr, "", 0, 0, false, false, false},
        {"a banner alone that cannot be shown stays stored", nullptr, broken, FourCC("JPEG"), 0, false, false, true},
        {"a banner alone, agreed, is dropped", nullptr, picture, FourCC("BMP "), 0, true, true, false},
        {"text", "Rules", "", 0, 0, true, false, false},
        {"text and a banner too large to decode, which goes", "Rules", huge, FourCC("BMP "), 0, true, false, false},
        {"text and a banner that cannot be shown", "Rules", broken, FourCC("JPEG"), 0, true, false, true},
    };
    LogInToPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Agreed();
        const int shown = AgreementAnswer::shown;
        AgreementAnswer::text.clear();
        app->agreementShown = 0; // a new session's agreement
        Store(c.text, c.banner, c.kind, c.none);
        // The window opens, is answered and closes inside this call, so the checks below see the
        // final state.
        app->HandleMessage(nullptr, kMsgShowAgreement, nullptr, 0);
        EXPECT_EQ(before + 1, Agreed());
        EXPECT_EQ(c.window ? shown + 1 : shown, AgreementAnswer::shown);
        if (c.window) {
            EXPECT_EQ(c.text ? "Rules" : "", AgreementAnswer::text);
            EXPECT_EQ(c.bannerShown, AgreementAnswer::banner);
            EXPECT_FALSE(IsWindowOpen<CMyAgreementWin>());
            EXPECT_EQ(nullptr, app->agreementWindow);
        }
        EXPECT_TRUE(ordered.shown.empty()) << "nothing goes where alerts go";
        EXPECT_EQ(c.bannerKept, app->bannerData != nullptr);
        // The last row keeps its banner and no further Store would release it.
        app->ClearBanner();
    }
}

TEST_F(AgreementCommandTest, DisagreeDisconnectsADropEndsTheWaitAndOncePerSession)
{
    // A second 1105 while the window is up does nothing, nor does its close
    // box; Agree then sends 121 once.
    LogInToPeer();
    Store("Rules", "", 0, 0);
    AgreementAnswer::script.emplace();
    AgreementAnswer::script->Then([&](CWindow&) { app->DoShowAgreement(); })
        .Press(kCloseHitID, {}, kHitClose)
        .Then([&](CWindow& w) {
            EXPECT_TRUE(CWindow::IsLive(&w, w.GetSerial()) && w.IsVisible()) << "the close box does nothing";
            EXPECT_TRUE(server.RequestsOfType(kTranAgreed).empty());
        });
    app->DoShowAgreement();
    // The agreement is already answered, so this call must add neither a window nor a request;
    // both counts stay at one.
    app->DoShowAgreement();
    EXPECT_EQ(1, AgreementAnswer::shown);
    EXPECT_EQ(1u, Agreed());

    // Disagree: no 121, and the connection goes.
    app->ResetSession();
    // A new session makes the agreement due again without touching agreementShown by hand.
    LogInToPeer();
    Store("Rules", "", 0, 0);
    AgreementAnswer::script.emplace();
    AgreementAnswer::script->Press(2);
    app->DoShowAgreement();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsConnected(); }));
    // The peer's record spans connections, so this one request is the first session's and Disagree
    // added none. Agreed() would need a session for its marker, and there is none now.
    EXPECT_EQ(1u, server.RequestsOfType(kTranAgreed).size());

    // The connection drops while the window waits: the wait ends, no agreed task.
    LogInToPeer();
    Store("Rules", "", 0, 0);
    AgreementAnswer::fallback = 0; // never answers
    AgreementAnswer::script.emplace();
    // Earlier connections still count in the total, so the last index is the one in use.
    AgreementAnswer::script->Then([&](CWindow&) { server.Close(server.ConnectionCount() - 1, true); });
    // No step presses a button and the fallback is off, so the lost connection alone can make this
    // call return.
    app->DoShowAgreement();
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(3, AgreementAnswer::shown);
    EXPECT_FALSE(IsWindowOpen<CMyAgreementWin>());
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
        // A factory, because a row's task must be made after that row's login; constructing it is
        // enough to get it listed.
        std::function<CMyTask*()> make;
        bool disconnects, stays;
    };
    // Both placeholders are the same class and differ in their arguments: killing the first
    // disconnects, killing the second changes nothing.
    const Case cases[] = {
        {"connect step", [] { return new CMyConnectTask(); }, true, false},
        {"agreement placeholder", [] { return new CMyDummyTask("Loading Agreement...", true); }, true, false},
        {"other placeholder", [] { return new CMyDummyTask("Something", false); }, false, true},
        {"a request", [] { return new CMyBroadcastTask("x", 1); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogInToPeer();
        // Emptied so that the disconnect line, if one comes, stands at position 0, where the check
        // below looks for it.
        publicChat.text.Set("");
        CMyTask* task = c.make();
        tasksWin.selected = task;
        // Begin Task on anything but a transfer does nothing.
        Hit(&tasksWin, kCmdBeginTask);
        EXPECT_TRUE(app->IsTaskListed(task));
        Hit(&tasksWin, kCmdKillTask);
        EXPECT_EQ(c.disconnects, !app->IsConnected());
        EXPECT_EQ(c.disconnects, publicChat.text.Text().find("\rDisconnected at ") == 0);
        // A killed task may be deleted by now, so its pointer serves just as a key into the list
        // and is not followed.
        EXPECT_EQ(c.stays, app->IsTaskListed(task));
        if (app->IsTaskListed(task))
            delete task;
        tasksWin.selected = nullptr;
        app->ResetSession();
    }
    // A finished task is left alone.
    LogInToPeer();
    // Made with true like the agreement placeholder whose kill disconnects, so it is Finish that
    // spares the connection here.
    auto* done = new CMyDummyTask("Done", true);
    done->Finish();
    tasksWin.selected = done;
    Hit(&tasksWin, kCmdKillTask);
    EXPECT_TRUE(app->IsConnected());
    EXPECT_TRUE(app->IsTaskListed(done));
    tasksWin.selected = nullptr;
}
