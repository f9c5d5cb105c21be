// The socket transport over real loopback TCP against the test peer.
#include "framework/net/UTransport.h"

#include "framework/base/CPtrList.h"
#include "framework/net/URegularTransport.h"
#include "tests/net/TransportTestSupport.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/SocksProxy.h"
#include "tests/support/RefusingPort.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace transport_test;

namespace {

// Reads everything and answers nothing.
class SinkServer : public peer::PeerServer {
public:
    SinkServer() : PeerServer("sink") {}
    ~SinkServer() override { Stop(); }

protected:
    void OnInput(Conn& c) override { c.in.clear(); }
};

const Uint8 kHandshake[12] = {'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2};

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("http_proxy");
        UApplication::Init();
        UTransport::Init();
    }
    void TearDown() override
    {
        UTransport::Dispose(mTransport);
        UApplication::ProcessMessages();
    }
    TTransport Make()
    {
        mTransport = UTransport::New(1, true, 0);
        UTransport::SetMessageHandler(mTransport, SRecorder::Proc, &mRecord);
        return mTransport;
    }
    bool WaitFor(Uint32 id, int ms = 30000)
    {
        return PumpUntil([&] { return mRecord.Has(id); }, ms);
    }

    TTransport mTransport = nullptr;
    SRecorder mRecord;
};

struct SMonitorLog {
    static Uint32 sent, received;
    static void Proc(TTransport, const void*, Uint32 count, Uint16 direction)
    {
        (direction ? sent : received) += count;
        throw 1; // swallowed by the transport
    }
};
Uint32 SMonitorLog::sent = 0;
Uint32 SMonitorLog::received = 0;

} // namespace

TEST_F(TransportTest, ConnectSendReceiveAndCloseInOrder)
{
    peer::MirolanServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    SMonitorLog::sent = SMonitorLog::received = 0;
    UTransport::SetDataMonitor(t, SMonitorLog::Proc);
    STransportAddress a;
    UTransport::Connect(t, &a, LoopbackAddress(a, port), 30);
    EXPECT_EQ(UTransport::GetState(t), 1);
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    EXPECT_TRUE(UTransport::IsConnected(t));
    EXPECT_EQ(UTransport::GetState(t), 3);
    EXPECT_EQ(mRecord.refs[0], t); // the facade is the ref

    UTransport::Send(t, kHandshake, sizeof kHandshake);
    ASSERT_TRUE(PumpUntil([&] { return UTransport::ReceiveReady(t, 8); }));
    EXPECT_EQ(UTransport::GetReceiveSize(t), 8u);
    Uint8 answer[16];
    ASSERT_EQ(UTransport::Receive(t, answer, sizeof answer), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 4), "TRTP");
    EXPECT_EQ(SMonitorLog::sent, 12u);
    EXPECT_EQ(SMonitorLog::received, 8u);

    server.Close(0);
    ASSERT_TRUE(WaitFor(kMsgTransportClosed));
    EXPECT_FALSE(UTransport::IsConnected(t));
    // 105 first, 103 last, only data in between.
    EXPECT_EQ(mRecord.ids.front(), Uint32(kMsgTransportConnected));
    EXPECT_EQ(mRecord.ids.back(), Uint32(kMsgTransportClosed));
    EXPECT_EQ(mRecord.Count(kMsgTransportConnected), 1u);
    EXPECT_EQ(mRecord.Count(kMsgTransportClosed), 1u);
    EXPECT_EQ(mRecord.Count(kMsgTransportConnectFailed), 0u);
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(TransportTest, ConnectRefusedPosts106AndGetStateRaisesIt)
{
    RefusingPort nobody; // nothing listens there
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, LoopbackAddress(a, nobody.port), 30);
    ASSERT_TRUE(WaitFor(kMsgTransportConnectFailed));
    EXPECT_FALSE(mRecord.Has(kMsgTransportConnected));
    EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, 104));
}

TEST_F(TransportTest, HostNameIsLookedUpWithoutWaiting)
{
    peer::MirolanServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, TextAddress(a, "localhost:" + std::to_string(port)), 30);
    EXPECT_EQ(UTransport::GetState(t), 1); // still looking up
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    ASSERT_TRUE(server.WaitForConnections(1));
}

TEST_F(TransportTest, UnknownHostFailsAs8_101)
{
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, TextAddress(a, "no-such-host.invalid", 5500), 30);
    ASSERT_TRUE(WaitFor(kMsgTransportConnectFailed, 20000));
    EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, kErrorHostNotFound));
}

TEST_F(TransportTest, BadAddressesFailAs8_101)
{
    struct Row { const char* what; std::function<Uint32(STransportAddress&)> make; };
    const Row rows[] = {
        {"size under 6", [](STransportAddress& a) { LoopbackAddress(a, 80); return 5u; }},
        {"unknown type", [](STransportAddress& a) { LoopbackAddress(a, 80); a.type = 3; return 12u; }},
        {"type 2 under 12", [](STransportAddress& a) { LoopbackAddress(a, 80); return 11u; }},
        {"type 2 port 0", [](STransportAddress& a) { return LoopbackAddress(a, 0); }},
        {"type 42 empty", [](STransportAddress& a) { return TextAddress(a, "", 80); }},
        {"type 42 short", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1", 80) - 1; }},
        {"no port at all", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1"); }},
        {"empty port", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1:"); }},
        {"letters", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1:55x0"); }},
        {"port 0", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1:0"); }},
        {"port too big", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1:65536"); }},
        {"port wraps", [](STransportAddress& a) { return TextAddress(a, "10.0.0.1:4294972796"); }},
        {"no host", [](STransportAddress& a) { return TextAddress(a, ":5500"); }},
        {"blank in host", [](STransportAddress& a) { return TextAddress(a, "a b:5500"); }},
        {"zero byte in host", [](STransportAddress& a) { return TextAddress(a, std::string("a\0b:5500", 8)); }},
    };
    for (const Row& r : rows) {
        TTransport t = UTransport::New(1, true, 0);
        STransportAddress a;
        Uint32 size = r.make(a);
        EXPECT_TRUE(FailsWith([&] { UTransport::Connect(t, &a, size, 30); }, kErrorClassNetwork, kErrorHostNotFound)) << r.what;
        EXPECT_TRUE(FailsWith([&] { UTransport::ConnectViaSocks(t, &a, size, &a, size, 0, 0); }, kErrorClassNetwork,
            kErrorHostNotFound)) << r.what;
        UTransport::Dispose(t);
    }
}

TEST_F(TransportTest, PortFromTextOrFromTheRecord)
{
    SinkServer server;
    Uint16 port = server.Start();
    for (int viaRecord = 0; viaRecord < 2; ++viaRecord) {
        TTransport t = UTransport::New(1, true, 0);
        SRecorder record;
        UTransport::SetMessageHandler(t, SRecorder::Proc, &record);
        STransportAddress a;
        Uint32 size = viaRecord ? TextAddress(a, "127.0.0.1", port) : TextAddress(a, "127.0.0.1:" + std::to_string(port));
        UTransport::Connect(t, &a, size, 30);
        EXPECT_TRUE(PumpUntil([&] { return record.Has(kMsgTransportConnected); }));
        UTransport::Dispose(t);
    }
}

TEST_F(TransportTest, WrongKindAndWrongStateAndNil)
{
    EXPECT_TRUE(FailsWith([] { UTransport::New(3, true, 0); }, kErrorClassNetwork, kErrorBadSocketKind));
    EXPECT_TRUE(FailsWith([] { UTransport::Send(nullptr, "x", 1); }, kErrorClassGeneral, kErrorNilArgument));
    UTransport::Dispose(nullptr);
    SinkServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    STransportAddress a;
    Uint32 size = LoopbackAddress(a, port);
    UTransport::Connect(t, &a, size, 30);
    EXPECT_TRUE(FailsWith([&] { UTransport::Connect(t, &a, size, 30); }, kErrorClassGeneral, 3));
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    EXPECT_TRUE(FailsWith([&] { UTransport::Connect(t, &a, size, 30); }, kErrorClassGeneral, 3));
}

TEST_F(TransportTest, WantedCountPostsOnceWhenReached)
{
    peer::MirolanServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, LoopbackAddress(a, port), 30);
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    ASSERT_TRUE(server.WaitForConnections(1));
    server.SendRaw(0, peer::Bytes(12, 0xAB));
    ASSERT_TRUE(PumpUntil([&] { return UTransport::GetReceiveSize(t) == 12; }));
    UApplication::ProcessMessages();
    mRecord.ids.clear();
    EXPECT_FALSE(UTransport::ReceiveReady(t, 20));
    PumpFor(50);
    EXPECT_EQ(mRecord.Count(kMsgTransportData), 0u);
    server.SendRaw(0, peer::Bytes(8, 0xCD));
    ASSERT_TRUE(WaitFor(kMsgTransportData));
    PumpFor(50);
    EXPECT_EQ(mRecord.Count(kMsgTransportData), 1u);
    EXPECT_TRUE(UTransport::ReceiveReady(t, 20));
    Uint8 buffer[32];
    ASSERT_EQ(UTransport::Receive(t, buffer, 20), 20u);
    EXPECT_EQ(buffer[11], 0xAB);
    EXPECT_EQ(buffer[12], 0xCD);
    EXPECT_EQ(UTransport::GetReceiveSize(t), 0u);
}

TEST_F(TransportTest, ReceiveBufferTakesEverything)
{
    peer::MirolanServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, LoopbackAddress(a, port), 30);
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    ASSERT_TRUE(server.WaitForConnections(1));
    server.SendRaw(0, peer::Bytes(300, 7));
    ASSERT_TRUE(PumpUntil([&] { return UTransport::GetReceiveSize(t) == 300; }));
    EXPECT_FALSE(UTransport::ReceiveReady(t, 400)); // holds the 300 read ahead
    void* buffer = nullptr;
    Uint32 size = 0;
    ASSERT_TRUE(UTransport::ReceiveBuffer(t, buffer, size));
    EXPECT_EQ(size, 300u);
    EXPECT_EQ(static_cast<Uint8*>(buffer)[299], 7);
    UTransport::DisposeBuffer(buffer);
    EXPECT_FALSE(UTransport::ReceiveBuffer(t, buffer, size));
}

TEST_F(TransportTest, SendQueueNotifyWhenSentAndDisconnectWhenSent)
{
    SinkServer server;
    Uint16 port = server.Start();
    // Nothing is read until the queue has been looked at: a peer draining
    // while this thread waits for a core would empty it first.
    server.PauseReading(true);
    // The socket transport itself, as the tunnel uses it.
    TRegularTransport t = URegularTransport::New(1);
    URegularTransport::SetMessageHandler(t, SRecorder::Proc, &mRecord, t);
    STransportAddress a;
    URegularTransport::Connect(t, &a, LoopbackAddress(a, port));
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    const Uint32 kBlock = 4 << 20;
    for (int i = 0; i < 3; ++i) {
        Uint8* b = static_cast<Uint8*>(URegularTransport::NewBuffer(kBlock));
        std::memset(b, 'a' + i, kBlock);
        URegularTransport::SendBuffer(t, b);
    }
    // The socket buffers of a connection that is not read cannot take 12 MiB.
    ASSERT_GT(URegularTransport::GetUnsentSize(t), kBlock);
    EXPECT_FALSE(URegularTransport::IsSendQueueEmpty(t));
    URegularTransport::NotifyWhenSent(t);
    UApplication::ProcessMessages();
    EXPECT_FALSE(mRecord.Has(kMsgTransportReadyToSend));
    server.PauseReading(false);
    // 12 MiB through loopback under the sanitizers on a busy machine
    ASSERT_TRUE(WaitFor(kMsgTransportReadyToSend, 120000));
    EXPECT_LE(URegularTransport::GetUnsentSize(t), kBlock);
    EXPECT_TRUE(URegularTransport::IsSendQueueEmpty(t));

    URegularTransport::DisconnectWhenSent(t);
    ASSERT_TRUE(PumpUntil([&] { return server.IsClosed(0); }, 120000));
    EXPECT_EQ(URegularTransport::GetUnsentSize(t), 0u);
    // The shut-down came after the last byte (the peer records the first 16 MiB).
    peer::Bytes got = server.RawReceived(0);
    EXPECT_EQ(got.size(), std::min<size_t>(3 * kBlock, peer::PeerServer::kRawRecordLimit));
    EXPECT_EQ(got.back(), 'a' + int((got.size() - 1) / kBlock));
    ASSERT_TRUE(WaitFor(kMsgTransportClosed));
    // Told once, though the rest of the queue went out after it.
    EXPECT_EQ(mRecord.Count(kMsgTransportReadyToSend), 1u);
    URegularTransport::Dispose(t);
}

TEST_F(TransportTest, DisconnectDropsUnsentDataAndCloses)
{
    SinkServer server;
    Uint16 port = server.Start();
    TTransport t = Make();
    STransportAddress a;
    UTransport::Connect(t, &a, LoopbackAddress(a, port), 30);
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    std::vector<Uint8> big(8 << 20, 1);
    UTransport::Send(t, big.data(), Uint32(big.size()));
    UTransport::Disconnect(t);
    EXPECT_EQ(UTransport::GetUnsentSize(t), 0u);
    ASSERT_TRUE(WaitFor(kMsgTransportClosed));
    EXPECT_FALSE(UTransport::IsConnected(t));
}

TEST_F(TransportTest, PostMessageReachesTheOwner)
{
    TTransport t = Make();
    UTransport::PostMessage(t, kMsgTransportTimeout, nullptr, 0, 0);
    UApplication::ProcessMessages();
    ASSERT_EQ(mRecord.ids.size(), 1u);
    EXPECT_EQ(mRecord.ids[0], Uint32(kMsgTransportTimeout));
    EXPECT_EQ(mRecord.refs[0], t);
}

// SOCKS 4

class SocksTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        mServerPort = mServer.Start();
        mProxy.Redirect(mServerPort);
        mProxyPort = mProxy.Start();
    }
    void ConnectThroughProxy(bool proxyAsText = true)
    {
        TTransport t = Make();
        STransportAddress destination, proxy;
        Uint32 dSize = TextAddress(destination, "localhost", 5500);
        Uint32 pSize = proxyAsText ? TextAddress(proxy, "127.0.0.1:" + std::to_string(mProxyPort))
                                   : LoopbackAddress(proxy, mProxyPort);
        UTransport::ConnectViaSocks(t, &destination, dSize, &proxy, pSize, 0, 0);
        EXPECT_EQ(UTransport::GetState(t), 1);
    }

    peer::MirolanServer mServer;
    peer::SocksProxy mProxy;
    Uint16 mServerPort = 0;
    Uint16 mProxyPort = 0;
};

TEST_F(SocksTest, GrantedConnectSendsTheRequestAndRelays)
{
    ConnectThroughProxy();
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    EXPECT_EQ(UTransport::GetState(mTransport), 3);
    ASSERT_TRUE(mProxy.WaitForRequests(1));
    EXPECT_EQ(mProxy.Requests()[0].raw, (peer::Bytes{4, 1, 0x15, 0x7C, 127, 0, 0, 1, 'x', 0}));
    UTransport::Send(mTransport, kHandshake, sizeof kHandshake);
    ASSERT_TRUE(PumpUntil([&] { return UTransport::ReceiveReady(mTransport, 8); }));
    Uint8 answer[8];
    ASSERT_EQ(UTransport::Receive(mTransport, answer, 8), 8u);
    EXPECT_EQ(answer[0], 'T');
}

TEST_F(SocksTest, RepliesGrantedOrRefused)
{
    struct Row { const char* what; std::function<void(peer::SocksProxy&)> answer; bool granted; };
    const Row rows[] = {
        {"00 5A", [](peer::SocksProxy& p) { p.Grant(0); }, true},
        {"04 5A", [](peer::SocksProxy& p) { p.Grant(4); }, true},
        {"in two pieces", [](peer::SocksProxy& p) { p.Grant(0); p.SetAnswerPacing({std::chrono::milliseconds(0), 3, std::chrono::milliseconds(30)}); }, true},
        {"00 5B", [](peer::SocksProxy& p) { p.Refuse(91, 0); }, false},
        {"05 5A", [](peer::SocksProxy& p) { p.AnswerRaw({5, 90, 0, 0, 0, 0, 0, 0}); }, false},
        {"closed early", [](peer::SocksProxy& p) { p.AnswerRaw({0, 90, 0}); }, false},
    };
    for (const Row& r : rows) {
        r.answer(mProxy);
        TTransport t = UTransport::New(1, true, 0);
        SRecorder record;
        UTransport::SetMessageHandler(t, SRecorder::Proc, &record);
        STransportAddress destination, proxy;
        Uint32 dSize = LoopbackAddress(destination, 5500);
        Uint32 pSize = LoopbackAddress(proxy, mProxyPort);
        UTransport::ConnectViaSocks(t, &destination, dSize, &proxy, pSize, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return record.Has(kMsgTransportConnected) || record.Has(kMsgTransportConnectFailed); }))
            << r.what;
        if (r.granted) {
            EXPECT_TRUE(record.Has(kMsgTransportConnected)) << r.what;
            EXPECT_EQ(UTransport::GetState(t), 3) << r.what;
        } else {
            EXPECT_TRUE(record.Has(kMsgTransportConnectFailed)) << r.what;
            EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, 104)) << r.what;
            PumpFor(20);
            EXPECT_FALSE(record.Has(kMsgTransportClosed)) << r.what; // a failed connect is not also a close
        }
        UTransport::Dispose(t);
        mProxy.SetAnswerPacing({});
    }
}

TEST_F(SocksTest, ProxyThatIsNotThereFails)
{
    RefusingPort gone;
    ASSERT_NE(gone.port, 0);
    const Uint16 port = gone.port;
    TTransport t = Make();
    STransportAddress destination, proxy;
    Uint32 dSize = LoopbackAddress(destination, 5500);
    UTransport::ConnectViaSocks(t, &destination, dSize, &proxy, LoopbackAddress(proxy, port), 0, 0);
    ASSERT_TRUE(WaitFor(kMsgTransportConnectFailed));
    EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, 104));
}

TEST_F(TransportTest, QueuedBuffersMoveWholeWithTheirTags)
{
    SinkServer server;
    Uint16 port = server.Start();
    for (int keep = 0; keep < 2; ++keep) {
        TRegularTransport t = URegularTransport::New(1);
        SRecorder record;
        URegularTransport::SetMessageHandler(t, SRecorder::Proc, &record, t);
        STransportAddress a;
        URegularTransport::Connect(t, &a, LoopbackAddress(a, port));
        ASSERT_TRUE(PumpUntil([&] { return record.Has(kMsgTransportConnected); }));
        const Uint32 kBlock = 8 << 20;
        for (Uint32 i = 0; i < 3; ++i) {
            void* b = URegularTransport::NewBuffer(kBlock);
            std::memset(b, 0, kBlock);
            URegularTransport::SetBufferTag(b, i + 1);
            URegularTransport::SendBuffer(t, b);
        }
        ASSERT_GT(URegularTransport::GetUnsentSize(t), 2 * kBlock); // the first went only in part
        CPtrList list;
        URegularTransport::TakeQueuedBuffers(t, list, keep != 0);
        EXPECT_EQ(URegularTransport::GetUnsentSize(t), 0u);
        ASSERT_EQ(list.GetCount(), keep ? 3u : 2u);
        for (Uint32 i = 1; i <= list.GetCount(); ++i) {
            auto* q = static_cast<URegularTransport::SQueuedBuffer*>(list.GetItem(i));
            EXPECT_EQ(q->size, kBlock);
            EXPECT_EQ(URegularTransport::GetBufferTag(q->data), keep ? i : i + 1);
            EXPECT_EQ(q->partlySent, keep && i == 1 ? 1 : 0);
            URegularTransport::DisposeBuffer(q->data);
            delete q;
        }
        list.Clear();
        URegularTransport::Dispose(t);
    }
}
