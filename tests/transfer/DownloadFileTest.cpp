/*
 * Drives the file and banner download tasks against a peer server held in the test and checks what
 * reaches the disk, the server and the alerts. A test writes a file on the server side, sets
 * faults or queue positions, starts a task and pumps the event loop until the wanted state shows.
 * Faults and queue positions are set before the task they are meant for starts. Timeouts,
 * keep-alives and rates depend on a clock that Advance moves, so limits are tested to the last
 * tick without waiting. The task reports its own end through two flags in FileDownload.
 */
#include "TransferFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyDownloadFileTask.h"

namespace {

// The task is given the addresses of gone and cut and writes to them when it goes away, so this
// struct has to stay in place while the task can still do so. In these tests a download that fails
// or is deleted sets both, and one that completes leaves gone at zero.
struct FileDownload {
    CMyDownloadFileTask* task = nullptr;
    Uint8 gone = 0;
    Uint8 cut = 0;
    // gone is tested first because the task pointer dangles once it is set; swapping the two
    // operands would read a deleted task.
    bool Ended() const { return gone || task->IsFinished(); }
};

class DownloadFileTest : public TransferTest {
protected:
    // docs/<name> on the server into <name> in the local folder.
    void Start(FileDownload& d, const std::string& name, bool resume = false, bool queued = false)
    {
        peer::Bytes path = peer::PathList({"docs"});
        // A resume hands the task the name of the partial file itself. A fresh download hands it
        // the final name, and the partial file "<name>.mpf" then appears beside it.
        std::string localName = resume ? name + ".mpf" : name;
        StFileRef target(LocalRef(localName));
        // Nothing here owns the task: a test either deletes it to play a kill or leaves it to end
        // by itself. After a delete only the flags may be looked at.
        d.task = new CMyDownloadFileTask(path.data(), Uint32(path.size()), P(name).data(), P(localName).data(),
                                         target.Get(), resume, queued, true, false, &d.gone, &d.cut);
    }
    // True means only that the download is over, whether it failed or succeeded, so callers look
    // at gone next before they touch the task.
    bool Run(FileDownload& d) { return PumpUntil([&] { return d.Ended(); }); }
};

TEST_F(DownloadFileTest, ReceivesIntoThePartialFileAndRenamesIt)
{
    peer::Bytes data = Pattern(300000);
    remote.Write("docs/a.bin", data);
    peer::TransferFaults slow;
    slow.stallAfter = 1000; // hold the transfer half way, to see the partial file
    files.SetFaults(slow);
    FileDownload d;
    Start(d, "a.bin");
    // The server stops at 1000 bytes, so the count stands still there and the size of the partial
    // file can be foretold exactly.
    ASSERT_TRUE(PumpUntil([&] { return local.Exists("a.bin.mpf") && d.task->received >= 1000; }));
    EXPECT_FALSE(local.Exists("a.bin"));
    EXPECT_EQ(d.task->stage, CMyDownloadTask::kStageReceiving);
    delete d.task; // killed: the partial file stays for a resume
    EXPECT_TRUE(d.gone);
    EXPECT_TRUE(d.cut);
    // received counts the framing of the stream as well as the file's data. Of the 1000 bytes, 56
    // + 74 + 5 = 135 come before the data, so the partial file holds the first 865 bytes of the
    // pattern.
    EXPECT_EQ(local.Read("a.bin.mpf"), peer::Bytes(data.begin(), data.begin() + (1000 - 56 - 74 - 5)));

    files.SetFaults({});
    local.Write("b.keep", {}); // unrelated files are left alone
    FileDownload e;
    // The killed download left this file behind; without it the second one starts from nothing.
    std::filesystem::remove(local.At("a.bin.mpf"));
    Start(e, "a.bin");
    ASSERT_TRUE(Run(e));
    ASSERT_FALSE(e.gone);
    EXPECT_EQ(e.task->received, e.task->transferSize);
    EXPECT_EQ(local.Read("a.bin"), data);
    EXPECT_FALSE(local.Exists("a.bin.mpf"));

    // The last request is the one of the second download; the killed one sent a 202 before it.
    auto request = files.Server().RequestsOfType(202).back();
    EXPECT_EQ(request.fields.Text(201), "a.bin");
    EXPECT_EQ(request.fields.Data(202), peer::PathList({"docs"}));
    // Field 203 carries the resume record, so a fresh download must leave it out.
    EXPECT_FALSE(request.fields.Has(203));
    auto session = files.Transfers().Sessions().back();
    EXPECT_TRUE(session.header.valid);
    EXPECT_EQ(session.header.ref, e.task->refNum);
    EXPECT_EQ(session.header.dataSize, 0u);
    EXPECT_EQ(session.header.kind, 0);
    EXPECT_EQ(session.header.reserved, 0);
    EXPECT_TRUE(files.Transfers().Problems().empty());
}

TEST_F(DownloadFileTest, ResumesFromThe58ByteRecord)
{
    peer::Bytes data = Pattern(70000, 2);
    remote.Write("docs/r.txt", data);
    // The local part is a true prefix of the server's file, so the result equals the whole only if
    // the rest is appended at the right place.
    local.Write("r.txt.mpf", peer::Bytes(data.begin(), data.begin() + 12345));
    FileDownload d;
    Start(d, "r.txt", true);
    ASSERT_TRUE(Run(d));
    ASSERT_FALSE(d.gone);
    auto request = files.Server().RequestsOfType(202).back();
    EXPECT_EQ(request.fields.Data(203), peer::ResumeRecord(12345));
    // The size covers only what is still to come: 70000 - 12345 = 57655 bytes of data, plus the
    // framing.
    EXPECT_EQ(d.task->transferSize, peer::FlatSize("r.txt", 70000 - 12345));
    EXPECT_EQ(local.Read("r.txt"), data);
    EXPECT_FALSE(local.Exists("r.txt.mpf"));
}

TEST_F(DownloadFileTest, WaitsInTheServerQueueUntilPositionZero)
{
    remote.Write("docs/q.bin", Pattern(5000));
    files.SetNextQueuePosition(3);
    FileDownload d;
    Start(d, "q.bin");
    ASSERT_TRUE(PumpUntil([&] { return d.task->stage == CMyDownloadTask::kStageServerQueue; }));
    EXPECT_EQ(d.task->queuePosition, 3u);
    // A download queued at the server has no transfer connection yet; it opens one when its
    // position reaches zero.
    EXPECT_EQ(d.task->transfer, nullptr);
    for (Uint32 position : {2u, 1u}) {
        files.AdvanceQueue();
        ASSERT_TRUE(PumpUntil([&] { return d.task->queuePosition == position; }));
        // The highest position stays at the 3 it started from while the current one falls to 2 and
        // then 1.
        EXPECT_EQ(d.task->highestPosition, 3u);
        EXPECT_EQ(d.task->stage, CMyDownloadTask::kStageServerQueue);
    }
    EXPECT_TRUE(files.Transfers().Sessions().empty());
    // The third advance takes the position from 1 to 0, and the transfer starts.
    files.AdvanceQueue();
    ASSERT_TRUE(Run(d));
    ASSERT_FALSE(d.gone);
    EXPECT_EQ(local.Read("q.bin"), Pattern(5000));
    EXPECT_EQ(files.Transfers().Sessions().size(), 1u);
}

TEST_F(DownloadFileTest, OlderServersGetAKeepAliveByteWhileQueued)
{
    SetServerVersion(180);
    remote.Write("docs/k.bin", Pattern(4000));
    files.SetNextQueuePosition(1);
    FileDownload d;
    Start(d, "k.bin");
    // connects at once, and sends the header although it is queued
    ASSERT_TRUE(PumpUntil([&] { return d.task->stage == CMyDownloadTask::kStageReceiving; }));
    // The session must be there before the checks below index it.
    ASSERT_TRUE(PumpUntil([&] { return files.Transfers().Sessions().size() == 1; }));
    // One tick short of the interval no byte may be sent. The pump after it gives a byte sent too
    // early the time to arrive and be counted.
    Advance(kKeepAliveInterval - 1);
    PumpFor(20ms);
    EXPECT_EQ(files.Transfers().Sessions()[0].keepAlives, 0u);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return files.Transfers().Sessions()[0].keepAlives == 1; }));
    Advance(kKeepAliveInterval); // well past the stall limit: a queued download is not stalled
    ASSERT_TRUE(PumpUntil([&] { return files.Transfers().Sessions()[0].keepAlives == 2; }));
    EXPECT_FALSE(d.gone);
    files.AdvanceQueue();
    ASSERT_TRUE(Run(d));
    ASSERT_FALSE(d.gone);
    EXPECT_EQ(local.Read("k.bin"), Pattern(4000));
    Advance(kKeepAliveInterval);
    EXPECT_EQ(files.Transfers().Sessions()[0].keepAlives, 2u);
}

TEST_F(DownloadFileTest, KillingAQueuedDownloadSends214)
{
    remote.Write("docs/x.bin", Pattern(100));
    files.SetNextQueuePosition(2);
    FileDownload d;
    Start(d, "x.bin");
    ASSERT_TRUE(PumpUntil([&] { return d.task->stage == CMyDownloadTask::kStageServerQueue; }));
    // Read before the delete, since the number is needed afterwards to match the kill message.
    Uint32 ref = d.task->refNum;
    delete d.task;
    ASSERT_TRUE(PumpUntil([&] { return !files.Killed().empty(); }));
    auto kill = files.Server().WaitForRequest(214);
    ASSERT_TRUE(kill);
    EXPECT_EQ(kill->fields.Integer(107), ref);
    EXPECT_EQ(files.Killed(), std::vector<std::uint32_t>{ref});
    EXPECT_TRUE(files.Queued().empty());
    EXPECT_FALSE(local.Exists("x.bin.mpf")); // it was empty

    // a download killed while it receives tells the server nothing
    peer::TransferFaults stall;
    stall.stallAfter = 10;
    files.SetFaults(stall);
    FileDownload e;
    Start(e, "x.bin");
    ASSERT_TRUE(PumpUntil([&] { return e.task->received > 0; }));
    delete e.task;
    PumpFor(50ms);
    // Still the one 214 from the queued download above; the pump before it leaves time for a
    // second to arrive.
    EXPECT_EQ(files.Server().RequestsOfType(214).size(), 1u);
}

// Deleted while data arrives: the partial file keeps what came, for a resume.
TEST_F(DownloadFileTest, DeletedWhileReceivingKeepsItsDataForAResume)
{
    remote.Write("docs/k.bin", Pattern(300000, 5));
    peer::TransferFaults stall;
    stall.stallAfter = 100000;
    files.SetFaults(stall);
    FileDownload d;
    Start(d, "k.bin");
    // The delete falls somewhere between 50000 and 100000 received bytes, so only the presence of
    // data is checked below, not its exact amount.
    ASSERT_TRUE(PumpUntil([&] { return d.task->received > 50000; }));
    delete d.task;
    EXPECT_TRUE(d.gone);
    EXPECT_TRUE(d.cut);
    ASSERT_TRUE(local.Exists("k.bin.mpf"));
    EXPECT_GT(std::filesystem::file_size(local.At("k.bin.mpf")), 0u);
    EXPECT_FALSE(local.Exists("k.bin"));
    PumpFor(30ms);
    EXPECT_TRUE(files.Server().RequestsOfType(214).empty());
    files.SetFaults({});
}

TEST_F(DownloadFileTest, EndsOfTheConnection)
{
    // a table of how servers end a transfer, and what stays on disk
    struct Case {
        const char* what;
        std::function<void(peer::TransferFaults&)> fault;
        // Empty leaves the server's own size in place. Zero is a real value here: the test below
        // asks whether there is a value, so the "size 0" case does announce 0.
        std::optional<std::uint32_t> announced;
        bool complete;
    };
    const std::size_t n = 200000;
    const Case cases[] = {
        {"all sent, closed at once", [](peer::TransferFaults& f) { f.closeWhenSent = true; }, {}, true},
        {"closed early", [](peer::TransferFaults& f) { f.closeAfter = 5000; }, {}, false},
        {"more than announced", [](peer::TransferFaults& f) { f.trailing = peer::ToBytes("junk"); f.closeWhenSent = true; },
         {}, true},
        {"size 0", [](peer::TransferFaults&) {}, 0u, false},
        {"announced size cut before the DATA fork ends", [](peer::TransferFaults& f) { f.closeWhenSent = true; },
         std::uint32_t(peer::FlatSize("c.bin", n) - 10), false},
    };
    remote.Write("docs/c.bin", Pattern(n, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so no fault carries over from the one before.
        peer::TransferFaults f;
        c.fault(f);
        files.SetFaults(f);
        if (c.announced)
            files.SetNextTransferSize(*c.announced);
        // A completed case leaves the final file and a failed one may leave a partial file; either
        // would spoil the next case's checks.
        std::filesystem::remove(local.At("c.bin"));
        std::filesystem::remove(local.At("c.bin.mpf"));
        // Otherwise an alert from an earlier case would satisfy the check for this one.
        alerts.shown.clear();
        FileDownload d;
        Start(d, "c.bin");
        ASSERT_TRUE(Run(d));
        if (c.complete) {
            EXPECT_FALSE(d.gone);
            EXPECT_EQ(local.Read("c.bin"), Pattern(n, 3));
            EXPECT_FALSE(local.Exists("c.bin.mpf"));
        } else {
            EXPECT_TRUE(d.gone);
            EXPECT_TRUE(d.cut);
            EXPECT_FALSE(local.Exists("c.bin"));
            // The alert may come after the task has gone, so the loop runs on a little before the
            // lists are read.
            PumpFor(20ms);
            EXPECT_FALSE(alerts.Errors().empty() && alerts.Resources().empty()) << "the failure is reported";
        }
        // Done while d is still in scope, because the task holds the addresses of its flags.
        Advance(600); // reap
    }
    // closed early: the partial data is kept
    files.SetFaults({});
}

TEST_F(DownloadFileTest, TheHeadersForkCountDoesNotDecideTheEnd)
{
    // servers announce all sorts of fork counts around their INFO and DATA forks
    remote.Write("docs/f.bin", Pattern(30000, 4));
    // The file is the same each time; only the count in the header changes, and the outcome must
    // not.
    for (std::uint16_t announced : {0, 1, 3}) {
        SCOPED_TRACE(announced);
        peer::TransferFaults f;
        f.forkCount = announced;
        files.SetFaults(f);
        std::filesystem::remove(local.At("f.bin"));
        FileDownload d;
        Start(d, "f.bin");
        ASSERT_TRUE(Run(d));
        EXPECT_FALSE(d.gone);
        EXPECT_EQ(local.Read("f.bin"), Pattern(30000, 4));
        EXPECT_FALSE(local.Exists("f.bin.mpf"));
        Advance(600); // reap
    }
    files.SetFaults({});
}

TEST_F(DownloadFileTest, AStalledTransferEndsWithAnError)
{
    remote.Write("docs/s.bin", Pattern(50000));
    peer::TransferFaults stall;
    stall.stallAfter = 3000;
    files.SetFaults(stall);
    FileDownload d;
    Start(d, "s.bin");
    ASSERT_TRUE(PumpUntil([&] { return d.task->received >= 3000; }));
    // The clock has stood still since the last byte, so the limit runs from there: one tick short
    // the task lives, and the next tick ends it.
    Advance(CMyDownloadTask::kStallLimit - 1);
    PumpFor(20ms);
    EXPECT_FALSE(d.gone);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return d.gone != 0; }));
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertNetworkError});
    EXPECT_GT(local.Read("s.bin.mpf").size(), 0u);
}

TEST_F(DownloadFileTest, QueuedInTheClientBehindARunningTransfer)
{
    remote.Write("docs/one.bin", Pattern(10000, 4));
    remote.Write("docs/two.bin", Pattern(10000, 5));
    peer::TransferFaults stall;
    // Keeps the first download running, so that the second has something to wait behind.
    stall.stallAfter = 100;
    files.SetFaults(stall);
    FileDownload first, second;
    Start(first, "one.bin");
    Start(second, "two.bin", false, true);
    ASSERT_TRUE(PumpUntil([&] { return first.task->received > 0; }));
    PumpFor(30ms);
    EXPECT_EQ(second.task->stage, CMyDownloadTask::kStageQueued);
    // Only the first download has asked the server; one queued in the client sends no request
    // until its turn.
    EXPECT_EQ(files.Server().RequestsOfType(202).size(), 1u);
    // Cleared before the delete, since the second download starts once the first is gone and would
    // otherwise stall as well.
    files.SetFaults({});
    delete first.task;
    ASSERT_TRUE(Run(second));
    ASSERT_FALSE(second.gone);
    EXPECT_EQ(local.Read("two.bin"), Pattern(10000, 5));
}

TEST_F(DownloadFileTest, BannerIsStoredAndItsSizeCapped)
{
    peer::Bytes banner = Pattern(30000, 6);
    files.SetBanner(banner);
    peer::TransferFaults f;
    // Five bytes follow the 30000 of the banner; received must stop at 30000 and the extra ones
    // must not reach the data.
    f.trailing = peer::ToBytes("extra");
    f.closeWhenSent = true;
    files.SetFaults(f);
    auto link = P("http://example.com/");
    auto* task = new CMyDownloadBannerTask(FourCC("GIFf"), link.data());
    ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
    // the application's copy is released again by message 1114; the task keeps its own
    ASSERT_EQ(task->received, banner.size());
    EXPECT_EQ(peer::Bytes(task->data, task->data + task->size), banner);
    auto header = files.Transfers().Sessions().back().header;
    EXPECT_EQ(header.kind, 2);
    EXPECT_EQ(header.ref, task->refNum);
    Advance(600);

    // One byte over the cap is the smallest size to be refused. The session count taken next shows
    // that no transfer connection is opened for it.
    files.SetNextTransferSize(CMyDownloadBannerTask::kMaxBannerSize + 1);
    auto sessions = files.Transfers().Sessions().size();
    // The pointer is not kept, as the task ends by itself; the wait counts unfinished tasks
    // instead.
    new CMyDownloadBannerTask(FourCC("GIFf"), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return UnfinishedTasks() == 0; }));
    PumpFor(20ms);
    EXPECT_EQ(files.Transfers().Sessions().size(), sessions);
    EXPECT_FALSE(alerts.Errors().empty());
}

} // namespace

#include "tests/peer/SocksProxy.h"

namespace {

TEST_F(DownloadFileTest, ThroughASocksFirewall)
{
    remote.Write("docs/f.bin", Pattern(20000, 9));
    peer::SocksProxy proxy;
    std::uint16_t socksPort = proxy.Start();
    std::string host = "127.0.0.1:" + std::to_string(socksPort);
    // From here on the downloads' transfer connections go through the proxy.
    UTransport::MakeAddress(app->firewallAddress, host.data(), Uint32(host.size()), socksPort);
    enum class Answer { Grant, Refuse, Silent };
    for (Answer answer : {Answer::Grant, Answer::Refuse, Answer::Silent}) {
        SCOPED_TRACE(int(answer));
        if (answer == Answer::Grant)
            proxy.Grant();
        else if (answer == Answer::Refuse)
            proxy.Refuse();
        else
            proxy.Silent();
        std::filesystem::remove(local.At("f.bin"));
        FileDownload d;
        Start(d, "f.bin");
        if (answer == Answer::Silent) {
            // The proxy's requests add up over the rounds, one for each download, so the third
            // belongs to this silent round.
            ASSERT_TRUE(PumpUntil([&] { return proxy.Requests().size() == 3; }));
            PumpFor(20ms);
            EXPECT_FALSE(d.gone);
            Advance(CMyDownloadTask::kStallLimit); // no answer ever: the task ends
        }
        ASSERT_TRUE(Run(d));
        if (answer == Answer::Grant) {
            EXPECT_FALSE(d.gone);
            EXPECT_EQ(local.Read("f.bin"), Pattern(20000, 9));
            // The proxy was asked for the port of the transfer server, not for its own.
            EXPECT_EQ(proxy.Requests().back().port, files.Transfers().Port());
        } else {
            EXPECT_TRUE(d.gone) << "the failed connect ends the task";
            EXPECT_FALSE(local.Exists("f.bin.mpf"));
        }
        Advance(600);
    }
    proxy.Stop();
}

TEST_F(DownloadFileTest, RateAndTimeLeftComeFromTheClock)
{
    remote.Write("docs/p.bin", Pattern(100000));
    peer::TransferFaults f;
    // With the data held at 40000 bytes, the rate and the time left depend on the clock alone.
    f.stallAfter = 40000;
    files.SetFaults(f);
    FileDownload d;
    Start(d, "p.bin");
    ASSERT_TRUE(PumpUntil([&] { return d.task->received == 40000; }));
    EXPECT_EQ(d.task->lastRate, 0u); // no time has passed: only the bar moves
    Advance(4000);
    // No more data comes in to bring the figures up to date, so the message has to prompt it.
    app->PostTasksChanged();
    ASSERT_TRUE(PumpUntil([&] { return d.task->lastRate != 0; }));
    // 40000 bytes in 4000 ms make 10000 bytes a second.
    EXPECT_EQ(d.task->lastRate, 10000u);
    EXPECT_EQ(d.task->lastReceived, 40000u);
    // Whole seconds for the rest of the stream, framing included: the data alone leaves 60000
    // bytes, or 6 seconds, and the division drops any remainder.
    EXPECT_EQ(d.task->lastTimeLeft, (peer::FlatSize("p.bin", 100000) - 40000) / 10000);
}

} // namespace
