// The peer's tracker: it waits for the client's 6-byte request ("MRRK",
// version 1), then sends its script's reply bytes (paced as asked) and
// closes, or stays silent and open. Every byte it receives is recorded.
// Listings are built with its own encoders:
//
//   peer::TrackerServer tracker;
//   tracker.SetReply(peer::TrackerReply({peer::ListBlock(2, {a, b})}));
//   std::uint16_t port = tracker.Start();
#pragma once

#include "tests/peer/PeerServer.h"

#include <array>
#include <string>
#include <vector>

namespace peer {

struct TrackerRecord {
    std::array<std::uint8_t, 4> address{127, 0, 0, 1};
    std::uint16_t port = 5500;
    std::uint16_t users = 0;
    std::string name;
    std::string description;
};

// address, u16 port, u16 users, 2 zero bytes, length-prefixed name and description.
Bytes EncodeTrackerRecord(const TrackerRecord& record);
// A server-list block (type 1): u16 total, 2 zero bytes, the records.
Bytes ListBlock(std::uint16_t total, const std::vector<TrackerRecord>& records);
// Any block: u16 type, u16 size, data.
Bytes Block(std::uint16_t type, const Bytes& data);
// The reply header ("MRRK" and the version), then the blocks.
Bytes TrackerReply(const std::vector<Bytes>& blocks, std::uint16_t version = 1, std::string_view magic = "MRRK");
// A whole listing of records in server-list blocks of at most blockSize bytes each.
Bytes TrackerListing(const std::vector<TrackerRecord>& records, std::size_t blockSize);

class TrackerServer : public PeerServer {
public:
    TrackerServer();
    ~TrackerServer() override;

    struct Script {
        Bytes reply;
        WritePacing pacing;      // e.g. {0ms, 1, 1ms}: one byte at a time
        bool closeAfter = true;  // close once the reply has gone
        bool answer = true;      // false: read the request, send nothing
    };
    void SetScript(Script script);
    void SetReply(Bytes reply)
    {
        Script s;
        s.reply = std::move(reply);
        SetScript(std::move(s));
    }

private:
    void OnInput(Conn& c) override;
    struct Answered : ConnState {};

    Script script_;
};

} // namespace peer
