// The session and its transactions over real loopback TCP against the test
// peer, on a main loop whose timers run on a manual clock.
#include "framework/net/UTransactSession.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransaction.h"
#include "tests/net/RefusingNew.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/ManualLoop.h"
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using peer::Bytes;
using peer::FieldList;
using peer::Reply;

constexpr Uint32 kMIRO = FourCC("MIRO");

Bytes ListBytes(UFieldData* list)
{
    SHandle h = UFieldData::GetHandle(list);
    StHandleLocker lock(h);
    return Bytes(lock.Data(), lock.Data() + UMemory::GetHandleSize(h));
}

Bytes Part(Uint8 isReply, Uint16 type, Uint32 id, Uint32 total, const Bytes& data, Uint32 dataSize = 0xFFFFFFFF)
{
    peer::TransactHeader h;
    h.isReply = isReply;
    h.type = type;
    h.id = id;
    h.totalSize = total;
    h.dataSize = dataSize == 0xFFFFFFFF ? Uint32(data.size()) : dataSize;
    Bytes out = h.Encode();
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Requests of the kind with chat ids from first on, each with data of its
// own (dataSize bytes: the first the id's low byte, the last its next).
Bytes Requests(Uint16 type, Uint32 first, Uint32 count, Uint32 dataSize = 0)
{
    Bytes out;
    for (Uint32 i = first; i < first + count; i++) {
        FieldList fields;
        fields.AddInteger(kFieldChatId, i);
        if (dataSize) {
            Bytes data(dataSize, 0x5A);
            data.front() = Uint8(i);
            data.back() = Uint8(i >> 8);
            fields.Add(kFieldData, data);
        }
        const Bytes f = fields.Encode();
        const Bytes part = Part(0, type, 0x50000 + i, Uint32(f.size()), f);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

class SessionTest : public ::testing::Test, public ManualLoop {
protected:
    SessionTest() : ManualLoop(1000) {}

    void SetUp() override
    {
        static bool started = false;
        if (!started) {
            UApplication::Init();
            UTransport::Init();
            started = true;
        }
        port = server.Start();
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetProtocol(session, kMIRO, 2);
    }

    void TearDown() override
    {
        UTransactSession::Dispose(session);
        server.Stop();
        UApplication::ProcessMessages();
    }

    static void OwnerProc(void* object, void* ref, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<SessionTest*>(object);
        EXPECT_EQ(ref, self->session);
        self->seen.push_back(id);
    }

    bool Seen(Uint32 id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

    void Connect()
    {
        STransportAddress address;
        const Uint32 size = UTransport::MakeAddress(address, "127.0.0.1", 9, port);
        UTransactSession::Connect(session, &address, size, 30);
    }

    // Pumps the handshake; gives the error it raised, or 0/0 once established.
    SError Handshake()
    {
        SError error;
        PumpUntil([&] {
            try {
                return UTransactSession::Establish(session) == 3;
            } catch (const SError& e) {
                error = e;
                return true;
            }
        });
        return error;
    }

    void Establish()
    {
        Connect();
        SError e = Handshake();
        ASSERT_EQ(e.errClass, 0) << e.code;
        ASSERT_TRUE(UTransactSession::IsEstablished(session));
        ASSERT_TRUE(server.WaitForEstablished(0));
    }

    // Sends a request and pumps until the peer has it.
    UTransaction* Request(Uint16 type, UFieldData* list = nullptr, Uint32 timeout = 0)
    {
        UTransaction* t = UTransaction::New(session, type);
        if (timeout)
            UTransaction::SetTimeout(t, timeout);
        StFieldData empty;
        UTransaction::Send(t, list ? list : empty.Get());
        return t;
    }

    bool Complete(UTransaction* t)
    {
        return PumpUntil([&] { return UTransaction::IsComplete(t); });
    }

    peer::MirolanServer server;
    Uint16 port = 0;
    UTransactSession* session = nullptr;
    std::vector<Uint32> seen;
};

TEST_F(SessionTest, HandshakeBytesAndAnswerInPieces)
{
    server.SetHandshakeAnswer(peer::HandshakeAnswer::Accept().Paced({0ms, 4, 50ms}));
    Connect();
    EXPECT_EQ(UTransactSession::Establish(session), 1);
    ASSERT_TRUE(PumpUntil([&] { return UTransactSession::Establish(session) != 1; }));
    EXPECT_EQ(UTransactSession::Establish(session), 2);
    EXPECT_EQ(Handshake().errClass, 0);
    EXPECT_EQ(UTransactSession::Establish(session), 3);

    ASSERT_TRUE(server.WaitForHandshakes(1));
    const Bytes expected = {'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2};
    EXPECT_EQ(server.Handshakes()[0].raw, expected);
    EXPECT_TRUE(Seen(kMsgTransportConnected));
}

TEST_F(SessionTest, RefusedHandshakes)
{
    struct Case {
        const char* what;
        peer::HandshakeAnswer answer;
        Int16 errClass, code;
    };
    const Case cases[] = {
        {"not TRTP", peer::HandshakeAnswer::Raw({'H', 'T', 'T', 'P', 0, 0, 0, 0}), 1, 8},
        {"error 1", peer::HandshakeAnswer::Error(1), 1, 7},
        {"closed", peer::HandshakeAnswer::Close(), 8, 102},
    };
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        server.SetHandshakeAnswer(c.answer);
        Connect();
        const SError e = Handshake();
        EXPECT_EQ(e.errClass, c.errClass) << c.what;
        EXPECT_EQ(e.code, c.code) << c.what;
        EXPECT_FALSE(UTransactSession::IsEstablished(session)) << c.what;
    }
}

TEST_F(SessionTest, SilentServerTimesOutAfter20Seconds)
{
    server.SetHandshakeAnswer(peer::HandshakeAnswer::Silent());
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return UTransactSession::Establish(session) == 2; }));
    ASSERT_TRUE(server.WaitForHandshakes(1));
    clock.Advance(kTransactHandshakeTimeout - 1);
    EXPECT_FALSE(PumpUntil([&] { return Seen(kMsgTransportTimeout); }, 30ms));
    EXPECT_EQ(UTransactSession::Establish(session), 2);
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Seen(kMsgTransportTimeout); }));
    const SError e = Handshake();
    EXPECT_EQ(e.errClass, 8);
    EXPECT_EQ(e.code, 111);
}

TEST_F(SessionTest, LoginRequestAndMultiPartReply)
{
    const std::string agreement(1500, 'A');
    server.OnRequest(kTranLogin, [&](const peer::Transaction&) {
        return Reply::Ok(FieldList().AddInteger(kFieldVersion, 197).AddText(kFieldData, agreement)).Parts(600, 50ms);
    });
    Establish();

    StFieldData list;
    const Bytes login = peer::Complement("guest"), password = peer::Complement("pw");
    UFieldData::AddField(list, kFieldUserLogin, login.data(), Uint32(login.size()));
    UFieldData::AddField(list, kFieldUserPassword, password.data(), Uint32(password.size()));
    UFieldData::AddInteger(list, kFieldVersion, 190);
    UTransaction* t = Request(kTranLogin, list);
    // The first part shows as progress; the reply is not complete before the last.
    ASSERT_TRUE(PumpUntil([&] { return UTransaction::GetReceivedSize(t) >= 600; }));
    EXPECT_EQ(UTransaction::GetReceivedSize(t), 600u);
    EXPECT_GT(UTransaction::GetTotalSize(t), 600u);
    EXPECT_FALSE(UTransaction::IsComplete(t));
    ASSERT_TRUE(Complete(t));

    auto request = server.WaitForRequest(kTranLogin);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data, ListBytes(list));
    EXPECT_EQ(request->header.flags, 0);
    EXPECT_EQ(request->header.isReply, 0);
    EXPECT_EQ(request->header.id, UTransaction::GetID(t));
    EXPECT_EQ(request->header.error, 0u);
    EXPECT_EQ(request->header.totalSize, request->data.size());
    EXPECT_EQ(request->header.dataSize, request->data.size());
    EXPECT_EQ(request->fields.Text(kFieldUserLogin), peer::ToText(login));

    const Uint32 total = Uint32(FieldList().AddInteger(kFieldVersion, 197).AddText(kFieldData, agreement).Encode().size());
    EXPECT_EQ(UTransaction::GetTotalSize(t), total);
    EXPECT_EQ(UTransaction::GetReceivedSize(t), total);
    EXPECT_EQ(UTransaction::GetErrorCode(t), 0u);
    StFieldData reply;
    UTransaction::GetData(t, reply);
    EXPECT_EQ(UFieldData::GetInteger(reply, kFieldVersion), 197u);
    EXPECT_EQ(UFieldData::GetFieldSize(reply, kFieldData), 1500);
    UTransaction::GetData(t, reply);
    EXPECT_EQ(UFieldData::GetFieldCount(reply), 0);
    UTransaction::Dispose(t);
}

TEST_F(SessionTest, RepliesMatchTheirRequestsById)
{
    server.OnRequest(kTranGetFileList, Reply::Ok(FieldList().AddText(kFieldFileName, "slow")).Delay(100ms));
    server.OnRequest(kTranGetUserList, Reply::Error(5, "no users"));
    Establish();
    UTransaction* files = Request(kTranGetFileList);
    UTransaction* users = Request(kTranGetUserList);
    ASSERT_TRUE(Complete(users));
    EXPECT_FALSE(UTransaction::IsComplete(files));
    EXPECT_EQ(UTransaction::GetErrorCode(users), 5u);
    StFieldData list;
    UTransaction::GetData(users, list);
    char text[32];
    EXPECT_EQ(UFieldData::GetCString(list, kFieldErrorText, text, sizeof text), 8u);
    EXPECT_STREQ(text, "no users");

    ASSERT_TRUE(Complete(files));
    UTransaction::GetData(files, list);
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldFileName), 4);
    EXPECT_NE(UTransaction::GetID(files), UTransaction::GetID(users));
    UTransaction::Dispose(files);
    UTransaction::Dispose(users);
}

TEST_F(SessionTest, UnknownRepliesAndWrongIsReplyAreNotTaken)
{
    server.OnRequest(kTranGetUserList, Reply::Ignore());
    Establish();
    UTransaction* t = Request(kTranGetUserList);
    ASSERT_TRUE(server.WaitForRequest(kTranGetUserList));
    const Uint32 id = UTransaction::GetID(t);
    const Bytes fields = FieldList().AddInteger(kFieldUserId, 1).Encode();

    Bytes stream = Part(1, 0, id + 1000, Uint32(fields.size()), fields); // nobody waits for it
    const Bytes asRequest = Part(0, kTranChatMessage, id, Uint32(fields.size()), fields); // is-reply 0
    const Bytes reply = Part(1, 0, id, Uint32(fields.size()), fields);
    stream.insert(stream.end(), asRequest.begin(), asRequest.end());
    server.SendRaw(0, stream);
    ASSERT_TRUE(PumpUntil([&] { return UTransactSession::FindRequest(session, 0, true) != nullptr; }));
    EXPECT_FALSE(UTransaction::IsComplete(t));

    UTransaction* request = UTransactSession::TakeRequest(session, 0, true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(UTransaction::GetType(request), kTranChatMessage);
    EXPECT_EQ(UTransactSession::TakeRequest(session, 0, true), nullptr);

    server.SendRaw(0, reply);
    ASSERT_TRUE(Complete(t));
    EXPECT_FALSE(UTransactSession::IsBroken(session));
    UTransaction::Dispose(request);
    UTransaction::Dispose(t);
}

TEST_F(SessionTest, ServerRequestsAreTakenInOrderAndAnswered)
{
    Establish();
    std::vector<Uint32> ids;
    for (Uint32 i = 1; i <= 3; i++)
        ids.push_back(server.SendUnasked(kTranChatMessage, FieldList().AddInteger(kFieldChatId, i)));
    // A request announced larger than what has come is not taken yet.
    const Bytes half = FieldList().AddText(kFieldData, "0123456789").Encode();
    server.SendRaw(0, Part(0, kTranServerMessage, 77, Uint32(half.size()) * 2, half));
    std::vector<UTransaction*> taken;
    ASSERT_TRUE(PumpUntil([&] {
        while (UTransaction* r = UTransactSession::TakeRequest(session, 0, true))
            taken.push_back(r);
        return taken.size() >= 3 && UTransactSession::FindRequest(session, 0, false);
    }));
    ASSERT_EQ(taken.size(), 3u);
    for (Uint32 i = 0; i < 3; i++) {
        StFieldData list;
        UTransaction::GetData(taken[i], list);
        EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), i + 1);
    }
    StFieldData answer;
    UFieldData::AddInteger(answer, kFieldUserId, 9);
    UTransaction::Send(taken[1], answer);
    auto replies = [&] { return server.Replies(); };
    ASSERT_TRUE(PumpUntil([&] { return !replies().empty(); }));
    const peer::Transaction r = replies()[0];
    EXPECT_EQ(r.header.isReply, 1);
    EXPECT_EQ(r.header.type, 0);
    EXPECT_EQ(r.header.error, 0u);
    EXPECT_EQ(r.header.id, ids[1]);
    EXPECT_EQ(r.data, ListBytes(answer));
    for (UTransaction* t : taken)
        UTransaction::Dispose(t);
    EXPECT_EQ(UTransactSession::TakeRequest(session, 0, true), nullptr);
}

// Requests that are only read leave the queue as the list adopts their
// fields, in arrival order. Not read: an awaited reply, a request not yet
// whole and one a transaction has taken.
TEST_F(SessionTest, ServerRequestsAreReadInOrderIntoTheList)
{
    server.OnRequest(kTranGetUserList, Reply::Ignore());
    Establish();
    UTransaction* users = Request(kTranGetUserList);
    ASSERT_TRUE(server.WaitForRequest(kTranGetUserList));
    for (Uint32 i = 1; i <= 3; i++)
        server.SendUnasked(kTranChatMessage, FieldList().AddInteger(kFieldChatId, i));
    const Bytes half = FieldList().AddText(kFieldData, "0123456789").Encode();
    server.SendRaw(0, Part(0, kTranServerMessage, 77, Uint32(half.size()) * 2, half));
    const Bytes reply = FieldList().AddInteger(kFieldUserId, 5).Encode();
    server.SendRaw(0, Part(1, 0, UTransaction::GetID(users), Uint32(reply.size()), reply));
    ASSERT_TRUE(PumpUntil([&] { return UTransactSession::FindRequest(session, 0, false) &&
                                       UTransaction::IsComplete(users); }));

    UTransaction* taken = UTransactSession::TakeRequest(session, 0, true);
    ASSERT_NE(taken, nullptr);
    StFieldData list;
    Uint16 type = 0;
    std::vector<Uint32> read;
    while (UTransactSession::ReadRequest(session, list, type)) {
        EXPECT_EQ(type, kTranChatMessage);
        read.push_back(UFieldData::GetInteger(list, kFieldChatId));
    }
    EXPECT_EQ(read, (std::vector<Uint32>{2, 3}));
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 3u); // none more: the list as it was
    ASSERT_NE(UTransactSession::FindRequest(session, 0, false), nullptr);
    EXPECT_EQ(UTransactSession::FindRequest(session, 0, false)->type, kTranServerMessage);

    UTransaction::GetData(taken, list);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 1u);
    UTransaction::GetData(users, list);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldUserId), 5u);
    UTransaction::Dispose(taken);
    UTransaction::Dispose(users);
}

TEST_F(SessionTest, EmptyListAndOneWayRequests)
{
    Establish();
    StFieldData empty;
    UTransactSession::SendTransaction(session, kTranChatSend, empty);
    auto chat = server.WaitForRequest(kTranChatSend);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->header.totalSize, 2u);
    EXPECT_EQ(chat->header.dataSize, 2u);
    EXPECT_EQ(chat->data, (Bytes{0, 0}));
    EXPECT_NE(chat->header.id, 0u);
}

TEST_F(SessionTest, ReplyTimeouts)
{
    server.OnRequest(kTranKeepAlive, Reply::Ignore());
    Establish();
    UTransaction* t = Request(kTranKeepAlive, nullptr, 500);
    UTransaction::SetTimeout(t, 100000); // too late for the running timer
    ASSERT_TRUE(server.WaitForRequest(kTranKeepAlive));
    clock.Advance(499);
    EXPECT_FALSE(PumpUntil([&] { return Seen(kMsgTransportTimeout); }, 30ms));
    EXPECT_FALSE(UTransaction::IsComplete(t));
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Seen(kMsgTransportTimeout); }));
    try {
        UTransaction::IsComplete(t);
        ADD_FAILURE() << "no time-out";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 8);
        EXPECT_EQ(e.code, 111);
    }

    // The reply comes after all, whole, before the task looks again: it counts.
    const Bytes fields = FieldList().AddInteger(kFieldUserId, 3).Encode();
    server.SendRaw(0, Part(1, 0, UTransaction::GetID(t), Uint32(fields.size()), fields));
    ASSERT_TRUE(PumpUntil([&] { return UTransaction::GetReceivedSize(t) == fields.size(); }));
    EXPECT_TRUE(UTransaction::IsComplete(t));
    UTransaction::Dispose(t);
}

TEST_F(SessionTest, ArrivalStopsTheReplyTimer)
{
    Establish();
    UTransaction* t = Request(kTranGetUserList, nullptr, 500);
    ASSERT_TRUE(PumpUntil([&] {
        return UTransaction::GetTotalSize(t) && UTransaction::GetReceivedSize(t) == UTransaction::GetTotalSize(t);
    }));
    seen.clear();
    clock.Advance(1000);
    EXPECT_FALSE(PumpUntil([&] { return Seen(kMsgTransportTimeout); }, 30ms));
    EXPECT_TRUE(UTransaction::IsComplete(t));
    UTransaction::Dispose(t);
}

TEST_F(SessionTest, HostilePartsBreakTheSession)
{
    struct Case {
        const char* what;
        std::function<Bytes(Uint32 id)> bytes;
    };
    const Case cases[] = {
        {"total 0", [](Uint32 id) { return Part(1, 0, id, 0, {1}); }},
        {"data size 0", [](Uint32 id) { return Part(1, 0, id, 4, {}); }},
        {"total above 2 MB", [](Uint32 id) { return Part(0, 106, 1, kTransactMaxSize + 1, {1}); }},
        {"part above its total", [](Uint32 id) { return Part(0, 106, 1, 2, {1, 2, 3}); }},
        {"parts add up to more",
         [](Uint32 id) {
             Bytes b = Part(1, 0, id, 10, {1, 2, 3, 4, 5, 6});
             Bytes c = Part(1, 0, id, 10, {1, 2, 3, 4, 5, 6});
             b.insert(b.end(), c.begin(), c.end());
             return b;
         }},
        {"total changes",
         [](Uint32 id) {
             Bytes b = Part(1, 0, id, 10, {1, 2, 3, 4});
             Bytes c = Part(1, 0, id, 12, {1, 2, 3, 4});
             b.insert(b.end(), c.begin(), c.end());
             return b;
         }},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        server.OnRequest(kTranGetUserList, Reply::Ignore());
        Connect();
        ASSERT_EQ(Handshake().errClass, 0);
        ASSERT_TRUE(server.WaitForEstablished(i));
        UTransaction* t = Request(kTranGetUserList);
        ASSERT_TRUE(server.WaitForRequest(kTranGetUserList, 5000ms, i));
        Bytes stream = c.bytes(UTransaction::GetID(t));
        const Bytes after = Part(0, kTranChatMessage, 5, 2, {0, 0});
        stream.insert(stream.end(), after.begin(), after.end());
        server.SendRaw(i, stream);
        EXPECT_TRUE(PumpUntil([&] { return UTransactSession::IsBroken(session); })) << c.what;
        EXPECT_TRUE(server.WaitForClosed(i)) << c.what;
        EXPECT_FALSE(UTransaction::IsComplete(t)) << c.what;
        EXPECT_EQ(UTransactSession::TakeRequest(session, 0, false), nullptr) << c.what;
        UTransaction::Dispose(t);
    }
}

// Requests that were queued whole before a bad header are not handed out:
// a broken session finds nothing, as it receives nothing.
TEST_F(SessionTest, BrokenSessionHandsOutNoRequests)
{
    Establish();
    Bytes stream = Part(0, kTranChatMessage, 5, 2, {0, 0});
    const Bytes bad = Part(0, kTranChatMessage, 6, 0, {1});
    stream.insert(stream.end(), bad.begin(), bad.end());
    server.SendRaw(0, stream);
    ASSERT_TRUE(PumpUntil([&] { return UTransactSession::IsBroken(session); }));
    EXPECT_EQ(UTransactSession::FindRequest(session, 0, true), nullptr);
    UTransaction* taken = UTransactSession::TakeRequest(session, 0, true);
    EXPECT_EQ(taken, nullptr);
    UTransaction::Dispose(taken);
    StFieldData list;
    Uint16 type = 0;
    EXPECT_FALSE(UTransactSession::ReadRequest(session, list, type));
}

// What the cap breaks now that whole requests unread stop the reading at
// the mark: bytes the reader cannot bring down, first parts of requests
// whose rest never comes and a request or a reply larger than the cap,
// however the bytes are split; whole requests many times the cap, read as
// they come, break nothing.
TEST_F(SessionTest, PendingBytesAreCapped)
{
    constexpr Uint32 kCap = 64 * 1024;
    const Bytes data(1000, 0x55);
    struct Case {
        const char* what;
        std::function<Bytes(Uint32 replyId)> bytes;
        bool breaks;
    };
    const Case cases[] = {
        {"first parts whose rest never comes",
         [&](Uint32) {
             Bytes b;
             for (Uint32 id = 1; id <= 2 * kCap / 1000; id++) {
                 const Bytes part = Part(0, kTranServerMessage, id, 2000, data);
                 b.insert(b.end(), part.begin(), part.end());
             }
             return b;
         },
         true},
        {"a request larger than the cap", [&](Uint32) { return Part(0, kTranServerMessage, 1, kCap + 1, Bytes(kCap + 1, 1)); },
         true},
        {"a reply larger than the cap", [&](Uint32 id) { return Part(1, 0, id, kCap + 1, Bytes(kCap + 1, 1)); }, true},
        {"whole requests ten times the cap", [&](Uint32) { return Requests(kTranServerMessage, 1, 10 * kCap / 1000, 1000); },
         false},
    };
    server.OnRequest(kTranGetUserList, Reply::Ignore());
    for (std::size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0, kCap);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        Establish();
        UTransaction* t = Request(kTranGetUserList);
        ASSERT_TRUE(server.WaitForRequest(kTranGetUserList, 5000ms, i)) << c.what;
        const std::size_t connection = server.ConnectionCount() - 1;
        server.SendRaw(connection, c.bytes(UTransaction::GetID(t)));
        StFieldData list;
        Uint16 type = 0;
        std::vector<Uint32> read;
        ASSERT_TRUE(PumpUntil([&] {
            while (UTransactSession::ReadRequest(session, list, type))
                read.push_back(UFieldData::GetInteger(list, kFieldChatId));
            return UTransactSession::IsBroken(session) || read.size() >= 10 * kCap / 1000;
        })) << c.what;
        EXPECT_EQ(UTransactSession::IsBroken(session), c.breaks) << c.what;
        if (c.breaks) {
            EXPECT_TRUE(server.WaitForClosed(connection)) << c.what;
        } else {
            for (Uint32 k = 0; k < read.size(); k++)
                ASSERT_EQ(read[k], k + 1) << c.what << ": read out of order at " << k;
        }
        UTransaction::Dispose(t);
    }
}

} // namespace

namespace {

// A server that sends its first transaction in the same segment as the
// handshake answer, and replies cut into pieces that split the header.
TEST_F(SessionTest, BytesRightAfterTheAnswerAndHeadersInPieces)
{
    const Bytes agreement = FieldList().AddText(kFieldData, "be nice").Encode();
    Bytes answer = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
    const Bytes part = Part(0, kTranShowAgreement, 1, Uint32(agreement.size()), agreement);
    answer.insert(answer.end(), part.begin(), part.end());
    server.SetHandshakeAnswer(peer::HandshakeAnswer::Raw(answer));
    server.OnRequest(kTranGetUserList,
                     Reply::Ok(FieldList().AddText(kFieldUserNameWithInfo, "someone")).Pieces(7, 2ms));
    Establish();

    UTransaction* request = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (request = UTransactSession::TakeRequest(session, 0, true)) != nullptr; }));
    EXPECT_EQ(UTransaction::GetType(request), kTranShowAgreement);
    StFieldData list;
    UTransaction::GetData(request, list);
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldData), 7);
    UTransaction::Dispose(request);

    UTransaction* t = Request(kTranGetUserList);
    ASSERT_TRUE(Complete(t));
    UTransaction::GetData(t, list);
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldUserNameWithInfo), 7);
    UTransaction::Dispose(t);
}

} // namespace

namespace {

// The owner's handling of a flood as the application's idle step does it:
// every request there is, taken until none is left, on each message 100.
struct FloodOwner {
    UTransactSession* session = nullptr;
    std::vector<Uint32> chatIds;   // in the order taken
    std::size_t largestStep = 0;   // requests taken in one handler call
    std::size_t steps = 0;

    static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<FloodOwner*>(object);
        if (id != kMsgTransportData)
            return;
        std::size_t taken = 0;
        StFieldData list;
        while (UTransaction* t = UTransactSession::TakeRequest(self->session, 0, true)) {
            UTransaction::GetData(t, list);
            self->chatIds.push_back(UFieldData::GetInteger(list, kFieldChatId));
            UTransaction::Dispose(t);
            taken++;
        }
        self->largestStep = std::max(self->largestStep, taken);
        self->steps += taken ? 1 : 0;
    }
};

} // namespace

TEST_F(SessionTest, AFloodIsTakenInBoundedTurnsWithTheLoopRunBetween)
{
    // 20,000 requests of 28 bytes each (560 KB) in one block: the socket
    // holds most of them while the first turn runs.
    constexpr Uint32 kCount = 20000, kSize = kTransactHeaderSize + 8;
    Bytes flood;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields = FieldList().AddInteger(kFieldChatId, i + 1).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x10000 + i, Uint32(fields.size()), fields);
        ASSERT_EQ(part.size(), kSize);
        flood.insert(flood.end(), part.begin(), part.end());
    }
    struct Case {
        const char* what;
        Uint32 turnSize;
        std::size_t mostPerStep; // 0: unbounded
    };
    const Case cases[] = {
        {"the default turn", UTransactSession::kDefaultTurnSize, UTransactSession::kDefaultTurnSize / kSize + 1},
        {"a 4 KiB turn", 4096, 4096 / kSize + 1},
        {"unbounded", UTransactSession::kUnboundedTurn, 0},
    };
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        EXPECT_EQ(UTransactSession::GetTurnSize(session), UTransactSession::kDefaultTurnSize);
        UTransactSession::SetTurnSize(session, c.turnSize);
        Establish();
        FloodOwner owner;
        owner.session = session;
        UTransactSession::SetMessageHandler(session, FloodOwner::Proc, &owner);

        // A window-system event that comes once the flood has begun: with
        // bounded turns the loop runs it long before the flood's end.
        std::size_t takenWhenEventRan = 0;
        bool eventRan = false;
        const long connection = long(server.ConnectionCount()) - 1;
        server.SendRaw(std::size_t(connection), flood);
        ASSERT_TRUE(PumpUntil([&] { return !owner.chatIds.empty(); })) << c.what;
        platform::MainLoop().Post([&] {
            eventRan = true;
            takenWhenEventRan = owner.chatIds.size();
        });
        ASSERT_TRUE(PumpUntil([&] { return owner.chatIds.size() >= kCount; }, 60000ms)) << c.what;
        ASSERT_EQ(owner.chatIds.size(), kCount) << c.what;
        for (Uint32 i = 0; i < kCount; i++)
            ASSERT_EQ(owner.chatIds[i], i + 1) << c.what << ": taken out of order at " << i;
        EXPECT_FALSE(UTransactSession::IsBroken(session)) << c.what;
        EXPECT_TRUE(eventRan) << c.what;
        if (c.mostPerStep) {
            EXPECT_LE(owner.largestStep, c.mostPerStep) << c.what;
            EXPECT_GE(owner.steps, kCount / c.mostPerStep) << c.what;
            EXPECT_LT(takenWhenEventRan, kCount / 2) << c.what << ": the event waited for the flood";
        }
        UTransactSession::Disconnect(session);
    }
}

namespace {

// A reader that takes a few requests at a time and comes back for more by a
// message of its own, while the transport's reports of more bytes come in
// between: received bytes keep arriving behind requests still unread.
struct SippingOwner {
    static constexpr Uint32 kSip = 7;
    UTransactSession* session = nullptr;
    bool afterEvents = false; // back once the loop has pumped, not at once
    UTransaction* polled = nullptr; // a reply never answered, looked at before each sip
    std::vector<Uint32> chatIds;
    std::vector<Uint32> wrong; // requests whose text was not their own

    static Bytes Text(Uint32 i)
    {
        Bytes b(1 + (i * 37) % 300);
        for (std::size_t k = 0; k < b.size(); k++)
            b[k] = Uint8(i + k);
        return b;
    }

    static void Proc(void* object, void* ref, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<SippingOwner*>(object);
        if (id != kMsgTransportData)
            return;
        StFieldData list;
        Uint16 type = 0;
        Uint32 n = 0;
        if (self->polled)
            UTransaction::IsComplete(self->polled);
        for (; n < kSip && UTransactSession::ReadRequest(self->session, list, type); n++) {
            const Uint32 i = UFieldData::GetInteger(list, kFieldChatId);
            Bytes text(UFieldData::GetFieldSize(list, kFieldData));
            UFieldData::GetField(list, kFieldData, text.data(), Uint32(text.size()));
            if (type != kTranChatMessage || text != Text(i))
                self->wrong.push_back(i);
            self->chatIds.push_back(i);
        }
        if (n < kSip)
            return;
        if (self->afterEvents)
            UApplication::PostMessageAfterEvents(kMsgTransportData, nullptr, 0, 0, Proc, self, ref);
        else
            UApplication::PostMessage(kMsgTransportData, nullptr, 0, 0, Proc, self, ref);
    }
};

} // namespace

// Whole requests wait where they arrived until they are read; those still
// unread when the receive buffer runs short are copied out of it first
// when they are few (many are left for the reader). Every request read,
// whenever, holds its own bytes, in order: read a few at a time and back at
// once, or back only once the loop has pumped, a reply looked at before
// each sip, so that the transport's reports and the look, with a turn
// longer than the buffer, read more behind those still unread until the
// buffer is full and a receive copies the last few out.
TEST_F(SessionTest, RequestsLeftUnreadKeepTheirBytesWhileMoreArrive)
{
    constexpr Uint32 kCount = 6000;
    Bytes flood;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields =
            FieldList().AddInteger(kFieldChatId, i).Add(kFieldData, SippingOwner::Text(i)).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x10000 + i, Uint32(fields.size()), fields);
        flood.insert(flood.end(), part.begin(), part.end());
    }
    server.OnRequest(kTranGetUserList, Reply::Ignore());
    struct Case {
        const char* what;
        Uint32 turnSize;
        bool afterEvents;
    };
    const Case cases[] = {{"the default turn, back at once", UTransactSession::kDefaultTurnSize, false},
                          {"the default turn, back after the events", UTransactSession::kDefaultTurnSize, true},
                          {"a turn of 512 KiB, back after the events", 512 * 1024, true}};
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetTurnSize(session, c.turnSize);
        Establish();
        SippingOwner owner;
        owner.session = session;
        owner.afterEvents = c.afterEvents;
        if (c.afterEvents)
            owner.polled = Request(kTranGetUserList);
        UTransactSession::SetMessageHandler(session, SippingOwner::Proc, &owner);
        server.SendRaw(server.ConnectionCount() - 1, flood);
        ASSERT_TRUE(PumpUntil([&] { return owner.chatIds.size() >= kCount; }, 60000ms)) << c.what;
        ASSERT_EQ(owner.chatIds.size(), kCount) << c.what;
        for (Uint32 i = 0; i < kCount; i++)
            ASSERT_EQ(owner.chatIds[i], i) << c.what << ": read out of order at " << i;
        EXPECT_EQ(owner.wrong, std::vector<Uint32>{}) << c.what;
        EXPECT_FALSE(UTransactSession::IsBroken(session)) << c.what;
        UTransaction::Dispose(owner.polled);
        UTransactSession::Disconnect(session);
    }
}

namespace {

// Handlers that each take a while, as one that opens a window does: read
// until the session says the turn is over. Each moves the loop's clock on,
// the one the turn keeps.
struct SlowOwner {
    UTransactSession* session = nullptr;
    platform::clock::ManualClock* clock = nullptr;
    Uint16 slowType = 0; // 0: every kind is slow; else the others take no time
    Uint32 slowFrom = 0; // chat ids below it take no time
    // Replies looked at before every read, as tasks that show their
    // progress do: one awaited (its data kept once whole), one never answered.
    UTransaction* awaited = nullptr;
    UTransaction* neverAnswered = nullptr;
    Bytes reply;
    std::vector<Uint32> chatIds;
    std::vector<Uint32> wrong; // requests whose data was not their own
    std::size_t largestStep = 0;
    std::size_t mostSlowInStep = 0;
    std::uint64_t longestStepMs = 0; // on the loop's clock

    void Poll()
    {
        StFieldData list;
        if (neverAnswered)
            UTransaction::GetData(neverAnswered, list);
        if (awaited && reply.empty() && UTransaction::IsComplete(awaited)) {
            UTransaction::GetData(awaited, list);
            reply = ListBytes(list);
        }
    }

    static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<SlowOwner*>(object);
        if (id != kMsgTransportData)
            return;
        const std::uint64_t start = self->clock->NowMs();
        std::size_t taken = 0, slow = 0;
        StFieldData list;
        Uint16 type = 0;
        for (self->Poll(); UTransactSession::ReadRequest(self->session, list, type); self->Poll()) {
            const Uint32 chatId = UFieldData::GetInteger(list, kFieldChatId);
            self->chatIds.push_back(chatId);
            if (const Int32 size = UFieldData::GetFieldSize(list, kFieldData); size > 0) {
                Bytes data(std::size_t(size), 0);
                UFieldData::GetField(list, kFieldData, data.data(), Uint32(size));
                if (data.front() != Uint8(chatId) || data.back() != Uint8(chatId >> 8))
                    self->wrong.push_back(chatId);
            }
            if ((!self->slowType || type == self->slowType) && chatId >= self->slowFrom) {
                self->clock->Advance(2);
                slow++;
            }
            taken++;
        }
        self->largestStep = std::max(self->largestStep, taken);
        self->mostSlowInStep = std::max(self->mostSlowInStep, slow);
        self->longestStepMs = std::max(self->longestStepMs, self->clock->NowMs() - start);
    }
};


} // namespace

// 300 requests in one read, far below a turn's bytes, each handled in 2 ms:
// the turn ends after a few milliseconds, a window-system event
// runs between turns, and the turn goes on by itself (no more bytes come)
// with nothing lost or out of order. Without a time limit, none.
TEST_F(SessionTest, ATurnOfSlowHandlersEndsAfterAFewMillisecondsAndGoesOnAfterTheEvents)
{
    constexpr Uint32 kCount = 300;
    Bytes burst;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields = FieldList().AddInteger(kFieldChatId, i + 1).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x20000 + i, Uint32(fields.size()), fields);
        burst.insert(burst.end(), part.begin(), part.end());
    }
    ASSERT_LT(burst.size(), UTransactSession::kDefaultTurnSize);
    struct Case {
        const char* what;
        Uint32 turnSize;
        bool timed;
    };
    const Case cases[] = {{"the default turn", UTransactSession::kDefaultTurnSize, true},
                          {"unbounded", UTransactSession::kUnboundedTurn, false}};
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetTurnSize(session, c.turnSize);
        Establish();
        SlowOwner owner;
        owner.session = session;
        owner.clock = &clock;
        UTransactSession::SetMessageHandler(session, SlowOwner::Proc, &owner);

        std::size_t takenWhenEventRan = 0;
        bool eventRan = false;
        server.SendRaw(server.ConnectionCount() - 1, burst);
        ASSERT_TRUE(PumpUntil([&] { return !owner.chatIds.empty(); })) << c.what;
        platform::MainLoop().Post([&] {
            eventRan = true;
            takenWhenEventRan = owner.chatIds.size();
        });
        ASSERT_TRUE(PumpUntil([&] { return owner.chatIds.size() >= kCount; }, 60000ms)) << c.what;
        ASSERT_EQ(owner.chatIds.size(), kCount) << c.what;
        for (Uint32 i = 0; i < kCount; i++)
            ASSERT_EQ(owner.chatIds[i], i + 1) << c.what << ": taken out of order at " << i;
        EXPECT_TRUE(eventRan) << c.what;
        if (c.timed) {
            // Requests read until the turn's time is used: at 2 ms each, two.
            EXPECT_EQ(owner.largestStep, UTransactSession::kTurnMilliseconds / 2) << c.what;
            EXPECT_LT(takenWhenEventRan, kCount / 2) << c.what << ": the event waited for the turn";
        }
        UTransactSession::Disconnect(session);
    }
}

// A flood far faster than its handlers (2 ms each, two a turn) and larger
// than the queue may hold (turns of 4 KiB, a cap of 64 KiB): no receive
// reads while the unread requests are past the mark, a 32nd of the cap, so
// the queue holds about the mark and a read, never reaches its cap, and
// every request is read in order. Before, each report after a turn went on
// read a turn's bytes more, and the session broke at its cap.
TEST_F(SessionTest, AFloodFasterThanItsHandlersIsReadWholeWithinTheQueuesCap)
{
    constexpr Uint32 kCount = 6000, kCap = 64 * 1024;
    Bytes flood;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields = FieldList().AddInteger(kFieldChatId, i + 1).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x30000 + i, Uint32(fields.size()), fields);
        flood.insert(flood.end(), part.begin(), part.end());
    }
    ASSERT_GT(kCount * (8 + CTransactQueue::kNodeCost), 2 * kCap) << "the flood would not reach the cap";
    UTransactSession::Dispose(session);
    session = UTransactSession::New(1, true, 0, kCap);
    UTransactSession::SetProtocol(session, kMIRO, 2);
    UTransactSession::SetMessageHandler(session, OwnerProc, this);
    UTransactSession::SetTurnSize(session, 4096);
    Establish();
    SlowOwner owner;
    owner.session = session;
    owner.clock = &clock;
    UTransactSession::SetMessageHandler(session, SlowOwner::Proc, &owner);
    server.SendRaw(0, flood);
    ASSERT_TRUE(PumpUntil([&] { return owner.chatIds.size() >= kCount || UTransactSession::IsBroken(session); },
                          120000ms));
    EXPECT_FALSE(UTransactSession::IsBroken(session)) << "broken after " << owner.chatIds.size() << " requests";
    ASSERT_EQ(owner.chatIds.size(), kCount);
    for (Uint32 i = 0; i < kCount; i++)
        ASSERT_EQ(owner.chatIds[i], i + 1) << "read out of order at " << i;
}

// At the product's turn and cap, a flood far faster than its handlers (2 ms
// each, two a turn) and larger than the cap, behind each of what once let
// the receives read on: a request in two parts with the flood's first
// requests between them (its node, and those of the requests after it), a
// first part whose rest never comes, and replies looked at before every
// read (IsComplete on one answered after the flood, GetData on one never
// answered). Whole requests unread hold every receive at the mark: the
// session never breaks, every request is read once, in order, with its own
// data, and the reply behind the flood is found once the requests before it
// are read.
TEST_F(SessionTest, AFloodFasterThanItsHandlersWaitsInTheSocketWhateverAsksForBytes)
{
    constexpr Uint32 kCount = 50000, kDataSize = 800;
    ASSERT_GT(kCount * kDataSize, CTransactQueue::kDefaultPendingLimit) << "the flood would not reach the cap";
    const Bytes lone = FieldList().AddInteger(kFieldChatId, 0).Add(kFieldData, Bytes(1000, 0)).Encode();
    const Uint32 loneSize = Uint32(lone.size()), half = loneSize / 2;
    const Bytes firstHalf = Part(0, kTranServerMessage, 77, loneSize, Bytes(lone.begin(), lone.begin() + half));
    const Bytes secondHalf = Part(0, kTranServerMessage, 77, loneSize, Bytes(lone.begin() + half, lone.end()));
    enum class Before { TwoParts, RestNeverComes, RepliesPolled };
    struct Case {
        const char* what;
        Before before;
    };
    const Case cases[] = {{"a request in two parts", Before::TwoParts},
                          {"a first part whose rest never comes", Before::RestNeverComes},
                          {"replies polled before every read", Before::RepliesPolled}};
    server.OnRequest(kTranGetUserList, Reply::Ignore());
    server.OnRequest(kTranGetFileList, Reply::Ignore());
    std::size_t userLists = 0;
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        Establish();
        ASSERT_EQ(UTransactSession::GetTurnSize(session), UTransactSession::kDefaultTurnSize);
        SlowOwner owner;
        owner.session = session;
        owner.clock = &clock;
        Bytes stream;
        const Bytes flood = Requests(kTranChatMessage, 1, kCount, kDataSize);
        const std::size_t early = 100 * (flood.size() / kCount);
        const Bytes users = FieldList().AddInteger(kFieldUserId, 5).Encode();
        switch (c.before) {
        case Before::TwoParts:
            stream = firstHalf;
            stream.insert(stream.end(), flood.begin(), flood.begin() + std::ptrdiff_t(early));
            stream.insert(stream.end(), secondHalf.begin(), secondHalf.end());
            stream.insert(stream.end(), flood.begin() + std::ptrdiff_t(early), flood.end());
            break;
        case Before::RestNeverComes:
            stream = firstHalf;
            stream.insert(stream.end(), flood.begin(), flood.end());
            break;
        case Before::RepliesPolled: {
            owner.awaited = Request(kTranGetUserList);
            owner.neverAnswered = Request(kTranGetFileList);
            ASSERT_TRUE(server.WaitForRequest(kTranGetUserList, 5000ms, userLists++));
            stream = flood;
            const Bytes reply = Part(1, 0, UTransaction::GetID(owner.awaited), Uint32(users.size()), users);
            stream.insert(stream.end(), reply.begin(), reply.end());
            break;
        }
        }
        UTransactSession::SetMessageHandler(session, SlowOwner::Proc, &owner);
        server.SendRaw(server.ConnectionCount() - 1, stream);
        EXPECT_TRUE(PumpUntil(
            [&] {
                owner.Poll(); // and on every pass of the loop
                return owner.chatIds.size() >= kCount + (c.before == Before::TwoParts) ||
                       UTransactSession::IsBroken(session);
            },
            120000ms))
            << c.what << ": " << owner.chatIds.size() << " read";
        EXPECT_FALSE(UTransactSession::IsBroken(session)) << c.what << ": broken after " << owner.chatIds.size();
        std::vector<Uint32> flooded;
        for (Uint32 id : owner.chatIds)
            if (id)
                flooded.push_back(id);
        EXPECT_EQ(flooded.size(), kCount) << c.what;
        for (Uint32 i = 0; i < flooded.size(); i++)
            if (flooded[i] != i + 1) {
                ADD_FAILURE() << c.what << ": read out of order at " << i;
                break;
            }
        EXPECT_EQ(owner.wrong, std::vector<Uint32>{}) << c.what;
        EXPECT_EQ(owner.chatIds.size() - flooded.size(), c.before == Before::TwoParts ? 1u : 0u) << c.what;
        if (c.before == Before::RepliesPolled && !UTransactSession::IsBroken(session)) {
            EXPECT_TRUE(PumpUntil([&] {
                owner.Poll();
                return !owner.reply.empty();
            })) << c.what << ": the reply behind the flood was not found";
            EXPECT_EQ(owner.reply, users) << c.what;
        }
        if (c.before == Before::RepliesPolled) {
            UTransaction::Dispose(owner.awaited);
            UTransaction::Dispose(owner.neverAnswered);
        }
        UTransactSession::Disconnect(session);
    }
}

// Slow requests (2 ms each) after hundreds the loop's clock does not see
// move, of another kind or of the same: the turn still ends within its
// bound and one handler, not after as many of them as the fast ones let go
// by between two readings of the clock.
TEST_F(SessionTest, SlowRequestsAfterFastOnesEndTheTurnInTime)
{
    constexpr Uint32 kFast = 300, kSlow = 40;
    struct Case {
        const char* what;
        Uint16 slowType;
    };
    const Case cases[] = {{"of another kind", kTranServerMessage}, {"of the same kind", kTranChatMessage}};
    for (const Case& c : cases) {
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, true, 0);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        Bytes burst = Requests(kTranChatMessage, 1, kFast);
        const Bytes slow = Requests(c.slowType, kFast + 1, kSlow);
        burst.insert(burst.end(), slow.begin(), slow.end());
        ASSERT_LT(burst.size(), UTransactSession::kDefaultTurnSize);
        Establish();
        SlowOwner owner;
        owner.session = session;
        owner.clock = &clock;
        owner.slowType = c.slowType;
        owner.slowFrom = kFast + 1;
        UTransactSession::SetMessageHandler(session, SlowOwner::Proc, &owner);
        server.SendRaw(server.ConnectionCount() - 1, burst);
        ASSERT_TRUE(PumpUntil([&] { return owner.chatIds.size() >= kFast + kSlow; }, 60000ms)) << c.what;
        ASSERT_EQ(owner.chatIds.size(), kFast + kSlow) << c.what;
        for (Uint32 i = 0; i < kFast + kSlow; i++)
            ASSERT_EQ(owner.chatIds[i], i + 1) << c.what << ": taken out of order at " << i;
        // at 2 ms each, two in a turn
        EXPECT_EQ(owner.mostSlowInStep, UTransactSession::kTurnMilliseconds / 2) << c.what;
        EXPECT_LE(owner.longestStepMs, UTransactSession::kTurnMilliseconds + 2) << c.what;
        UTransactSession::Disconnect(session);
    }
}

// On the system clock a turn ends at a deadline another thread raises, not
// by reading the clock after every request: slow requests (2 ms of real
// time each) after fast ones still end the turn a few handlers in. The
// bound is loose, as the machine may be loaded; without the deadline the
// turn runs all 40.
TEST_F(SessionTest, SlowRequestsOnTheSystemClockEndTheTurnAtItsDeadline)
{
    constexpr Uint32 kFast = 300, kSlow = 40;
    const std::unique_ptr<platform::EventLoop> real = platform::CreatePollEventLoop(nullptr);
    platform::SetMainLoop(real.get());
    const auto pump = [&](const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + 60000ms;
        for (;;) {
            UApplication::ProcessMessages();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > limit)
                return false;
            real->PumpWithin(2);
        }
    };
    struct Owner {
        UTransactSession* session = nullptr;
        std::vector<Uint32> chatIds;
        std::size_t mostSlowInStep = 0;
        static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
        {
            auto* self = static_cast<Owner*>(object);
            if (id != kMsgTransportData)
                return;
            std::size_t slow = 0;
            StFieldData list;
            Uint16 type = 0;
            while (UTransactSession::ReadRequest(self->session, list, type)) {
                self->chatIds.push_back(UFieldData::GetInteger(list, kFieldChatId));
                if (self->chatIds.back() > kFast) {
                    std::this_thread::sleep_for(2ms);
                    slow++;
                }
            }
            self->mostSlowInStep = std::max(self->mostSlowInStep, slow);
        }
    } owner;
    UTransactSession::Dispose(session);
    session = UTransactSession::New(1, true, 0);
    owner.session = session;
    UTransactSession::SetProtocol(session, kMIRO, 2);
    Connect();
    ASSERT_TRUE(pump([&] { return UTransactSession::Establish(session) == 3; }));
    UTransactSession::SetMessageHandler(session, Owner::Proc, &owner);
    Bytes burst = Requests(kTranChatMessage, 1, kFast + kSlow);
    ASSERT_LT(burst.size(), UTransactSession::kDefaultTurnSize);
    server.SendRaw(server.ConnectionCount() - 1, burst);
    const bool all = pump([&] { return owner.chatIds.size() >= kFast + kSlow; });
    UTransactSession::Dispose(session); // its transport watches the loop going now
    session = nullptr;
    platform::SetMainLoop(loop.get());
    ASSERT_TRUE(all);
    ASSERT_EQ(owner.chatIds.size(), kFast + kSlow);
    for (Uint32 i = 0; i < kFast + kSlow; i++)
        ASSERT_EQ(owner.chatIds[i], i + 1) << "taken out of order at " << i;
    EXPECT_GE(owner.mostSlowInStep, 1u);
    EXPECT_LE(owner.mostSlowInStep, kSlow / 4);
}

// A turn whose end cannot be posted (memory has run out) ends at the next
// request once the post is made, and goes on as any other; before, it was
// over for good and nothing more was read.
TEST_F(SessionTest, ATurnWhoseEndCouldNotBePostedEndsOnceItIsAndGoesOn)
{
    constexpr Uint32 kCount = 10;
    Bytes burst;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields = FieldList().AddInteger(kFieldChatId, i + 1).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x30000 + i, Uint32(fields.size()), fields);
        burst.insert(burst.end(), part.begin(), part.end());
    }
    Establish();
    server.SendRaw(server.ConnectionCount() - 1, burst);
    StFieldData list;
    Uint16 type = 0;
    std::vector<Uint32> chatIds;
    auto readAll = [&] {
        while (UTransactSession::ReadRequest(session, list, type))
            chatIds.push_back(UFieldData::GetInteger(list, kFieldChatId));
    };
    ASSERT_TRUE(PumpUntil([&] {
        if (UTransactSession::ReadRequest(session, list, type))
            chatIds.push_back(UFieldData::GetInteger(list, kFieldChatId));
        return !chatIds.empty();
    }));
    // The messages held for after the events all released, so the next one
    // held needs memory of its own.
    UApplication::PostMessageAfterEvents(kMsgTransportData, nullptr, 0, 0, [](void*, void*, Uint32, const void*, Uint32) {});
    UApplication::ProcessMessages();
    clock.Advance(UTransactSession::kTurnMilliseconds);
    bool threw = false;
    int refused = 0;
    {
        StRefuseNew refuse;
        try {
            UTransactSession::ReadRequest(session, list, type);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        refused = refuse.Refused();
    }
    ASSERT_TRUE(threw) << "the turn's end was to be posted without memory";
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(UTransactSession::ReadRequest(session, list, type)) << "the turn ends once its end is posted";
    ASSERT_EQ(chatIds.size(), 1u);
    EXPECT_TRUE(PumpUntil([&] {
        readAll();
        return chatIds.size() >= kCount;
    })) << "the turn went on after " << chatIds.size();
    ASSERT_EQ(chatIds.size(), kCount);
    for (Uint32 i = 0; i < kCount; i++)
        EXPECT_EQ(chatIds[i], i + 1);
    EXPECT_FALSE(UTransactSession::IsBroken(session));
}
