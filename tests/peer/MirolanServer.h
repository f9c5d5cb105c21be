// The peer's Mirolan server: handshake, transaction framing, a script of
// replies per transaction type, unasked transactions on cue, and a record of
// everything the client sent.
//
//   peer::MirolanServer server;
//   server.OnRequest(107, [](const peer::Transaction& t) {
//       return peer::Reply::Ok(peer::FieldList().AddInteger(160, 190));
//   });
//   std::uint16_t port = server.Start();
//   ... connect the client to 127.0.0.1:port ...
//   auto login = server.WaitForRequest(107);
//   server.SendUnasked(106, peer::FieldList().AddText(101, "hello"));
#pragma once

#include "tests/peer/FieldList.h"
#include "tests/peer/PeerServer.h"
#include "tests/peer/TransactHeader.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace peer {

// The client's 12 handshake bytes as received.
struct Handshake {
    std::size_t connection = 0;
    Bytes raw;
    bool valid = false;            // began with "TRTP"
    std::uint32_t protocol = 0;    // "MIRO" is 0x4D49524F
    std::uint16_t subVersion = 0;  // 1
    std::uint16_t version = 0;     // 2
};

// What the server answers to a handshake.
struct HandshakeAnswer {
    enum class Kind { Answer, Silent, Close };
    Kind kind = Kind::Answer;
    Bytes bytes;            // sent as they are
    WritePacing pacing;     // e.g. {0ms, 4, 100ms}: two pieces of 4 bytes 100 ms apart
    bool closeAfter = false;

    static HandshakeAnswer Accept();                    // "TRTP", 0
    static HandshakeAnswer Error(std::uint32_t code);   // "TRTP", code
    static HandshakeAnswer Raw(Bytes bytes);            // anything, e.g. garbage
    static HandshakeAnswer Silent();                    // never answers
    static HandshakeAnswer Close();                     // closes instead of answering
    HandshakeAnswer& Paced(WritePacing p) { pacing = p; return *this; }
    HandshakeAnswer& ThenClose() { closeAfter = true; return *this; }
};

// One whole message received from the client.
struct Transaction {
    std::size_t connection = 0;
    TransactHeader header;     // of the first part (its dataSize is that part's)
    std::size_t parts = 1;
    Bytes data;                // all parts' data in order
    FieldList fields;          // decoded data; valid only when fieldsValid
    bool fieldsValid = false;
    std::string fieldError;    // why the data is not a field list

    std::uint16_t Type() const { return header.type; }
    std::uint32_t Id() const { return header.id; }
    bool IsReply() const { return header.isReply != 0; }
};

// A message the server sends: a reply or an unasked transaction. Every field
// has a sound default; hostile tests override the header fields.
struct Message {
    std::uint16_t type = 0;
    FieldList fields;
    std::optional<Bytes> data;              // sent instead of fields.Encode()
    std::uint32_t error = 0;
    std::uint8_t flags = 0;
    std::optional<std::uint8_t> isReply;    // default: 1 for replies, 0 for unasked
    std::optional<std::uint32_t> id;        // default: the request's id / the server's next id
    std::optional<std::uint32_t> totalSize; // default: the data's size
    std::size_t partSize = 0;               // split the data into parts of this size (0: one part)
    Millis partGap{0};                      // pause between parts
    WritePacing pacing;                     // delay before, and TCP pieces within, each part

    Bytes DataBytes() const { return data ? *data : fields.Encode(); }
};

struct Reply {
    enum class Action { Send, Ignore, Close, Abort };
    Action action = Action::Send;
    Message message;              // type defaults to 0, as replies carry
    std::vector<Message> then;    // unasked messages sent right after the reply

    static Reply Ok(FieldList fields = {});
    static Reply Error(std::uint32_t code, std::string_view text = {}); // text in field 100 when given
    static Reply Raw(Bytes data);        // data as it is (need not be a field list)
    static Reply Ignore();               // no reply at all
    static Reply Close();                // close the connection after what is queued
    static Reply Abort();                // close at once, dropping what is queued

    Reply& Delay(Millis d) { message.pacing.delay = d; return *this; }
    Reply& Parts(std::size_t size, Millis gap = Millis(0)) { message.partSize = size; message.partGap = gap; return *this; }
    Reply& Pieces(std::size_t size, Millis gap) { message.pacing.pieceSize = size; message.pacing.pieceGap = gap; return *this; }
    Reply& Then(Message m) { then.push_back(std::move(m)); return *this; }
};

class MirolanServer : public PeerServer {
public:
    using Handler = std::function<Reply(const Transaction&)>;

    MirolanServer();
    ~MirolanServer() override;

    // Script. A request takes the first queued reply of its type, else its
    // type's handler, else the any-handler, else the default: an empty Ok,
    // or nothing for the client's one-way types (105 113 114 116 120 304).
    // Handlers run on the peer thread without the lock; they may call this
    // object's methods.
    void OnRequest(std::uint16_t type, Handler handler);
    void OnRequest(std::uint16_t type, Reply fixed);
    // The handler installed for a type (empty when none), for one that adds to it.
    Handler HandlerOf(std::uint16_t type) const;
    void QueueReply(std::uint16_t type, Reply reply);
    void OnAnyRequest(Handler handler);
    void SetHandshakeAnswer(HandshakeAnswer answer);

    // Unasked messages. connection -1: the newest connection whose handshake
    // was answered. Returns the id used (the server counts from 0x40000001
    // unless Message::id is set). Throws std::runtime_error when there
    // is no such connection.
    std::uint32_t Send(Message message, long connection = -1);
    std::uint32_t SendUnasked(std::uint16_t type, FieldList fields, long connection = -1);

    // Record.
    std::vector<Handshake> Handshakes() const;
    std::vector<Transaction> Received() const;           // requests and replies, in arrival order
    std::vector<Transaction> Requests() const;           // is-reply 0
    std::vector<Transaction> RequestsOfType(std::uint16_t type) const;
    std::vector<Transaction> Replies() const;            // is-reply 1: the client's answers
    bool IsEstablished(std::size_t connection) const;    // handshake answered
    void ClearRecord();

    // Waiting helpers; they return as soon as the condition holds.
    bool WaitForHandshakes(std::size_t n, Millis timeout = Millis(5000)) const;
    bool WaitForEstablished(std::size_t connection = 0, Millis timeout = Millis(5000)) const;
    bool WaitForRequests(std::size_t n, Millis timeout = Millis(5000)) const;
    // The nth (0-based) request of the type.
    std::optional<Transaction> WaitForRequest(std::uint16_t type, Millis timeout = Millis(5000), std::size_t nth = 0) const;
    std::optional<Transaction> WaitForReplyTo(std::uint32_t id, Millis timeout = Millis(5000)) const;
    // The first request for which pred holds; pred runs under the peer's
    // lock and must not call the server.
    std::optional<Transaction> WaitForRequestWhere(const std::function<bool(const Transaction&)>& pred,
                                                   Millis timeout = Millis(5000)) const;

    static bool IsOneWay(std::uint16_t type);

private:
    struct Partial {
        TransactHeader header;
        Bytes data;
        std::size_t parts = 0;
    };
    struct MirolanState : ConnState {
        bool handshakeDone = false;
        bool established = false;
        std::map<std::pair<std::uint32_t, std::uint8_t>, Partial> partial; // by id and is-reply
    };
    struct Pending {
        std::size_t serial;
        Transaction request;
    };

    void OnAccept(Conn& c) override;
    void OnInput(Conn& c) override;
    void OnRound(Lock& lock) override;
    MirolanState& State(Conn& c) { return static_cast<MirolanState&>(*c.state); }
    void ReadHandshake(Conn& c);
    void ReadTransactions(Conn& c);
    void Complete(Conn& c, Partial&& p);
    Reply Choose(const Transaction& t, Lock& lock);
    std::uint32_t NextId();
    // Writes every part of m; returns the delay after which its last part goes.
    Millis WriteMessage(Conn& c, const Message& m, std::uint32_t id, std::uint8_t isReply, Millis extraDelay);
    Conn* Target(long connection);

    HandshakeAnswer handshakeAnswer_ = HandshakeAnswer::Accept();
    std::map<std::uint16_t, Handler> handlers_;
    std::map<std::uint16_t, std::deque<Reply>> queued_;
    Handler anyHandler_;
    std::vector<Handshake> handshakes_;
    std::vector<Transaction> received_;
    std::deque<Pending> pending_;
    // The server's own ids start far from the client's, which count from 1:
    // the client matches a received message by id alone, so an unasked
    // request with the id of an outstanding request would join its reply.
    // Tests that want that collision set Message::id.
    static constexpr std::uint32_t kFirstServerId = 0x40000001;
    std::uint32_t lastId_ = kFirstServerId - 1;
};

} // namespace peer
