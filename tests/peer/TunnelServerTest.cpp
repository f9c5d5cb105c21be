// The tunnel's server end relaying to the Mirolan server, driven by two raw
// sockets that play the client's POST and GET connections.
#include "tests/peer/MirolanServer.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TunnelServer.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

namespace {

// The POST and the GET carry the same id, which is what joins the two sockets into one tunnel.
const std::string kId = "0123ABCD-0000-1111-2222-333344445555";

// A frame is a 32-bit type, a 32-bit payload length and the payload, so an empty payload still
// gives 8 bytes. The tests use type 1 for data, 2 for filler and 0 for the end of the stream.
Bytes Frame(std::uint32_t type, const Bytes& payload)
{
    Bytes b;
    PutU32(b, type);
    PutU32(b, std::uint32_t(payload.size()));
    PutBytes(b, payload);
    return b;
}

// The port goes into the URL and the Host line, not into the connection: the tests name 5502 here
// while their sockets connect to the tunnel's own port.
std::string Head(const std::string& method, std::uint16_t port, const std::string& id)
{
    std::string host = "127.0.0.1:" + std::to_string(port);
    std::string text = method + " http://" + host + "/" + id + " HTTP/1.0\r\nProxy-Connection: Keep-Alive\r\n"
                       "Pragma: no-cache\r\nHost: " + host + "\r\n";
    // The huge length leaves the POST body open, so frames can follow on the same socket for the
    // whole test. The Accept line has to stay the last of the GET's, as the round trip test
    // compares it with headerLines.back().
    text += method == "POST" ? "Content-Length: 999999999\r\nContent-Type: mirolan/protocol\r\n"
                             : "Accept: mirolan/protocol\r\n";
    return text + "\r\n";
}

// Reads downstream frames, skipping fillers, until at least n data bytes have come.
std::optional<Bytes> ReadData(RawClient& down, std::size_t n, std::uint32_t* endType = nullptr)
{
    // Whole payloads are appended, so the result can be longer than n: with n = 8, a single frame
    // of 12 bytes returns 12. Data gathered before a failure is dropped with the nullopt.
    Bytes data;
    while (data.size() < n) {
        auto header = down.Read(8);
        if (!header)
            return std::nullopt;
        std::uint32_t type = GetU32(header->data());
        std::uint32_t length = GetU32(header->data() + 4);
        // A type other than data or filler ends the reading. endType is written here alone, so a
        // caller can tell such a frame from a connection that closed or timed out, which leaves
        // its value as it was.
        if (type != 1 && type != 2) {
            if (endType)
                *endType = type;
            return std::nullopt;
        }
        auto payload = down.Read(length);
        if (!payload)
            return std::nullopt;
        if (type == 1)
            PutBytes(data, *payload);
    }
    return data;
}

// Eight characters and two 16-bit numbers make the 12 bytes that the round trip test expects as
// the frame's length and in its upstream total.
Bytes ClientHandshake()
{
    Bytes b = ToBytes("TRTPMIRO");
    PutU16(b, 1);
    PutU16(b, 2);
    return b;
}

class TunnelServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reply is registered before the server starts, and the tunnel gets its target before
        // it takes connections. The port is known after the last step, so the tests create their
        // upstream client in the test body.
        server.OnRequest(300, Reply::Ok(FieldList().AddText(102, "guest")));
        tunnel.SetTarget(server.Start());
        port = tunnel.Start();
    }
    void TearDown() override
    {
        tunnel.Stop();
        server.Stop();
    }
    // Opens the GET connection and reads its reply head and first filler.
    void OpenDown(RawClient& down)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's next
        // read then fails as well.
        ASSERT_TRUE(down.Connect(port));
        ASSERT_TRUE(down.Send(Head("GET", 5502, kId)));
        auto head = down.ReadUntil("\r\n\r\n");
        ASSERT_TRUE(head);
        EXPECT_EQ(*head, "HTTP/1.0 200 OK\r\nContent-Type: mirolan/protocol\r\n\r\n");
        auto first = down.Read(8);
        ASSERT_TRUE(first);
        EXPECT_EQ(GetU32(first->data()), 2u);
        // The filler's payload is consumed in full, so the next byte on the socket starts a frame
        // header, as ReadData needs.
        ASSERT_TRUE(down.Read(GetU32(first->data() + 4)));
    }

    MirolanServer server;
    TunnelServer tunnel;
    std::uint16_t port = 0;
};

} // namespace

// Sends a handshake and one request up the POST, reads both answers from the GET, then compares
// what the tunnel recorded with what was sent.
TEST_F(TunnelServerTest, RoundTripThroughBothConnections)
{
    RawClient up(port), down;
    Bytes post = ToBytes(Head("POST", 5502, kId));
    // The filler is sized so that head, 8-byte frame header and payload come to 14336 bytes
    // together; the handshake frame starts right after them.
    PutBytes(post, Frame(2, Bytes(14336 - post.size() - 8)));
    PutBytes(post, Frame(1, ClientHandshake()));
    ASSERT_TRUE(up.Send(post));
    OpenDown(down);

    // This compares the whole result, so a nullopt or any byte beyond the eight fails too.
    EXPECT_EQ(ReadData(down, 8), (Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 0}));

    TransactHeader h;
    h.type = 300;
    h.id = 1;
    // Two data bytes follow the 20-byte header, which gives the 22 bytes counted in UpstreamData
    // below.
    h.totalSize = h.dataSize = 2;
    Bytes request = h.Encode();
    PutBytes(request, Bytes{0, 0});
    ASSERT_TRUE(up.Send(Frame(1, request)));
    auto reply = ReadData(down, 20);
    ASSERT_TRUE(reply);
    TransactHeader got = TransactHeader::Decode(reply->data());
    EXPECT_EQ(got.isReply, 1);
    EXPECT_EQ(got.id, 1u);
    // The first read may stop at the header or already hold some or all of the data. The test
    // guards the unsigned subtraction, and the second read asks for just the rest: with 24 bytes
    // here and a dataSize of 10, that is 6.
    if (reply->size() < 20 + got.dataSize) {
        auto more = ReadData(down, 20 + got.dataSize - reply->size());
        ASSERT_TRUE(more);
        PutBytes(*reply, *more);
    }
    ASSERT_EQ(reply->size(), 20 + got.dataSize);
    EXPECT_EQ(FieldList::Decode(Bytes(reply->begin() + 20, reply->end()))->Text(102), "guest");

    // The reply has come back by now, so the tunnel has passed on the request and its records can
    // be checked without waiting.
    auto requests = tunnel.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].tunnelId, kId);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].headerLines.back(), "Accept: mirolan/protocol");
    auto frames = tunnel.Frames();
    // Filler, handshake and request: the filler is listed as a frame but adds nothing to
    // UpstreamData, which is 12 + 22 = 34.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, 2u);
    EXPECT_EQ(frames[1].type, 1u);
    EXPECT_EQ(frames[1].length, 12u);
    EXPECT_EQ(tunnel.UpstreamData(), 12u + 22u);
    EXPECT_TRUE(server.Problems().empty());
    EXPECT_TRUE(tunnel.Problems().empty());
}

TEST_F(TunnelServerTest, DataWaitsForAReopenedDownstream)
{
    RawClient up(port), down;
    Bytes post = ToBytes(Head("POST", 5502, kId));
    PutBytes(post, Frame(1, ClientHandshake()));
    ASSERT_TRUE(up.Send(post));
    OpenDown(down);
    // Taking the handshake's answer off the first connection makes the message sent later the next
    // data to arrive.
    ASSERT_TRUE(ReadData(down, 8));

    tunnel.DropDownstream();
    EXPECT_TRUE(down.WaitForClose(2000ms));
    // No GET is open at this point, so the tunnel has to hold the message until the next one
    // brings the same id.
    server.SendUnasked(106, FieldList().AddText(101, "while away"));
    RawClient again;
    OpenDown(again);
    auto header = ReadData(again, 20);
    ASSERT_TRUE(header);
    EXPECT_EQ(TransactHeader::Decode(header->data()).type, 106);
    // The second GET joined the existing tunnel instead of starting another.
    EXPECT_EQ(tunnel.TunnelIds().size(), 1u);
}

TEST_F(TunnelServerTest, EndsTheStreamWhenTheServerCloses)
{
    RawClient up(port), down;
    Bytes post = ToBytes(Head("POST", 5502, kId));
    PutBytes(post, Frame(1, ClientHandshake()));
    ASSERT_TRUE(up.Send(post));
    OpenDown(down);
    ASSERT_TRUE(ReadData(down, 8));
    server.Close(0);
    // The start value differs from 0, so finding 0 afterwards proves that an end frame arrived and
    // not merely a closed socket.
    std::uint32_t endType = 99;
    EXPECT_FALSE(ReadData(down, 1, &endType));
    EXPECT_EQ(endType, 0u);
    EXPECT_TRUE(down.WaitForClose(2000ms));
}

TEST_F(TunnelServerTest, TheClientsEndOfStreamClosesTheServerSide)
{
    RawClient up(port), down;
    Bytes post = ToBytes(Head("POST", 5502, kId));
    PutBytes(post, Frame(1, ClientHandshake()));
    ASSERT_TRUE(up.Send(post));
    OpenDown(down);
    ASSERT_TRUE(ReadData(down, 8));
    // The POST socket stays open here, so it is the end frame that makes the tunnel close its
    // connection to the server.
    ASSERT_TRUE(up.Send(Frame(0, {})));
    EXPECT_TRUE(server.WaitForClosed(0));
}
