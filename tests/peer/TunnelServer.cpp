/*
 * Relays tunnels between a client's pair of HTTP connections and a local target, recording
 * requests and frames on the way. OnInput hands a new connection to ReadHead, which parses the
 * request, finds or creates the tunnel by id and gives the connection its role. From then on POST
 * data runs through ReadFrames to the target, and target data through SendDown to the GET
 * connection, or into the tunnel's waiting buffer while there is none. The public cues and queries
 * take mutex_, as they share the tunnel map and records with the connection callbacks.
 */
#include "tests/peer/TunnelServer.h"

#include <stdexcept>

namespace peer {

namespace {

// Applies only while the blank line that ends the head has not been found.
constexpr std::size_t kMaxHead = 8192;
// Limit of 64 MiB for each tunnel, not for the server as a whole.
constexpr std::size_t kMaxWaiting = 64u << 20;

// Builds just the 8-byte header; the caller must append exactly length bytes, or the reader loses
// the frame boundaries.
Bytes Frame(std::uint32_t type, std::uint32_t length)
{
    Bytes b;
    PutU32(b, type);
    PutU32(b, length);
    return b;
}

Bytes Filler(std::uint32_t payload)
{
    Bytes b = Frame(TunnelServer::kFrameFiller, payload);
    b.resize(b.size() + payload, 0);
    return b;
}

} // namespace

TunnelServer::TunnelServer() : PeerServer("tunnel server") {}

// Stops while this class's members still exist, because the connection callbacks use them; in the
// base destructor they would already be gone.
TunnelServer::~TunnelServer() { Stop(); }

// Read when a tunnel is created, so a later change leaves existing tunnels on their old target.
void TunnelServer::SetTarget(std::uint16_t port)
{
    Lock lock(mutex_);
    targetPort_ = port;
}

void TunnelServer::SetReplyHead(std::string head)
{
    Lock lock(mutex_);
    replyHead_ = std::move(head);
}

void TunnelServer::SetFirstFiller(std::uint32_t payload)
{
    Lock lock(mutex_);
    firstFiller_ = payload;
}

void TunnelServer::SetPadding(bool pad)
{
    Lock lock(mutex_);
    padding_ = pad;
}

void TunnelServer::SetDownstreamPacing(WritePacing pacing)
{
    Lock lock(mutex_);
    pacing_ = pacing;
}

void TunnelServer::OnAccept(Conn& c) { c.state = std::make_unique<TunnelState>(); }

void TunnelServer::OnInput(Conn& c)
{
    TunnelState& s = State(c);
    // Once ReadHead has set a role, control goes on into the switch, so body bytes that arrived
    // together with the head are handled at once.
    if (s.role == Role::Unknown)
        ReadHead(c);
    switch (s.role) {
    case Role::Unknown:
        return;
    case Role::Up:
        ReadFrames(c, tunnels_.at(s.id));
        return;
    case Role::Down:
        c.in.clear(); // only the client's farewell comes this way; it stays in the raw record
        return;
    case Role::Target: {
        Bytes data = std::move(c.in);
        c.in.clear();
        SendDown(tunnels_.at(s.id), data);
        return;
    }
    }
}

// Called again with the whole buffer on each input until the blank line has arrived. Nothing is
// removed from c.in before that.
void TunnelServer::ReadHead(Conn& c)
{
    std::string_view text(reinterpret_cast<const char*>(c.in.data()), c.in.size());
    auto end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (c.in.size() > kMaxHead) {
            Problem("tunnel request head without end");
            CloseConn(c, false);
        }
        return;
    }
    TunnelRequest r;
    r.connection = std::size_t(c.index);
    r.rawHead = std::string(text.substr(0, end + 4));
    std::size_t at = 0;
    std::string requestLine;
    // The last header line ends at the CR LF where end points, so the search always succeeds. For
    // "GET /x HTTP/1.0", "A: b" and the blank line, end is 21, and at goes 0, 17, 23.
    while (at < end) {
        auto eol = text.find("\r\n", at);
        std::string line(text.substr(at, eol - at));
        at = eol + 2;
        if (requestLine.empty())
            requestLine = line;
        else
            r.headerLines.push_back(line);
    }
    // text is a view into c.in, so what is needed from it has to be copied before this erase. What
    // remains is the start of the body.
    c.in.erase(c.in.begin(), c.in.begin() + end + 4);
    // Splits at the first and the last space; if they are the same one, a part of the line is
    // missing.
    auto sp1 = requestLine.find(' ');
    auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) {
        Problem("malformed tunnel request line: " + requestLine);
        CloseConn(c, false);
        return;
    }
    r.method = requestLine.substr(0, sp1);
    r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole target becomes the
    // id.
    r.tunnelId = r.target.substr(r.target.rfind('/') + 1);
    // Recorded before the checks, so Requests also shows refused ones. An id of the wrong length
    // is reported but still served.
    requests_.push_back(r);
    if (r.tunnelId.size() != 36)
        Problem("tunnel id of " + std::to_string(r.tunnelId.size()) + " characters: " + r.tunnelId);
    if (r.method != "POST" && r.method != "GET") {
        Problem("tunnel request with method " + r.method);
        CloseConn(c, false);
        return;
    }

    // Whichever of POST and GET comes first creates the tunnel; the other, or a reopened one,
    // finds it by id. Pointers and references to map entries survive later insertions.
    auto found = tunnels_.find(r.tunnelId);
    if (found == tunnels_.end()) {
        Tunnel t;
        t.id = r.tunnelId;
        t.target = ConnectOnward(0x7F000001, targetPort_);
        if (t.target) {
            auto ts = std::make_unique<TunnelState>();
            ts->role = Role::Target;
            ts->id = t.id;
            t.target->state = std::move(ts);
        } else {
            Problem("tunnel target 127.0.0.1:" + std::to_string(targetPort_) + " refused");
            // Marks the tunnel finished from the start, so its GET still gets the reply head and
            // filler, followed by the end frame.
            t.targetClosed = true;
        }
        order_.push_back(t.id);
        found = tunnels_.emplace(t.id, std::move(t)).first;
    }
    Tunnel& t = found->second;
    TunnelState& s = State(c);
    s.id = t.id;
    if (r.method == "POST") {
        s.role = Role::Up;
        t.up = &c;
        return;
    }
    s.role = Role::Down;
    t.down = &c;
    Bytes head = ToBytes(replyHead_);
    PutBytes(head, Filler(firstFiller_));
    Write(c, std::move(head), pacing_);
    if (!t.waiting.empty()) {
        // Moved out first because SendDown appends to t.waiting when the downstream is not live,
        // and must not read from the buffer it is growing.
        Bytes waiting = std::move(t.waiting);
        t.waiting.clear();
        SendDown(t, waiting);
    }
    // The target may have closed while no GET was connected; the end frame is sent now, after the
    // data that waited.
    if (t.targetClosed)
        FinishDown(t);
}

// Frames may be split anywhere between inputs, so the position is kept in the connection's state.
// That state belongs to the connection, so a reopened POST starts with a fresh header.
void TunnelServer::ReadFrames(Conn& c, Tunnel& t)
{
    TunnelState& s = State(c);
    std::size_t at = 0;
    while (at < c.in.size() && !s.ended) {
        if (!s.inFrame) {
            // Gathers the header across calls: after an input of 5 bytes, the next one supplies
            // the missing 3.
            while (s.headerRead < 8 && at < c.in.size())
                s.header[s.headerRead++] = c.in[at++];
            if (s.headerRead < 8)
                break;
            s.headerRead = 0;
            s.frameType = GetU32(s.header);
            s.remaining = GetU32(s.header + 4);
            // Recorded as soon as the header is complete, so a listed frame may still be waiting
            // for payload.
            frames_.push_back(TunnelFrame{t.id, s.frameType, s.remaining});
            if (s.frameType == kFrameEnd) {
                s.ended = true;
                if (t.target)
                    CloseConn(*t.target, true);
                break;
            }
            if (s.frameType != kFrameData && s.frameType != kFrameFiller) {
                Problem("upstream frame of type " + std::to_string(s.frameType));
                CloseConn(c, false);
                break;
            }
            s.inFrame = s.remaining > 0;
            continue;
        }
        // Passes on what is there without waiting for the full frame. Of a 1000-byte data frame
        // with 300 bytes at hand, 300 go to the target and remaining becomes 700.
        std::size_t n = std::min<std::size_t>(s.remaining, c.in.size() - at);
        if (s.frameType == kFrameData) {
            if (t.target)
                Write(*t.target, Bytes(c.in.begin() + at, c.in.begin() + at + n));
            t.upData += n;
        }
        at += n;
        s.remaining -= std::uint32_t(n);
        s.inFrame = s.remaining > 0;
    }
    // Input behind the end frame is dropped; otherwise only the parsed bytes go.
    if (s.ended)
        c.in.clear();
    else
        c.in.erase(c.in.begin(), c.in.begin() + at);
}

// A downstream that is already closing counts as absent, so new data waits for the next GET
// instead of going to a dying connection.
PeerServer::Conn* TunnelServer::LiveDown(Tunnel& t)
{
    Conn* d = t.down;
    return d && !d->closed && !d->closing && !d->abort && !d->peerClosed ? d : nullptr;
}

void TunnelServer::SendDown(Tunnel& t, const Bytes& data)
{
    if (data.empty())
        return;
    Conn* d = LiveDown(t);
    if (!d) {
        // A block that would exceed the limit is dropped whole, and what already waits is kept.
        if (t.waiting.size() + data.size() > kMaxWaiting) {
            Problem("tunnel " + t.id + ": too much data waiting for a downstream");
            return;
        }
        PutBytes(t.waiting, data);
        return;
    }
    Bytes frame = Frame(kFrameData, std::uint32_t(data.size()));
    PutBytes(frame, data);
    if (padding_ && data.size() + 8 < kBurstSize) {
        // The 8 is the data frame's header. For 1000 bytes of data room is 13328, and a filler
        // header plus 13320 zeros brings the write to 14336. With room of 8 or less no filler is
        // added.
        std::size_t room = kBurstSize - data.size() - 8;
        if (room > 8)
            PutBytes(frame, Filler(std::uint32_t(room - 8)));
    }
    Write(*d, std::move(frame), pacing_);
}

// Without a live downstream no end frame is sent here; ReadHead calls this again when a GET
// arrives, because targetClosed stays set.
void TunnelServer::FinishDown(Tunnel& t)
{
    if (Conn* d = LiveDown(t)) {
        Write(*d, Frame(kFrameEnd, 0), pacing_);
        CloseConn(*d, true);
    }
    if (t.up && !t.up->closed)
        CloseConn(*t.up, true);
}

void TunnelServer::OnPeerClosed(Conn& c)
{
    TunnelState& s = State(c);
    auto found = tunnels_.find(s.id);
    if (found == tunnels_.end())
        return;
    Tunnel& t = found->second;
    switch (s.role) {
    case Role::Target:
        t.targetClosed = true;
        FinishDown(t);
        break;
    case Role::Up:
        // A reopened connection may have taken the place already, so the late close of the old one
        // must not clear the new pointer.
        if (t.up == &c)
            t.up = nullptr;
        break;
    case Role::Down:
        if (t.down == &c)
            t.down = nullptr;
        break;
    case Role::Unknown:
        break;
    }
}

TunnelServer::Tunnel& TunnelServer::Find(const std::string& id)
{
    if (id.empty()) {
        if (order_.empty())
            throw std::runtime_error("tunnel server: no tunnel yet");
        return tunnels_.at(order_.back());
    }
    auto found = tunnels_.find(id);
    if (found == tunnels_.end())
        throw std::runtime_error("tunnel server: no tunnel " + id);
    return found->second;
}

// Returns null where Find throws, so a wait can begin before its tunnel exists.
const TunnelServer::Tunnel* TunnelServer::FindConst(const std::string& id) const
{
    if (id.empty())
        return order_.empty() ? nullptr : &tunnels_.at(order_.back());
    auto found = tunnels_.find(id);
    return found == tunnels_.end() ? nullptr : &found->second;
}

void TunnelServer::SendFiller(std::uint32_t payload, const std::string& tunnelId)
{
    Lock lock(mutex_);
    Conn* d = LiveDown(Find(tunnelId));
    if (!d)
        throw std::runtime_error("tunnel server: no downstream");
    Write(*d, Filler(payload), pacing_);
}

// The bytes go out without a frame header, so the caller decides what framing the client sees.
void TunnelServer::SendDownstreamRaw(Bytes bytes, const std::string& tunnelId)
{
    Lock lock(mutex_);
    Conn* d = LiveDown(Find(tunnelId));
    if (!d)
        throw std::runtime_error("tunnel server: no downstream");
    Write(*d, std::move(bytes), pacing_);
}

// Unlike FinishDown this leaves the upstream and the target alone, so the tunnel can go on with a
// new GET.
void TunnelServer::EndStream(const std::string& tunnelId)
{
    Lock lock(mutex_);
    Conn* d = LiveDown(Find(tunnelId));
    if (!d)
        throw std::runtime_error("tunnel server: no downstream");
    Write(*d, Frame(kFrameEnd, 0), pacing_);
    CloseConn(*d, true);
}

void TunnelServer::DropDownstream(const std::string& tunnelId)
{
    Lock lock(mutex_);
    Tunnel& t = Find(tunnelId);
    if (!t.down)
        throw std::runtime_error("tunnel server: no downstream");
    CloseConn(*t.down, false);
    // Cleared at once, so target data arriving from here on is kept in waiting for the next GET.
    t.down = nullptr;
}

void TunnelServer::DropUpstream(const std::string& tunnelId)
{
    Lock lock(mutex_);
    Tunnel& t = Find(tunnelId);
    if (!t.up)
        throw std::runtime_error("tunnel server: no upstream");
    CloseConn(*t.up, false);
    t.up = nullptr;
}

std::vector<TunnelRequest> TunnelServer::Requests() const
{
    Lock lock(mutex_);
    return requests_;
}

std::vector<TunnelFrame> TunnelServer::Frames() const
{
    Lock lock(mutex_);
    return frames_;
}

std::vector<std::string> TunnelServer::TunnelIds() const
{
    Lock lock(mutex_);
    return order_;
}

std::uint64_t TunnelServer::UpstreamData(const std::string& tunnelId) const
{
    Lock lock(mutex_);
    const Tunnel* t = FindConst(tunnelId);
    // An unknown tunnel reads as 0 bytes, the same as one that has carried no data.
    return t ? t->upData : 0;
}

bool TunnelServer::WaitForRequests(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return requests_.size() >= n; });
}

bool TunnelServer::WaitForTunnels(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return order_.size() >= n; });
}

bool TunnelServer::WaitForUpstreamData(std::uint64_t n, const std::string& tunnelId, Millis timeout) const
{
    return WaitFor(timeout, [&] {
        const Tunnel* t = FindConst(tunnelId);
        return t && t->upData >= n;
    });
}

} // namespace peer
