// File and folder uploads against the transfer peer, byte for byte: whole and
// resumed files, the server's resume record, the ends a server can put to a
// transfer, a file that shrinks while it is sent, and the folder exchange.
#include "TransferFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "tests/peer/FlatFile.h"

#include <set>

namespace {

class UploadTest : public TransferTest {
protected:
    // An upload of a file of the local folder into the server's folder "in".
    CMyUploadFileTask* UploadFile(const std::string& rel, bool resume, bool queued = false)
    {
        std::filesystem::create_directories(remote.At("in"));
        peer::Bytes path = peer::PathList({"in"});
        StFileRef ref(LocalRef(rel));
        return new CMyUploadFileTask(path.data(), Uint32(path.size()), ref.Get(), resume, queued);
    }
    CMyUploadFldrTask* UploadFolder(const std::string& rel, bool resume = false)
    {
        std::filesystem::create_directories(remote.At("in"));
        peer::Bytes path = peer::PathList({"in"});
        StFileRef ref(LocalRef(rel));
        return new CMyUploadFldrTask(path.data(), Uint32(path.size()), ref.Get(), resume, false);
    }
    // Until the task finished or was deleted for a failure; true when finished.
    bool Run(CMyTask* task, std::chrono::milliseconds limit = 20000ms)
    {
        EXPECT_TRUE(PumpUntil([&] { return !Listed(task) || task->IsFinished(); }, limit));
        return Listed(task) && task->IsFinished();
    }
    void Clear()
    {
        alerts.shown.clear();
    }
    std::size_t Sessions() { return files.Transfers().Sessions().size(); }
    peer::TransferServer::Session LastSession() { return files.Transfers().Sessions().back(); }
};

TEST_F(UploadTest, SendsAWholeFileByteForByte)
{
    const std::size_t n = 3u << 20;
    local.Write("big.bin", Pattern(n, 7));
    auto* task = UploadFile("big.bin", false);
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(remote.Read("in/big.bin"), Pattern(n, 7));

    std::uint64_t stream = peer::FlatSize("big.bin", n);
    auto request = files.Server().RequestsOfType(203).at(0);
    EXPECT_EQ(request.fields.Text(201), "big.bin");
    EXPECT_EQ(request.fields.Data(202), peer::PathList({"in"}));
    EXPECT_EQ(request.fields.Integer(108), std::uint32_t(stream));
    EXPECT_FALSE(request.fields.Has(204));
    auto s = LastSession();
    EXPECT_TRUE(s.header.valid);
    EXPECT_EQ(s.header.ref, files.LastRef());
    EXPECT_EQ(s.header.dataSize, stream);
    EXPECT_EQ(s.header.kind, 0);
    EXPECT_EQ(s.received, stream);
    EXPECT_TRUE(s.streamComplete);
    EXPECT_EQ(task->sent, stream);
    EXPECT_EQ(app->uploadedBytes, stream);
    EXPECT_TRUE(files.Transfers().Problems().empty());
}

TEST_F(UploadTest, ChunksOfTheWidestWindowGoInPiecesByteForByte)
{
    // From the widest window on, every chunk spans several transport
    // buffers, the last one short: the stream stays whole and in order.
    const std::size_t n = (9u << 20) + 12345;
    local.Write("wide.bin", Pattern(n, 3));
    auto* task = UploadFile("wide.bin", false);
    task->window = CMyUploadTask::kMaxWindow;
    static_assert(CMyUploadTask::kMaxWindow > CMyUploadTask::kSendPiece);
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(remote.Read("in/wide.bin"), Pattern(n, 3));
    const std::uint64_t stream = peer::FlatSize("wide.bin", n);
    EXPECT_EQ(LastSession().received, stream);
    EXPECT_EQ(task->sent, stream);
    EXPECT_EQ(app->uploadedBytes, stream);
}

TEST_F(UploadTest, AnEmptyFileStillSendsItsStream)
{
    local.Write("empty.txt", {});
    auto* task = UploadFile("empty.txt", false);
    ASSERT_TRUE(Run(task));
    EXPECT_TRUE(remote.Exists("in/empty.txt"));
    EXPECT_TRUE(remote.Read("in/empty.txt").empty());
    EXPECT_EQ(LastSession().header.dataSize, peer::FlatSize("empty.txt", 0));
    EXPECT_TRUE(LastSession().streamComplete);
}

TEST_F(UploadTest, ResumesWhereTheServersCopyEnds)
{
    const std::size_t n = 1500000;
    const peer::Bytes data = Pattern(n, 9);
    local.Write("r.bin", data);
    for (std::size_t there : {std::size_t(0), std::size_t(777777), n}) {
        SCOPED_TRACE(there);
        remote.Write("in/r.bin", peer::Bytes(data.begin(), data.begin() + long(there)));
        std::size_t before = files.Server().RequestsOfType(203).size();
        auto* task = UploadFile("r.bin", true);
        ASSERT_TRUE(Run(task));
        EXPECT_EQ(remote.Read("in/r.bin"), data);
        auto request = files.Server().RequestsOfType(203).at(before);
        EXPECT_EQ(request.fields.Integer(204), 1u);
        EXPECT_FALSE(request.fields.Has(108));
        EXPECT_EQ(LastSession().header.dataSize, peer::FlatSize("r.bin", n - there));
        EXPECT_TRUE(LastSession().streamComplete);
        Advance(600); // reap
    }
}

TEST_F(UploadTest, TheResumeRecordIsReadOnlyAsFarAsItWasSent)
{
    const std::size_t n = 100000;
    local.Write("h.bin", Pattern(n, 4));
    remote.Write("in/h.bin", {});

    // a record that announces two entries but holds none: nothing of the
    // reply's buffer beyond its 42 bytes is taken for them
    peer::Bytes shortRecord = peer::ResumeRecord(5000);
    shortRecord.resize(42);
    files.Server().QueueReply(203, peer::Reply::Ok(peer::FieldList().AddInteger(107, 4242).Add(203, shortRecord)));
    files.Transfers().AcceptFile(4242, remote.At("in/h.bin"), 0);
    auto* task = UploadFile("h.bin", true);
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(LastSession().header.dataSize, peer::FlatSize("h.bin", n));
    EXPECT_EQ(remote.Read("in/h.bin"), Pattern(n, 4));
    Advance(600);

    // no record at all: 1/7, and no transfer connection
    Clear();
    std::size_t sessions = Sessions();
    files.Server().QueueReply(203, peer::Reply::Ok(peer::FieldList().AddInteger(107, 4243)));
    task = UploadFile("h.bin", true);
    EXPECT_FALSE(Run(task));
    EXPECT_FALSE(alerts.Errors().empty());
    PumpFor(50ms);
    EXPECT_EQ(Sessions(), sessions);
}

TEST_F(UploadTest, ServerEndsTheTransfer)
{
    // closed early, far from the end of a stream larger than every socket
    // buffer on the way: alert 128, the task is deleted
    const std::size_t big = 24u << 20;
    local.Write("e.bin", Pattern(big, 5));
    peer::UploadRules early;
    early.closeAfter = 50000;
    early.receiveBuffer = 4096;
    files.SetUploadRules(early);
    auto* task = UploadFile("e.bin", false);
    EXPECT_FALSE(Run(task));
    PumpFor(20ms);
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertTransferError});

    // kept open after the last byte: "finishing" until the server closes
    Clear();
    const std::size_t n = 400000;
    local.Write("e.bin", Pattern(n, 5));
    peer::UploadRules open;
    open.keepOpen = true;
    files.SetUploadRules(open);
    task = UploadFile("e.bin", false);
    ASSERT_TRUE(PumpUntil([&] {
        return Sessions() && LastSession().received == peer::FlatSize("e.bin", n);
    }));
    // the task's drain check sees the queue empty
    ASSERT_TRUE(PumpUntil([&] {
        Advance(CMyUploadFileTask::kDrainCheckMs);
        return task->finishingShown;
    }));
    PumpFor(50ms);
    EXPECT_TRUE(Listed(task));
    EXPECT_FALSE(task->IsFinished());
    EXPECT_EQ(remote.Read("in/e.bin"), Pattern(n, 5));
    delete task; // the user kills it; the server sees the close
    ASSERT_TRUE(files.Transfers().WaitForDone(Sessions() - 1));
    EXPECT_TRUE(LastSession().clientClosed);
    files.SetUploadRules({});
}

TEST_F(UploadTest, BytesStillQueuedWhenTheServerClosesAreAFailure)
{
    // The server stops reading, so the end of the stream stays in the
    // client's own queue; then it closes. How much the host's socket buffers
    // take first is the host's choice: the stream must be larger than that
    // and still fit the client's two windows, so sizes are tried in turn.
    peer::UploadRules rules;
    rules.pauseAfter = 1;
    rules.receiveBuffer = 4096;
    files.SetUploadRules(rules);
    bool tested = false;
    for (std::size_t megabytes : {1, 2, 3, 4, 5, 6, 8}) {
        SCOPED_TRACE(megabytes);
        std::string name = "q" + std::to_string(megabytes) + ".bin";
        local.Write(name, Pattern(megabytes << 20, 6));
        auto* task = UploadFile(name, false);
        // step until the client builds no more chunks
        Uint64 last = ~Uint64(0);
        Uint32 lastUnsent = 0;
        int still = 0;
        ASSERT_TRUE(PumpUntil([&] {
            app->PostTasksChanged();
            if (!task->transfer)
                return false;
            Uint32 unsent = UTransport::GetUnsentSize(task->transfer);
            still = task->sent == last && unsent == lastUnsent ? still + 1 : 0;
            last = task->sent;
            lastUnsent = unsent;
            return still >= 50;
        }));
        if (task->sent < task->total) {
            delete task;
            break; // larger than the client lets wait: no size fits this host
        }
        if (UTransport::GetUnsentSize(task->transfer) == 0) {
            delete task; // the host took it all: try a larger stream
            continue;
        }
        EXPECT_FALSE(task->finishingShown);
        files.Transfers().ClosePausedUploads();
        EXPECT_FALSE(Run(task));
        PumpFor(20ms);
        EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertTransferError});
        tested = true;
        break;
    }
    files.Transfers().ClosePausedUploads();
    files.SetUploadRules({});
    if (!tested)
        GTEST_SKIP() << "the host's socket buffers leave no stream that ends in the client's queue";
}

TEST_F(UploadTest, AFileThatShrinksFailsInsteadOfSendingGarbage)
{
    const std::size_t n = 8u << 20;
    const peer::Bytes data = Pattern(n, 8);
    local.Write("s.bin", data);
    peer::UploadRules rules;
    rules.pauseAfter = 100000;
    files.SetUploadRules(rules);
    auto* task = UploadFile("s.bin", false);
    ASSERT_TRUE(PumpUntil([&] { return Sessions() == 1 && LastSession().received >= 100000; }));
    PumpFor(50ms);
    ASSERT_LT(task->sent, task->total);
    std::filesystem::resize_file(local.At("s.bin"), 1000);
    files.Transfers().ResumeReading();
    EXPECT_FALSE(Run(task));
    PumpFor(20ms);
    EXPECT_FALSE(alerts.Errors().empty());
    EXPECT_TRUE(alerts.Resources().empty()) << "the file's failure, not a lost connection";
    ASSERT_TRUE(files.Transfers().WaitForDone(0));
    // what arrived is the file's own prefix, never uninitialised memory
    peer::Bytes got = remote.Read("in/s.bin");
    ASSERT_LE(got.size(), n);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
    EXPECT_FALSE(LastSession().streamComplete);
    files.SetUploadRules({});
}

// The server reads no more, so what the client sent waits in the hosts'
// buffers; a disconnect resets the upload's connection, and the server learns
// at once instead of when the system has sent the rest.
TEST_F(UploadTest, ADisconnectResetsTheUploadsConnectionAtOnce)
{
    local.Write("held.bin", Pattern(8u << 20, 9));
    peer::UploadRules rules;
    rules.pauseAfter = 100000;
    files.SetUploadRules(rules);
    auto* task = UploadFile("held.bin", false);
    ASSERT_TRUE(PumpUntil([&] { return Sessions() == 1 && LastSession().received >= 100000; }));
    ASSERT_TRUE(PumpUntil([&] {
        app->PostTasksChanged();
        return task->sent > 200000; // beyond what the server read
    }));
    EXPECT_EQ(app->CountTransferTasks(), 1u);
    app->Disconnect();
    EXPECT_FALSE(Listed(task));
    ASSERT_TRUE(files.Transfers().WaitForDone(0)) << "the connection is still open";
    EXPECT_TRUE(LastSession().clientClosed);
    EXPECT_LT(LastSession().received, 8u << 20);
    files.Transfers().ResumeReading();
    files.SetUploadRules({});
}

// The server holds the stream half way; how much of it the hosts' buffers
// took is theirs to say, so the rate is checked against what was shown.
TEST_F(UploadTest, RateAndTimeLeftComeFromTheClock)
{
    const std::size_t n = 8u << 20;
    local.Write("p.bin", Pattern(n, 4));
    peer::UploadRules rules;
    rules.pauseAfter = 100000;
    files.SetUploadRules(rules);
    auto* task = UploadFile("p.bin", false);
    ASSERT_TRUE(PumpUntil([&] { return Sessions() == 1 && LastSession().received >= 100000; }));
    ASSERT_TRUE(PumpUntil([&] {
        app->PostTasksChanged();
        return task->sent > 200000; // beyond what the server read
    }));
    ASSERT_TRUE(task->file) << "the whole file went out before the pause";
    EXPECT_EQ(task->shownRate, 0u); // no time has passed: only the bar moves
    Advance(4000);
    ASSERT_TRUE(PumpUntil([&] {
        app->PostTasksChanged();
        return task->shownRate != 0;
    }));
    EXPECT_GE(task->shownAmount, 100000u);
    EXPECT_EQ(task->shownRate, task->shownAmount / 4);
    EXPECT_EQ(task->shownLeft, (task->total - task->shownAmount) / task->shownRate);
    files.Transfers().ResumeReading();
    EXPECT_TRUE(Run(task));
    EXPECT_EQ(remote.Read("in/p.bin"), Pattern(n, 4));
    files.SetUploadRules({});
}

TEST_F(UploadTest, QueuedBehindARunningTransferUntilItEndsOrBeginTask)
{
    local.Write("one.bin", Pattern(300000, 1));
    local.Write("two.bin", Pattern(1000, 2));
    peer::UploadRules rules;
    rules.keepOpen = true;
    files.SetUploadRules(rules);
    auto* first = UploadFile("one.bin", false);
    auto* second = UploadFile("two.bin", false, true);
    ASSERT_TRUE(PumpUntil([&] {
        Advance(CMyUploadFileTask::kDrainCheckMs);
        return first->finishingShown;
    }));
    PumpFor(30ms);
    EXPECT_EQ(second->stage, CMyUploadTask::kStageQueued);
    EXPECT_EQ(files.Server().RequestsOfType(203).size(), 1u);
    second->StartNow();
    ASSERT_TRUE(PumpUntil([&] {
        Advance(CMyUploadFileTask::kDrainCheckMs);
        return second->finishingShown;
    }));
    ASSERT_TRUE(files.Transfers().WaitForReceived(1, peer::FlatSize("two.bin", 1000)));
    EXPECT_EQ(remote.Read("in/two.bin"), Pattern(1000, 2));
    delete first;
    delete second;
    files.SetUploadRules({});
}

class UploadFolderTest : public UploadTest {
protected:
    void MakeTree()
    {
        local.Write("top/a.txt", Pattern(1234, 11));
        local.Write("top/s/c.bin", Pattern(250000, 12));
        local.Write("top/b.bin", Pattern(5000, 13));
        local.Write("top/r.bin", Pattern(300000, 14));
        std::filesystem::create_directories(local.At("top/empty"));
    }
};

TEST_F(UploadFolderTest, AnnouncesEachItemAndSendsSkipsOrResumesAsTheServerSays)
{
    MakeTree();
    // the server holds part of r.bin and does not want b.bin
    remote.Write("in/top/r.bin", Pattern(300000, 14));
    std::filesystem::resize_file(remote.At("in/top/r.bin"), 120000);
    peer::UploadRules rules;
    rules.actions["b.bin"] = 3;
    files.SetUploadRules(rules);

    auto* task = UploadFolder("top");
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(remote.Read("in/top/a.txt"), Pattern(1234, 11));
    EXPECT_EQ(remote.Read("in/top/s/c.bin"), Pattern(250000, 12));
    EXPECT_EQ(remote.Read("in/top/r.bin"), Pattern(300000, 14));
    EXPECT_FALSE(remote.Exists("in/top/b.bin"));
    EXPECT_TRUE(std::filesystem::is_directory(remote.At("in/top/empty")));

    auto request = files.Server().RequestsOfType(213).at(0);
    EXPECT_EQ(request.fields.Text(201), "top");
    EXPECT_EQ(request.fields.Data(202), peer::PathList({"in"}));
    EXPECT_EQ(request.fields.Integer(108), 1234u + 250000 + 5000 + 300000);
    EXPECT_EQ(request.fields.Integer(220), 6u);

    auto s = LastSession();
    EXPECT_EQ(s.header.kind, 1);
    EXPECT_EQ(s.header.dataSize, 0u);
    ASSERT_EQ(s.itemHeaders.size(), 6u);
    // each folder before its contents; paths below the uploaded folder
    std::vector<std::string> seen;
    for (const peer::Bytes& h : s.itemHeaders) {
        auto levels = peer::ParsePathList(peer::Bytes(h.begin() + 2, h.end()));
        ASSERT_TRUE(levels);
        std::string rel;
        for (auto& l : *levels)
            rel += (rel.empty() ? "" : "/") + l;
        bool folder = peer::GetU16(h.data()) == 1;
        EXPECT_EQ(folder, rel == "s" || rel == "empty") << rel;
        seen.push_back(rel);
    }
    auto at = [&](const std::string& rel) { return std::find(seen.begin(), seen.end(), rel) - seen.begin(); };
    EXPECT_LT(at("s"), at("s/c.bin"));
    EXPECT_EQ(at("s") + 1, at("s/c.bin"));
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
              (std::set<std::string>{"a.txt", "s", "s/c.bin", "b.bin", "r.bin", "empty"}));
    EXPECT_TRUE(files.Transfers().Problems().empty());
    // the skipped file and the part the server held leave the total
    EXPECT_EQ(task->total, 1234u + 250000 + 300000 - (300000 - peer::FlatSize("r.bin", 300000 - 120000)));
}

TEST_F(UploadFolderTest, AnEmptyFolderNeedsNoConnection)
{
    std::filesystem::create_directories(local.At("void"));
    auto* task = UploadFolder("void");
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(files.Server().RequestsOfType(213).at(0).fields.Integer(220), 0u);
    PumpFor(30ms);
    EXPECT_EQ(Sessions(), 0u);
}

TEST_F(UploadFolderTest, ServerClosingRightAfterTheLastNextCompletes)
{
    MakeTree();
    peer::UploadRules rules;
    rules.closeAfterLast = true;
    files.SetUploadRules(rules);
    auto* task = UploadFolder("top");
    ASSERT_TRUE(Run(task));
    EXPECT_EQ(remote.Read("in/top/s/c.bin"), Pattern(250000, 12));
}

TEST_F(UploadFolderTest, AWordOutOfTurnOrASilentServerEndsTheTask)
{
    MakeTree();
    // "7" where "next" belongs: the task fails at once, with its own error
    peer::UploadRules wrong;
    wrong.wrongWordAt = 2;
    files.SetUploadRules(wrong);
    auto* task = UploadFolder("top");
    EXPECT_FALSE(Run(task));
    PumpFor(20ms);
    EXPECT_FALSE(alerts.Errors().empty());
    EXPECT_TRUE(alerts.Resources().empty());
    ASSERT_TRUE(files.Transfers().WaitForDone(0));
    EXPECT_TRUE(LastSession().clientClosed);

    // no answer to an item: the stall limit ends it
    Clear();
    peer::UploadRules silent;
    silent.silentAfter = 1;
    files.SetUploadRules(silent);
    task = UploadFolder("top");
    ASSERT_TRUE(PumpUntil([&] {
        auto all = files.Transfers().Sessions();
        return all.size() == 2 && all[1].itemHeaders.size() == 2 && task->itemsDone == 2;
    }));
    PumpFor(30ms);
    Advance(CMyUploadFldrTask::kStallLimit - 1);
    PumpFor(20ms);
    EXPECT_TRUE(Listed(task));
    Advance(1);
    EXPECT_FALSE(Run(task));
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertNetworkError});
    files.SetUploadRules({});
}

TEST_F(UploadFolderTest, AFolderTotalOverThirtyTwoBitsIsRefused)
{
    local.Write("huge/x", {});
    std::filesystem::resize_file(local.At("huge/x"), 0xFFFFFFFFull);
    local.Write("huge/y", Pattern(10));
    StFileRef ref(LocalRef("huge"));
    try {
        new CMyUploadFldrTask(nullptr, 0, ref.Get(), false, false);
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassGeneral);
        EXPECT_EQ(e.code, kErrorOutOfRange);
    }
    EXPECT_EQ(UnfinishedTasks(), 0u) << "the task unregistered";
}

} // namespace
