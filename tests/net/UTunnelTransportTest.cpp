// The HTTP tunnel against the peer's tunnel end, which relays to its Mirolan
// server; and the tunnel's frames on their own.
#include "framework/net/UTunnelTransport.h"

#include "framework/net/UTunnelFrame.h"
#include "tests/net/TransportTestSupport.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/TunnelServer.h"

#include <gtest/gtest.h>
#include <memory>

using namespace transport_test;

namespace {

const Uint8 kHandshake[12] = {'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2};

// A keep-alive request: 20-byte header and an empty field list.
std::vector<Uint8> KeepAlive(Uint32 id)
{
    std::vector<Uint8> b = {0, 0, 0x01, 0xF4, Uint8(id >> 24), Uint8(id >> 16), Uint8(id >> 8), Uint8(id),
        0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0};
    return b;
}

class TunnelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("http_proxy");
        UApplication::Init();
        UTransport::Init();
        mServerPort = mServer.Start();
        mTunnel.SetTarget(mServerPort);
        mTunnelPort = mTunnel.Start();
    }
    void TearDown() override
    {
        UTransport::Dispose(mTransport);
        UTunnelTransport::QuitProc(); // closing connections get their last bytes out
        if (mLoop)
            platform::SetMainLoop(nullptr);
        UTransport::Init();
        EXPECT_TRUE(mTunnel.Problems().empty()) << mTunnel.Problems().front();
    }
    // Timers run on a clock that moves only when told: a loaded machine then
    // never lets a real-time pause fire in the middle of a test.
    void UseManualClock()
    {
        UTunnelTransport::QuitProc();
        mLoop = platform::CreatePollEventLoop(&mClock);
        platform::SetMainLoop(mLoop.get());
        UTransport::Init(); // the module's sweep timer on this loop too
    }
    TTransport Connect()
    {
        mTransport = UTransport::New(1, false, 0);
        UTransport::SetMessageHandler(mTransport, SRecorder::Proc, &mRecord);
        STransportAddress a;
        UTransport::Connect(mTransport, &a, LoopbackAddress(a, mTunnelPort), 30);
        return mTransport;
    }
    bool WaitFor(Uint32 id, int ms = 5000)
    {
        return PumpUntil([&] { return mRecord.Has(id); }, ms);
    }
    // The next whole message from the server (header and data).
    std::vector<Uint8> ReceiveMessage()
    {
        std::vector<Uint8> header(20);
        if (!PumpUntil([&] { return UTransport::ReceiveReady(mTransport, 20); }))
            return {};
        EXPECT_EQ(UTransport::Receive(mTransport, header.data(), 20), 20u);
        Uint32 size = (Uint32(header[16]) << 24) | (Uint32(header[17]) << 16) | (Uint32(header[18]) << 8) | header[19];
        std::vector<Uint8> data(size);
        Uint32 got = 0;
        PumpUntil([&] {
            got += UTransport::Receive(mTransport, data.data() + got, size - got);
            return got == size;
        });
        header.insert(header.end(), data.begin(), data.begin() + got);
        return header;
    }
    void SendKeepAlive(Uint32 id)
    {
        std::vector<Uint8> m = KeepAlive(id);
        UTransport::Send(mTransport, m.data(), Uint32(m.size()));
    }

    platform::clock::ManualClock mClock;
    std::unique_ptr<platform::EventLoop> mLoop;
    peer::MirolanServer mServer;
    peer::TunnelServer mTunnel;
    Uint16 mServerPort = 0;
    Uint16 mTunnelPort = 0;
    TTransport mTransport = nullptr;
    SRecorder mRecord;
};

Uint32 gMonitorSent = 0, gMonitorReceived = 0;
void CountTraffic(TTransport, const void*, Uint32 count, Uint16 direction)
{
    (direction ? gMonitorSent : gMonitorReceived) += count;
}

} // namespace

TEST_F(TunnelTest, SessionWithFillersAndReopens)
{
    TTransport t = Connect();
    gMonitorSent = gMonitorReceived = 0;
    UTransport::SetDataMonitor(t, CountTraffic);
    EXPECT_EQ(UTransport::GetState(t), 2);
    // Sent before the tunnel is up: held back, then framed once.
    UTransport::Send(t, kHandshake, sizeof kHandshake);
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    EXPECT_EQ(UTransport::GetState(t), 3);
    EXPECT_TRUE(UTransport::IsConnected(t));

    // Both requests name one tunnel, and the host as the socket reaches it.
    ASSERT_TRUE(mTunnel.WaitForRequests(2));
    std::vector<peer::TunnelRequest> requests = mTunnel.Requests();
    const peer::TunnelRequest& post = requests[0].method == "POST" ? requests[0] : requests[1];
    const peer::TunnelRequest& get = requests[0].method == "POST" ? requests[1] : requests[0];
    std::string host = "127.0.0.1:" + std::to_string(mTunnelPort);
    EXPECT_EQ(post.target, "http://" + host + "/" + post.tunnelId);
    EXPECT_EQ(post.tunnelId, get.tunnelId);
    EXPECT_EQ(post.headerLines, (std::vector<std::string>{"Proxy-Connection: Keep-Alive", "Pragma: no-cache",
        "Host: " + host, "Content-Length: 999999999", "Content-Type: mirolan/protocol"}));
    EXPECT_EQ(get.headerLines, (std::vector<std::string>{"Proxy-Connection: Keep-Alive", "Pragma: no-cache",
        "Host: " + host, "Accept: mirolan/protocol"}));

    std::vector<Uint8> answer(8);
    ASSERT_TRUE(PumpUntil([&] { return UTransport::ReceiveReady(t, 8); }));
    ASSERT_EQ(UTransport::Receive(t, answer.data(), 8), 8u);
    EXPECT_EQ(answer, (std::vector<Uint8>{'T', 'R', 'T', 'P', 0, 0, 0, 0}));

    // The POST and its fillers make four bursts; the handshake, held back, follows as one data frame.
    ASSERT_TRUE(PumpUntil([&] { return mTunnel.Frames().size() >= 5; }));
    std::vector<peer::TunnelFrame> frames = mTunnel.Frames();
    EXPECT_EQ(post.rawHead.size() + 8 + frames[0].length, 14336u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(frames[i].length + 8, 14336u);
    EXPECT_EQ(frames[4].type, 1u);
    EXPECT_EQ(frames[4].length, 12u);

    SendKeepAlive(1);
    ASSERT_TRUE(mServer.WaitForRequest(500).has_value());
    std::vector<Uint8> reply = ReceiveMessage();
    ASSERT_EQ(reply.size(), 22u);
    EXPECT_EQ(reply[1], 1); // a reply
    EXPECT_EQ(reply[7], 1); // to id 1

    // The server drops the GET: a new GET for the same tunnel, and the owner notices nothing.
    mTunnel.DropDownstream();
    ASSERT_TRUE(PumpUntil([&] { return mTunnel.Requests().size() >= 3; }));
    EXPECT_EQ(mTunnel.Requests()[2].method, "GET");
    EXPECT_EQ(mTunnel.Requests()[2].tunnelId, post.tunnelId);
    SendKeepAlive(2);
    reply = ReceiveMessage();
    ASSERT_EQ(reply.size(), 22u);
    EXPECT_EQ(reply[7], 2);

    // The same for the POST.
    mTunnel.DropUpstream();
    ASSERT_TRUE(PumpUntil([&] { return mTunnel.Requests().size() >= 4; }));
    EXPECT_EQ(mTunnel.Requests()[3].method, "POST");
    SendKeepAlive(3);
    reply = ReceiveMessage();
    ASSERT_EQ(reply.size(), 22u);
    EXPECT_EQ(reply[7], 3);
    EXPECT_FALSE(mRecord.Has(kMsgTransportClosed));
    EXPECT_EQ(mRecord.Count(kMsgTransportConnected), 1u);
    EXPECT_EQ(mServer.Handshakes().size(), 1u); // one stream to the server throughout
    // The monitor sees the owner's stream only, not requests and fillers.
    EXPECT_EQ(gMonitorSent, 12u + 3 * 22);
    EXPECT_EQ(gMonitorReceived, 8u + 3 * 22);

    // Disconnecting ends the upstream with the end-of-stream frame.
    UTransport::Disconnect(t);
    ASSERT_TRUE(WaitFor(kMsgTransportClosed));
    EXPECT_FALSE(UTransport::IsConnected(t));
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<peer::TunnelFrame> f = mTunnel.Frames();
        return !f.empty() && f.back().type == 0 && f.back().length == 0;
    }));
}

TEST_F(TunnelTest, SendsArePaddedToABurst)
{
    struct Row { Uint32 size; Uint32 fillerTotal; };
    const Row rows[] = {{100, 14228}, {14320, 0}, {20000, 0}, {14319, 9}, {14300, 28}};
    // The pause after a send would add an idle filler of its own after two
    // seconds: on a busy machine that can come between the frames counted here.
    UseManualClock();
    TTransport t = Connect();
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    UTransport::Send(t, kHandshake, sizeof kHandshake);
    ASSERT_TRUE(mServer.WaitForHandshakes(1));
    // the handshake's filler follows it: count from after it
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<peer::TunnelFrame> f = mTunnel.Frames();
        return f.size() >= 2 && f.back().type == 2 && f[f.size() - 2].length == sizeof kHandshake;
    }));
    for (const Row& r : rows) {
        size_t before = mTunnel.Frames().size();
        std::vector<Uint8> data(r.size, 0);
        // Field lists of zeros are harmless to the server only as whole messages: send
        // a header that announces them, so the server reads them as one request.
        data[3] = 0xF4;
        data[2] = 0x01;
        Uint32 body = r.size - 20;
        data[12] = data[16] = Uint8(body >> 24);
        data[13] = data[17] = Uint8(body >> 16);
        data[14] = data[18] = Uint8(body >> 8);
        data[15] = data[19] = Uint8(body);
        data[7] = 9;
        UTransport::Send(t, data.data(), r.size);
        size_t expected = before + (r.fillerTotal ? 2 : 1);
        ASSERT_TRUE(PumpUntil([&] { return mTunnel.Frames().size() >= expected; })) << r.size;
        std::vector<peer::TunnelFrame> f = mTunnel.Frames();
        EXPECT_EQ(f[before].type, 1u);
        EXPECT_EQ(f[before].length, r.size);
        if (r.fillerTotal) {
            EXPECT_EQ(f[before + 1].type, 2u) << r.size;
            EXPECT_EQ(f[before + 1].length + 8, r.fillerTotal) << r.size;
        }
        PumpFor(20);
        if (!r.fillerTotal) {
            EXPECT_EQ(mTunnel.Frames().size(), before + 1) << r.size; // no filler after a full burst
        }
    }
}

TEST_F(TunnelTest, EndOfStreamFromTheServerCloses)
{
    TTransport t = Connect();
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    mTunnel.EndStream();
    ASSERT_TRUE(WaitFor(kMsgTransportClosed));
    EXPECT_FALSE(UTransport::IsConnected(t));
}

TEST_F(TunnelTest, DataHeldBackWhileDownIsCapped)
{
    mTunnel.SetReplyHead("HTTP/1.0 200 OK\r\n"); // never ends: the tunnel never comes up
    TTransport t = Connect();
    ASSERT_TRUE(PumpUntil([&] { return mTunnel.Requests().size() == 2; }));
    std::vector<Uint8> block(1 << 20, 0x55);
    for (int i = 0; i < 9 && !mRecord.Has(kMsgTransportClosed); ++i) {
        UTransport::Send(t, block.data(), Uint32(block.size()));
        UApplication::ProcessMessages();
    }
    EXPECT_TRUE(mRecord.Has(kMsgTransportClosed));
    EXPECT_EQ(UTransport::GetUnsentSize(t), 0u);
    EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, kErrorTransactionTimeout));
    // Nothing of it reached the server.
    for (const peer::TunnelFrame& f : mTunnel.Frames())
        EXPECT_NE(f.type, 1u);
}

TEST_F(TunnelTest, ConnectTimesOutAfter30Seconds)
{
    platform::clock::ManualClock clock;
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    platform::SetMainLoop(loop.get());
    mTunnel.SetReplyHead("HTTP/1.0 200 OK\r\n"); // no empty line: never up
    TTransport t = Connect();
    ASSERT_TRUE(PumpUntil([&] { return mTunnel.Requests().size() == 2; }));
    PumpFor(20);
    clock.Advance(29999);
    PumpFor(20);
    EXPECT_FALSE(mRecord.Has(kMsgTransportClosed));
    EXPECT_EQ(UTransport::GetState(t), 2);
    clock.Advance(1);
    EXPECT_TRUE(WaitFor(kMsgTransportClosed));
    EXPECT_TRUE(FailsWith([&] { UTransport::GetState(t); }, kErrorClassNetwork, kErrorTransactionTimeout));
    UTransport::Dispose(t);
    mTransport = nullptr;
    UTunnelTransport::QuitProc();
    platform::SetMainLoop(nullptr);
}

TEST(UTunnelFrame, ReaderTakesFramesInAnyPieces)
{
    std::vector<Uint8> stream;
    auto frame = [&](Uint32 type, const std::string& payload) {
        Uint8 h[8];
        WriteTunnelFrameHeader(h, type, Uint32(payload.size()));
        stream.insert(stream.end(), h, h + 8);
        stream.insert(stream.end(), payload.begin(), payload.end());
    };
    frame(2, "fill");
    frame(1, "hello ");
    frame(1, "");
    frame(2, std::string(300, 'f'));
    frame(1, "world");
    for (size_t piece : {size_t(1), size_t(3), size_t(8), size_t(1000)}) {
        CTunnelFrameReader reader;
        std::string got;
        for (size_t i = 0; i < stream.size(); i += piece) {
            size_t n = std::min(piece, stream.size() - i);
            ASSERT_TRUE(reader.Feed(stream.data() + i, Uint32(n),
                [](void* c, const Uint8* d, Uint32 k) { static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), k); },
                &got));
        }
        EXPECT_EQ(got, "hello world") << piece;
        EXPECT_EQ(reader.GetFramesDone(), 5u) << piece;
        EXPECT_FALSE(reader.IsInsideData());
    }
    CTunnelFrameReader reader;
    Uint8 end[8] = {};
    EXPECT_FALSE(reader.Feed(end, 8, nullptr, nullptr)); // end of stream
    EXPECT_TRUE(reader.IsFailed());
    reader.Reset();
    Uint8 partial[10];
    WriteTunnelFrameHeader(partial, 1, 5);
    EXPECT_TRUE(reader.Feed(partial, 10, nullptr, nullptr));
    EXPECT_TRUE(reader.IsInsideData());
    EXPECT_EQ(reader.GetBytesToFrameEnd(), 3u);
}

TEST(UTunnelFrame, ReplyHeaderEnd)
{
    struct Row { std::string text; Uint32 end; };
    const Row rows[] = {
        {"HTTP/1.0 200 OK\r\nContent-Type: x\r\n\r\nDATA", 36},
        {"HTTP/1.0 200 OK\r\n\r\n", 19},
        {"HTTP/1.0 200 OK\r\n", 0},              // no empty line yet
        {"HTTP/1.0 200 OK\r\nA", 0},             // a line needs two more bytes after it
        {"HTTP/1.0 200 OK\n\n", 0},              // bare line feeds do not count
        {std::string(300, 'a') + "\r\n\r\n", 0}, // a line over 256 bytes
        {"", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindTunnelReplyHeaderEnd(reinterpret_cast<const Uint8*>(r.text.data()), Uint32(r.text.size())), r.end)
            << r.text.substr(0, 40);
}

TEST(UTunnelFrame, GuidText)
{
    Uint8 g[16];
    for (int i = 0; i < 16; ++i)
        g[i] = Uint8(i);
    char text[40];
    EXPECT_EQ(UTunnelTransport::GuidToText(g, text, sizeof text), 36u);
    EXPECT_EQ(std::string(text, 36), "03020100-0504-0706-0809-0A0B0C0D0E0F");
    EXPECT_EQ(UTunnelTransport::GuidToText(g, text, 35), 0u);
}

TEST_F(TunnelTest, GivenUpConnectionsAreSweptOrFinishedAtQuit)
{
    for (int atQuit = 0; atQuit < 2; ++atQuit) {
        UTunnelTransport::QuitProc();
        UTransport::Init();
        UTransport::Dispose(mTransport);
        mRecord = SRecorder();
        TTransport t = Connect();
        ASSERT_TRUE(WaitFor(kMsgTransportConnected));
        size_t framesBefore = mTunnel.Frames().size();
        UTransport::Disconnect(t);
        EXPECT_EQ(UTunnelTransport::CountClosingConnections(), 2u);
        if (atQuit) {
            UTunnelTransport::QuitProc(); // sends what is left, then lets go
        } else {
            ASSERT_TRUE(PumpUntil([&] { UTunnelTransport::SweepProc(); return UTunnelTransport::CountClosingConnections() == 0; }));
        }
        EXPECT_EQ(UTunnelTransport::CountClosingConnections(), 0u);
        ASSERT_TRUE(PumpUntil([&] {
            std::vector<peer::TunnelFrame> f = mTunnel.Frames();
            return f.size() > framesBefore && f.back().type == 0;
        })) << atQuit;
    }
}

TEST_F(TunnelTest, AnAbortResetsBothConnectionsAndLeavesNoneClosing)
{
    TTransport t = Connect();
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    ASSERT_TRUE(mTunnel.WaitForTunnels(1));
    const std::size_t framesBefore = mTunnel.Frames().size();
    UTransport::Abort(t);
    mTransport = nullptr;
    EXPECT_EQ(UTunnelTransport::CountClosingConnections(), 0u) << "no end frame waits to be sent";
    UTunnelTransport::QuitProc();
    EXPECT_EQ(mTunnel.Frames().size(), framesBefore);
}

TEST_F(TunnelTest, MessagesCutAcrossFramesArriveWhole)
{
    // The server end frames what the server writes as it comes: a reply
    // written in 7-byte pieces arrives with its header split over frames.
    peer::Bytes body(200000);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = Uint8(i * 7);
    mServer.QueueReply(500, peer::Reply::Raw(body).Pieces(7, std::chrono::milliseconds(0)));
    mServer.QueueReply(500, peer::Reply::Raw(body));
    TTransport t = Connect();
    ASSERT_TRUE(WaitFor(kMsgTransportConnected));
    UTransport::Send(t, kHandshake, sizeof kHandshake);
    std::vector<Uint8> answer(8);
    ASSERT_TRUE(PumpUntil([&] { return UTransport::ReceiveReady(t, 8); }));
    ASSERT_EQ(UTransport::Receive(t, answer.data(), 8), 8u);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            mTunnel.SetPadding(true);
            mTunnel.SetDownstreamPacing({std::chrono::milliseconds(0), 1000, std::chrono::milliseconds(0)});
        }
        SendKeepAlive(Uint32(round + 1));
        std::vector<Uint8> reply = ReceiveMessage();
        ASSERT_EQ(reply.size(), 20 + body.size()) << round;
        EXPECT_EQ(reply[7], round + 1);
        EXPECT_TRUE(std::equal(body.begin(), body.end(), reply.begin() + 20)) << round;
    }
}
