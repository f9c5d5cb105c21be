/*
 * Plays the server end of the protocol for a client under test: it turns incoming bytes into
 * recorded transactions and scripted replies into outgoing bytes. OnInput takes one handshake per
 * connection and then reassembles transactions, which Complete records, queueing the requests
 * among them. OnRound drains that queue, has Choose pick each reply and writes it. The script, the
 * record and the server's id counter are shared with the calling thread under mutex_, and the Wait
 * methods test the same record through WaitFor.
 */
#include "tests/peer/MirolanServer.h"

#include <stdexcept>

namespace peer {

namespace {

// Eight bytes with the code high byte first: code 5 gives TRTP 0 0 0 5.
Bytes Answer(std::uint32_t code)
{
    Bytes b = ToBytes("TRTP");
    PutU32(b, code);
    return b;
}

} // namespace

HandshakeAnswer HandshakeAnswer::Accept() { return Error(0); }

HandshakeAnswer HandshakeAnswer::Error(std::uint32_t code)
{
    HandshakeAnswer a;
    a.bytes = Answer(code);
    return a;
}

HandshakeAnswer HandshakeAnswer::Raw(Bytes bytes)
{
    HandshakeAnswer a;
    a.bytes = std::move(bytes);
    return a;
}

HandshakeAnswer HandshakeAnswer::Silent()
{
    HandshakeAnswer a;
    a.kind = Kind::Silent;
    return a;
}

HandshakeAnswer HandshakeAnswer::Close()
{
    HandshakeAnswer a;
    a.kind = Kind::Close;
    return a;
}

Reply Reply::Ok(FieldList fields)
{
    Reply r;
    r.message.fields = std::move(fields);
    return r;
}

Reply Reply::Error(std::uint32_t code, std::string_view text)
{
    Reply r;
    r.message.error = code;
    // Without text the field list stays empty, which still encodes as two zero bytes.
    if (!text.empty())
        r.message.fields.AddText(100, text);
    return r;
}

Reply Reply::Raw(Bytes data)
{
    Reply r;
    r.message.data = std::move(data);
    return r;
}

Reply Reply::Ignore()
{
    Reply r;
    r.action = Action::Ignore;
    return r;
}

Reply Reply::Close()
{
    Reply r;
    r.action = Action::Close;
    return r;
}

Reply Reply::Abort()
{
    Reply r;
    r.action = Action::Abort;
    return r;
}

MirolanServer::MirolanServer() : PeerServer("mirolan server") {}

// The peer thread calls this class's overrides and uses its members, so it has to be stopped here,
// before those members are destroyed.
MirolanServer::~MirolanServer() { Stop(); }

bool MirolanServer::IsOneWay(std::uint16_t type)
{
    switch (type) {
    case 105: case 113: case 114: case 116: case 120: case 304:
        return true;
    default:
        return false;
    }
}

void MirolanServer::OnRequest(std::uint16_t type, Handler handler)
{
    Lock lock(mutex_);
    handlers_[type] = std::move(handler);
}

// Returns a copy made under the lock, so a caller can wrap the old handler in a new one and
// install that.
MirolanServer::Handler MirolanServer::HandlerOf(std::uint16_t type) const
{
    Lock lock(mutex_);
    auto it = handlers_.find(type);
    return it == handlers_.end() ? Handler() : it->second;
}

void MirolanServer::OnRequest(std::uint16_t type, Reply fixed)
{
    // The lambda hands out a copy on every call, so one fixed reply serves any number of requests,
    // unlike a queued one. The overload called here takes the lock.
    OnRequest(type, [fixed = std::move(fixed)](const Transaction&) { return fixed; });
}

void MirolanServer::QueueReply(std::uint16_t type, Reply reply)
{
    Lock lock(mutex_);
    queued_[type].push_back(std::move(reply));
}

void MirolanServer::OnAnyRequest(Handler handler)
{
    Lock lock(mutex_);
    anyHandler_ = std::move(handler);
}

void MirolanServer::SetHandshakeAnswer(HandshakeAnswer answer)
{
    Lock lock(mutex_);
    handshakeAnswer_ = std::move(answer);
}

// State() casts c.state unchecked, so the state must exist before the first input arrives.
void MirolanServer::OnAccept(Conn& c) { c.state = std::make_unique<MirolanState>(); }

void MirolanServer::OnInput(Conn& c)
{
    // The two checks run in this order within one call because a client may send its first
    // transaction together with the handshake; ReadHandshake removes just its 12 bytes and leaves
    // the rest.
    if (!State(c).handshakeDone)
        ReadHandshake(c);
    if (State(c).established)
        ReadTransactions(c);
}

void MirolanServer::ReadHandshake(Conn& c)
{
    // A shorter piece stays in c.in until more input completes it.
    if (c.in.size() < 12)
        return;
    Handshake h;
    h.connection = std::size_t(c.index);
    h.raw.assign(c.in.begin(), c.in.begin() + 12);
    c.in.erase(c.in.begin(), c.in.begin() + 12);
    h.valid = ToText(h.raw.data(), 4) == "TRTP";
    // Offsets after the four TRTP bytes: protocol at 4 to 7, sub-version at 8 and 9, version at 10
    // and 11. The three are recorded but have no influence on the answer.
    h.protocol = GetU32(&h.raw[4]);
    h.subVersion = GetU16(&h.raw[8]);
    h.version = GetU16(&h.raw[10]);
    // Recorded before the validity check, so a malformed handshake also counts for
    // WaitForHandshakes.
    handshakes_.push_back(h);
    MirolanState& s = State(c);
    s.handshakeDone = true;
    if (!h.valid) {
        Problem("handshake does not begin with TRTP: " + Hex(h.raw));
        CloseConn(c, false);
        return;
    }
    // The answer is looked up when the handshake arrives, so SetHandshakeAnswer affects later
    // handshakes only.
    switch (handshakeAnswer_.kind) {
    case HandshakeAnswer::Kind::Silent:
        return;
    case HandshakeAnswer::Kind::Close:
        CloseConn(c, false);
        return;
    case HandshakeAnswer::Kind::Answer:
        Write(c, handshakeAnswer_.bytes, handshakeAnswer_.pacing);
        // Any answer that leaves the connection open establishes it, even an error code or raw
        // bytes. With closeAfter the flag stays false and no transactions are read.
        if (handshakeAnswer_.closeAfter)
            CloseConn(c, true);
        else
            s.established = true;
        return;
    }
}

void MirolanServer::ReadTransactions(Conn& c)
{
    MirolanState& s = State(c);
    // Counts the consumed bytes; they are erased from c.in in one go after the loop, which keeps
    // pointers into c.in usable until then.
    std::size_t at = 0;
    while (!c.abort && c.in.size() - at >= TransactHeader::kSize) {
        TransactHeader h = TransactHeader::Decode(&c.in[at]);
        // Checked before waiting for the data, so a bad size is refused at once. Zero sizes are
        // refused too: even a request without fields carries the two bytes of an empty list.
        if (h.dataSize == 0 || h.dataSize > TransactHeader::kMaxSize || h.totalSize == 0 ||
            h.totalSize > TransactHeader::kMaxSize || h.dataSize > h.totalSize) {
            Problem("bad transaction header from the client: " + Hex(Bytes(&c.in[at], &c.in[at] + TransactHeader::kSize)));
            CloseConn(c, false);
            break;
        }
        // The part is incomplete: at has not moved, so its header is decoded again on the next
        // input. The loop condition keeps the subtraction from wrapping.
        if (c.in.size() - at - TransactHeader::kSize < h.dataSize)
            break;
        const std::uint8_t* data = &c.in[at + TransactHeader::kSize];
        at += TransactHeader::kSize + h.dataSize;
        // Reported only; the part is still processed.
        if (h.flags != 0 || h.error != 0)
            Problem("client header with flags " + std::to_string(h.flags) + " and error " + std::to_string(h.error));
        // The is-reply byte belongs to the key because a client request and a client answer may
        // carry the same id and must not be joined.
        auto key = std::make_pair(h.id, h.isReply);
        auto it = s.partial.find(key);
        if (it == s.partial.end())
            it = s.partial.emplace(key, Partial{h, {}, 0}).first;
        Partial& p = it->second;
        // The first part's header stays in force, so a later part that disagrees is measured
        // against the first total.
        if (p.header.totalSize != h.totalSize || p.header.type != h.type)
            Problem("parts of message " + std::to_string(h.id) + " disagree on type or total");
        p.data.insert(p.data.end(), data, data + h.dataSize);
        p.parts++;
        // With a total of 10, parts of 6 and 6 bytes make 12 and end up here.
        if (p.data.size() > p.header.totalSize) {
            Problem("message " + std::to_string(h.id) + " runs past its total size");
            s.partial.erase(it);
            CloseConn(c, false);
            break;
        }
        if (p.data.size() == p.header.totalSize) {
            // p refers into the map, so its contents are moved out before the entry is erased.
            // Erasing frees the id for a new message.
            Partial done = std::move(p);
            s.partial.erase(it);
            Complete(c, std::move(done));
        }
    }
    c.in.erase(c.in.begin(), c.in.begin() + std::min(at, c.in.size()));
}

void MirolanServer::Complete(Conn& c, Partial&& p)
{
    Transaction t;
    t.connection = std::size_t(c.index);
    t.header = p.header;
    t.parts = p.parts;
    t.data = std::move(p.data);
    // Data that does not decode is reported, yet the transaction is still recorded and, if it is a
    // request, answered.
    if (auto list = FieldList::Decode(t.data, &t.fieldError)) {
        t.fields = std::move(*list);
        t.fieldsValid = true;
    } else {
        Problem("transaction " + std::to_string(t.Type()) + " id " + std::to_string(t.Id()) +
                " carries no valid field list: " + t.fieldError);
    }
    // The record gets a copy because the original moves into pending_. It is filled before a reply
    // is chosen, so a handler already finds its own request there.
    received_.push_back(t);
    if (!t.IsReply())
        pending_.push_back(Pending{c.serial, std::move(t)});
}

// Expects the lock held and returns, or throws, with it held again, though a handler runs without
// it.
Reply MirolanServer::Choose(const Transaction& t, Lock& lock)
{
    auto q = queued_.find(t.Type());
    if (q != queued_.end() && !q->second.empty()) {
        Reply r = std::move(q->second.front());
        q->second.pop_front();
        return r;
    }
    // A copy, because the script may be changed by another thread or by the handler itself once
    // the lock is released.
    Handler handler;
    if (auto h = handlers_.find(t.Type()); h != handlers_.end())
        handler = h->second;
    else if (anyHandler_)
        handler = anyHandler_;
    if (!handler)
        return IsOneWay(t.Type()) ? Reply::Ignore() : Reply::Ok();
    lock.unlock();
    Reply r;
    try {
        r = handler(t);
    } catch (...) {
        // The caller's lock must be held again before the exception leaves.
        lock.lock();
        throw;
    }
    lock.lock();
    return r;
}

void MirolanServer::OnRound(Lock& lock)
{
    while (!pending_.empty()) {
        // Taken off the queue first, so the request stays intact while Choose releases the lock.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        Reply r = Choose(p.request, lock);
        // Looked up after Choose, since the connection may have changed while the lock was
        // released. The serial is used as an index, so entries of conns_ must keep their
        // positions.
        Conn& c = *conns_[p.serial];
        // A queued reply chosen for such a connection is used up without being sent.
        if (c.closed || c.abort)
            continue;
        switch (r.action) {
        case Reply::Action::Ignore:
            break;
        case Reply::Action::Close:
            CloseConn(c, true);
            break;
        case Reply::Action::Abort:
            CloseConn(c, false);
            break;
        case Reply::Action::Send: {
            Millis last = WriteMessage(c, r.message, r.message.id.value_or(p.request.Id()), 1, Millis(0));
            // Each follow-up starts from the delay of the previous message's last part. A reply
            // delayed 300 ms in two parts 20 ms apart ends at 320, so an undelayed follow-up gets
            // 320 as well.
            for (const Message& m : r.then)
                last = WriteMessage(c, m, m.id ? *m.id : NextId(), 0, last);
            break;
        }
        }
    }
}

std::uint32_t MirolanServer::NextId()
{
    // The first id is 0x40000001. After 0xFFFFFFFF the counter wraps to 0 and restarts there, so 0
    // is not handed out.
    if (++lastId_ == 0)
        lastId_ = kFirstServerId;
    return lastId_;
}

Millis MirolanServer::WriteMessage(Conn& c, const Message& m, std::uint32_t id, std::uint8_t isReply, Millis extraDelay)
{
    const Bytes data = m.DataBytes();
    TransactHeader h;
    h.flags = m.flags;
    h.isReply = m.isReply.value_or(isReply);
    h.type = m.type;
    h.id = id;
    h.error = m.error;
    h.totalSize = m.totalSize.value_or(std::uint32_t(data.size()));
    std::size_t partSize = m.partSize ? m.partSize : data.size();
    Millis delay = extraDelay + m.pacing.delay;
    std::size_t at = 0;
    // Runs at least once, so empty data still sends a header. With 1000 bytes and a part size of
    // 600 the parts carry 600 and 400, each header stating the whole total.
    do {
        std::size_t n = std::min(partSize, data.size() - at);
        h.dataSize = std::uint32_t(n);
        Bytes part = h.Encode();
        part.insert(part.end(), data.begin() + at, data.begin() + at + n);
        WritePacing pacing = m.pacing;
        pacing.delay = delay;
        Write(c, std::move(part), pacing);
        at += n;
        // The gap is added only when another part follows, so the returned delay is that of the
        // last part sent.
        if (at < data.size())
            delay += m.partGap;
    } while (at < data.size());
    return delay;
}

PeerServer::Conn* MirolanServer::Target(long connection)
{
    // An explicitly named connection is accepted even if its handshake was not answered.
    if (connection >= 0) {
        Conn* c = Accepted(std::size_t(connection));
        if (!c)
            throw std::runtime_error("mirolan server: no connection " + std::to_string(connection));
        return c;
    }
    for (auto it = conns_.rbegin(); it != conns_.rend(); ++it) {
        Conn& c = **it;
        // The established flag is never set back to false, so closed has to be tested as well.
        if (c.index >= 0 && !c.closed && static_cast<MirolanState&>(*c.state).established)
            return &c;
    }
    throw std::runtime_error("mirolan server: no established connection to send to");
}

std::uint32_t MirolanServer::Send(Message message, long connection)
{
    Lock lock(mutex_);
    Conn* c = Target(connection);
    // An id set in the message leaves the counter untouched. Target runs first, so a failed lookup
    // uses up no id.
    std::uint32_t id = message.id ? *message.id : NextId();
    WriteMessage(*c, message, id, 0, Millis(0));
    return id;
}

std::uint32_t MirolanServer::SendUnasked(std::uint16_t type, FieldList fields, long connection)
{
    Message m;
    m.type = type;
    m.fields = std::move(fields);
    return Send(std::move(m), connection);
}

std::vector<Handshake> MirolanServer::Handshakes() const
{
    // The record getters return copies, so the caller can read them while the peer thread goes on
    // appending.
    Lock lock(mutex_);
    return handshakes_;
}

std::vector<Transaction> MirolanServer::Received() const
{
    Lock lock(mutex_);
    return received_;
}

std::vector<Transaction> MirolanServer::Requests() const
{
    Lock lock(mutex_);
    std::vector<Transaction> out;
    for (const Transaction& t : received_)
        if (!t.IsReply())
            out.push_back(t);
    return out;
}

std::vector<Transaction> MirolanServer::RequestsOfType(std::uint16_t type) const
{
    Lock lock(mutex_);
    std::vector<Transaction> out;
    for (const Transaction& t : received_)
        if (!t.IsReply() && t.Type() == type)
            out.push_back(t);
    return out;
}

std::vector<Transaction> MirolanServer::Replies() const
{
    Lock lock(mutex_);
    std::vector<Transaction> out;
    for (const Transaction& t : received_)
        if (t.IsReply())
            out.push_back(t);
    return out;
}

bool MirolanServer::IsEstablished(std::size_t connection) const
{
    Lock lock(mutex_);
    Conn* c = Accepted(connection);
    return c && static_cast<MirolanState&>(*c->state).established;
}

// Forgets the record only; handlers, queued replies, waiting requests and the id counter stay.
// Later waits count from zero again.
void MirolanServer::ClearRecord()
{
    Lock lock(mutex_);
    handshakes_.clear();
    received_.clear();
}

bool MirolanServer::WaitForHandshakes(std::size_t n, Millis timeout) const
{
    // Counts everything since the last ClearRecord, so it can succeed at once on earlier
    // handshakes.
    return WaitFor(timeout, [&] { return handshakes_.size() >= n; });
}

bool MirolanServer::WaitForEstablished(std::size_t connection, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        Conn* c = Accepted(connection);
        return c && static_cast<MirolanState&>(*c->state).established;
    });
}

bool MirolanServer::WaitForRequests(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        std::size_t count = 0;
        for (const Transaction& t : received_)
            count += !t.IsReply();
        return count >= n;
    });
}

std::optional<Transaction> MirolanServer::WaitForRequest(std::uint16_t type, Millis timeout, std::size_t nth) const
{
    std::optional<Transaction> found;
    // The result is not needed: on a timeout found simply stays empty.
    WaitFor(timeout, [&] {
        std::size_t seen = 0;
        // The && order makes seen grow on matching requests only: with nth 1 the first match is
        // passed over and the second returned. Each check rescans the record from the start with
        // seen at 0.
        for (const Transaction& t : received_)
            if (!t.IsReply() && t.Type() == type && seen++ == nth) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

std::optional<Transaction> MirolanServer::WaitForReplyTo(std::uint32_t id, Millis timeout) const
{
    std::optional<Transaction> found;
    WaitFor(timeout, [&] {
        // The oldest reply with the id wins, which matters when a test reuses an id.
        for (const Transaction& t : received_)
            if (t.IsReply() && t.Id() == id) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

} // namespace peer

namespace peer {

std::optional<Transaction> MirolanServer::WaitForRequestWhere(const std::function<bool(const Transaction&)>& pred,
                                                              Millis timeout) const
{
    std::optional<Transaction> found;
    WaitFor(timeout, [&] {
        // Each check starts from the oldest request, so pred may see the same one many times and
        // should not depend on being called once.
        for (const Transaction& t : received_)
            if (!t.IsReply() && pred(t)) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

} // namespace peer
