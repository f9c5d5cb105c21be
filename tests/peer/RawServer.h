// A server that speaks no protocol: it records what arrives, sends raw bytes
// on cue, and can echo or greet. For transport tests (connect, send, receive,
// close) below the transaction layer.
//
//   peer::RawServer raw;
//   std::uint16_t port = raw.Start();
//   ... the transport connects and sends "abc" ...
//   raw.WaitForRawReceived(0, 3);
//   raw.SendRaw(0, peer::ToBytes("xyz"));
//   raw.Close(0);
#pragma once

#include "tests/peer/PeerServer.h"

namespace peer {

class RawServer : public PeerServer {
public:
    RawServer();
    ~RawServer() override;

    void SetEcho(bool echo);             // send back everything that arrives
    void SetGreeting(Bytes greeting);    // sent to every new connection
    void SetCloseOnAccept(bool close);   // accept, then close at once

private:
    void OnAccept(Conn& c) override;
    void OnInput(Conn& c) override;

    bool echo_ = false;
    bool closeOnAccept_ = false;
    Bytes greeting_;
};

} // namespace peer
