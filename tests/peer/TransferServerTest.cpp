/*
 * Tests the transfer peer over real loopback sockets by playing the client by hand. Expected bytes
 * come from the FlatFile.h encoders, with some record layouts spelled out so that the encoders
 * themselves are pinned first. Most tests make an offer under a reference number, connect, send a
 * header with that number and compare what arrives; session records then show what the server saw.
 * The wait calls matter, because the server works on its own threads and its state may be read
 * only once the awaited step has happened. The last tests add the request connection, whose
 * replies hand out the reference numbers used on the transfer port.
 */
#include "tests/peer/FlatFile.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TransferPeer.h"
#include "tests/peer/TransferServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

namespace {

using peer::Bytes;

class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp writes the final name into this string in place, so it must be a modifiable
        // buffer ending in the six X characters.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/peer-xfer-XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& rel, const Bytes& data) const
    {
        // Creates the missing parents first, so a nested name such as "top/sub/b.bin" needs no
        // setup by the test.
        std::filesystem::create_directories(std::filesystem::path(path + "/" + rel).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // server can read the whole file as soon as Write returns.
        std::ofstream(path + "/" + rel, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    std::string path;
};

// Bytes run 3, 10, 17 and so on modulo 256. As 7 is odd, 256 neighbouring bytes all differ, so
// data sent from a wrong offset shows up unless it is off by a multiple of 256. A shorter pattern
// is a prefix of a longer one.
Bytes Pattern(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

// Sets only the reference and the kind; the other header fields keep their defaults.
Bytes Header(std::uint32_t ref, peer::TransferKind kind)
{
    peer::TransferHeader h;
    h.ref = ref;
    h.kind = std::uint16_t(kind);
    return h.Encode();
}

// One big-endian word, as the client sends it for a folder action or a record length.
Bytes U16(std::uint16_t v)
{
    Bytes b;
    peer::PutU16(b, v);
    return b;
}

TEST(FlatFileFormat, RecordsAndHeadersByteForByte)
{
    Bytes r = peer::ResumeRecord(0x01020304);
    ASSERT_EQ(r.size(), 58u);
    EXPECT_EQ(peer::ToText(r.data(), 4), "RFLT");
    EXPECT_EQ(peer::GetU16(r.data() + 4), 1);
    EXPECT_EQ(peer::GetU16(r.data() + 40), 2);
    EXPECT_EQ(peer::ToText(r.data() + 42, 4), "DATA");
    EXPECT_EQ(peer::ResumeOffset(r), 0x01020304u);
    // 41 bytes end in the middle of the word at offset 40, so no offset may be read from such a
    // record.
    EXPECT_FALSE(peer::ResumeOffset(Bytes(r.begin(), r.begin() + 41)));

    Bytes item = peer::ItemHeader(false, peer::PathList({"a.txt"}));
    // The leading length word leaves itself out: 2 bytes of type, 2 of level count, 2 zero, 1 name
    // length and 5 name bytes make 12, or 14 on the wire.
    EXPECT_EQ(item, (Bytes{0x00, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x05, 'a', '.', 't', 'x', 't'}));

    Bytes flat = peer::Flatten("a.txt", Pattern(10));
    EXPECT_EQ(flat.size(), peer::FlatSize("a.txt", 10));
    EXPECT_EQ(peer::ToText(flat.data(), 4), "FILP");
    EXPECT_EQ(peer::GetU32(flat.data() + 36), 74u + 5u); // INFO size
    // Resuming at 4 drops four data bytes and nothing else; the headers are sent again in full.
    EXPECT_EQ(peer::Flatten("a.txt", Pattern(10), 4).size(), flat.size() - 4);
}

class TransferServerTest : public ::testing::Test {
protected:
    void SetUp() override { port = server.Start(); }
    // Declared before the server, so it is destroyed after it and the offered files outlast the
    // server.
    TempFolder folder;
    peer::TransferServer server;
    std::uint16_t port = 0;
};

TEST_F(TransferServerTest, ServesAFlattenedFileFromAResumeOffset)
{
    Bytes data = Pattern(100000);
    folder.Write("f.bin", data);
    server.OfferFile(5, folder.path + "/f.bin");
    server.OfferFile(6, folder.path + "/f.bin", 60000);
    for (std::uint32_t ref : {5u, 6u}) {
        peer::RawClient c(port);
        ASSERT_TRUE(c.Send(Header(ref, peer::TransferKind::File)));
        // The second stream carries full headers but only the last 40000 data bytes. The last two
        // arguments must match what the server picks for this file name; a.txt in the folder test
        // needs a different one.
        Bytes want = peer::Flatten("f.bin", data, ref == 5 ? 0 : 60000, 0x42494E41u, 0x3F3F3F3Fu);
        auto got = c.Read(want.size());
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, want);
    }
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(TransferServerTest, HoldsAQueuedTransferAndCountsKeepAlives)
{
    server.OfferRaw(9, peer::ToBytes("banner"));
    // Must come before the client connects, or the banner would go out at once.
    server.SetReady(9, false);
    peer::RawClient c(port);
    ASSERT_TRUE(c.Send(Header(9, peer::TransferKind::Banner)));
    ASSERT_TRUE(c.Send(Bytes{0, 0}));
    // Once both bytes are counted the connection is known to be held, so the silence checked next
    // is not just a slow start.
    ASSERT_TRUE(server.WaitForKeepAlives(0, 2));
    EXPECT_FALSE(c.Read(1, std::chrono::milliseconds(50)));
    server.SetReady(9, true);
    EXPECT_EQ(c.Read(6), peer::ToBytes("banner"));
}

TEST_F(TransferServerTest, FolderItemsFollowTheClientsActions)
{
    folder.Write("top/a.txt", Pattern(30));
    folder.Write("top/sub/b.bin", Pattern(50));
    auto items = peer::TransferServer::WalkFolder(folder.path + "/top");
    ASSERT_EQ(items.size(), 3u); // a.txt, sub, sub/b.bin
    server.OfferFolder(3, items);
    peer::RawClient c(port);
    Bytes opening = Header(3, peer::TransferKind::Folder);
    // A folder transfer opens with an action word directly behind the header; this 3 asks for the
    // first item.
    peer::PutBytes(opening, U16(3));
    ASSERT_TRUE(c.Send(opening));
    // a.txt: sent whole
    EXPECT_EQ(c.Read(14), peer::ItemHeader(false, peer::PathList({"a.txt"})));
    ASSERT_TRUE(c.Send(U16(1)));
    Bytes flat = peer::Flatten("a.txt", Pattern(30), 0, 0x54455854u, 0x3F3F3F3Fu);
    auto size = c.Read(4);
    ASSERT_TRUE(size);
    // The four size bytes announce the flattened stream, headers included, not the 30 bytes of
    // file data.
    EXPECT_EQ(peer::GetU32(size->data()), flat.size());
    EXPECT_EQ(c.Read(flat.size()), flat);
    // sub: a folder, next
    ASSERT_TRUE(c.Send(U16(3)));
    EXPECT_EQ(c.Read(12), peer::ItemHeader(true, peer::PathList({"sub"})));
    // A folder item has no payload, so the client goes straight on with the next action.
    ASSERT_TRUE(c.Send(U16(3)));
    // sub/b.bin: resumed at 20
    auto header = c.Read(2);
    // Reads the item header the way a client must, length word first and then that many bytes; the
    // expected header is therefore compared without its first two bytes.
    ASSERT_TRUE(header);
    Bytes want = peer::ItemHeader(false, peer::PathList({"sub", "b.bin"}));
    EXPECT_EQ(c.Read(peer::GetU16(header->data())), Bytes(want.begin() + 2, want.end()));
    Bytes resume = U16(2);
    // The resume record follows action 2 behind its own length word, 58.
    peer::PutBytes(resume, U16(58));
    peer::PutBytes(resume, peer::ResumeRecord(20));
    ASSERT_TRUE(c.Send(resume));
    Bytes rest = peer::Flatten("b.bin", Pattern(50), 20, 0x42494E41u, 0x3F3F3F3Fu);
    size = c.Read(4);
    ASSERT_TRUE(size);
    // After a resume the announced size covers only what is still to come: the headers and the
    // last 30 of 50 data bytes.
    EXPECT_EQ(peer::GetU32(size->data()), rest.size());
    EXPECT_EQ(c.Read(rest.size()), rest);
    c.Close();
    ASSERT_TRUE(server.WaitForDone(0));
    auto s = server.Sessions()[0];
    // The opening 3, then 1 for a.txt, 3 to leave it, 3 to pass sub, and 2 for b.bin. No 3 follows
    // the last file, since the client closes instead.
    EXPECT_EQ(s.actions, (std::vector<std::uint16_t>{3, 1, 3, 3, 2}));
    EXPECT_TRUE(s.clientClosed);
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(TransferServerTest, FaultsCutStallAndOverrun)
{
    Bytes data = Pattern(1000);
    peer::TransferFaults cut, stall, overrun;
    cut.closeAfter = 100;
    stall.stallAfter = 100;
    overrun.trailing = peer::ToBytes("xyz");
    overrun.closeWhenSent = true;
    server.OfferRaw(1, data, cut);
    server.OfferRaw(2, data, stall);
    server.OfferRaw(3, data, overrun);
    {
        peer::RawClient c(port);
        c.Send(Header(1, peer::TransferKind::File));
        // ReadToEnd returns only because the server closes after byte 100.
        EXPECT_EQ(c.ReadToEnd(), Bytes(data.begin(), data.begin() + 100));
    }
    {
        peer::RawClient c(port);
        c.Send(Header(2, peer::TransferKind::File));
        EXPECT_TRUE(c.Read(100));
        // Unlike the cut, the stalled connection stays open, so only a timed read can show that
        // nothing more comes.
        EXPECT_FALSE(c.Read(1, std::chrono::milliseconds(100)));
    }
    {
        peer::RawClient c(port);
        c.Send(Header(3, peer::TransferKind::File));
        Bytes want = data;
        peer::PutText(want, "xyz");
        // 1003 bytes in all. Without closeWhenSent the server would not be the one to end the
        // connection that ReadToEnd waits on.
        EXPECT_EQ(c.ReadToEnd(), want);
    }
}

// A held payload stops at its mark, raw or from a file, paced or not, until
// the test releases it; then all of it arrives and the connection ends as usual.
TEST_F(TransferServerTest, AHeldPayloadGoesOnWhenReleased)
{
    Bytes data = Pattern(5000);
    folder.Write("h.bin", data);
    const Bytes flat = peer::Flatten("h.bin", data, 0, 0x42494E41u, 0x3F3F3F3Fu);
    peer::TransferFaults held, paced;
    held.holdAfter = 1234;
    paced = held;
    // With pieces of 500 the mark at 1234 falls inside the third one, so the hold has to split a
    // piece.
    paced.pieceSize = 500;
    server.OfferRaw(1, data, held);
    server.OfferRaw(2, data, paced);
    server.OfferFile(3, folder.path + "/h.bin", 0, held);
    for (std::uint32_t ref : {1u, 2u, 3u}) {
        const Bytes& want = ref == 3 ? flat : data;
        // Sessions are numbered in order of connection, and the loop connects in the order of the
        // references.
        const std::size_t index = ref - 1;
        peer::RawClient c(port);
        ASSERT_TRUE(c.Send(Header(ref, peer::TransferKind::File)));
        EXPECT_EQ(c.Read(1234), Bytes(want.begin(), want.begin() + 1234)) << ref;
        // A release frees only payloads already waiting, so one given before the hold began would
        // be lost and the next read would fail.
        ASSERT_TRUE(server.WaitForHolding(index)) << ref;
        EXPECT_FALSE(c.Read(1, std::chrono::milliseconds(50))) << ref;
        server.ReleaseHeld();
        EXPECT_EQ(c.Read(want.size() - 1234), Bytes(want.begin() + 1234, want.end())) << ref;
        c.Close();
        ASSERT_TRUE(server.WaitForDone(index)) << ref;
        EXPECT_FALSE(server.Sessions()[index].holding);
        // Counts the bytes from before and after the hold together, 5000 for the raw offers.
        EXPECT_EQ(want.size(), server.Sessions()[index].payloadSent) << ref;
    }
    EXPECT_TRUE(server.Problems().empty());
}

// Stopping the server ends a held payload or a paused upload at once,
// though nobody released it.
TEST(TransferServerStop, EndsHoldsAndPauses)
{
    // Shared by both rounds and destroyed after their servers. Each round starts a fresh server,
    // so its session has index 0.
    TempFolder folder;
    for (bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "a paused upload" : "a held payload");
        peer::TransferServer server;
        const std::uint16_t port = server.Start();
        peer::TransferFaults held;
        held.holdAfter = 10;
        server.OfferRaw(1, Pattern(100), held);
        peer::UploadRules paused;
        // Zero pauses before the first stream byte is read, so the upload sent below stays unread.
        paused.pauseAfter = 0;
        server.AcceptFile(2, folder.path + "/up.bin", 0, paused);
        peer::RawClient client(port);
        if (upload) {
            ASSERT_TRUE(client.Send(Header(2, peer::TransferKind::File)));
            ASSERT_TRUE(client.Send(peer::Flatten("up.bin", Pattern(100))));
            ASSERT_TRUE(server.WaitForSessions(1));
        } else {
            ASSERT_TRUE(client.Send(Header(1, peer::TransferKind::File)));
            ASSERT_TRUE(client.Read(10));
            ASSERT_TRUE(server.WaitForHolding(0));
        }
        const auto start = std::chrono::steady_clock::now();
        server.Stop();
        // The bound is generous for slow machines, yet still fails if Stop waits for a release
        // that nobody gives.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

// Speaks the session by hand: handshake, then one request, its reply decoded.
class RawSession {
public:
    explicit RawSession(std::uint16_t port) : c(port)
    {
        Bytes hs = peer::ToBytes("TRTPMIRO");
        peer::PutU16(hs, 1);
        peer::PutU16(hs, 2);
        c.Send(hs);
        c.Read(8);
    }
    // Takes the next message on the connection as the reply without comparing type or id, so a
    // message sent by the server unasked must be read through c first. Returns nothing when the
    // connection ends or the body does not decode; error is set as soon as the reply header is in.
    std::optional<peer::FieldList> Ask(std::uint16_t type, const peer::FieldList& fields, std::uint32_t* error = nullptr)
    {
        Bytes data = fields.Encode();
        peer::TransactHeader h;
        h.type = type;
        h.id = ++id;
        // Both sizes are equal because the request goes out in a single part.
        h.totalSize = h.dataSize = std::uint32_t(data.size());
        Bytes out = h.Encode();
        peer::PutBytes(out, data);
        c.Send(out);
        auto head = c.Read(peer::TransactHeader::kSize);
        if (!head)
            return std::nullopt;
        peer::TransactHeader r = peer::TransactHeader::Decode(head->data());
        if (error)
            *error = r.error;
        auto body = c.Read(r.dataSize);
        return body ? peer::FieldList::Decode(*body) : std::nullopt;
    }
    peer::RawClient c;
    std::uint32_t id = 0;
};

TEST(TransferPeerTest, RepliesFromTheFolderAndQueuesWith211)
{
    TempFolder folder;
    folder.Write("docs/a.txt", Pattern(10));
    peer::TransferPeer files(folder.path);
    std::uint16_t port = files.Start();
    EXPECT_EQ(files.Transfers().Port(), port + 1);
    // With one slot the first download takes it and the second has to queue.
    files.SetSlots(1);
    RawSession s(port);
    peer::FieldList ask;
    ask.AddText(201, "a.txt").Add(202, peer::PathList({"docs"}));
    auto first = s.Ask(202, ask);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Integer(108), peer::FlatSize("a.txt", 10));
    EXPECT_EQ(first->Integer(207), 10u);
    // No field 116 means the transfer may start at once; the second reply has it with position 1.
    EXPECT_FALSE(first->Has(116));
    // Asks from a copy, so the resume record does not get into the first request's fields.
    // Resuming at 4 leaves 6 of the 10 bytes.
    auto second = s.Ask(202, peer::FieldList(ask).Add(203, peer::ResumeRecord(4)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Integer(116), 1u);
    EXPECT_EQ(second->Integer(108), peer::FlatSize("a.txt", 6));

    // the first transfer ends: the second moves to 0 (211) and may go
    {
        peer::RawClient t(port + 1);
        t.Send(Header(*first->Integer(107), peer::TransferKind::File));
        // Reading the whole payload and then closing at the end of this block finishes the
        // transfer and frees the slot.
        EXPECT_TRUE(t.Read(*first->Integer(108)));
    }
    // The 211 arrives unasked, so it is read straight from the connection and not through Ask.
    auto head = s.c.Read(peer::TransactHeader::kSize);
    ASSERT_TRUE(head);
    peer::TransactHeader h = peer::TransactHeader::Decode(head->data());
    EXPECT_EQ(h.type, 211);
    auto body = s.c.Read(h.dataSize);
    ASSERT_TRUE(body);
    auto fields = peer::FieldList::Decode(*body);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Integer(107), second->Integer(107));
    EXPECT_EQ(fields->Integer(116), 0u);

    std::uint32_t error = 0;
    // A name of ".." must be refused with an error. As error starts at 0, a missing reply fails
    // the check too.
    auto escape = s.Ask(202, peer::FieldList().AddText(201, "..").Add(202, peer::PathList({"docs"})), &error);
    EXPECT_NE(error, 0u);
    EXPECT_TRUE(files.Server().Problems().empty());
    EXPECT_TRUE(files.Transfers().Problems().empty());
}

// A file's type and creator come from its name, the same in either
// listing and in Get Info, as a server gives them: what the client shows
// in its lists and its Get Info window, and how it previews the file.
TEST(TransferPeerTest, FilesAreListedAndDescribedByTheirNames)
{
    // The names also cover an upper-case extension, a name with none, which counts as text, and
    // one with two, where the last decides.
    struct Case {
        const char* name;
        std::string type, creator, text;
    } cases[] = {
        {"a.txt", "TEXT", "ttxt", "Text File"},     {"harbour.jpg", "JPEG", "GKON", "JPEG Image"},
        {"P.JPEG", "JPEG", "GKON", "JPEG Image"},   {"logo.gif", "GIFf", "GKON", "GIF Image"},
        {"countdown.mp4", "MooV", "TVOD", "Movie"}, {"clip.mov", "MooV", "TVOD", "Movie"},
        {"Readme", "TEXT", "ttxt", "Text File"},    {"notes.gif.txt", "TEXT", "ttxt", "Text File"},
    };
    TempFolder folder;
    for (const Case& c : cases)
        folder.Write(std::string("docs/") + c.name, Pattern(3));
    peer::TransferPeer files(folder.path);
    peer::FolderRequests folders(folder.path);
    folders.Install(files.Server());
    std::uint16_t port = files.Start();
    RawSession s(port);
    const peer::FieldList inDocs = peer::FieldList().Add(202, peer::PathList({"docs"}));

    // type and creator of each entry of a listing, by name
    auto listed = [&] {
        // An entry holds type and creator in its first 8 bytes and its name from byte 20 on, so
        // a.txt maps to "TEXTttxt".
        std::map<std::string, std::string> codes;
        auto listing = s.Ask(200, inDocs);
        EXPECT_TRUE(listing);
        if (listing)
            for (const auto* f : listing->FindAll(200))
                codes[std::string(f->data.begin() + 20, f->data.end())] = std::string(f->data.begin(), f->data.begin() + 8);
        return codes;
    };
    const std::map<std::string, std::string> fromFolders = listed();
    // Replaces the handler for 200, so the same request is now answered by the other listing code.
    // The first listing must be taken before this.
    files.Server().OnRequest(200, [&files](const peer::Transaction& t) { return files.List(t); });
    const std::map<std::string, std::string> fromTransfers = listed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name missing from the listing compares as an empty string, so the case fails with its
        // name in the trace and at() does not throw.
        EXPECT_EQ(c.type + c.creator, fromFolders.count(c.name) ? fromFolders.at(c.name) : "");
        EXPECT_EQ(c.type + c.creator, fromTransfers.count(c.name) ? fromTransfers.at(c.name) : "");
        auto info = s.Ask(206, peer::FieldList(inDocs).AddText(201, c.name));
        ASSERT_TRUE(info);
        EXPECT_EQ(c.text, info->Text(205));
        EXPECT_EQ(c.creator, info->Text(206));
        EXPECT_EQ(c.type, info->Text(213));
    }
    auto docs = s.Ask(206, peer::FieldList().AddText(201, "docs"));
    ASSERT_TRUE(docs);
    EXPECT_EQ("Folder", docs->Text(205));
    EXPECT_EQ("fldr", docs->Text(213));
    EXPECT_TRUE(files.Server().Problems().empty());
}

} // namespace
