/*
 * Checks a queue that turns a byte stream of headers and data into messages, cut at any point.
 * Part builds the bytes of one part and Feed hands them over; replies fill nodes made beforehand
 * with NewNode, while requests wait to be found with FindRequest or read with ReadRequest. The
 * tests follow the rules both sides share: requests come in arrival order, a reply goes to the
 * oldest node awaiting its id, and a header with impossible sizes stops the queue for good. Much
 * of the rest is accounting, as pending bytes must return to 0 once nodes and data are given up.
 */
#include "framework/net/CTransactQueue.h"

#include "framework/base/UError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

typedef std::vector<Uint8> Bytes;

// Builds the wire form of one part, the header and then the data. A dataSize of 0xFFFFFFFF means
// the real size of the data; another value lets a header announce more than follows, as the size
// limit cases need.
Bytes Part(Uint8 isReply, Uint16 type, Uint32 id, Uint32 total, const Bytes& data, Uint32 error = 0,
           Uint32 dataSize = 0xFFFFFFFF)
{
    STransactHeader h;
    h.isReply = isReply;
    h.type = type;
    h.id = id;
    h.errorCode = error;
    h.totalSize = total;
    h.dataSize = dataSize == 0xFFFFFFFF ? Uint32(data.size()) : dataSize;
    Bytes out(kTransactHeaderSize);
    h.Write(out.data());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The pattern wraps at 256, so byte 256 equals byte 0 again. Different start values tell apart
// messages of equal size.
Bytes Filled(Uint32 n, Uint8 start = 0)
{
    Bytes b(n);
    for (Uint32 i = 0; i < n; i++)
        b[i] = Uint8(start + i);
    return b;
}

Bytes NodeData(const STransactNode* node)
{
    if (!node->data)
        return {};
    // The bytes are copied out while the handle is locked; the locker is destroyed after the
    // returned vector has been built.
    StHandleLocker lock(node->data);
    return Bytes(lock.Data(), lock.Data() + UMemory::GetHandleSize(node->data));
}

TEST(STransactHeader, WritesAndReadsBigEndian)
{
    STransactHeader h;
    h.flags = 0;
    h.isReply = 1;
    h.type = 0x016B;
    h.id = 0x01020304;
    h.errorCode = 5;
    h.totalSize = 0x00200000;
    h.dataSize = 0x10;
    Uint8 bytes[20];
    h.Write(bytes);
    // The fields in order take 1, 1, 2, 4, 4, 4 and 4 bytes, 20 in all, with the high byte first:
    // type 0x016B goes out as 01 6B. The total is exactly the maximum, which must still count as
    // valid.
    const Bytes expected = {0, 1, 0x01, 0x6B, 1, 2, 3, 4, 0, 0, 0, 5, 0, 0x20, 0, 0, 0, 0, 0, 0x10};
    EXPECT_EQ(Bytes(bytes, bytes + 20), expected);
    const STransactHeader back = STransactHeader::Read(bytes);
    EXPECT_EQ(back.type, h.type);
    EXPECT_EQ(back.id, h.id);
    EXPECT_EQ(back.errorCode, 5u);
    EXPECT_EQ(back.totalSize, kTransactMaxSize);
    EXPECT_EQ(back.dataSize, 16u);
    EXPECT_TRUE(back.HasValidSizes());
}

TEST(CTransactQueue, MultiPartReplyArrivesInChunks)
{
    CTransactQueue q;
    STransactNode* reply = q.NewNode(kNodeReplyIn, 7, 0);
    const Bytes data = Filled(1000);
    Bytes first = Part(1, 0, 7, 1000, Bytes(data.begin(), data.begin() + 600));
    // The first part carries error 0 and this one 3; the node must end with 3. Both announce the
    // full 1000, not their own 600 and 400.
    Bytes second = Part(1, 0, 7, 1000, Bytes(data.begin() + 600, data.end()), 3);

    // The first part in chunks of 100: progress grows, never past the total.
    q.Feed(first.data(), 20);
    for (Uint32 i = 0; i < 6; i++) {
        q.Feed(first.data() + 20 + i * 100, 100);
        EXPECT_EQ(reply->doneSize, (i + 1) * 100);
        EXPECT_EQ(reply->totalSize, 1000u);
    }
    EXPECT_FALSE(CTransactQueue::IsComplete(reply));
    q.Feed(second.data(), Uint32(second.size()));
    EXPECT_TRUE(CTransactQueue::IsComplete(reply));
    EXPECT_EQ(reply->doneSize, 1000u);
    EXPECT_EQ(reply->errorCode, 3u);
    EXPECT_EQ(NodeData(reply), data);
    EXPECT_FALSE(q.IsBroken());
}

TEST(CTransactQueue, RequestsQueueInArrivalOrder)
{
    CTransactQueue q;
    Bytes stream;
    for (Uint32 i = 1; i <= 3; i++) {
        Bytes p = Part(0, Uint16(100 + i), 0, 4, Filled(4, Uint8(i)));
        stream.insert(stream.end(), p.begin(), p.end());
    }
    // A request announced as 3000 bytes of which 1000 have come.
    Bytes partial = Part(0, 200, 9, 3000, Filled(1000));
    stream.insert(stream.end(), partial.begin(), partial.end());
    EXPECT_EQ(q.Feed(stream.data(), Uint32(stream.size())), stream.size());

    // The whole ones, older, come before the incomplete one in any search.
    ASSERT_NE(q.FindRequest(0, false), nullptr);
    // Type 0 matches any type, and the second argument asks for whole requests only. Finding does
    // not remove: the same node would come back until it is claimed or disposed of.
    EXPECT_EQ(q.FindRequest(0, false)->type, 101);
    // Same id 0 three times: three separate messages, not one merged one.
    for (Uint32 i = 1; i <= 3; i++) {
        STransactNode* n = q.FindRequest(0, true);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->type, 100 + i);
        EXPECT_EQ(NodeData(n), Filled(4, Uint8(i)));
        q.DisposeNode(n);
    }
    EXPECT_EQ(q.FindRequest(0, true), nullptr);
    STransactNode* pending = q.FindRequest(200, false);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->doneSize, 1000u);

    // Same id and type as the incomplete request, so this part joins it: 1000 + 2000 gives the
    // announced 3000. The node found earlier stays the same one.
    Bytes rest = Part(0, 200, 9, 3000, Filled(2000));
    q.Feed(rest.data(), Uint32(rest.size()));
    EXPECT_EQ(q.FindRequest(0, true), pending);
    EXPECT_EQ(pending->doneSize, 3000u);
    EXPECT_EQ(UMemory::GetHandleSize(pending->data), 3000u);
}

// Searches pass over what cannot be found (an awaited reply, claimed
// requests) and find every request in order of arrival, whichever nodes go
// meanwhile.
TEST(CTransactQueue, RequestsAreFoundPastNodesThatCanNeverBe)
{
    CTransactQueue q;
    STransactNode* awaited = q.NewNode(kNodeReplyIn, 5, 0);
    const auto feed = [&](Uint16 type, Uint32 id) {
        const Bytes p = Part(0, type, id, 1, {Uint8(id)});
        q.Feed(p.data(), Uint32(p.size()));
    };
    feed(101, 1);
    STransactNode* a = q.FindRequest(0, true);
    ASSERT_NE(a, nullptr);
    // A claimed node stays in the queue but searches no longer return it. The claimer keeps the
    // pointer and disposes of it itself, as happens further down.
    q.Claim(a);
    EXPECT_EQ(q.FindRequest(0, true), nullptr);
    feed(102, 2);
    feed(103, 3);
    EXPECT_EQ(q.FindRequest(103, true)->id, 3u); // the earlier 102 stays to be found
    STransactNode* b = q.FindRequest(0, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, 2u);
    q.DisposeNode(b);
    // Removing the tail, then the claimed node, leaves just the awaited reply. A search position
    // remembered on either node must not survive this, or request 4 would be missed.
    q.DisposeNode(q.FindRequest(0, true)); // 3, the last node
    q.DisposeNode(a);
    EXPECT_EQ(q.FindRequest(0, true), nullptr);
    feed(104, 4);
    STransactNode* c = q.FindRequest(0, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, 4u);
    q.DisposeNode(awaited);
    q.DisposeNode(c);
    EXPECT_EQ(q.First(), nullptr);
    feed(105, 5);
    EXPECT_EQ(q.FindRequest(0, true)->id, 5u);
}

TEST(CTransactQueue, EachReplyFillsTheOldestNodeAwaitingItsId)
{
    CTransactQueue q;
    const auto reply = [&](Uint32 id, Uint8 byte) {
        const Bytes p = Part(1, 0, id, 1, {byte});
        q.Feed(p.data(), Uint32(p.size()));
    };
    // Thousands awaited, answered in the reverse order.
    std::vector<STransactNode*> awaited;
    for (Uint32 id = 1; id <= 3000; id++)
        awaited.push_back(q.NewNode(kNodeReplyIn, id, 0));
    // Answering in reverse puts the wanted node at the far end of those still waiting, so matching
    // has to go by id and not by position.
    for (Uint32 id = 3000; id >= 1; id--)
        reply(id, Uint8(id));
    Uint32 right = 0;
    for (Uint32 id = 1; id <= 3000; id++)
        right += CTransactQueue::IsComplete(awaited[id - 1]) && NodeData(awaited[id - 1]) == Bytes{Uint8(id)};
    EXPECT_EQ(3000u, right);

    // One id awaited three times: the oldest first; one given up passes it on.
    STransactNode* older = q.NewNode(kNodeReplyIn, 5000, 0);
    STransactNode* newer = q.NewNode(kNodeReplyIn, 5000, 0);
    STransactNode* newest = q.NewNode(kNodeReplyIn, 5000, 0);
    reply(5000, 1);
    EXPECT_EQ(NodeData(older), Bytes{1});
    EXPECT_FALSE(CTransactQueue::IsComplete(newer));
    // Removes the middle one of the three, so the second reply must pass over its place and reach
    // the newest node. The oldest is complete and takes no more.
    q.DisposeNode(newer);
    reply(5000, 2);
    EXPECT_EQ(NodeData(newest), Bytes{2});
    reply(5000, 3); // nobody waits any more: dropped
    EXPECT_EQ(NodeData(newest), Bytes{2});
    for (STransactNode* n : awaited)
        q.DisposeNode(n);
    q.DisposeNode(older);
    q.DisposeNode(newest);
    EXPECT_EQ(q.First(), nullptr);
    EXPECT_EQ(q.GetPendingBytes(), 0u);
}

TEST(CTransactQueue, RepliesNobodyWaitsForAreDropped)
{
    CTransactQueue q;
    STransactNode* reply = q.NewNode(kNodeReplyIn, 2, 0);
    Bytes stream = Part(1, 0, 99, 5, Filled(5));        // unknown id
    Bytes wrong = Part(0, 0, 2, 3, Filled(3));          // a request with the reply's id
    Bytes good = Part(1, 0, 2, 4, Filled(4, 50));
    Bytes late = Part(1, 0, 2, 4, Filled(4, 90));       // the same reply again
    // The unknown reply comes first, so its 5 data bytes must be skipped by count. Otherwise the
    // next header would be read from the wrong place and the messages behind it would be lost.
    for (const Bytes* b : {&wrong, &good, &late})
        stream.insert(stream.end(), b->begin(), b->end());
    q.Feed(stream.data(), Uint32(stream.size()));
    EXPECT_FALSE(q.IsBroken());
    EXPECT_TRUE(CTransactQueue::IsComplete(reply));
    EXPECT_EQ(NodeData(reply), Filled(4, 50));
    // The request with id 2 became a server request of its own.
    STransactNode* request = q.FindRequest(0, true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->id, 2u);
    EXPECT_EQ(NodeData(request), Filled(3));
}

TEST(CTransactQueue, DisposingTheAwaitedNodeMidPartDropsTheRest)
{
    CTransactQueue q;
    STransactNode* reply = q.NewNode(kNodeReplyIn, 4, 0);
    Bytes p = Part(1, 0, 4, 100, Filled(100));
    Bytes next = Part(0, 7, 1, 1, {42});
    // These 50 bytes are the header of 20 and 30 of the 100 data bytes. The queue must forget the
    // node yet still count off the 70 bytes to come, or it would take them for the next header.
    q.Feed(p.data(), 50);
    q.DisposeNode(reply);
    q.Feed(p.data() + 50, Uint32(p.size()) - 50);
    q.Feed(next.data(), Uint32(next.size()));
    EXPECT_FALSE(q.IsBroken());
    STransactNode* request = q.FindRequest(7, true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(NodeData(request), Bytes{42});
}

TEST(CTransactQueue, HostileHeadersBreakTheQueue)
{
    struct Case {
        const char* what;
        Bytes first;
        Bytes second;
    };
    // An empty second part means the first alone must break the queue. In the pairs the first is
    // valid and the fault shows against what is already held: 3 bytes of 4, then 2 more, make 5. A
    // header can be refused before its data comes, as in the case whose data size is too large and
    // which sends no data at all.
    const Case cases[] = {
        {"total 0", Part(0, 1, 1, 0, {1}), {}},
        {"data size 0", Part(0, 1, 1, 5, {}), {}},
        {"total above 2 MB", Part(0, 1, 1, kTransactMaxSize + 1, {1}), {}},
        {"data above 2 MB", Part(0, 1, 1, kTransactMaxSize, {}, 0, kTransactMaxSize + 1), {}},
        {"part larger than total", Part(0, 1, 1, 2, {1, 2, 3}), {}},
        {"parts add up to more", Part(0, 1, 5, 4, {1, 2, 3}), Part(0, 1, 5, 4, {4, 5})},
        {"a whole part after a first one", Part(0, 1, 5, 4, {1, 2, 3}), Part(0, 1, 5, 4, {1, 2, 3, 4})},
        {"total changes", Part(0, 1, 5, 4, {1, 2}), Part(0, 1, 5, 6, {3, 4})},
        {"reply parts add up to more", Part(1, 0, 8, 4, {1, 2, 3}), Part(1, 0, 8, 4, {4, 5})},
        {"reply total changes", Part(1, 0, 8, 4, {1, 2}), Part(1, 0, 8, 3, {3})},
    };
    for (const Case& c : cases) {
        CTransactQueue q;
        // The two reply cases need a node awaiting id 8. Without it their parts would be dropped
        // as unwanted and never compared with an earlier part.
        q.NewNode(kNodeReplyIn, 8, 0);
        Bytes stream = c.first;
        stream.insert(stream.end(), c.second.begin(), c.second.end());
        Bytes after = Part(0, 9, 9, 1, {1});
        stream.insert(stream.end(), after.begin(), after.end());
        q.Feed(stream.data(), Uint32(stream.size()));
        EXPECT_TRUE(q.IsBroken()) << c.what;
        EXPECT_EQ(q.FindRequest(9, true), nullptr) << c.what;
        EXPECT_EQ(q.Feed(after.data(), Uint32(after.size())), 0u) << c.what << ": nothing more is taken";
        EXPECT_EQ(q.FindRequest(9, true), nullptr) << c.what;
    }

    CTransactQueue q;
    // The limit itself is allowed. Just 16 of the 2 MB are sent, so the message stays incomplete,
    // which is not an error.
    Bytes max = Part(0, 1, 1, kTransactMaxSize, Filled(16), 0, kTransactMaxSize);
    q.Feed(max.data(), Uint32(max.size()));
    EXPECT_FALSE(q.IsBroken());
}

TEST(CTransactQueue, PendingBytesAreCapped)
{
    // Each message costs its data plus kNodeCost. Ten times 1000 bytes would fit into 10240, so it
    // is the node cost that carries the tenth message over the cap; without it a flood of tiny
    // messages would cost next to nothing.
    CTransactQueue q(10 * 1024);
    const Bytes one = Part(0, 106, 0, 1000, Filled(1000));
    Uint32 fed = 0;
    for (int i = 0; i < 9; i++)
        fed += q.Feed(one.data(), Uint32(one.size()));
    EXPECT_FALSE(q.IsBroken());
    EXPECT_EQ(q.GetPendingBytes(), 9 * (1000 + CTransactQueue::kNodeCost));

    // Taking the data releases it: the queue can go on for ever when read.
    STransactNode* n = q.FindRequest(0, true);
    // TakeData passes the handle to the caller, who must free it or recycle it. The node's own
    // cost is released when the node goes.
    UMemory::DisposeHandle(q.TakeData(n));
    q.DisposeNode(n);
    EXPECT_EQ(q.GetPendingBytes(), 8 * (1000 + CTransactQueue::kNodeCost));
    q.Feed(one.data(), Uint32(one.size()));
    q.Feed(one.data(), Uint32(one.size()));
    EXPECT_TRUE(q.IsBroken());
}

TEST(CTransactQueue, CompletionProcFiresOncePerReply)
{
    CTransactQueue q;
    // The lambda captures nothing, so it counts in a static. That outlives the test, hence the
    // reset to 0 in case the test runs again in the same process.
    static int calls;
    calls = 0;
    q.SetReplyCompleteProc([](STransactNode*, void* owner) { calls += *static_cast<int*>(owner); });
    int weight = 1;
    STransactNode* reply = q.NewNode(kNodeReplyIn, 3, 0);
    // The owner is set before any bytes are fed, because the proc reads through it. Adding the
    // weight of 1 also shows that the pointer arrives unchanged.
    reply->owner = &weight;
    Bytes a = Part(1, 0, 3, 4, {1, 2});
    Bytes b = Part(1, 0, 3, 4, {3, 4});
    q.Feed(a.data(), Uint32(a.size()));
    EXPECT_EQ(calls, 0);
    q.Feed(b.data(), Uint32(b.size()));
    EXPECT_EQ(calls, 1);
}


// Requests that are only read come out in arrival order, whether they wait
// without nodes (whole, or whole once their pieces are in) or in nodes (a
// search gave them theirs, or an older one had one), while the reads and
// the arrivals interleave. Fed staged, the bytes of each feed are freed at
// the next unstage: what was still unread there must have been copied.
TEST(CTransactQueue, ReadRequestsComeInArrivalOrderWhateverHoldsThem)
{
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "fed staged" : "fed");
        CTransactQueue q;
        // Holds the bytes of the latest staged feed. Being declared after the queue it is
        // destroyed before it, so at the end of the staged round the queue is torn down with three
        // requests unread and their bytes already gone.
        std::unique_ptr<Bytes> stage;
        const auto give = [&](const Bytes& bytes, Uint32 from, Uint32 count) {
            if (!staged)
                return q.Feed(bytes.data() + from, count);
            // Unstage has to come before the assignment, which frees the old bytes: it is the
            // queue's last chance to copy what is unread in them.
            q.Unstage();
            stage = std::make_unique<Bytes>(bytes.begin() + from, bytes.begin() + from + count);
            return q.FeedStaged(stage->data(), count);
        };
        Uint32 sent = 0;
        // Everything about a message follows from its number i: type 1 + i, as 0 would mean any
        // type, id i, and a size from 1 to 40. A reader can thus work out i from the type and
        // check the rest.
        const auto message = [](Uint32 i) {
            return Part(0, Uint16(1 + i), i, 1 + i % 40, Filled(1 + i % 40, Uint8(i)));
        };
        const auto feed = [&](Uint32 count) {
            Bytes stream;
            for (Uint32 i = 0; i < count; i++) {
                const Bytes p = message(sent++);
                stream.insert(stream.end(), p.begin(), p.end());
            }
            EXPECT_EQ(give(stream, 0, Uint32(stream.size())), stream.size());
        };
        std::vector<Uint32> read;
        const auto readUpTo = [&](Uint32 count) {
            CTransactQueue::SReadRequest r;
            for (Uint32 n = 0; n < count && q.ReadRequest(r); n++) {
                const Uint32 i = r.type - 1u;
                Bytes got;
                // A request comes either as a pointer to bytes or, when that is null, as a handle.
                // The bytes are copied at once, as staged ones last no longer than the next feed.
                if (r.bytes) {
                    got.assign(r.bytes, r.bytes + r.size);
                } else {
                    StHandleLocker lock(r.data);
                    got.assign(lock.Data(), lock.Data() + UMemory::GetHandleSize(r.data));
                }
                EXPECT_EQ(got, Filled(1 + i % 40, Uint8(i))) << i;
                read.push_back(i);
                q.RecycleBuffer(r.data);
            }
        };

        feed(256);
        readUpTo(200);
        feed(100); // the room read at the front serves again
        const auto feedSplit = [&] {
            // The cut falls in the middle of the 20-byte header. When staged, the first 10 bytes
            // are freed before the others arrive, so the queue must have kept its own copy.
            const Bytes p = message(sent++);
            give(p, 0, 10);
            give(p, 10, Uint32(p.size()) - 10);
        };
        feedSplit();
        feed(400); // more than the room: it grows
        readUpTo(150);

        // A search gives every waiting request a node, in order; one is claimed.
        STransactNode* claimed = q.FindRequest(Uint16(1 + 400), true);
        ASSERT_NE(claimed, nullptr);
        EXPECT_EQ(claimed->id, 400u);
        EXPECT_FALSE(q.HasStaged()) << "nodes hold their own bytes";
        EXPECT_EQ(q.GetUnreadBytes(), q.GetPendingBytes()) << "every request waiting is whole and unread";
        q.Claim(claimed);
        const Uint32 claimedCost = 1 + 400 % 40 + CTransactQueue::kNodeCost;
        EXPECT_EQ(q.GetUnreadBytes(), q.GetPendingBytes() - claimedCost) << "a claimed one is not unread";
        feed(50); // behind unclaimed nodes, so in nodes too
        {
            // A first part counts once its request is whole.
            const Bytes p = message(sent++);
            const Uint32 unread = q.GetUnreadBytes();
            // The header is 20 bytes, so 10 + 10 delivers all of it and no data, and the unread
            // count must not move. This is message 807, with 1 + 807 % 40 = 8 data bytes; once
            // they are in, the count grows by 8 plus the node cost.
            give(p, 0, 10 + kTransactHeaderSize / 2);
            EXPECT_EQ(q.GetUnreadBytes(), unread);
            give(p, 10 + kTransactHeaderSize / 2, Uint32(p.size()) - 10 - kTransactHeaderSize / 2);
            EXPECT_EQ(q.GetUnreadBytes(), unread + 1 + (sent - 1) % 40 + CTransactQueue::kNodeCost);
        }
        feed(5);
        readUpTo(400);
        readUpTo(1000);
        feed(20); // none left unclaimed: without nodes again
        readUpTo(10);
        feed(30); // ten still unread are copied out before their bytes go
        readUpTo(1000);

        // Reads must have skipped the claimed number 400 and nothing else, across each change
        // between nodes and no nodes.
        std::vector<Uint32> expected;
        for (Uint32 i = 0; i < sent; i++)
            if (i != 400)
                expected.push_back(i);
        EXPECT_EQ(read, expected);
        CTransactQueue::SReadRequest none;
        EXPECT_FALSE(q.ReadRequest(none));
        EXPECT_FALSE(q.HasStaged());
        EXPECT_EQ(q.GetPendingBytes(), claimedCost) << "the claimed one's";
        EXPECT_EQ(q.GetUnreadBytes(), 0u);
        q.DisposeNode(claimed);
        EXPECT_EQ(q.GetPendingBytes(), 0u);
        EXPECT_EQ(q.First(), nullptr);
        feed(3); // left unread: the queue frees them
    }
}
} // namespace

namespace {

// Buffers and nodes serve again once taken; the bytes of every message stay
// its own, whatever size came before.
TEST(CTransactQueue, RecycledBuffersKeepEveryMessageIntact)
{
    CTransactQueue q;
    Bytes stream;
    for (Uint32 i = 0; i < 3000; i++) {
        // Sizes climb by 37 and then fall back: message 40 has 1481 bytes and message 41 has 18. A
        // recycled buffer must therefore take on the new size, or old bytes would show behind the
        // new ones.
        Bytes p = Part(0, Uint16(1 + i % 50), i, 1 + (i * 37) % 1500, Filled(1 + (i * 37) % 1500, Uint8(i)));
        stream.insert(stream.end(), p.begin(), p.end());
    }
    Uint32 seen = 0;
    for (size_t pos = 0; pos < stream.size();) {
        const Uint32 n = Uint32(std::min<size_t>(4096, stream.size() - pos));
        pos += q.Feed(stream.data() + pos, n);
        // Empties the queue of whole requests after each slice of up to 4096 bytes. A request cut
        // off by the slice stays behind and is completed by the next one, so the ids still come
        // without a gap.
        while (STransactNode* r = q.FindRequest(0, true)) {
            EXPECT_EQ(r->id, seen);
            EXPECT_EQ(NodeData(r), Filled(1 + (seen * 37) % 1500, Uint8(seen)));
            // The data is compared before this, since TakeData moves the buffer out of the node.
            // The buffer and the node then go back separately, ready for later messages.
            q.RecycleBuffer(q.TakeData(r));
            q.DisposeNode(r);
            seen++;
        }
    }
    EXPECT_EQ(seen, 3000u);
    EXPECT_EQ(q.GetPendingBytes(), 0u);
}

} // namespace
