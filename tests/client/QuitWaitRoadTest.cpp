// The wait windows over the logged-in client and real transfers: the count
// falling 3, 1, 0 ends the wait with hit 1 within one recount, and a wait
// whose transfers never end still answers Escape. A broadcast being typed
// holds the quit timer until it is sent; the desktop's request to end
// closes it unsent and quits at once.
#include "ClientFixture.h"

#include "../smallwindows/DialogDriver.h"
#include "client/windows/quit/CMyQuitDialogs.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/chat/CMyBroadcastWin.h"
#include "framework/base/UTimer.h"
#include "framework/net/UTransactIDs.h"
#include "framework/views/CTextView.h"
#include "tests/peer/FlatFile.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The dialogs on a display of their own, where no window of an earlier
// test holds the focus.
struct QuitWaitRoadTest : ClientTest {
    platform::display::Display* shared = nullptr;
    std::unique_ptr<platform::display::OffscreenDisplay> own;
    std::unique_ptr<DialogDriver> driver;
    std::vector<CMyTask*> transfers;
    void SetUp() override
    {
        ClientTest::SetUp();
        shared = UWindow::GetDisplay();
        own = std::make_unique<platform::display::OffscreenDisplay>();
        UWindow::SetDisplay(own.get());
        driver = std::make_unique<DialogDriver>(*this, *own);
        UApplication::Init();
    }
    void TearDown() override
    {
        driver.reset();
        UWindow::SetDisplay(shared);
        ClientTest::TearDown();
    }
    void StartTransfers(int n)
    {
        LogInToPeer();
        server.OnAnyRequest([](const peer::Transaction&) { return peer::Reply::Ignore(); });
        const peer::Bytes path = peer::PathList({"Docs"});
        auto name = P("a.txt");
        for (int i = 0; i < n; ++i)
            transfers.push_back(new CMyViewFileTask(path.data(), Uint32(path.size()), name.data(), name.data(),
                                                    FourCC("TEXT"), 0, false, true));
        ASSERT_EQ(app->CountTransferTasks(), Uint32(n));
    }
    // Logged in with every right, the Broadcast window open and the quit
    // timer running, as after "Quit when Complete" once nothing runs.
    void BroadcastUnderTheQuitTimer(std::function<void(CMyBroadcastWin*)> input)
    {
        LogInToPeer();
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0xFF);
        app->QuitWhenComplete();
        ASSERT_TRUE(UTimer::IsRunning(app->quitTimer));
        driver->tickAfterInput = false;
        driver->Answer([input](CWindow* w) {
            auto* broadcast = dynamic_cast<CMyBroadcastWin*>(w);
            ASSERT_TRUE(broadcast);
            input(broadcast);
        });
        app->DoBroadcast();
    }
    // The messages the clock's expiries post, handled here and now.
    void Tick(std::uint64_t ms)
    {
        clock.Advance(ms);
        loop->Pump(platform::PumpMode::DontWait);
        UApplication::ProcessMessages();
    }
    bool PrefsWritten() const
    {
        return std::filesystem::exists(std::filesystem::path(programFolder.path) / "Data" / "Mirolan Prefs");
    }
};

TEST_F(QuitWaitRoadTest, CountFallingToZeroEndsTheWaitWithHitOne)
{
    StartTransfers(3);
    driver->tickAfterInput = false; // the recounts come only as this test moves the clock
    std::vector<std::string> texts;
    std::uint64_t zeroAt = 0, hitAt = 0;
    CWindow* wait = nullptr;
    Uint64 waitSerial = 0;
    // One recount period at a time until the label changes, then the next step.
    std::function<void(std::string, std::function<void()>)> awaitChange = [&](std::string from,
                                                                              std::function<void()> then) {
        loop->Post([&, from, then] {
            if (!CWindow::IsLive(wait, waitSerial))
                return;
            if (wait->CountQueuedHits() > 0) {
                hitAt = clock.NowMs();
                return;
            }
            if (DialogDriver::LabelText(wait) != from) {
                then();
                return;
            }
            clock.Advance(500);
            loop->Pump(platform::PumpMode::DontWait);
            UApplication::ProcessMessages(); // the recount the tick posted
            if (wait->CountQueuedHits() > 0) {
                hitAt = clock.NowMs();
                return;
            }
            awaitChange(from, then);
        });
    };
    driver->Answer([&](CWindow* w) {
        wait = w;
        waitSerial = w->GetSerial();
        texts.push_back(DialogDriver::LabelText(w));
        delete transfers[0];
        delete transfers[1];
        awaitChange(texts.back(), [&] {
            texts.push_back(DialogDriver::LabelText(wait));
            delete transfers[2];
            zeroAt = clock.NowMs();
            awaitChange(texts.back(), [] {});
        });
    });
    EXPECT_EQ(CMyQuitDialogs::Get().WaitForTransfers(), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "There are 3 transfer tasks remaining.  When they are complete,  Mirolan will disconnect.",
                         "There is 1 transfer task remaining.  When it is complete,  Mirolan will disconnect."}));
    ASSERT_GT(hitAt, zeroAt);
    EXPECT_LE(hitAt - zeroAt, 500u) << "the hit comes at the next recount";
}

TEST_F(QuitWaitRoadTest, AWaitThatNeverEndsAnswersEscape)
{
    StartTransfers(1);
    driver->Answer([&](CWindow* w) {
        clock.Advance(5000); // ten recounts, the transfer still there
        loop->Post([&, w, serial = w->GetSerial()] {
            if (CWindow::IsLive(w, serial))
                driver->Key(w, kKeyCodeEscape, 0x1B);
        });
    });
    EXPECT_EQ(CMyQuitDialogs::Get().WaitForServerTasks(), 2);
    EXPECT_EQ(app->CountTransferTasks(), 1u) << "Cancel leaves the transfer running";
    delete transfers[0];
}

TEST_F(QuitWaitRoadTest, ABroadcastBeingTypedHoldsTheQuitTimerUntilItIsSent)
{
    int heldPolls = 0;
    BroadcastUnderTheQuitTimer([&](CMyBroadcastWin* w) {
        const Uint64 serial = w->GetSerial();
        // Three periods of the quit timer pass while the user types.
        for (int i = 0; i < 3; ++i) {
            Tick(500);
            if (!UApplication::IsQuitting() && CWindow::IsLive(w, serial) && app->quitTimer &&
                UTimer::IsRunning(app->quitTimer))
                ++heldPolls;
        }
        if (!CWindow::IsLive(w, serial))
            return;
        w->GetEntryText()->SetText("hold on", 7);
        SHitRecord send;
        send.id = 1;
        w->Hit(send);
    });
    EXPECT_EQ(3, heldPolls) << "each poll found the window up and waited again";
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(kTranBroadcast).empty(); })) << "the broadcast went out";
    EXPECT_EQ(peer::FieldList().AddText(kFieldData, "hold on").Encode(), server.RequestsOfType(kTranBroadcast)[0].data);
    EXPECT_FALSE(UApplication::IsQuitting());
    Tick(500); // the next poll finds nothing up
    EXPECT_TRUE(UApplication::IsQuitting());
    EXPECT_TRUE(PrefsWritten());
}

TEST_F(QuitWaitRoadTest, TheDesktopsRequestEndsTheBroadcastUnsentAndQuitsAtOnce)
{
    bool ended = false;
    BroadcastUnderTheQuitTimer([&](CMyBroadcastWin* w) {
        w->GetEntryText()->SetText("never sent", 10);
        UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0);
        UApplication::ProcessMessages();
        ended = UApplication::IsQuitting();
        if (!ended)
            UApplication::Quit(); // ends the wait rather than hang
    });
    EXPECT_TRUE(ended) << "no poll: the request quits at once";
    EXPECT_TRUE(PrefsWritten());
    EXPECT_FALSE(app->IsConnected());
    PumpFor(50ms);
    EXPECT_TRUE(server.RequestsOfType(kTranBroadcast).empty()) << "ended as a Cancel would";
}

} // namespace
