/*
 * Checks the TCP classes from the bottom up over loopback: address resolution, then the raw
 * connection, then the stream buffer and the stream that owns one. The fixture starts a fresh
 * RawServer before each of its tests, and the server's side is scripted to send, stall, close or
 * stop reading. Expected failures go through StreamFailure, which hands back the exception so that
 * its code and operation can be compared. Tests that touch connection 0 on the server first wait
 * until it has been accepted. Elapsed time tells a time-out from an immediate failure.
 */
#include "StreamingTestSupport.h"

#include "streaming/library/CNetTCPConnection.h"
#include "streaming/library/CNetworkException.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/CSyncTCPIOStream.h"
#include "streaming/library/CSyncTCPStreamBuffer.h"

#include "tests/peer/RawServer.h"
#include "tests/support/RefusingPort.h"

#include <chrono>
#include <cstring>

using namespace Orvix;

namespace {

using Clock = std::chrono::steady_clock;

CNetAddress Loopback(std::uint16_t port) { return CNetAddress(CString("127.0.0.1"), port); }

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the body and returns a copy of the stream exception it threw. If the body returns normally,
// the failure is recorded and an all-zero exception comes back, so the caller's comparisons still
// run. Other exception types pass through to the test framework.
template <class F>
CStreamException StreamFailure(F body)
{
    try {
        body();
    } catch (const CStreamException& e) {
        return e;
    }
    ADD_FAILURE() << "no stream exception";
    return CStreamException(0, 0, 0);
}

class Tcp : public ::testing::Test {
protected:
    void SetUp() override { port = raw.Start(); }
    peer::RawServer raw;
    std::uint16_t port = 0;
    streamingtest::Watchdog dog;
};

TEST(CNetAddress, DottedTextNeedsNoLookUpAndKeepsItsAddress)
{
    CNetAddress a(CString("127.0.0.1"), 5501);
    // The port is stored high byte first: 5501 is 0x157D, so memory holds 0x15 and then 0x7D on
    // any host.
    const std::uint16_t stored = a.NetworkPort();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&stored);
    EXPECT_EQ(bytes[0], 0x15);
    EXPECT_EQ(bytes[1], 0x7D);
    EXPECT_EQ(a.Port(), 5501);
    std::uint32_t ip = a.Resolve();
    const auto* ipBytes = reinterpret_cast<const std::uint8_t*>(&ip);
    EXPECT_EQ(ipBytes[0], 127);
    EXPECT_EQ(ipBytes[3], 1);
    EXPECT_EQ(a.IPv4(), ip);
    // An empty host resolves to 0 and does not throw, unlike the two hosts in the next test.
    EXPECT_EQ(CNetAddress(CString(""), 80).Resolve(), 0u);
}

TEST(CNetAddress, TheBroadcastAddressCannotBeResolved)
{
    CNetAddress a(CString("255.255.255.255"), 80);
    try {
        a.Resolve();
        FAIL();
    } catch (const CNetworkException& e) {
        EXPECT_EQ(e.Code(), 0x40001u);
        EXPECT_EQ(e.Operation(), 0);
        EXPECT_EQ(e.Address().Host(), CString("255.255.255.255"));
    }
    // The explicit length 3 keeps the embedded null; without it the string would end after "a" and
    // the null would never reach Resolve.
    CNetAddress nul(CString(std::u16string(u"a\0b", 3)), 80);
    EXPECT_THROW(nul.Resolve(), CNetworkException);
}

TEST_F(Tcp, ARefusedPortAnswersFalse)
{
    RefusingPort refusing;
    ASSERT_NE(refusing.port, 0);
    CNetTCPConnection c;
    CNetAddress a = Loopback(refusing.port);
    EXPECT_FALSE(c.Connect(a));
    EXPECT_FALSE(c.IsConnected());
    // The port belongs to the running server, so a false answer here can come only from the empty
    // host.
    CNetAddress none(CString(""), port);
    EXPECT_FALSE(c.Connect(none)); // no host: nothing to connect to
}

TEST_F(Tcp, ConnectTwiceKeepsTheSocketAndAnotherPortDropsIt)
{
    peer::RawServer second;
    std::uint16_t otherPort = second.Start();
    CNetTCPConnection c;
    CNetAddress a = Loopback(port), b = Loopback(otherPort);
    EXPECT_TRUE(c.Connect(a));
    EXPECT_TRUE(c.Connect(a));
    EXPECT_TRUE(raw.WaitForConnections(1));
    // Asking for another address while connected drops the old socket and answers false. The
    // connection to the new address is made by the next call.
    EXPECT_FALSE(c.Connect(b));
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(c.Connect(b));
    EXPECT_TRUE(second.WaitForConnections(1));
    // Still one connection at the first server, so the repeated Connect(a) opened no second
    // socket.
    EXPECT_EQ(raw.ConnectionCount(), 1u);
}

TEST_F(Tcp, ReceiveNeverExceedsItsBufferAndAvailableIsCounted)
{
    CNetTCPConnection c;
    CNetAddress a = Loopback(port);
    ASSERT_TRUE(c.Connect(a));
    ASSERT_TRUE(raw.WaitForConnections(1));
    raw.SendRaw(0, peer::ToBytes("0123456789"));
    std::uint8_t buf[16] = {};
    // TCP may deliver the ten bytes in several pieces, so the test waits until all are counted
    // before it checks exact amounts. Taking 3 of the 10 then leaves 7.
    while (c.Available() < 10)
        ASSERT_TRUE(c.WaitForData(2000));
    EXPECT_EQ(c.Receive(buf, 3, 1), 3u);
    EXPECT_EQ(std::memcmp(buf, "012", 3), 0);
    EXPECT_EQ(c.Available(), 7u);
    EXPECT_EQ(c.Send("abc", 3, 1), 3u);
    EXPECT_TRUE(raw.WaitForRawReceived(0, 3));
    // The server closes while 7 bytes are still unread. They must be delivered first, and the 0
    // that marks the end follows.
    raw.Close(0);
    EXPECT_EQ(c.Receive(buf, 16, 0), 7u);
    EXPECT_EQ(c.Receive(buf, 16, 0), 0u); // the peer's end
}

TEST_F(Tcp, ReceiveWithATimeOutAndNoDataGivesNothingAfterTheWait)
{
    CNetTCPConnection c;
    CNetAddress a = Loopback(port);
    ASSERT_TRUE(c.Connect(a));
    std::uint8_t buf[4];
    auto start = Clock::now();
    EXPECT_EQ(c.Receive(buf, 4, 1), 0u);
    // The last argument of Receive is in seconds. The bound is a tenth below the one-second wait,
    // which leaves room for a slightly early wake-up.
    EXPECT_GE(SecondsSince(start), 0.9);
    EXPECT_EQ(c.Send("ok", 2, 1), 2u);
    EXPECT_TRUE(c.IsConnected());
}

TEST_F(Tcp, AClosedConnectionFailsEachCallByItsCode)
{
    // Never connected, so every call in the table must throw. With a wait both directions give
    // 0x40006, without one 0x4000a; the operation is 5 on the receiving side and 6 for sending.
    CNetTCPConnection c;
    std::uint8_t b[4];
    struct Case {
        const char* what;
        std::function<void()> call;
        std::uint32_t code;
        std::uint8_t operation;
    };
    const Case cases[] = {
        {"available", [&] { c.Available(); }, 0x40004, 5},
        {"receive with a wait", [&] { c.Receive(b, 4, 1); }, 0x40006, 5},
        {"receive without", [&] { c.Receive(b, 4, 0); }, 0x4000a, 5},
        {"send with a wait", [&] { c.Send(b, 4, 1); }, 0x40006, 6},
        {"send without", [&] { c.Send(b, 4, 0); }, 0x4000a, 6},
    };
    for (const Case& k : cases) {
        try {
            k.call();
            ADD_FAILURE() << k.what;
        } catch (const CNetworkException& e) {
            EXPECT_EQ(e.Code(), k.code) << k.what;
            EXPECT_EQ(e.Operation(), k.operation) << k.what;
            EXPECT_NE(e.OSError(), 0u) << k.what;
            EXPECT_TRUE(e.Address().Host().IsEmpty());
        }
    }
}

TEST_F(Tcp, BufferReadReturnsWhatHasArrived)
{
    CSyncTCPStreamBuffer buffer(5);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    EXPECT_TRUE(buffer.IsOpen());
    buffer.Open(a); // the same address keeps the connection
    ASSERT_TRUE(raw.WaitForConnections(1));
    raw.SendRaw(0, peer::ToBytes("hello"));
    std::uint8_t out[100];
    EXPECT_EQ(buffer.Read(out, 0), 0u); // waits for data, takes none
    std::string got;
    // Read may return fewer bytes than asked for, so the text is collected until all five have
    // come. More than 5 from one call would mean bytes that were never sent.
    while (got.size() < 5) {
        std::uint32_t n = buffer.Read(out, 100);
        ASSERT_GT(n, 0u);
        ASSERT_LE(n, 5u);
        got.append(reinterpret_cast<char*>(out), n);
    }
    EXPECT_EQ(got, "hello");
    // WriteValue sends the high byte first: 0x4D, 0x52, 0x58, 0x46 arrive as "MRXF" whatever the
    // byte order of the host.
    std::uint32_t v = 0x4D525846;
    buffer.WriteValue(&v, 4);
    ASSERT_TRUE(raw.WaitForRawReceived(0, 4));
    EXPECT_EQ(peer::ToText(raw.RawReceived(0)), "MRXF");
    EXPECT_FALSE(buffer.IsEOF());
}

// Small reads come from one receive held ahead: every byte once, in order,
// counted as available while held, and still read after the peer closed.
TEST_F(Tcp, SmallReadsFromOneReceiveKeepEveryByteInOrder)
{
    CSyncTCPStreamBuffer buffer(5);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    ASSERT_TRUE(raw.WaitForConnections(1));
    std::string sent;
    // The text counts upwards, "0,1,2,...", so a lost, repeated or swapped piece changes the
    // result even where the length stays the same.
    for (int i = 0; sent.size() < 300000; ++i)
        sent += std::to_string(i) + ",";
    raw.SendRaw(0, peer::ToBytes(sent));
    raw.Close(0);
    std::uint8_t out[7];
    std::string got;
    const std::uint32_t first = buffer.Read(out, sizeof out);
    got.append(reinterpret_cast<char*>(out), first);
    EXPECT_GT(buffer.Available(), 0u) << "the rest of the receive is held";
    // The loop has no exit of its own: Read reports the peer's end by throwing, not by returning
    // 0. The throw comes before append runs, so got keeps exactly what earlier reads delivered.
    CStreamException e = StreamFailure([&] {
        for (;;)
            got.append(reinterpret_cast<char*>(out), buffer.Read(out, sizeof out));
    });
    EXPECT_EQ(e.Code(), 0x4000au);
    EXPECT_EQ(got.size(), sent.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 300000
    // characters.
    EXPECT_TRUE(got == sent);
}

TEST_F(Tcp, AStallEndsInTheTimeOut)
{
    CSyncTCPStreamBuffer buffer(1);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    std::uint8_t out[10];
    auto start = Clock::now();
    // Nothing is ever sent, so the one-second time-out must end the read. Code 0x60000 marks a
    // time-out, and operation 3 is the read.
    CStreamException e = StreamFailure([&] { buffer.Read(out, 10); });
    double waited = SecondsSince(start);
    EXPECT_EQ(e.Code(), 0x60000u);
    EXPECT_EQ(e.Operation(), 3);
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 3.0);
    // no time-out: a read without data fails at once
    CSyncTCPStreamBuffer hasty(0);
    hasty.Open(a);
    // The clock restarts after Open, so the half-second limit covers the read alone.
    start = Clock::now();
    EXPECT_EQ(StreamFailure([&] { hasty.Read(out, 10); }).Code(), 0x60000u);
    EXPECT_LT(SecondsSince(start), 0.5);
}

TEST_F(Tcp, ThePeersCloseEndsReadAtOnce)
{
    CSyncTCPStreamBuffer buffer(15);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    ASSERT_TRUE(raw.WaitForConnections(1));
    raw.SendRaw(0, peer::ToBytes("ab"));
    raw.Close(0);
    std::uint8_t out[10];
    std::string got;
    auto start = Clock::now();
    CStreamException e = StreamFailure([&] {
        for (;;)
            got.append(reinterpret_cast<char*>(out), buffer.Read(out, 10));
    });
    EXPECT_EQ(got, "ab");
    EXPECT_EQ(e.Code(), 0x4000au);
    EXPECT_EQ(e.Operation(), 3);
    // The buffer's time-out is 15 seconds, so finishing within 2 shows that the close ended the
    // read and not the time-out.
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_TRUE(buffer.IsOpen()); // the peer's close does not close the buffer
}

TEST_F(Tcp, WriteToAPeerThatStoppedReadingTimesOut)
{
    // Reading is paused before the connection is opened, so the server does not drain what the
    // client writes.
    raw.PauseReading(true);
    CSyncTCPStreamBuffer buffer(1);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    // 64 << 20 is 67108864 bytes, meant to exceed what the socket buffers on both sides can take,
    // so that the write has to stall.
    std::vector<std::uint8_t> lots(64u << 20);
    auto start = Clock::now();
    CStreamException e = StreamFailure([&] { buffer.Write(lots.data(), std::uint32_t(lots.size())); });
    EXPECT_EQ(e.Code(), 0x60000u);
    EXPECT_EQ(e.Operation(), 4);
    EXPECT_LT(SecondsSince(start), 4.0);
    raw.PauseReading(false);
}

TEST_F(Tcp, OpenFailuresLeaveTheBufferClosed)
{
    RefusingPort gone;
    ASSERT_NE(gone.port, 0);
    CSyncTCPStreamBuffer buffer(2);
    CNetAddress refused = Loopback(gone.port);
    CStreamException e = StreamFailure([&] { buffer.Open(refused); });
    EXPECT_EQ(e.Code(), 3u);
    EXPECT_EQ(e.Operation(), 5);
    EXPECT_FALSE(buffer.IsOpen());
    peer::RawServer other;
    CNetAddress a = Loopback(port), b = Loopback(other.Start());
    buffer.Open(a);
    // The connection answers false when asked for a different address, and Open turns that into
    // code 3. The old connection is gone too, so the buffer ends up closed.
    e = StreamFailure([&] { buffer.Open(b); });
    EXPECT_EQ(e.Code(), 3u);
    EXPECT_FALSE(buffer.IsOpen());
    std::uint8_t out[4];
    e = StreamFailure([&] { buffer.Read(out, 4); });
    // A read on a closed buffer gives the code that Available gives on an unconnected connection,
    // with operation 9 in place of the 3 seen for time-outs.
    EXPECT_EQ(e.Code(), 0x40004u);
    EXPECT_EQ(e.Operation(), 9);
}

TEST_F(Tcp, DestroyingTheIOStreamClosesTheConnection)
{
    {
        CSyncTCPIOStream stream;
        EXPECT_EQ(stream.Buffer().Timeout(), 15);
        EXPECT_EQ(stream.GetBuffer(), &stream.Buffer());
        CNetAddress a = Loopback(port);
        stream.Buffer().Open(a);
        // The server must have accepted the connection before the stream leaves this scope;
        // otherwise there would be no connection 0 whose closing could be awaited.
        ASSERT_TRUE(raw.WaitForConnections(1));
    }
    EXPECT_TRUE(raw.WaitForClosed(0));
}

TEST_F(Tcp, AValueArrivingInTwoPiecesFailsTheExactRead)
{
    CSyncTCPStreamBuffer buffer(5);
    CNetAddress a = Loopback(port);
    buffer.Open(a);
    ASSERT_TRUE(raw.WaitForConnections(1));
    raw.SendRaw(0, peer::Bytes{0, 0}, peer::WritePacing{peer::Millis(0), 0, peer::Millis(0)});
    raw.SendRaw(0, peer::Bytes{1, 0}, peer::WritePacing{peer::Millis(300), 0, peer::Millis(0)});
    std::uint32_t v = 0;
    // ReadValue does not gather pieces: the first read yields two of the four bytes, and a short
    // value is an error even though the five-second time-out would cover the 300 ms gap.
    CStreamException e = StreamFailure([&] { buffer.ReadValue(&v, 4); });
    EXPECT_EQ(e.Code(), 3u);
    EXPECT_EQ(e.Operation(), 1);
}

} // namespace
