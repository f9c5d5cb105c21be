// The server end of the HTTP tunnel. The client opens two long HTTP/1.0
// exchanges naming one tunnel id in their URL ("http://host/<36-char id>"):
// a POST whose endless body carries its data, and a GET whose endless reply
// body carries ours. Both bodies are frames:
//   u32 type (1 data, 2 filler, 0 end of stream), u32 length n, n bytes
// (big-endian). Each tunnel is relayed to 127.0.0.1:target, normally the
// peer's Mirolan server; a connection the client reopens with the same id
// takes the old one's place, and data for a missing downstream waits.
//
//   peer::MirolanServer server;  server.Start();
//   peer::TunnelServer tunnel;   tunnel.SetTarget(server.Port());
//   std::uint16_t tunnelPort = tunnel.Start();
#pragma once

#include "tests/peer/PeerServer.h"

#include <map>
#include <optional>

namespace peer {

struct TunnelRequest {
    std::size_t connection = 0;
    std::string method;                   // "POST" or "GET"
    std::string target;                   // as sent
    std::string tunnelId;                 // the last path segment
    std::vector<std::string> headerLines; // exact, without CR LF
    std::string rawHead;
};

struct TunnelFrame {
    std::string tunnelId;
    std::uint32_t type = 0;
    std::uint32_t length = 0;
};

class TunnelServer : public PeerServer {
public:
    static constexpr std::uint32_t kFrameData = 1, kFrameFiller = 2, kFrameEnd = 0;
    static constexpr std::size_t kBurstSize = 14336;

    TunnelServer();
    ~TunnelServer() override;

    void SetTarget(std::uint16_t port);
    // The reply to the GET, head and the payload size of the filler frame
    // that must come first (defaults: "HTTP/1.0 200 OK", Content-Type
    // "mirolan/protocol"; 100 filler bytes).
    void SetReplyHead(std::string head);
    void SetFirstFiller(std::uint32_t payload);
    // Pad every downstream data frame with a filler to kBurstSize, as the
    // client does upstream.
    void SetPadding(bool pad);
    void SetDownstreamPacing(WritePacing pacing);

    // Cues; tunnelId empty: the newest tunnel. Throw std::runtime_error when
    // there is no such tunnel or it has no downstream.
    void SendFiller(std::uint32_t payload, const std::string& tunnelId = {});
    void SendDownstreamRaw(Bytes bytes, const std::string& tunnelId = {});
    void EndStream(const std::string& tunnelId = {});        // frame {0, 0}, then close it
    void DropDownstream(const std::string& tunnelId = {});   // close the GET connection
    void DropUpstream(const std::string& tunnelId = {});     // close the POST connection

    // Record.
    std::vector<TunnelRequest> Requests() const;
    std::vector<TunnelFrame> Frames() const;                 // upstream frames, in order
    std::vector<std::string> TunnelIds() const;              // in order of creation
    std::uint64_t UpstreamData(const std::string& tunnelId = {}) const; // payload bytes relayed
    bool WaitForRequests(std::size_t n, Millis timeout = Millis(5000)) const;
    bool WaitForTunnels(std::size_t n, Millis timeout = Millis(5000)) const;
    bool WaitForUpstreamData(std::uint64_t n, const std::string& tunnelId = {}, Millis timeout = Millis(5000)) const;

private:
    enum class Role { Unknown, Up, Down, Target };
    struct TunnelState : ConnState {
        Role role = Role::Unknown;
        std::string id;
        std::uint8_t header[8]{};
        std::size_t headerRead = 0;
        std::uint32_t frameType = 0;
        std::uint32_t remaining = 0;
        bool inFrame = false;
        bool ended = false;
    };
    struct Tunnel {
        std::string id;
        Conn* up = nullptr;
        Conn* down = nullptr;
        Conn* target = nullptr;
        bool targetClosed = false;
        Bytes waiting;          // target data while there is no downstream
        std::uint64_t upData = 0;
    };

    void OnAccept(Conn& c) override;
    void OnInput(Conn& c) override;
    void OnPeerClosed(Conn& c) override;
    TunnelState& State(Conn& c) { return static_cast<TunnelState&>(*c.state); }
    void ReadHead(Conn& c);
    void ReadFrames(Conn& c, Tunnel& t);
    void SendDown(Tunnel& t, const Bytes& data);
    void FinishDown(Tunnel& t);
    Tunnel& Find(const std::string& id);
    const Tunnel* FindConst(const std::string& id) const;
    Conn* LiveDown(Tunnel& t);

    std::uint16_t targetPort_ = 0;
    std::string replyHead_ = "HTTP/1.0 200 OK\r\nContent-Type: mirolan/protocol\r\n\r\n";
    std::uint32_t firstFiller_ = 100;
    bool padding_ = false;
    WritePacing pacing_;
    std::map<std::string, Tunnel> tunnels_;
    std::vector<std::string> order_;
    std::vector<TunnelRequest> requests_;
    std::vector<TunnelFrame> frames_;
};

} // namespace peer
