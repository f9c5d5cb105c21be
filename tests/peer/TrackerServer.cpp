/*
 * Builds tracker replies from nested encoders and plays one back to each client. Records go into
 * list blocks, blocks into a reply, and the finished bytes into the script that OnInput sends once
 * a whole request has arrived.
 */
#include "tests/peer/TrackerServer.h"

#include <algorithm>

namespace peer {

Bytes EncodeTrackerRecord(const TrackerRecord& r)
{
    Bytes b(r.address.begin(), r.address.end());
    PutU16(b, r.port);
    PutU16(b, r.users);
    PutU16(b, 0);
    // The length is a single byte, so a 300-byte name is written as length 255 and its first 255
    // bytes; the prefix and the text must be cut alike or the reader loses its place.
    b.push_back(std::uint8_t(std::min<std::size_t>(r.name.size(), 255)));
    PutText(b, std::string_view(r.name).substr(0, 255));
    b.push_back(std::uint8_t(std::min<std::size_t>(r.description.size(), 255)));
    PutText(b, std::string_view(r.description).substr(0, 255));
    return b;
}

Bytes ListBlock(std::uint16_t total, const std::vector<TrackerRecord>& records)
{
    Bytes data;
    PutU16(data, total);
    PutU16(data, 0);
    for (const TrackerRecord& r : records)
        PutBytes(data, EncodeTrackerRecord(r));
    return Block(1, data);
}

Bytes Block(std::uint16_t type, const Bytes& data)
{
    Bytes b;
    PutU16(b, type);
    PutU16(b, std::uint16_t(data.size()));
    PutBytes(b, data);
    return b;
}

Bytes TrackerReply(const std::vector<Bytes>& blocks, std::uint16_t version, std::string_view magic)
{
    Bytes b;
    PutText(b, magic);
    PutU16(b, version);
    for (const Bytes& block : blocks)
        PutBytes(b, block);
    return b;
}

Bytes TrackerListing(const std::vector<TrackerRecord>& records, std::size_t blockSize)
{
    std::vector<Bytes> blocks;
    Bytes data;
    auto flush = [&] {
        Bytes head;
        // Each block repeats the total of the whole listing, not its own record count.
        PutU16(head, std::uint16_t(records.size()));
        PutU16(head, 0);
        head.insert(head.end(), data.begin(), data.end());
        blocks.push_back(Block(1, head));
        data.clear();
    };
    for (const TrackerRecord& r : records) {
        Bytes e = EncodeTrackerRecord(r);
        // The 4 is the total and the two zero bytes; the block's type and size are not counted.
        // Empty records take 12 bytes, so with blockSize 28 two fit (4 + 12 + 12) and a third
        // starts a new block. A record too big for blockSize still goes out, alone.
        if (!data.empty() && 4 + data.size() + e.size() > blockSize)
            flush();
        PutBytes(data, e);
    }
    // An empty listing still yields one block, with total 0.
    if (!data.empty() || blocks.empty())
        flush();
    return TrackerReply(blocks);
}

TrackerServer::TrackerServer() : PeerServer("tracker") {}

TrackerServer::~TrackerServer() { Stop(); }

void TrackerServer::SetScript(Script script)
{
    Lock lock(mutex_);
    script_ = std::move(script);
}

void TrackerServer::OnInput(Conn& c)
{
    // The state marks a connection as answered, so later input gets no second reply. Fewer than 6
    // bytes means waiting for more.
    if (c.state || c.rawIn.size() < 6)
        return;
    c.state = std::make_unique<Answered>();
    c.in.clear();
    if (!script_.answer)
        return;
    Write(c, script_.reply, script_.pacing);
    if (script_.closeAfter)
        CloseConn(c, true);
}

} // namespace peer
