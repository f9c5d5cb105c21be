/*
 * Builds the tracker's listing and the client's preferences file that points to that tracker. Both
 * are put together as byte sequences in memory, so the order of the Put calls is the format
 * itself. The preferences keep the first 784 bytes of an existing file and get a fresh servers
 * block behind them.
 */
#include "tests/peer/DemoTracker.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace peer {

namespace {

// A length byte, then the text.
void PutShort(Bytes& b, const std::string& t)
{
    // The count is a single byte, so t must not exceed 255 bytes; "Demo tracker" is written as 12
    // and its text.
    b.push_back(std::uint8_t(t.size()));
    PutText(b, t);
}

} // namespace

Bytes DemoTrackerReply(std::uint16_t serverPort)
{
    std::vector<TrackerRecord> records;
    TrackerRecord demo;
    demo.port = serverPort;
    demo.users = 3;
    demo.name = "Mirolan Peer";
    demo.description = "The demo server on this machine";
    records.push_back(demo);
    const struct {
        std::array<std::uint8_t, 4> address;
        std::uint16_t users;
        const char* name;
        const char* description;
    } others[] = {
        {{192, 0, 2, 10}, 12, "Harbour Lights", "Chat and files for sailors"},
        {{192, 0, 2, 20}, 0, "Quiet Corner", "Nobody here yet"},
        {{198, 51, 100, 7}, 41, "Retro Games", "Old games, manuals and patches"},
        {{203, 0, 113, 5}, 8, "Test Kitchen", "Recipes; testing welcome"},
    };
    for (const auto& o : others) {
        TrackerRecord r;
        r.address = o.address;
        r.users = o.users;
        r.name = o.name;
        r.description = o.description;
        records.push_back(r);
    }
    // One block carries all five records, and its count is taken from the vector, so it follows
    // when entries are added above.
    return TrackerReply({ListBlock(std::uint16_t(records.size()), records)});
}

void WriteDemoPrefs(const std::string& path, std::uint16_t trackerPort)
{
    Bytes file(784, 0);
    {
        // A missing or shorter file leaves the zeros in place. Bytes past 784 are dropped, so a
        // repeated run replaces the earlier servers block and does not append a second one.
        std::ifstream in(path, std::ios::binary);
        Bytes old((std::istreambuf_iterator<char>(in)), {});
        if (old.size() >= 784)
            std::copy(old.begin(), old.begin() + 784, file.begin());
    }
    // The window bits of the record: the public chat and the Online Users
    // window open, so a newcomer sees the chat and who is there.
    file[2] |= 0x08 | 0x20;
    Bytes record;
    PutShort(record, "");                                          // login
    PutShort(record, "");                                          // password
    PutShort(record, "127.0.0.1:" + std::to_string(trackerPort)); // address
    PutShort(record, "Demo tracker");                              // name
    PutShort(record, "");                                          // spare
    PutU16(record, 0);
    PutU16(record, 0);
    Bytes block;
    PutU32(block, 3);
    PutU32(block, 0);
    PutU32(block, 0);
    for (std::uint16_t edge : {700, 130, 1160, 510}) // beside the chat and users, below the toolbar
        PutU16(block, edge);
    block.push_back(0);
    block.push_back(1); // shown
    // The length covers the whole block, itself included: 12 bytes of leading numbers, 8 of edges,
    // 2 flags, this field and the next make 30. With port 1234 the record has 35 bytes, giving 65.
    PutU32(block, std::uint32_t(30 + record.size()));
    PutU32(block, 1);
    block.insert(block.end(), record.begin(), record.end());
    file.insert(file.end(), block.begin(), block.end());
    // The old file was read and closed in the scope above, so truncating it here loses nothing
    // that is still needed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace peer
