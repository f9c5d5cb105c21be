// The transaction session over the HTTP tunnel: the peer's tunnel end relays
// to its Mirolan server, so every byte the session writes crosses POST frames
// and every byte it reads comes out of GET frames. The tunnel's own timers run
// on the main loop's manual clock.
#include "framework/net/UTransactSession.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransaction.h"
#include "framework/net/UTunnelTransport.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/TunnelServer.h"
#include "tests/support/ManualLoop.h"
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

using namespace std::chrono_literals;
using peer::Bytes;
using peer::FieldList;
using peer::Reply;

// The handshake test finds these four letters in the first bytes the server gets, right behind
// "TRTP".
constexpr Uint32 kMIRO = FourCC("MIRO");

// Lays out one transaction part by hand, the encoded header followed by the data. dataSize comes
// from the data itself while total is the caller's word, so the two must agree for the part to be
// a whole transaction. The callers here pass the size of the same bytes for both.
Bytes Part(Uint8 isReply, Uint16 type, Uint32 id, Uint32 total, const Bytes& data)
{
    peer::TransactHeader h;
    h.isReply = isReply;
    h.type = type;
    h.id = id;
    h.totalSize = total;
    h.dataSize = Uint32(data.size());
    Bytes out = h.Encode();
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Builds one tunnel frame: type and payload length as big-endian 32-bit numbers, then the payload.
// Frame(1, seven bytes) gives 00 00 00 01 00 00 00 07 and the seven bytes, 15 in total. Type 1
// carries stream data and type 2 is filler.
Bytes Frame(Uint32 type, const Bytes& payload)
{
    const Uint32 n = Uint32(payload.size());
    Bytes out = {Uint8(type >> 24), Uint8(type >> 16), Uint8(type >> 8), Uint8(type),
                 Uint8(n >> 24),    Uint8(n >> 16),    Uint8(n >> 8),    Uint8(n)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Each test gets a fresh server, tunnel end and session, all driven from one loop. Real time
// passes in PumpFor and PumpUntil, but the tunnel's timers move only when a test advances the
// clock.
class SessionTunnelTest : public ::testing::Test, public ManualLoop {
protected:
    SessionTunnelTest() : ManualLoop(1000) {}

    void SetUp() override
    {
        unsetenv("http_proxy");
        // SetUp runs before every test, while this flag lasts for the whole process, so the
        // application is initialised once however many tests run.
        static bool started = false;
        if (!started) {
            UApplication::Init();
            started = true;
        }
        UTransport::Init(); // the tunnel module's timer on this loop
        // The order matters: the server's port is known only after it starts, and the tunnel end
        // needs it as its target before it starts taking connections itself.
        serverPort = server.Start();
        tunnel.SetTarget(serverPort);
        tunnelPort = tunnel.Start();
        session = UTransactSession::New(1, false, 0);
        // The fixture goes in as the handler's object; the session comes back as its ref, which
        // OwnerProc checks.
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetProtocol(session, kMIRO, 2);
    }

    void TearDown() override
    {
        // The session goes before the tunnel module's connections, and both go before the two
        // peers stop, so the client side is taken down while its peers still run.
        UTransactSession::Dispose(session);
        UTunnelTransport::QuitProc(); // the given-up connections leave with this loop
        tunnel.Stop();
        server.Stop();
        UApplication::ProcessMessages();
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(tunnel.Problems().empty()) << tunnel.Problems().front();
        EXPECT_TRUE(server.Problems().empty()) << server.Problems().front();
    }

    // Records ids in order of arrival and drops the data. Messages reach it while the loop is
    // pumped or the session is called, so a test looks at the result through Seen afterwards.
    static void OwnerProc(void* object, void* ref, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<SessionTunnelTest*>(object);
        EXPECT_EQ(ref, self->session);
        self->seen.push_back(id);
    }
    bool Seen(Uint32 id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }


    // Connects through the tunnel and polls the session until it reports step 3. A raised error
    // also ends the pumping, so a failure shows its code at once instead of as a timeout.
    void Establish()
    {
        STransportAddress address;
        // The port is the tunnel end's and not the server's, which is what sends the session's
        // traffic through the tunnel.
        const Uint32 size = UTransport::MakeAddress(address, "127.0.0.1", 9, tunnelPort);
        UTransactSession::Connect(session, &address, size, 30);
        SError error;
        ASSERT_TRUE(PumpUntil([&] {
            try {
                return UTransactSession::Establish(session) == 3;
            } catch (const SError& e) {
                error = e;
                return true;
            }
        }));
        // A default SError has class 0, so a class still at 0 means that the pump ended on step 3
        // and not in the catch.
        ASSERT_EQ(error.errClass, 0) << error.code;
        ASSERT_TRUE(UTransactSession::IsEstablished(session));
        // The client may be done before the server end has noted it. Waiting here lets a test have
        // the server send as soon as this returns.
        ASSERT_TRUE(server.WaitForEstablished(0));
    }

    // Sends at once and returns without waiting; with no list given, an empty one is sent. The
    // caller disposes of the returned transaction.
    UTransaction* Request(Uint16 type, UFieldData* list = nullptr)
    {
        UTransaction* t = UTransaction::New(session, type);
        StFieldData empty;
        UTransaction::Send(t, list ? list : empty.Get());
        return t;
    }
    // False means that the pump ran out of time. True says that the reply is in, not that it
    // reports success; tests look at the error code or the fields themselves.
    bool Complete(UTransaction* t)
    {
        return PumpUntil([&] { return UTransaction::IsComplete(t); });
    }
    Uint32 ChatId(UTransaction* t)
    {
        StFieldData list;
        UTransaction::GetData(t, list);
        return UFieldData::GetInteger(list, kFieldChatId);
    }
    // Every complete server request waiting, in order.
    std::vector<UTransaction*> TakeAll()
    {
        // Stops at the first null from TakeRequest, so an empty result is normal while nothing
        // whole has come in. The caller must dispose of what it gets.
        std::vector<UTransaction*> taken;
        while (UTransaction* r = UTransactSession::TakeRequest(session, 0, true))
            taken.push_back(r);
        return taken;
    }

    peer::MirolanServer server;
    peer::TunnelServer tunnel;
    // serverPort is for the tunnel end to relay to, tunnelPort for the session to connect to.
    Uint16 serverPort = 0, tunnelPort = 0;
    UTransactSession* session = nullptr;
    // Holds repeats too. It grows across a whole test unless cleared, as the timeout test does
    // between its cases.
    std::vector<Uint32> seen;
};

} // namespace

// Follows one login from the handshake to a reply that arrives in pieces, checking the bytes at
// the server and the sizes and fields at the client.
TEST_F(SessionTunnelTest, HandshakeRequestAndMultiPartReply)
{
    const std::string agreement(40000, 'A'); // more than one burst, cut into parts by the server
    server.OnRequest(kTranLogin, [&](const peer::Transaction&) {
        return Reply::Ok(FieldList().AddInteger(kFieldVersion, 197).AddText(kFieldData, agreement)).Parts(15000, 20ms);
    });
    Establish();
    ASSERT_TRUE(server.WaitForHandshakes(1));
    // The protocol given to SetProtocol in SetUp shows here: MIRO, and the 2 as the closing bytes
    // 0, 2.
    const Bytes expected = {'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2};
    EXPECT_EQ(server.Handshakes()[0].raw, expected);
    EXPECT_TRUE(Seen(kMsgTransportConnected));

    StFieldData list;
    const Bytes login = peer::Complement("guest");
    UFieldData::AddField(list, kFieldUserLogin, login.data(), Uint32(login.size()));
    UFieldData::AddInteger(list, kFieldVersion, 190);
    UTransaction* t = Request(kTranLogin, list);
    // The encoded reply is a little over 40000 bytes, so parts of 15000 make three. This wait ends
    // once the first part's worth has been counted, which shows that the size is reported as parts
    // come in.
    ASSERT_TRUE(PumpUntil([&] { return UTransaction::GetReceivedSize(t) >= 15000; }));
    ASSERT_TRUE(Complete(t));
    auto request = server.WaitForRequest(kTranLogin);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header.id, UTransaction::GetID(t));
    // The login is sent as raw bytes, so the server must hold exactly what went into the list.
    EXPECT_EQ(request->fields.Data(kFieldUserLogin), login);
    EXPECT_EQ(request->header.totalSize, request->data.size());

    // The expected size comes from encoding the same list again, so any change to the reply above
    // must be made here too.
    const Uint32 total = Uint32(FieldList().AddInteger(kFieldVersion, 197).AddText(kFieldData, agreement).Encode().size());
    EXPECT_EQ(UTransaction::GetTotalSize(t), total);
    EXPECT_EQ(UTransaction::GetReceivedSize(t), total);
    StFieldData reply;
    UTransaction::GetData(t, reply);
    EXPECT_EQ(UFieldData::GetInteger(reply, kFieldVersion), 197u);
    ASSERT_EQ(UFieldData::GetFieldSize(reply, kFieldData), agreement.size());
    // GetField writes into a buffer of the caller's size, hence the size check first and the
    // string filled to that length.
    std::string text(agreement.size(), 0);
    UFieldData::GetField(reply, kFieldData, text.data(), Uint32(text.size()));
    EXPECT_EQ(text, agreement);
    UTransaction::Dispose(t);
    // Handshake, request and reply shared a single tunnel.
    EXPECT_EQ(tunnel.TunnelIds().size(), 1u);
}

// The chat ids 1 to 5 record the sending order, and the answer to the third checks that a reply
// finds its own request.
TEST_F(SessionTunnelTest, UnaskedTransactionsAreTakenInOrderAndAnswered)
{
    Establish();
    std::vector<Uint32> ids;
    for (Uint32 i = 1; i <= 5; i++)
        ids.push_back(server.SendUnasked(kTranChatMessage, FieldList().AddInteger(kFieldChatId, i)));
    std::vector<UTransaction*> taken;
    // The five may arrive over several turns of the loop, so each pass adds to what was taken
    // before. Stopping at five or more leaves a surplus one for the exact count below to catch.
    ASSERT_TRUE(PumpUntil([&] {
        for (UTransaction* r : TakeAll())
            taken.push_back(r);
        return taken.size() >= 5;
    }));
    ASSERT_EQ(taken.size(), 5u);
    for (Uint32 i = 0; i < 5; i++) {
        EXPECT_EQ(UTransaction::GetType(taken[i]), kTranChatMessage);
        EXPECT_EQ(ChatId(taken[i]), i + 1);
    }
    StFieldData answer;
    UFieldData::AddInteger(answer, kFieldUserId, 9);
    // Sending on a transaction that was taken as a request answers it. Index 2 is the third one,
    // whose server-side id is ids[2].
    UTransaction::Send(taken[2], answer);
    ASSERT_TRUE(server.WaitForReplyTo(ids[2]));
    EXPECT_EQ(server.Replies().size(), 1u);
    EXPECT_EQ(server.Replies()[0].header.isReply, 1);
    for (UTransaction* r : taken)
        UTransaction::Dispose(r);
    // A little more pumping gives a repeated request time to turn up before the queue is expected
    // to be empty.
    PumpFor(20ms);
    EXPECT_TRUE(TakeAll().empty());
}

// The server end drops the GET between transactions, while requests and
// unasked transactions are on their way: the downstream is reopened, and
// every reply and every server request arrives exactly once.
TEST_F(SessionTunnelTest, DownstreamDroppedMidSessionLosesNothing)
{
    // The reply carries the low 16 bits of its request's id, so a reply given to the wrong
    // transaction shows up: id 0x10005 must come back as 5. The delay keeps the replies back until
    // after the drop.
    server.OnRequest(kTranGetUserList, [](const peer::Transaction& t) {
        return Reply::Ok(FieldList().AddInteger(kFieldUserId, t.Id() & 0xFFFF)).Delay(30ms);
    });
    Establish();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Counted anew in each round because the tunnel end's request list keeps growing; the
        // round must add exactly one GET.
        const size_t getsBefore = [&] {
            size_t n = 0;
            for (const peer::TunnelRequest& r : tunnel.Requests())
                n += r.method == "GET";
            return n;
        }();
        std::vector<UTransaction*> asked;
        for (int i = 0; i < 4; ++i)
            asked.push_back(Request(kTranGetUserList));
        ASSERT_TRUE(server.WaitForRequests(size_t(4 * (round + 1))));
        tunnel.DropDownstream(); // the delayed replies find no downstream and wait for the new one
        std::vector<Uint32> unasked;
        // Ids are 10 * round + i, so round 1 sends 11, 12 and 13, and one left over from an
        // earlier round cannot pass for a new one.
        for (Uint32 i = 1; i <= 3; ++i)
            unasked.push_back(server.SendUnasked(kTranChatMessage, FieldList().AddInteger(kFieldChatId, 10 * round + i)));
        asked.push_back(Request(kTranGetUserList)); // sent while the client may not know yet

        std::vector<UTransaction*> taken;
        // Requests are taken on every pass, even while replies are missing, and the wait ends only
        // when all five replies and at least three requests are in.
        ASSERT_TRUE(PumpUntil([&] {
            for (UTransaction* r : TakeAll())
                taken.push_back(r);
            for (UTransaction* t : asked)
                if (!UTransaction::IsComplete(t))
                    return false;
            return taken.size() >= 3;
        }));
        for (UTransaction* t : asked) {
            StFieldData list;
            UTransaction::GetData(t, list);
            EXPECT_EQ(UFieldData::GetInteger(list, kFieldUserId), UTransaction::GetID(t) & 0xFFFF);
            UTransaction::Dispose(t);
        }
        // Repeats would come late, so the loop runs on before the exact count.
        PumpFor(30ms);
        for (UTransaction* r : TakeAll())
            taken.push_back(r);
        ASSERT_EQ(taken.size(), 3u); // none lost, none twice
        for (Uint32 i = 0; i < 3; ++i) {
            EXPECT_EQ(UTransaction::GetID(taken[i]), unasked[i]);
            EXPECT_EQ(ChatId(taken[i]), 10 * Uint32(round) + i + 1);
            UTransaction::Dispose(taken[i]);
        }
        size_t gets = 0;
        for (const peer::TunnelRequest& r : tunnel.Requests())
            gets += r.method == "GET";
        EXPECT_EQ(gets, getsBefore + 1);
    }
    EXPECT_TRUE(UTransactSession::IsConnected(session));
    EXPECT_FALSE(UTransactSession::IsBroken(session));
    EXPECT_FALSE(Seen(kMsgTransportClosed));
    EXPECT_EQ(server.Handshakes().size(), 1u);          // one stream to the server throughout
    // Three rounds of five requests, four before the drop and one after it, make 15; a request
    // resent on reopening would raise the count.
    EXPECT_EQ(server.RequestsOfType(kTranGetUserList).size(), 15u); // each request once
    EXPECT_EQ(tunnel.TunnelIds().size(), 1u);
}

// Fillers the server end sends between and inside transactions, and a
// message cut over data frames with fillers between them, read as one.
TEST_F(SessionTunnelTest, FillersDoNotDisturbTheFraming)
{
    Establish();
    // An empty filler and a long one reach the client before any request is on its way.
    tunnel.SendFiller(0);
    tunnel.SendFiller(14328);
    UTransaction* t = Request(kTranGetUserList);
    ASSERT_TRUE(Complete(t));
    UTransaction::Dispose(t);

    const Bytes fields = FieldList().AddInteger(kFieldChatId, 42).AddText(kFieldData, std::string(3000, 'x')).Encode();
    // Written by hand so that the cuts can fall anywhere. With isReply 0 and a total equal to the
    // data, the session takes it as one whole request under this id.
    const Bytes message = Part(0, kTranChatMessage, 0x50000001, Uint32(fields.size()), fields);
    // Cut inside the header, inside the data, and with fillers and an empty data frame between.
    Bytes stream = Frame(1, Bytes(message.begin(), message.begin() + 7));
    // Seven bytes of the message went in the first frame; then 1493 (7 to 1500) and the rest
    // follow. The filler bytes are not zero, so if some leaked into the stream they would spoil
    // the header or the text.
    for (const Bytes& b : {Frame(2, Bytes(100, 0xEE)), Frame(1, {}),
                           Frame(1, Bytes(message.begin() + 7, message.begin() + 1500)), Frame(2, {}),
                           Frame(2, Bytes(9000, 0x01)),
                           Frame(1, Bytes(message.begin() + 1500, message.end()))})
        stream.insert(stream.end(), b.begin(), b.end());
    // The bytes are already framed, so they go down as they are.
    tunnel.SendDownstreamRaw(stream);
    UTransaction* r = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (r = UTransactSession::TakeRequest(session, 0, true)) != nullptr; }));
    EXPECT_EQ(UTransaction::GetID(r), 0x50000001u);
    StFieldData list;
    UTransaction::GetData(r, list);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 42u);
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldData), 3000);
    UTransaction::Dispose(r);

    tunnel.SendFiller(50);
    // A normal message after the pieces shows that the reader still stands at a frame and
    // transaction boundary.
    server.SendUnasked(kTranServerMessage, FieldList().AddText(kFieldData, "after"));
    ASSERT_TRUE(PumpUntil([&] { return (r = UTransactSession::TakeRequest(session, 0, true)) != nullptr; }));
    EXPECT_EQ(UTransaction::GetType(r), kTranServerMessage);
    UTransaction::Dispose(r);
    EXPECT_FALSE(UTransactSession::IsBroken(session));
    EXPECT_TRUE(UTransactSession::IsConnected(session));
}

// An idle tunnel keeps its upstream busy with fillers on the tunnel's timer;
// the session goes on across them and across a long silence.
TEST_F(SessionTunnelTest, IdleFillersOnTheClockKeepTheSession)
{
    Establish();
    // The handshake is 12 bytes: two four-letter codes and two 16-bit numbers. Once they have gone
    // up, the clock can be moved from a known point.
    ASSERT_TRUE(PumpUntil([&] { return tunnel.UpstreamData() >= 12; }));
    PumpFor(20ms);
    // Counts type 2 frames that fill a whole burst with their eight-byte header, so shorter
    // fillers sent for other reasons are left out.
    auto idleFillers = [&] {
        size_t n = 0;
        for (const peer::TunnelFrame& f : tunnel.Frames())
            n += f.type == 2 && f.length + 8 == kTunnelBurstSize;
        return n;
    };
    const size_t before = idleFillers();
    clock.Advance(kTunnelSendPause); // the pause after the handshake
    ASSERT_TRUE(PumpUntil([&] { return idleFillers() == before + 1; }));
    // One tick short of the interval must bring no filler, and the last tick must bring one, so a
    // timer that is early or late fails here. The 30 ms of pumping are real time and do not move
    // this clock.
    clock.Advance(kTunnelIdleInterval - 1);
    PumpFor(30ms);
    EXPECT_EQ(idleFillers(), before + 1);
    clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return idleFillers() == before + 2; }));

    UTransaction* t = Request(kTranGetUserList);
    ASSERT_TRUE(Complete(t));
    EXPECT_EQ(UTransaction::GetErrorCode(t), 0u);
    UTransaction::Dispose(t);
    EXPECT_FALSE(Seen(kMsgTransportClosed));
}

TEST_F(SessionTunnelTest, ServerClosingEndsTheSession)
{
    server.OnRequest(kTranGetUserList, Reply::Close());
    Establish();
    EXPECT_TRUE(UTransactSession::IsConnected(session));
    UTransaction* t = Request(kTranGetUserList);
    // The request itself makes the server close, so the transaction can get no reply. It stays
    // incomplete and the test still has to dispose of it.
    ASSERT_TRUE(PumpUntil([&] { return Seen(kMsgTransportClosed); }));
    EXPECT_FALSE(UTransactSession::IsConnected(session));
    EXPECT_FALSE(UTransaction::IsComplete(t));
    UTransaction::Dispose(t);
}

// The two bounds on the manual clock: a tunnel that never comes up gives up
// after 30 s (raised by Establish as 8/111), and a tunnel that is up to a
// silent server ends the handshake after 20 s, also 8/111.
TEST_F(SessionTunnelTest, TunnelAndHandshakeTimeOuts)
{
    struct Case {
        const char* what;
        bool tunnelComesUp;
        Uint32 bound;
    };
    const Case cases[] = {
        {"tunnel never up", false, kTunnelConnectTimeout},
        {"server silent", true, kTransactHandshakeTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a session that has not connected yet, so the fixture's one is replaced,
        // and its handler and protocol must be set again. Storing it in the same member keeps
        // OwnerProc's check and TearDown right.
        UTransactSession::Dispose(session);
        session = UTransactSession::New(1, false, 0);
        UTransactSession::SetMessageHandler(session, OwnerProc, this);
        UTransactSession::SetProtocol(session, kMIRO, 2);
        seen.clear();
        if (c.tunnelComesUp) {
            // The empty line ends the head, so in this case the tunnel comes up and the server's
            // silence is what holds the session.
            tunnel.SetReplyHead("HTTP/1.0 200 OK\r\nContent-Type: mirolan/protocol\r\n\r\n");
            server.SetHandshakeAnswer(peer::HandshakeAnswer::Silent());
        } else {
            tunnel.SetReplyHead("HTTP/1.0 200 OK\r\n"); // no empty line: never up
        }
        // The server's list lasts across the cases, so the wait below is for one more than it
        // holds now.
        const size_t handshakes = server.Handshakes().size();
        STransportAddress address;
        const Uint32 size = UTransport::MakeAddress(address, "127.0.0.1", 9, tunnelPort);
        UTransactSession::Connect(session, &address, size, 30);
        // Establish reports 1 while the tunnel is not up and 2 while the handshake waits for its
        // answer.
        const Uint16 step = c.tunnelComesUp ? 2 : 1;
        ASSERT_TRUE(PumpUntil([&] { return UTransactSession::Establish(session) == step; }));
        if (c.tunnelComesUp) {
            ASSERT_TRUE(server.WaitForHandshakes(handshakes + 1));
        }
        // Lets the session finish its work for this step, so that the bound is measured from the
        // clock's present value.
        PumpFor(20ms);
        clock.Advance(c.bound - 1);
        PumpFor(30ms);
        // One tick before the bound nothing is raised and the step has not changed.
        EXPECT_EQ(UTransactSession::Establish(session), step);
        clock.Advance(1);
        SError error;
        // Returning normally counts as not yet; only the raised error ends this wait.
        ASSERT_TRUE(PumpUntil([&] {
            try {
                UTransactSession::Establish(session);
                return false;
            } catch (const SError& e) {
                error = e;
                return true;
            }
        }));
        EXPECT_EQ(error.errClass, 8);
        EXPECT_EQ(error.code, 111);
        EXPECT_FALSE(UTransactSession::IsEstablished(session));
    }
}

// Both connections dropped at once between transactions: both are reopened
// for the same tunnel, what the server sent meanwhile arrives once, and the
// session carries on with new requests.
TEST_F(SessionTunnelTest, BothConnectionsDroppedAreReopened)
{
    Establish();
    UTransaction* first = Request(kTranGetUserList);
    ASSERT_TRUE(Complete(first));
    UTransaction::Dispose(first);
    tunnel.DropUpstream();
    tunnel.DropDownstream();
    const Uint32 unasked = server.SendUnasked(kTranChatMessage, FieldList().AddInteger(kFieldChatId, 7));
    // The first POST and GET and one reopened pair make four requests.
    ASSERT_TRUE(PumpUntil([&] { return tunnel.Requests().size() == 4; }));
    std::vector<UTransaction*> taken;
    ASSERT_TRUE(PumpUntil([&] {
        for (UTransaction* r : TakeAll())
            taken.push_back(r);
        return !taken.empty();
    }));
    std::vector<UTransaction*> asked;
    for (int i = 0; i < 3; ++i)
        asked.push_back(Request(kTranGetUserList));
    for (UTransaction* t : asked) {
        ASSERT_TRUE(Complete(t));
        UTransaction::Dispose(t);
    }
    // Takes whatever came in during the new requests, so a second copy of the unasked message
    // would break the count of one.
    for (UTransaction* r : TakeAll())
        taken.push_back(r);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(UTransaction::GetID(taken[0]), unasked);
    UTransaction::Dispose(taken[0]);
    std::vector<peer::TunnelRequest> requests = tunnel.Requests();
    for (const peer::TunnelRequest& r : requests)
        EXPECT_EQ(r.tunnelId, requests[0].tunnelId);
    // One request before the drop and three after it.
    EXPECT_EQ(server.RequestsOfType(kTranGetUserList).size(), 4u);
    EXPECT_FALSE(Seen(kMsgTransportClosed));
    EXPECT_EQ(server.Handshakes().size(), 1u);
}

// A flood out of the tunnel's GET is taken in bounded turns too: an event
// posted to the loop once the flood has begun runs long before its end,
// and every request is taken once, in order.
TEST_F(SessionTunnelTest, AFloodOverTheTunnelLeavesTheLoopFreeBetweenTurns)
{
    // Large enough that reading it takes many turns. Chat ids run from 1 to 20000, so the value at
    // index i must be i + 1.
    constexpr Uint32 kCount = 20000;
    Bytes flood;
    for (Uint32 i = 0; i < kCount; i++) {
        const Bytes fields = FieldList().AddInteger(kFieldChatId, i + 1).Encode();
        const Bytes part = Part(0, kTranChatMessage, 0x10000 + i, Uint32(fields.size()), fields);
        flood.insert(flood.end(), part.begin(), part.end());
    }
    Establish();
    std::vector<Uint32> chatIds;
    // Takes requests inside the handler, as a program would, instead of between pumps. The handler
    // is a plain function, so the session and the result list reach it through the object pointer.
    struct Owner {
        UTransactSession* session;
        std::vector<Uint32>* chatIds;
        static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
        {
            auto* self = static_cast<Owner*>(object);
            if (id != kMsgTransportData)
                return;
            StFieldData list;
            // Empties the queue on each data message, since several requests may be waiting by
            // then.
            while (UTransaction* t = UTransactSession::TakeRequest(self->session, 0, true)) {
                UTransaction::GetData(t, list);
                self->chatIds->push_back(UFieldData::GetInteger(list, kFieldChatId));
                UTransaction::Dispose(t);
            }
        }
    } owner{session, &chatIds};
    // Set after Establish, so the fixture's handler still saw the connection come up.
    UTransactSession::SetMessageHandler(session, Owner::Proc, &owner);

    server.SendRaw(0, flood);
    // The event must be posted with the flood under way; posted earlier, it could run before the
    // first byte and prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return !chatIds.empty(); }));
    bool eventRan = false;
    std::size_t takenWhenEventRan = 0;
    platform::MainLoop().Post([&] {
        eventRan = true;
        takenWhenEventRan = chatIds.size();
    });
    // Given a longer limit than the other waits because of the amount. An extra request would fail
    // the exact count that follows.
    ASSERT_TRUE(PumpUntil([&] { return chatIds.size() >= kCount; }, 60000ms));
    ASSERT_EQ(chatIds.size(), kCount);
    for (Uint32 i = 0; i < kCount; i++)
        ASSERT_EQ(chatIds[i], i + 1) << "taken out of order at " << i;
    EXPECT_FALSE(UTransactSession::IsBroken(session));
    ASSERT_TRUE(eventRan);
    // Fewer than 10000 may have been taken when the event ran; had the flood been read in one
    // turn, the count would be near 20000.
    EXPECT_LT(takenWhenEventRan, kCount / 2) << "the event waited for the flood";
    // owner is local to this test while the session lives until TearDown, so the fixture's handler
    // goes back in.
    UTransactSession::SetMessageHandler(session, OwnerProc, this);
}
