// The provider downloads from the peer's transfer port while the handler's
// reads follow it.
#include "DataHandlerTestSupport.h"
#include "tests/support/RefusingPort.h"

#include <filesystem>
#include <random>

using namespace dhtest;

namespace {

using DataHandlerDownload = DataHandlerTest;

TEST_F(DataHandlerDownload, RequestIsSixteenBytesAndChunksStaySmallUntilTheData)
{
    // 300000 bytes cannot fit into one chunk of at most 32768, so the upper bound below is really
    // put to the test.
    peer::Bytes data = Pattern(300000);
    server.OfferRaw(7, peer::Flatten("clip.mov", data));
    CDataProvider* p = ProviderOf(7, "a.tmp");
    ASSERT_TRUE(server.WaitForSessions(1));
    ASSERT_TRUE(Eventually([&] { return p->State() == CDataProvider::EState::kComplete; }));
    auto s = server.Sessions()[0];
    EXPECT_TRUE(s.header.valid);
    EXPECT_EQ(s.header.ref, 7u);
    // Only the reference number is filled in; a request carries no size or kind of its own.
    EXPECT_EQ(s.header.dataSize, 0u);
    EXPECT_EQ(s.header.kind, 0u);
    EXPECT_EQ(s.header.reserved, 0u);
    // The first bound rules out a value that was not recorded at all. Up to the data the provider
    // takes at most 256 bytes at a time, and only afterwards does it move to large chunks.
    EXPECT_GT(p->LargestChunkBeforeData(), 0u);
    EXPECT_LE(p->LargestChunkBeforeData(), 256u);
    EXPECT_GT(p->LargestChunkAfterData(), 256u);
    EXPECT_LE(p->LargestChunkAfterData(), 32768u);
    EXPECT_EQ(streamingtest::ReadFile(dir.Path("a.tmp")), std::string(data.begin(), data.end()));
    // Releasing the provider deletes its temp file, so the contents have to be compared before
    // this.
    Release(p);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("a.tmp")));
}

TEST_F(DataHandlerDownload, StreamCutAnyWayGivesTheSameFileThroughReads)
{
    CDataProvider::SetTimeouts(RoomyWaits());
    peer::Bytes data = Pattern(40000, 3);
    // The fixed seed gives the same random piece size, between 2 and 301, on every run.
    std::mt19937 rng(20);
    for (std::size_t piece : {std::size_t(1), std::size_t(rng() % 300 + 2), std::size_t(4093), std::size_t(20000)}) {
        SCOPED_TRACE(piece);
        // The piece size differs in each round, so each gets its own reference number on the
        // server.
        std::uint32_t ref = std::uint32_t(100 + piece);
        peer::TransferFaults pacing;
        pacing.pieceSize = piece;
        // Single-byte pieces go without a gap: more than 40000 of them at 1 ms each would take
        // over 40 seconds.
        pacing.pieceGap = piece == 1 ? Ms(0) : Ms(1);
        server.OfferRaw(ref, peer::Flatten("clip.mov", data), pacing);
        Instance h;
        ASSERT_EQ(h.SetRef(RefText(port, ref, "cut.tmp", std::uint32_t(data.size()))), 0);
        std::vector<std::uint8_t> all, part;
        // Eight reads of 5000 bytes cover the 40000 exactly, the last one starting at 35000. Each
        // may overtake the download and has to wait for its range.
        for (std::uint32_t at = 0; at < data.size(); at += 5000) {
            ASSERT_EQ(h.Read(at, 5000, part), 0) << at;
            all.insert(all.end(), part.begin(), part.end());
        }
        EXPECT_EQ(all, data);
    }
}

TEST_F(DataHandlerDownload, SilentServerEndsTheReadAtTheFileWait)
{
    peer::TransferFaults silent;
    // The server accepts the request but sends no byte.
    silent.stallAfter = 0;
    server.OfferRaw(1, peer::Flatten("clip.mov", Pattern(100)), silent);
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 1, "s.tmp", 100)), 0);
    std::vector<std::uint8_t> out;
    // Starts as success, so finding kReadErr later proves that the completion ran.
    int completion = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(h.Read(0, 10, out, &completion), kReadErr);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(completion, kReadErr);
    // The lower bound shows that the read waited for data and did not give up at once.
    EXPECT_GE(took, Ms(600));
    EXPECT_LT(took, Ms(6000)); // the short wait, not the default one, on however busy a machine
    EXPECT_FALSE(UQuickTime::IsDataRefBusy(Counted("s.tmp").data()));
}

TEST_F(DataHandlerDownload, EarlyCloseFailsReadsBeyondTheDataAtOnce)
{
    peer::Bytes data = Pattern(20000);
    peer::TransferFaults cut;
    // The limit counts the bytes in front of the data too, so adding the prefix size lets exactly
    // 5000 data bytes through.
    cut.closeAfter = peer::FlatPrefix("clip.mov", 0, 0, 20000).size() + 5000;
    server.OfferRaw(2, peer::Flatten("clip.mov", data), cut);
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 2, "e.tmp", 20000)), 0);
    std::vector<std::uint8_t> out;
    ASSERT_EQ(h.Read(0, 5000, out), 0);
    EXPECT_EQ(out, peer::Bytes(data.begin(), data.begin() + 5000));
    auto start = std::chrono::steady_clock::now();
    // The range ends at 6000, past the 5000 bytes received. The read fails as a whole although its
    // first 1000 bytes are on disk, and it does so quickly because a closed connection can bring
    // nothing more.
    EXPECT_EQ(h.Read(4000, 2000, out), kReadErr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(300));
    std::int32_t available = -1;
    EXPECT_EQ(h.Size(kDataHGetAvailableFileSizeSelect, available), 0);
    EXPECT_EQ(available, 5000);
}

TEST_F(DataHandlerDownload, RefusedPortGivesOpenErrorWithoutCompletion)
{
    RefusingPort gone;
    const std::uint16_t closed = gone.port;
    Instance h;
    // The refused connection already shows here, and the later calls on the instance keep
    // returning the same error.
    EXPECT_EQ(h.SetRef(RefText(closed, 1, "r.tmp", 10)), kOpenErr);
    EXPECT_EQ(h.Call(kDataHOpenForReadSelect), kOpenErr);
    std::vector<std::uint8_t> out;
    // 1 is neither success nor the expected error, so any call of the completion would change it.
    int completion = 1;
    EXPECT_EQ(h.Read(0, 1, out, &completion), kOpenErr);
    EXPECT_EQ(completion, 1); // never called
}

TEST_F(DataHandlerDownload, SizeZeroReferenceCompletesOnlyWithItsData)
{
    CDataProvider::SetTimeouts(RoomyWaits());
    peer::Bytes data = Pattern(3000);
    peer::TransferFaults slow;
    // The 3000 data bytes need at least six pieces, 30 ms apart, so the read of the last 1000 has
    // to wait.
    slow.pieceSize = 500;
    slow.pieceGap = Ms(30);
    server.OfferRaw(3, peer::Flatten("clip.mov", data), slow);
    peer::TransferFaults silent;
    silent.stallAfter = 0;
    server.OfferRaw(33, peer::Flatten("clip.mov", data), silent);
    std::int32_t size = -1;
    {
        // With size 0 in the reference and a silent server the length is unknown. The call then
        // reports kBadComponentSelector and also overwrites the -1 with 0.
        Instance before;
        ASSERT_EQ(before.SetRef(RefText(port, 33, "z0.tmp", 0)), 0);
        EXPECT_EQ(before.Size(kDataHGetFileSizeSelect, size), kBadComponentSelector);
        EXPECT_EQ(size, 0);
    }
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 3, "z.tmp", 0)), 0);
    std::vector<std::uint8_t> out;
    // Once this read succeeds the real length has arrived from the server, so the size call that
    // failed for the silent one now answers 3000.
    ASSERT_EQ(h.Read(2000, 1000, out), 0);
    EXPECT_EQ(out, peer::Bytes(data.begin() + 2000, data.end()));
    EXPECT_EQ(h.Size(kDataHGetFileSizeSelect, size), 0);
    EXPECT_EQ(size, 3000);
}

TEST_F(DataHandlerDownload, TwoInstancesShareOneProvider)
{
    CDataProvider::SetTimeouts(RoomyWaits());
    peer::Bytes data = Pattern(5000);
    server.OfferRaw(4, peer::Flatten("clip.mov", data));
    Instance a, b;
    ASSERT_EQ(a.SetRef(RefText(port, 4, "two.tmp", 5000)), 0);
    // The same reference text leads to the provider that already exists; one provider and one
    // server session are the proof.
    ASSERT_EQ(b.SetRef(RefText(port, 4, "two.tmp", 5000)), 0);
    EXPECT_EQ(CDataHandlerComponent::GetInstance().ProviderCount(), 1u);
    EXPECT_TRUE(server.WaitForSessions(1));
    // Closing one instance must leave the download running for the other, which still reads all
    // 5000 bytes.
    a.Close();
    std::vector<std::uint8_t> out;
    ASSERT_EQ(b.Read(0, 5000, out), 0);
    EXPECT_EQ(out, data);
    EXPECT_EQ(server.Sessions().size(), 1u);
}

TEST_F(DataHandlerDownload, FlushMidDownloadServesWhatIsOnDisk)
{
    CDataProvider::SetTimeouts(RoomyWaits());
    peer::Bytes data = Pattern(10000);
    peer::TransferFaults stall;
    // The server holds back everything after data byte 4000 but keeps the connection open, so only
    // the flush can end the download.
    stall.stallAfter = peer::FlatPrefix("clip.mov", 0, 0, 10000).size() + 4000;
    server.OfferRaw(5, peer::Flatten("clip.mov", data), stall);
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 5, "f.tmp", 10000)), 0);
    std::vector<std::uint8_t> out;
    // Waits until the first 4000 bytes are there, which fixes what the flush finds on disk.
    ASSERT_EQ(h.Read(0, 4000, out), 0);
    EXPECT_EQ(h.Call(kDataHFlushDataSelect), 0);
    ASSERT_EQ(h.Read(1000, 3000, out), 0);
    EXPECT_EQ(out, peer::Bytes(data.begin() + 1000, data.begin() + 4000));
    auto start = std::chrono::steady_clock::now();
    // The range 3999 to 4001 goes one byte past the data. After the flush no more can come, so the
    // read has no reason to wait.
    EXPECT_EQ(h.Read(3999, 2, out), kReadErr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(5000)) << "at once, not after the file wait";
    EXPECT_TRUE(server.WaitForDone(0));
}

TEST_F(DataHandlerDownload, SetDataRefTwice)
{
    CDataProvider::SetTimeouts(RoomyWaits());
    server.OfferRaw(6, peer::Flatten("clip.mov", Pattern(100)));
    server.OfferRaw(8, peer::Flatten("clip.mov", Pattern(100, 9)));
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 6, "one.tmp", 100)), 0);
    std::vector<std::uint8_t> out;
    ASSERT_EQ(h.Read(0, 100, out), 0);
    // the same reference again: this connection held the only reference
    ASSERT_EQ(h.SetRef(RefText(port, 6, "one.tmp", 100)), 0);
    // A second session shows that the old provider was dropped and the file is fetched anew, not
    // served from the earlier download.
    ASSERT_TRUE(server.WaitForSessions(2));
    ASSERT_EQ(h.Read(0, 100, out), 0);
    // another reference: the first provider goes with its file
    ASSERT_EQ(h.SetRef(RefText(port, 8, "other.tmp", 100)), 0);
    ASSERT_EQ(h.Read(0, 100, out), 0);
    EXPECT_EQ(out, Pattern(100, 9));
    // A count of one means that the first provider is gone and only the one for the second
    // reference remains.
    EXPECT_EQ(CDataHandlerComponent::GetInstance().ProviderCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("one.tmp")));
}

TEST_F(DataHandlerDownload, DestructionMidDownloadJoinsQuickly)
{
    peer::TransferFaults slow;
    // At 100 bytes every 20 ms the whole file would take about 20 seconds. Ending within 500 ms
    // therefore shows that destruction interrupts the transfer and does not wait for it.
    slow.pieceSize = 100;
    slow.pieceGap = Ms(20);
    server.OfferRaw(9, peer::Flatten("clip.mov", Pattern(100000)), slow);
    auto h = std::make_unique<Instance>();
    ASSERT_EQ(h->SetRef(RefText(port, 9, "d.tmp", 100000)), 0);
    std::vector<std::uint8_t> out;
    // Makes sure the download is under way before the instance is destroyed.
    ASSERT_EQ(h->Read(0, 300, out), 0);
    auto start = std::chrono::steady_clock::now();
    h.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(500));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("d.tmp")));
}

TEST_F(DataHandlerDownload, CancelOnTheThirdIdleCall)
{
    // The idle procedure captures nothing, so its counter has to be static. It is reset because a
    // static keeps its value when the test is repeated in one process.
    static int sIdleCalls;
    sIdleCalls = 0;
    UQuickTime::SetIdleProc([] {
        if (++sIdleCalls == 3)
            UQuickTime::CancelDataRefReads(Counted("c.tmp").data());
    });
    peer::TransferFaults silent;
    silent.stallAfter = 0;
    server.OfferRaw(10, peer::Flatten("clip.mov", Pattern(100)), silent);
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 10, "c.tmp", 100)), 0);
    std::vector<std::uint8_t> out;
    // The waiting read itself runs the idle procedure, and the cancel issued from the third call
    // ends it.
    EXPECT_EQ(h.Read(0, 10, out), kReadErr);
    EXPECT_EQ(sIdleCalls, 3);
    EXPECT_EQ(h.Read(0, 10, out), kReadErr);
    EXPECT_EQ(sIdleCalls, 3); // later reads fail at once
}

TEST_F(DataHandlerDownload, ProviderIsIdleDuringAStall)
{
    // The default file wait is 15 seconds, so the stall outlasts the two seconds measured below.
    CDataProvider::SetTimeouts(SDataHandlerTimeouts());
    peer::TransferFaults stall;
    stall.stallAfter = 1000;
    server.OfferRaw(11, peer::Flatten("clip.mov", Pattern(5000)), stall);
    CDataProvider* p = ProviderOf(11, "cpu.tmp");
    ASSERT_TRUE(Eventually([&] { return p->GetAvailableSize() > 0; }));
    // Gives the provider time to take in the last bytes and settle into its wait before measuring.
    std::this_thread::sleep_for(Ms(100));
    // std::clock counts the processor time of the whole process, so sleeping here adds almost
    // nothing while a polling provider thread would show. The limit of 50 ms in 2000 is 2.5
    // percent of one core.
    std::clock_t before = std::clock();
    std::this_thread::sleep_for(Ms(2000));
    double cpuMs = double(std::clock() - before) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_LT(cpuMs, 50.0);
    Release(p);
}

} // namespace

namespace {

// The real waits, without injection: run by "ctest -L slow" (about 16 s).
TEST_F(DataHandlerDownload, RealTimeSilentServerWaitsFifteenWholeSeconds)
{
    // Without the variable the test is reported as skipped, which keeps normal runs short.
    if (!std::getenv("MIROLAN_SLOW_TESTS"))
        GTEST_SKIP() << "real-time case; ctest -L slow runs it";
    CDataProvider::SetTimeouts(SDataHandlerTimeouts());
    peer::TransferFaults silent;
    silent.stallAfter = 0;
    server.OfferRaw(90, peer::Flatten("clip.mov", Pattern(10)), silent);
    Instance h;
    ASSERT_EQ(h.SetRef(RefText(port, 90, "rt.tmp", 10)), 0);
    std::vector<std::uint8_t> out;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(h.Read(0, 10, out), kReadErr);
    auto took = std::chrono::steady_clock::now() - start;
    // The read must not end before the full 15 seconds; the two extra seconds allow for scheduling
    // delays.
    EXPECT_GE(took, std::chrono::seconds(15));
    EXPECT_LT(took, std::chrono::seconds(17));
}

} // namespace
