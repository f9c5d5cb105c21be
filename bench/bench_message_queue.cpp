// Posting and dispatching framework messages: the steady state of a busy
// session (a few messages queued at a time) and a burst that fills the queue.
#include "framework/base/UMessageQueue.h"

#include <chrono>
#include <cstdio>

namespace {
Uint64 gHandled = 0;
void Count(void*, void*, Uint32, const void*, Uint32) { ++gHandled; }

double Run(Uint32 queued, Uint32 rounds)
{
    SMessageQueue* q = UMessageQueue::New();
    Uint8 data[20] = {};
    auto start = std::chrono::steady_clock::now();
    for (Uint32 r = 0; r < rounds; ++r) {
        for (Uint32 i = 0; i < queued; ++i)
            UMessageQueue::Post(q, 100 + i % 7, data, sizeof(data), Int16(i % 3 - 1), &Count, nullptr, nullptr);
        while (UMessageQueue::DispatchNext(q, nullptr)) {
        }
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    UMessageQueue::Dispose(q);
    return ns / (double(queued) * rounds);
}
} // namespace

int main()
{
    for (Uint32 queued : {4u, 32u, 256u}) {
        Uint32 rounds = 2000000 / queued;
        std::printf("message queue: %4u queued, %.1f ns per post+dispatch\n", queued, Run(queued, rounds));
    }
    return gHandled ? 0 : 1;
}
