// The peer's SOCKS 4 proxy. A request is
//   u8 4, u8 1 (connect), u16 port, 4 address bytes, user id, 0
// (all big-endian). Granting connects onward (loopback addresses only) and
// relays both ways; refusing answers with the chosen code and closes.
//
//   peer::SocksProxy proxy;
//   proxy.Redirect(server.Port());     // whatever is asked, reach our server
//   std::uint16_t socksPort = proxy.Start();
//   ... client connects through 127.0.0.1:socksPort ...
//   EXPECT_EQ(proxy.Requests()[0].raw, expectedTenBytes);
#pragma once

#include "tests/peer/PeerServer.h"

#include <optional>

namespace peer {

struct SocksRequest {
    std::size_t connection = 0;
    Bytes raw;                   // the request as received, user id and its 0 included
    std::uint8_t version = 0;
    std::uint8_t command = 0;
    std::uint16_t port = 0;
    std::uint32_t address = 0;   // a.b.c.d as (a << 24) | ... ; host order
    std::string userId;
};

class SocksProxy : public PeerServer {
public:
    SocksProxy();
    ~SocksProxy() override;

    // The answer to the next requests (the default is Grant()).
    void Grant(std::uint8_t versionByte = 0);                       // {ver, 90, port, address}, then relay
    void Refuse(std::uint8_t code = 91, std::uint8_t versionByte = 0); // {ver, code, 0 x 6}, then close
    void AnswerRaw(Bytes bytes, bool thenRelay = false);            // exactly these bytes
    void Silent();                                                  // never answer
    void SetAnswerPacing(WritePacing pacing);                       // e.g. the 8 bytes in two pieces
    // Connect onward to 127.0.0.1:port instead of the requested address.
    void Redirect(std::uint16_t port);

    std::vector<SocksRequest> Requests() const;
    bool WaitForRequests(std::size_t n, Millis timeout = Millis(5000)) const;

private:
    enum class Mode { Grant, Refuse, Raw, Silent };
    struct SocksState : ConnState {
        bool requested = false;
        Conn* other = nullptr;   // the onward connection, or for it the client's
    };

    void OnAccept(Conn& c) override;
    void OnInput(Conn& c) override;
    void OnPeerClosed(Conn& c) override;
    SocksState& State(Conn& c);
    void Answer(Conn& c, const SocksRequest& r);
    void Relay(Conn& from);

    Mode mode_ = Mode::Grant;
    std::uint8_t versionByte_ = 0;
    std::uint8_t code_ = 90;
    Bytes raw_;
    bool rawRelays_ = false;
    WritePacing pacing_;
    std::optional<std::uint16_t> redirect_;
    std::vector<SocksRequest> requests_;
};

} // namespace peer
