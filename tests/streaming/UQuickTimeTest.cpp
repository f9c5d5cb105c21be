// Start-up of the movie player, the handler's registration and instances,
// the two application procedures, and the clean-up.
#include "DataHandlerTestSupport.h"

#include "platform/event_loop.h"
#include "platform/movie.h"

#include <filesystem>

using namespace dhtest;

namespace {

using UQuickTimeTest = DataHandlerTest;

TEST_F(UQuickTimeTest, WithoutAPlayerNothingStarts)
{
    platform::movie::SelectBackend(platform::movie::Backend::None);
    // A non-zero length is planted first, so the check below proves that a failed Init clears the
    // text.
    UQuickTime::sVersionText[0] = 3;
    EXPECT_FALSE(UQuickTime::Init());
    EXPECT_FALSE(UQuickTime::sPresent);
    EXPECT_EQ(UQuickTime::sVersionText[0], 0);
    EXPECT_EQ(UQuickTime::OpenDataHandler(Handle("mirolan://h/p&tempfile=t")), nullptr);
    EXPECT_EQ(UQuickTime::FlushDataHandler(nullptr), 0);
    UQuickTime::CloseDataHandler(nullptr);
}

TEST_F(UQuickTimeTest, PlayerStartsAndAMovieStreamsUntilCleanUp)
{
    platform::movie::SelectBackend(platform::movie::Backend::Test);
    ASSERT_TRUE(UQuickTime::Init());
    EXPECT_TRUE(UQuickTime::sPresent);
    EXPECT_EQ(UQuickTime::sVersionText[0], 0);
    EXPECT_TRUE(platform::movie::IsRunning());

    auto loop = platform::CreatePollEventLoop();
    platform::SetMainLoop(loop.get());
    // Static because the progress procedure is a lambda without captures and can reach no locals.
    // They outlive the test, so they are reset before use.
    static std::uint32_t sTotal, sReceived, sCalls;
    static std::string sName;
    sTotal = sReceived = sCalls = 0;
    UQuickTime::SetProgressProc([](const std::uint8_t* name, std::uint32_t total, std::uint32_t received) {
        // The name arrives with its length in the first byte: 9 for "movie.tmp", followed by the
        // characters.
        sName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        sTotal = total;
        sReceived = received;
        sCalls++;
    });
    peer::Bytes data = Pattern(200000);
    peer::TransferFaults stall;
    // The stall is counted from the start of the stream, so the prefix is added: exactly 150000 of
    // the 200000 data bytes go out before the server falls silent.
    stall.stallAfter = peer::FlatPrefix("clip.mov", 0, 0, 200000).size() + 150000;
    server.OfferRaw(70, peer::Flatten("clip.mov", data), stall);
    Orvix::ComponentInstance movie = UQuickTime::OpenDataHandler(Handle(RefText(port, 70, "movie.tmp", 200000)));
    ASSERT_NE(movie, nullptr);
    // A limit of five seconds keeps a transfer that never gets this far from hanging the loop; the
    // checks below then fail instead.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sReceived < 150000 && std::chrono::steady_clock::now() < end)
        loop->PumpWithin(50);
    EXPECT_EQ(sName, "movie.tmp");
    EXPECT_EQ(sTotal, 200000u);
    EXPECT_EQ(sReceived, 150000u);
    EXPECT_GT(sCalls, 0u);
    // 150000 / 256 is 585, so fewer than 585 calls may be made for the whole transfer.
    EXPECT_LT(sCalls, 150000u / 256); // the newest values, not every chunk

    EXPECT_FALSE(UQuickTime::IsDataRefBusy(Counted("movie.tmp").data()));
    EXPECT_EQ(UQuickTime::FlushDataHandler(movie), 0);
    UQuickTime::SetIdleProc([] {});
    // Cleaning up in mid-transfer must stop the player, drop the provider and delete the partial
    // file. Later opens then give null.
    UQuickTime::Cleanup();
    EXPECT_FALSE(UQuickTime::sPresent);
    EXPECT_FALSE(platform::movie::IsRunning());
    EXPECT_EQ(CDataHandlerComponent::GetInstance().ProviderCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("movie.tmp")));
    EXPECT_EQ(UQuickTime::OpenDataHandler(Handle(RefText(port, 70, "movie.tmp", 200000))), nullptr);
    UQuickTime::CloseDataHandler(movie); // its provider went with the clean-up
    // Were the procedure still set, this call would change sReceived to 1. The pump after it runs
    // anything that was queued, so a delayed call would show as well.
    UQuickTime::CallProgressProc(Counted("movie.tmp").data(), 1, 1);
    loop->Pump(platform::PumpMode::DontWait);
    EXPECT_EQ(sReceived, 150000u); // the procedure was cleared
    // The loop is unregistered before its owner destroys it at the end of the test.
    platform::SetMainLoop(nullptr);
    platform::movie::SelectBackend(platform::movie::Backend::None);
}

TEST(UQuickTimeHooks, ProceduresAreReplacedAndMissingOnesDoNothing)
{
    static int sFirst, sSecond;
    sFirst = sSecond = 0;
    // No procedure is set at this point, and the call must simply return.
    UQuickTime::CallIdleProc();
    UQuickTime::SetIdleProc([] { sFirst++; });
    UQuickTime::CallIdleProc();
    UQuickTime::SetIdleProc([] { sSecond++; });
    UQuickTime::CallIdleProc();
    UQuickTime::SetIdleProc(nullptr);
    // One call each: setting the second procedure replaced the first and did not add to it.
    EXPECT_EQ(sFirst, 1);
    EXPECT_EQ(sSecond, 1);
}

} // namespace
