/*
 * Checks how the application object starts up, routes messages, shows errors and shuts down, with
 * the window layer swapped for a recorder. The fixture installs the services and the alert
 * procedure before a test builds its TestApp, because construction already calls the services.
 * Messages posted to the global queue reach the app's virtual methods through
 * CApplication::AppMessageProc once the queue is processed. The outcome is then read from gCalls,
 * the app's seen list and gAlert.
 */
#include "framework/base/CApplication.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UTimer.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

struct RecordingServices : CUIServices {
    void InitFrame() override { gCalls.push_back("frame"); }
    void InitGraphics() override { gCalls.push_back("graphics"); }
    void InitRegions() override { gCalls.push_back("regions"); }
    bool IsDragAndDropAvailable() override { return true; }
    void InitDragAndDrop() override { gCalls.push_back("dnd"); }
    void InitToolTips() override { gCalls.push_back("tooltips"); }
    void SetKeyCommands(const SKeyCommand* table, Uint32 count, TMessageProc, void*) override
    {
        // A wrong count returns here, before the table is read, and "keys" is then missing from
        // gCalls.
        ASSERT_EQ(1u, count);
        EXPECT_EQ(10000u, table[0].command);
        EXPECT_EQ(0x71, table[0].key);
        EXPECT_EQ(0x10, table[0].flags);
        gCalls.push_back("keys");
    }
    void DeleteAllWindows() override { gCalls.push_back("delete windows"); }
};

struct TestApp : CApplication {
    std::vector<std::string> seen;
    // A timer message that arrives without its STimer is recorded differently, so a lost pointer
    // shows up in the comparison.
    void HandleTimer(STimer* t) override { seen.push_back(t ? "timer" : "timer null"); }
    void ShowPreferences() override { seen.push_back("prefs"); }
    void OpenDocument(SFileRef*) override { seen.push_back("doc"); }
    void Quit() override
    {
        // Recorded before the base call, which still has to run: the tests expect IsQuitting to be
        // true afterwards and Run to return.
        seen.push_back("quit");
        CApplication::Quit();
    }
};

std::string gAlert;
void CaptureAlert(const char* caption, const Uint8* text, Uint32 length)
{
    // The text is taken by its length, so it need not end in a zero byte. The colon after the
    // caption is added here.
    gAlert = std::string(caption) + ":" + std::string(reinterpret_cast<const char*>(text), length);
}

struct AppBaseTest : AppFixture {
    RecordingServices services;
    void SetUp() override
    {
        // The base set-up drains the queue first, so messages left by an earlier test are gone
        // before recording starts.
        AppFixture::SetUp();
        gCalls.clear();
        gAlert.clear();
        CUIServices::Install(&services);
        UError::SetAlertProc(CaptureAlert);
    }
    void TearDown() override
    {
        // Both hooks come off while the fixture still exists, since services is a member of it and
        // must not stay installed after it is destroyed.
        UError::SetAlertProc(nullptr);
        CUIServices::Install(nullptr);
        AppFixture::TearDown();
    }
    void Key(Uint32 command)
    {
        // The command sits in the first four bytes in native byte order; the other twelve stay
        // zero.
        Uint8 record[16] = {};
        std::memcpy(record, &command, 4);
        UApplication::PostMessage(kMsgCommandKey, record, sizeof(record), 10);
    }
};

} // namespace

TEST_F(AppBaseTest, ConstructionOrderAndDefaultHandler)
{
    {
        TestApp app;
        EXPECT_EQ(std::vector<std::string>({"frame", "graphics", "regions", "dnd", "tooltips", "keys"}), gCalls);
        EXPECT_EQ(&app, CApplication::Get());
        TMessageProc proc;
        void* object;
        UApplication::GetMessageHandler(proc, object);
        EXPECT_EQ(&CApplication::AppMessageProc, proc);
        EXPECT_EQ(&app, object);

    }
    // An object that is no longer the global one leaves all alone when it ends.
    auto* first = new TestApp;
    auto* second = new TestApp;
    // Drops what the two constructors recorded, so that anything found below comes from deleting
    // first.
    gCalls.clear();
    delete first;
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(second, CApplication::Get());
    TMessageProc proc;
    void* object;
    UApplication::GetMessageHandler(proc, object);
    EXPECT_EQ(second, object);
    delete second;
    EXPECT_EQ(nullptr, CApplication::Get());
}

TEST_F(AppBaseTest, RoutesFrameworkMessages)
{
    TestApp app;
    STimer* timer = UTimer::New(nullptr, nullptr);
    // No procedure is given, so the message goes to the default handler, which is the app; the
    // timer travels as the last argument.
    UApplication::PostMessage(kMsgTimer, nullptr, 0, 0, nullptr, nullptr, timer);
    UApplication::PostMessage(kMsgShowPreferences, nullptr, 0);
    // None of these ids may leave a trace in seen, which must hold just the timer and the
    // preferences call.
    for (Uint32 id : {4u, 7u, 9u, 32u, 34u, 36u, 38u, 999u})
        UApplication::PostMessage(id, nullptr, 0);
    Key(12345); // other commands do nothing
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<std::string>({"timer", "prefs"}), app.seen);
    UTimer::Dispose(timer);

    Key(kCmdFrameworkQuit);
    UApplication::Run();
    EXPECT_TRUE(UApplication::IsQuitting());
    EXPECT_EQ("quit", app.seen.back());

    // With the flag still set, Run would return at once and leave the quit request in the queue.
    UApplication::ResetQuitFlag();
    UApplication::PostMessage(kMsgQuitRequest, nullptr, 0);
    UApplication::Run();
    // Three entries were there already (timer, prefs, quit), so the quit request must have added
    // exactly one.
    EXPECT_EQ(4u, app.seen.size());
}

TEST_F(AppBaseTest, ErrorsShowUnlessSilent)
{
    TestApp app;
    SError silent;
    // Uses the same 8 and 102 as the failure thrown below, yet this one must raise no alert.
    silent.InitFull(8, 102, "", 0, 0, 1);
    UApplication::PostMessage(kMsgError, &silent, sizeof(silent), 10);
    UApplication::ProcessMessages();
    EXPECT_EQ("", gAlert);

    struct Thrower {
        // Throws out of a message's own procedure: the error must not escape ProcessMessages but
        // reach the alert procedure.
        static void Proc(void*, void*, Uint32, const void*, Uint32) { Fail(8, 102); }
    };
    UApplication::PostMessage(100, nullptr, 0, 0, &Thrower::Proc, nullptr, nullptr);
    UApplication::ProcessMessages();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(0u, gAlert.rfind("ERROR:", 0)) << gAlert;
}

TEST_F(AppBaseTest, DestructionClearsTheHandlerAndWindows)
{
    auto* app = new TestApp;
    gCalls.clear();
    delete app;
    EXPECT_EQ(nullptr, CApplication::Get());
    EXPECT_EQ(std::vector<std::string>({"delete windows"}), gCalls);
    TMessageProc proc;
    void* object;
    UApplication::GetMessageHandler(proc, object);
    EXPECT_EQ(nullptr, proc);
}

TEST_F(AppBaseTest, OpenRequestPostsURLs)
{
    const char* argv[] = {"prog", "mirolan://example.org:5500"};
    UApplication::StartUp(2, argv);
    TestApp app;
    struct URLCatcher {
        static void Proc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
        {
            // Keeps the URL message for the test and hands the rest, the open request included, to
            // the app's normal handler.
            if (id == kMsgOpenURL) {
                gCalls.push_back("url " + std::string(static_cast<const char*>(data), size));
                return;
            }
            CApplication::AppMessageProc(object, ref, id, data, size);
        }
    };
    // Must follow the construction of app, which installs its own handler and would replace this
    // one.
    UApplication::SetMessageHandler(&URLCatcher::Proc, &app);
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0);
    // One call is enough: the open request posts the URL message, and that is dispatched before
    // the call returns.
    UApplication::ProcessMessages();
    EXPECT_EQ("url mirolan://example.org:5500", gCalls.back());
    EXPECT_TRUE(app.seen.empty());
    const Uint8* text;
    Uint32 length, pos;
    // Handling the request used up the stored command line, so a second request would not find it
    // again.
    EXPECT_FALSE(UApplication::GetCommandLine(text, length, pos));
}

TEST_F(AppBaseTest, OpenRequestWithTwoPathsOpensBothInOrder)
{
    // Two colons: the line is read item by item, split at blanks.
    const char* argv[] = {"prog", "/tmp/mirolan-a:1", "/tmp/mirolan-b:2"};
    UApplication::StartUp(3, argv);
    TestApp app;
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0); // Init posts it when it makes the queue
    UApplication::ProcessMessages();
    EXPECT_EQ(std::vector<std::string>({"doc", "doc"}), app.seen);
}

TEST(ProgramMain, RunsTheClientInAGuardAndReturnsZero)
{
    static int calls;
    calls = 0; // counted afresh on each run of the test in one process
    const char* argv[] = {"prog"};
    EXPECT_EQ(0, UApplication::Main(1, argv, [] {
        ++calls;
        // An int rather than an SError: the guard has to stop other exception types too, and Main
        // still returns 0.
        throw 5;
    }));
    EXPECT_EQ(1, calls);
}
