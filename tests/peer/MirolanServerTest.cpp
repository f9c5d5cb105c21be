// The Mirolan server against a raw socket client: the bytes on the wire are
// checked here by hand, independently of the client's session code.
#include "tests/peer/MirolanServer.h"
#include "tests/peer/RawClient.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

namespace {

// Twelve bytes: TRTP, MIRO, then 0 1 and 0 2.
Bytes ClientHandshake()
{
    Bytes b = ToBytes("TRTPMIRO");
    PutU16(b, 1);
    PutU16(b, 2);
    return b;
}

// Builds a message in a single part, so total size and data size are equal. With isReply 1 it
// serves as the client's answer to an unasked transaction.
Bytes Request(std::uint16_t type, std::uint32_t id, const Bytes& data, std::uint8_t isReply = 0)
{
    TransactHeader h;
    h.isReply = isReply;
    h.type = type;
    h.id = id;
    h.totalSize = h.dataSize = std::uint32_t(data.size());
    Bytes b = h.Encode();
    PutBytes(b, data);
    return b;
}

struct Part {
    TransactHeader header;
    Bytes data;
};

// Reads exactly one header and the data it announces, leaving the next part in the stream. The
// timeout is given to each of the two reads separately.
std::optional<Part> ReadPart(RawClient& c, std::chrono::milliseconds timeout = 5000ms)
{
    auto head = c.Read(TransactHeader::kSize, timeout);
    if (!head)
        return std::nullopt;
    Part p{TransactHeader::Decode(head->data()), {}};
    auto data = c.Read(p.header.dataSize, timeout);
    if (!data)
        return std::nullopt;
    p.data = *data;
    return p;
}

class MirolanServerTest : public ::testing::Test {
protected:
    // The server listens before the test body starts, but no client is connected yet, so a test
    // can still script replies first.
    void SetUp() override { port = server.Start(); }
    void TearDown() override
    {
        client.Close();
        server.Stop();
    }
    // Connects and completes the handshake.
    void Establish()
    {
        // A failed ASSERT leaves this helper only; the calling test body goes on.
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Send(ClientHandshake()));
        auto answer = client.Read(8);
        ASSERT_TRUE(answer);
        ASSERT_EQ(*answer, (Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 0}));
        // Sending to the newest connection throws unless it is marked established, so the flag is
        // awaited and not inferred from the answer.
        ASSERT_TRUE(server.WaitForEstablished(0));
    }

    MirolanServer server;
    std::uint16_t port = 0;
    RawClient client;
};

} // namespace

TEST_F(MirolanServerTest, RecordsTheHandshakeAndAnswersIt)
{
    Establish();
    auto hs = server.Handshakes();
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_TRUE(hs[0].valid);
    // The letters MIRO read as one number, high byte first.
    EXPECT_EQ(hs[0].protocol, 0x4D49524Fu);
    EXPECT_EQ(hs[0].subVersion, 1);
    EXPECT_EQ(hs[0].version, 2);
    EXPECT_EQ(hs[0].raw, ClientHandshake());
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(MirolanServerTest, HandshakeAnswersCanBeScripted)
{
    struct Case {
        const char* name;
        HandshakeAnswer answer;
        std::optional<Bytes> expected; // nullopt: nothing arrives
        bool closes;
    } cases[] = {
        {"error", HandshakeAnswer::Error(5), Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 5}, false},
        {"garbage", HandshakeAnswer::Raw(ToBytes("HTTP/1.0")), ToBytes("HTTP/1.0"), false},
        {"in two pieces", HandshakeAnswer::Accept().Paced({0ms, 4, 50ms}), Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 0}, false},
        {"answer, then close", HandshakeAnswer::Accept().ThenClose(), Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 0}, true},
        {"silent", HandshakeAnswer::Silent(), std::nullopt, false},
        {"close", HandshakeAnswer::Close(), std::nullopt, true},
    };
    // The record is not cleared between cases, so the expected handshake count grows by one with
    // each.
    std::size_t index = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the client sends its handshake, because the server consults the answer at
        // that moment.
        server.SetHandshakeAnswer(c.answer);
        RawClient raw(port);
        ASSERT_TRUE(raw.Send(ClientHandshake()));
        if (c.expected) {
            // Every scripted answer here is eight bytes long, HTTP/1.0 included, so one read
            // length fits all.
            EXPECT_EQ(raw.Read(8), c.expected);
        }
        if (c.closes) {
            EXPECT_TRUE(raw.WaitForClose(2000ms));
        } else if (!c.expected) {
            // Silence can only be shown by waiting: nothing may arrive within 200 ms.
            EXPECT_FALSE(raw.Read(1, 200ms));
        }
        EXPECT_TRUE(server.WaitForHandshakes(index + 1));
        ++index;
    }
    // The paced answer arrived whole although it left in two pieces.
    EXPECT_EQ(server.RawSent(2).size(), 8u);
}

TEST_F(MirolanServerTest, ScriptedReplyInSeveralParts)
{
    // The encoded list takes 2 bytes for itself and 4 in front of the text, so 994 characters make
    // exactly 1000 bytes.
    const std::string text(1000 - 2 - 4, 'x');
    server.OnRequest(200, [&](const Transaction& t) {
        EXPECT_EQ(t.fields.Text(202), "path");
        return Reply::Ok(FieldList().AddText(101, text)).Parts(600, 20ms);
    });
    Establish();
    ASSERT_TRUE(client.Send(Request(200, 7, FieldList().AddText(202, "path").Encode())));

    auto first = ReadPart(client);
    auto second = ReadPart(client);
    ASSERT_TRUE(first && second);
    for (const Part* p : {&*first, &*second}) {
        EXPECT_EQ(p->header.isReply, 1);
        EXPECT_EQ(p->header.id, 7u);
        EXPECT_EQ(p->header.error, 0u);
        EXPECT_EQ(p->header.totalSize, 1000u);
    }
    // 1000 bytes cut at 600 leave 400 for the second part, while both headers state the total of
    // 1000.
    EXPECT_EQ(first->header.dataSize, 600u);
    EXPECT_EQ(second->header.dataSize, 400u);
    // The cut falls inside the text, so the parts have to be joined before decoding.
    Bytes whole = first->data;
    PutBytes(whole, second->data);
    auto fields = FieldList::Decode(whole);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Text(101), text);

    auto got = server.WaitForRequest(200);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Id(), 7u);
    EXPECT_TRUE(got->fieldsValid);
    // 2 bytes for the list, 4 in front of the text and 4 for "path".
    EXPECT_EQ(got->header.totalSize, 10u);
}

TEST_F(MirolanServerTest, DefaultsQueuedRepliesAndErrors)
{
    // Two replies are queued for type 107 but three such requests follow, so the last one shows
    // the fallback once the queue is empty.
    server.QueueReply(107, Reply::Error(3, "bad password"));
    server.QueueReply(107, Reply::Ok(FieldList().AddInteger(160, 190)));
    Establish();
    // One-way chat (105) gets nothing; an unscripted request an empty Ok.
    ASSERT_TRUE(client.Send(Request(105, 1, FieldList().AddText(101, "hi").Encode())));
    ASSERT_TRUE(client.Send(Request(300, 2, FieldList().Encode())));
    ASSERT_TRUE(client.Send(Request(107, 3, FieldList().Encode())));
    ASSERT_TRUE(client.Send(Request(107, 4, FieldList().Encode())));
    ASSERT_TRUE(client.Send(Request(107, 5, FieldList().Encode())));

    auto list = ReadPart(client);
    ASSERT_TRUE(list);
    // Replies leave in request order here, so id 2 coming first shows that the chat with id 1 got
    // none.
    EXPECT_EQ(list->header.id, 2u);
    // An empty field list is two zero bytes, not an empty body.
    EXPECT_EQ(list->data, (Bytes{0, 0}));
    auto refused = ReadPart(client);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->header.id, 3u);
    EXPECT_EQ(refused->header.error, 3u);
    EXPECT_EQ(FieldList::Decode(refused->data)->Text(100), "bad password");
    auto accepted = ReadPart(client);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(FieldList::Decode(accepted->data)->Integer(160), 190u);
    auto fallback = ReadPart(client);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->header.id, 5u);
    EXPECT_EQ(fallback->header.error, 0u);

    // The one-way chat counts too: it gets no reply but is recorded like the other four.
    ASSERT_TRUE(server.WaitForRequests(5));
    EXPECT_EQ(server.RequestsOfType(107).size(), 3u);
    auto fourth = server.WaitForRequestWhere([](const Transaction& t) { return t.Id() == 4; });
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->Type(), 107);
    EXPECT_EQ(server.Requests()[0].fields.Text(101), "hi");
}

TEST_F(MirolanServerTest, DelayedReplyLetsALaterOneOvertake)
{
    // The delay holds back this message alone, so the reply to id 11, requested later, arrives
    // before the one to id 10.
    server.OnRequest(400, Reply::Ok(FieldList().AddText(101, "slow")).Delay(300ms));
    Establish();
    ASSERT_TRUE(client.Send(Request(400, 10, FieldList().Encode())));
    ASSERT_TRUE(client.Send(Request(300, 11, FieldList().Encode())));
    auto a = ReadPart(client);
    auto b = ReadPart(client);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->header.id, 11u);
    EXPECT_EQ(b->header.id, 10u);
}

TEST_F(MirolanServerTest, UnaskedTransactionsAndTheClientsAnswer)
{
    Establish();
    std::uint32_t id = server.SendUnasked(106, FieldList().AddText(101, "hello").AddInteger(114, 9));
    EXPECT_EQ(id, 0x40000001u); // far from the client's own ids
    auto p = ReadPart(client);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->header.isReply, 0);
    EXPECT_EQ(p->header.type, 106);
    EXPECT_EQ(p->header.id, id);
    EXPECT_EQ(FieldList::Decode(p->data)->Integer(114), 9u);

    // The answer has type 0 and is tied to the server's message by its id and the is-reply byte.
    ASSERT_TRUE(client.Send(Request(0, id, FieldList().AddText(101, "ok").Encode(), 1)));
    auto answer = server.WaitForReplyTo(id);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->fields.Text(101), "ok");
    // A client answer goes into the same record but must not show up as a request.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(MirolanServerTest, ReassemblesARequestSentInParts)
{
    Establish();
    // 2 + 4 + 100 makes 106 bytes, sent below as parts of 50 and 56.
    Bytes data = FieldList().AddText(101, std::string(100, 'a')).Encode();
    TransactHeader h;
    h.type = 105;
    h.id = 20;
    h.totalSize = std::uint32_t(data.size());
    h.dataSize = 50;
    Bytes wire = h.Encode();
    wire.insert(wire.end(), data.begin(), data.begin() + 50);
    h.dataSize = std::uint32_t(data.size() - 50);
    PutBytes(wire, h.Encode());
    wire.insert(wire.end(), data.begin() + 50, data.end());
    // Both parts go out in one send, so the server has to find the second header by the first
    // part's data size.
    ASSERT_TRUE(client.Send(wire));
    auto got = server.WaitForRequest(105);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->parts, 2u);
    EXPECT_EQ(got->data, data);
}

TEST_F(MirolanServerTest, ReportsAndDropsABadHeaderFromTheClient)
{
    Establish();
    TransactHeader h;
    h.type = 300;
    h.id = 1;
    // One above the limit. The two announced data bytes are never sent, so the header alone must
    // cause the refusal.
    h.totalSize = TransactHeader::kMaxSize + 1;
    h.dataSize = 2;
    ASSERT_TRUE(client.Send(h.Encode()));
    EXPECT_TRUE(client.WaitForClose(2000ms));
    // The server reports the problem before it closes the connection, so after the close the
    // report is already there.
    EXPECT_FALSE(server.Problems().empty());
}

TEST_F(MirolanServerTest, HostileMessagesGoOutAsScripted)
{
    Establish();
    Message m;
    m.type = 106;
    // Replaces the 0 that Send would otherwise put into the header.
    m.isReply = 1;           // a reply nobody asked for
    m.totalSize = 5000;      // more than will come
    // Sent in place of the encoded fields; the data size of 3 still follows the real length, while
    // the total keeps the scripted 5000.
    m.data = Bytes{1, 2, 3};
    std::uint32_t id = server.Send(m);
    auto p = ReadPart(client);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->header.isReply, 1);
    EXPECT_EQ(p->header.totalSize, 5000u);
    EXPECT_EQ(p->header.dataSize, 3u);
    EXPECT_EQ(p->header.id, id);
    server.SendRaw(0, Bytes{9, 9});
    // Raw bytes carry no header, so they are read directly and not through ReadPart.
    EXPECT_EQ(client.Read(2), (Bytes{9, 9}));
    server.Close(0, false);
    EXPECT_TRUE(client.WaitForClose(2000ms));
    EXPECT_TRUE(server.WaitForClosed(0));
}
