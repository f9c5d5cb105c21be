#include "tests/peer/SocksProxy.h"

#include <algorithm>

namespace peer {

namespace {
constexpr std::size_t kMaxUserId = 255;
}

SocksProxy::SocksProxy() : PeerServer("socks proxy") {}

SocksProxy::~SocksProxy() { Stop(); }

void SocksProxy::Grant(std::uint8_t versionByte)
{
    Lock lock(mutex_);
    mode_ = Mode::Grant;
    versionByte_ = versionByte;
    code_ = 90;
}

void SocksProxy::Refuse(std::uint8_t code, std::uint8_t versionByte)
{
    Lock lock(mutex_);
    mode_ = Mode::Refuse;
    versionByte_ = versionByte;
    code_ = code;
}

void SocksProxy::AnswerRaw(Bytes bytes, bool thenRelay)
{
    Lock lock(mutex_);
    mode_ = Mode::Raw;
    raw_ = std::move(bytes);
    rawRelays_ = thenRelay;
}

void SocksProxy::Silent()
{
    Lock lock(mutex_);
    mode_ = Mode::Silent;
}

void SocksProxy::SetAnswerPacing(WritePacing pacing)
{
    Lock lock(mutex_);
    pacing_ = pacing;
}

void SocksProxy::Redirect(std::uint16_t port)
{
    Lock lock(mutex_);
    redirect_ = port;
}

SocksProxy::SocksState& SocksProxy::State(Conn& c)
{
    if (!c.state)
        c.state = std::make_unique<SocksState>();
    return static_cast<SocksState&>(*c.state);
}

void SocksProxy::OnAccept(Conn& c) { State(c); }

void SocksProxy::OnInput(Conn& c)
{
    SocksState& s = State(c);
    if (c.index < 0 || s.requested) {
        Relay(c);
        return;
    }
    if (c.in.size() < 9)
        return;
    auto end = std::find(c.in.begin() + 8, c.in.end(), std::uint8_t(0));
    if (end == c.in.end()) {
        if (c.in.size() > 8 + kMaxUserId) {
            Problem("SOCKS user id without end");
            CloseConn(c, false);
        }
        return;
    }
    SocksRequest r;
    r.connection = std::size_t(c.index);
    r.raw.assign(c.in.begin(), end + 1);
    r.version = r.raw[0];
    r.command = r.raw[1];
    r.port = GetU16(&r.raw[2]);
    r.address = GetU32(&r.raw[4]);
    r.userId.assign(r.raw.begin() + 8, r.raw.end() - 1);
    c.in.erase(c.in.begin(), end + 1);
    s.requested = true;
    requests_.push_back(r);
    Answer(c, r);
}

void SocksProxy::Answer(Conn& c, const SocksRequest& r)
{
    auto refuse = [&](std::uint8_t code) {
        Bytes b{versionByte_, code, 0, 0, 0, 0, 0, 0};
        Write(c, b, pacing_);
        CloseConn(c, true);
    };
    bool relay = false;
    switch (mode_) {
    case Mode::Silent:
        return;
    case Mode::Refuse:
        refuse(code_);
        return;
    case Mode::Raw:
        relay = rawRelays_;
        break;
    case Mode::Grant:
        relay = true;
        break;
    }
    if (relay) {
        if (r.version != 4 || r.command != 1) {
            Problem("SOCKS request of version " + std::to_string(r.version) + " command " + std::to_string(r.command));
            refuse(91);
            return;
        }
        Conn* onward = redirect_ ? ConnectOnward(0x7F000001, *redirect_) : ConnectOnward(r.address, r.port);
        if (!onward) {
            refuse(91);
            return;
        }
        State(*onward).other = &c;
        State(c).other = onward;
    }
    if (mode_ == Mode::Raw) {
        Write(c, raw_, pacing_);
        if (!relay)
            CloseConn(c, true);
    } else {
        Bytes b{versionByte_, code_};
        PutU16(b, r.port);
        PutU32(b, r.address);
        Write(c, b, pacing_);
    }
    if (relay && !c.in.empty())
        Relay(c);
}

void SocksProxy::Relay(Conn& from)
{
    Conn* to = State(from).other;
    if (!to || from.in.empty())
        return;
    Write(*to, std::move(from.in));
    from.in.clear();
}

void SocksProxy::OnPeerClosed(Conn& c)
{
    Relay(c);
    if (Conn* other = State(c).other)
        CloseConn(*other, true);
}

std::vector<SocksRequest> SocksProxy::Requests() const
{
    Lock lock(mutex_);
    return requests_;
}

bool SocksProxy::WaitForRequests(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return requests_.size() >= n; });
}

} // namespace peer
