// Transaction headers and the reassembly of parts. The first bytes choose
// the chunk sizes the stream is fed in and how requests are taken along
// (found and disposed of, or read); the queue waits for replies 1 to 4.
// A flood (bit 2 of byte 1) feeds the rest of the input over and over, the
// times byte 3 says (1 + 16 per unit, up to 256 KiB in all), reads at most
// byte 2's count of requests after each chunk and all of them at the end:
// the inbox grows while it is read from the front, past what it keeps when
// it runs empty. Bit 3 feeds staged, as a session does: each chunk lies in
// a block of its own, freed after the next unstage, so a request read from
// bytes no longer there is a use after free.
#include "framework/base/UError.h"
#include "framework/net/CTransactQueue.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
const FuzzMustRun kMustRun{"CTransactQueue::DropInbox", "CTransactQueue::CompactInbox", "CTransactQueue::CopyStaged"};
constexpr size_t kMaxFlood = 1 << 18;
volatile Uint32 sink;
}

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 2 || size > 1 << 22)
        return 0;
    const Uint32 chunk = 1 + data[0];
    const bool takeAlong = data[1] & 1;
    const bool readAlong = data[1] & 2;
    const bool flood = data[1] & 4;
    const bool staged = data[1] & 8;
    data += 2;
    size -= 2;
    Uint32 readEach = 0;
    size_t times = 1;
    if (flood) {
        if (size < 3)
            return 0;
        readEach = data[0];
        times = std::min<size_t>(1 + size_t(data[1]) * 16, std::max<size_t>(1, kMaxFlood / (size - 2)));
        data += 2;
        size -= 2;
    }

    std::vector<Uint8> stage; // outlives the queue's last look at it
    CTransactQueue q(1 << 20);
    STransactNode* replies[4];
    for (Uint32 i = 0; i < 4; i++)
        replies[i] = q.NewNode(kNodeReplyIn, i + 1, 0);

    auto read = [&](Uint32 most) {
        CTransactQueue::SReadRequest r;
        for (Uint32 n = 0; n < most && q.ReadRequest(r); n++) {
            FuzzReached(); // a request came in whole
            if (r.bytes) {
                if (r.size == 0 || r.size > kTransactMaxSize)
                    std::abort();
                sink = sink + r.bytes[0] + r.bytes[r.size - 1]; // where they still are
            }
            q.RecycleBuffer(r.data);
        }
    };
    try {
        for (size_t round = 0; round < times && !q.IsBroken(); round++) {
            size_t pos = 0;
            while (pos < size && !q.IsBroken()) {
                const Uint32 n = Uint32(std::min<size_t>(chunk, size - pos));
                if (staged) {
                    q.Unstage();
                    std::vector<Uint8> next(data + pos, data + pos + n);
                    stage.swap(next); // the last chunk's block is freed
                    pos += q.FeedStaged(stage.data(), n);
                } else {
                    pos += q.Feed(data + pos, n);
                }
                if (flood) {
                    read(readEach);
                } else if (readAlong) {
                    read(~0u);
                } else if (takeAlong) {
                    while (STransactNode* r = q.FindRequest(0, true)) {
                        q.RecycleBuffer(q.TakeData(r));
                        q.DisposeNode(r);
                    }
                }
            }
        }
        if (flood)
            read(~0u);
    } catch (const SError&) {
    }
    for (STransactNode* n = q.First(); n; n = n->next)
        if (n->doneSize > 0)
            FuzzReached(); // a header was accepted and a part arrived
    for (STransactNode* n = q.First(); n; n = n->next) {
        if (n->totalSize > kTransactMaxSize)
            std::abort();
        if (n->doneSize > n->totalSize)
            std::abort();
        if (n->data && UMemory::GetHandleSize(n->data) > n->doneSize)
            std::abort();
    }
    if (q.GetPendingBytes() > (1 << 20))
        std::abort();
    for (STransactNode* r : replies)
        q.DisposeNode(r);
    return 0;
}
