// Transaction headers and the reassembly of parts. The first bytes choose
// the chunk sizes the stream is fed in and how requests are taken along
// (found and disposed of, or read); the queue waits for replies 1 to 4.
#include "framework/base/UError.h"
#include "framework/net/CTransactQueue.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 2 || size > 1 << 22)
        return 0;
    const Uint32 chunk = 1 + data[0];
    const bool takeAlong = data[1] & 1;
    const bool readAlong = data[1] & 2;
    data += 2;
    size -= 2;

    CTransactQueue q(1 << 20);
    STransactNode* replies[4];
    for (Uint32 i = 0; i < 4; i++)
        replies[i] = q.NewNode(kNodeReplyIn, i + 1, 0);

    size_t pos = 0;
    try {
        while (pos < size && !q.IsBroken()) {
            const Uint32 n = Uint32(std::min<size_t>(chunk, size - pos));
            pos += q.Feed(data + pos, n);
            if (readAlong) {
                SHandle h = nullptr;
                Uint16 type = 0;
                while (q.ReadRequest(h, type)) {
                    FuzzReached(); // a request came in whole
                    q.RecycleBuffer(h);
                }
            } else if (takeAlong) {
                while (STransactNode* r = q.FindRequest(0, true)) {
                    q.RecycleBuffer(q.TakeData(r));
                    q.DisposeNode(r);
                }
            }
        }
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
