// A worker thread downloads over TCP into a file that another thread reads,
// the way the movie download uses the library.
#include "StreamingTestSupport.h"

#include "streaming/library/CException.h"
#include "streaming/library/CFSLocalFileRefWin.h"
#include "streaming/library/CLocalFile.h"
#include "streaming/library/CSyncTCPIOStream.h"
#include "streaming/library/CThread.h"

#include "tests/peer/RawServer.h"

#include <atomic>

using namespace Orvix;

namespace {

class Downloader : public CThread {
public:
    Downloader(std::uint16_t port, const CFSRef& ref) : mAddress(CString("127.0.0.1"), port), mFile(ref) {}

    std::atomic<std::uint32_t> failure{0};
    std::atomic<std::uint64_t> written{0};

protected:
    void OnStart() override
    {
        mFile.Open(CLocalFile::kWrite, CLocalFile::kShareRead);
        mStream.Buffer().Open(mAddress);
        std::uint32_t request[2] = {0x4D525846, 7};
        mStream.Buffer().WriteValue(&request[0], 4);
        mStream.Buffer().WriteValue(&request[1], 4);
    }
    std::int32_t Step() override
    {
        std::uint8_t block[4096];
        try {
            std::uint32_t n = mStream.Buffer().Read(block, sizeof block);
            mFile.Write(block, n);
            written += n;
        } catch (const CException& e) {
            failure = e.Code(); // the peer's close ends the download
            SetRunning(false);
        }
        return 0;
    }

private:
    CNetAddress mAddress;
    CSyncTCPIOStream mStream;
    CLocalFile mFile;
};

TEST(Download, AWorkerWritesWhileAnotherThreadReads)
{
    streamingtest::Watchdog dog;
    streamingtest::TempFolder dir;
    peer::RawServer raw;
    std::uint16_t port = raw.Start();
    CFSLocalFileRefWin ref(dir.Ref("movie.tmp"));
    peer::Bytes body(300000);
    for (std::size_t i = 0; i < body.size(); i++)
        body[i] = std::uint8_t(i * 13);

    Downloader worker(port, ref);
    worker.Resume();
    ASSERT_TRUE(raw.WaitForRawReceived(0, 8));
    EXPECT_EQ(peer::ToText(raw.RawReceived(0)), std::string("MRXF\0\0\0\7", 8));
    raw.SendRaw(0, body, peer::WritePacing{peer::Millis(0), 20000, peer::Millis(2)});
    raw.Close(0);

    // the reader follows the writer through its own handle
    CLocalFile reader(ref);
    while (!reader.IsOpen()) {
        try {
            reader.Open(CLocalFile::kRead, CLocalFile::kShareReadWrite);
        } catch (const CException&) {
            CThread::Sleep(1);
        }
    }
    peer::Bytes seen;
    std::uint64_t at = 0;
    std::uint8_t block[8192];
    while (seen.size() < body.size()) {
        std::uint32_t n = reader.ReadAt(block, sizeof block, at);
        seen.insert(seen.end(), block, block + n);
        if (n == 0)
            CThread::Sleep(1);
    }
    while (!worker.IsFinished())
        CThread::Sleep(1);
    EXPECT_EQ(seen, body);
    EXPECT_EQ(worker.written.load(), body.size());
    EXPECT_EQ(worker.failure.load(), 0x4000au);
    EXPECT_EQ(reader.GetSize(), body.size());
}

} // namespace
