#include "framework/base/UMessageQueue.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

// A burst can queue many thousands of messages, so taking the next one must
// not walk the queue. Messages live in bands, one per priority, each in
// posting order; the bands are sorted highest first, so the next message is
// the head of the first band. A serial number keeps the posting order across
// bands (Replace keeps a message's serial, and so its place). Replace and
// Flush walk the bands only when their receiver has messages queued: the
// queue counts them per proc and object.
//
// Messages are cut one after the other from chunks of 64 KiB, so a long queue
// is read back in the order it was written and the processor can fetch ahead;
// a chunk is reused once all its messages are gone (a message kept long keeps
// its chunk). Large messages get a block of their own.

namespace {

// One queued message, allocated as one block with its data behind it.
struct SChunk;

struct SMessage {
    SMessage* next; // in its band
    SChunk* chunk;  // null: a block of its own
    Uint64 serial;
    Uint32 id;
    Int32 priority;
    TMessageProc proc; // null: the queue's default handler
    void* object;
    void* ref;         // also the key for replacing and flushing
    Uint32 dataSize;

    Uint8* Data() { return reinterpret_cast<Uint8*>(this) + sizeof(SMessage); }
};

struct SChunk {
    SChunk* nextSpare;
    Uint32 used; // bytes from the chunk's start, this header included
    Uint32 live; // messages not yet freed
};

constexpr Uint32 kChunkSize = 64u << 10;
constexpr Uint32 kChunkStart = (sizeof(SChunk) + 15) & ~15u;
constexpr Uint32 kOwnBlock = 8u << 10; // messages from this size up
constexpr Uint32 kMaxSpareChunks = 2;

struct SBand {
    Int32 priority;
    SMessage* head;
    SMessage* tail;
};

struct SReceiver {
    TMessageProc proc;
    void* object;
    bool operator==(const SReceiver&) const = default;
};

struct SReceiverHash {
    std::size_t operator()(const SReceiver& r) const noexcept
    {
        auto a = reinterpret_cast<std::uintptr_t>(r.proc);
        auto b = reinterpret_cast<std::uintptr_t>(r.object);
        return std::size_t((a * 0x9E3779B97F4A7C15ull) ^ (b + (b >> 17)));
    }
};

SReceiver ReceiverOf(const SMessage* msg)
{
    return {msg->proc, msg->object};
}

} // namespace

struct SMessageQueue {
    std::vector<SBand> bands; // only bands holding messages, highest priority first
    std::unordered_map<SReceiver, Uint32, SReceiverHash> queuedFor; // receivers with messages
    Uint64 nextSerial = 0;
    Uint32 count = 0;
    SChunk* chunk = nullptr; // where new messages are cut
    SChunk* spares = nullptr;
    Uint32 spareCount = 0;
    TMessageProc defaultProc = nullptr;
    void* defaultObject = nullptr;
};

namespace {

[[noreturn]] void FailMemory()
{
    Fail(kErrorClassMemory, kErrorOutOfMemory);
}

void Recycle(SMessageQueue* q, SChunk* chunk)
{
    if (q->spareCount < kMaxSpareChunks) {
        chunk->nextSpare = q->spares;
        q->spares = chunk;
        q->spareCount++;
    } else {
        UMemory::Dispose(chunk);
    }
}

void* Allocate(SMessageQueue* q, Uint32 size, SChunk*& outChunk)
{
    size = (size + 15) & ~15u;
    if (size >= kOwnBlock) {
        outChunk = nullptr;
        return UMemory::New(size);
    }
    SChunk* chunk = q->chunk;
    if (!chunk || chunk->used + size > kChunkSize) {
        SChunk* fresh = q->spares;
        if (fresh) {
            q->spares = fresh->nextSpare;
            q->spareCount--;
        } else {
            fresh = static_cast<SChunk*>(UMemory::New(kChunkSize));
        }
        fresh->nextSpare = nullptr;
        fresh->used = kChunkStart;
        fresh->live = 0;
        q->chunk = fresh;
        if (chunk && chunk->live == 0)
            Recycle(q, chunk);
        chunk = fresh;
    }
    void* block = reinterpret_cast<Uint8*>(chunk) + chunk->used;
    chunk->used += size;
    chunk->live++;
    outChunk = chunk;
    return block;
}

void FreeMessage(SMessageQueue* q, SMessage* msg)
{
    SChunk* chunk = msg->chunk;
    if (!chunk) {
        UMemory::Dispose(msg);
        return;
    }
    if (--chunk->live)
        return;
    if (chunk == q->chunk)
        chunk->used = kChunkStart; // empty: cut the next messages from its start again
    else
        Recycle(q, chunk);
}

SMessage* NewMessage(SMessageQueue* q, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
                     TMessageProc proc, void* object, void* ref)
{
    if (dataSize > 0xFFFFFFFFu - sizeof(SMessage) - 15)
        FailMemory();
    SChunk* chunk;
    SMessage* msg = static_cast<SMessage*>(Allocate(q, Uint32(sizeof(SMessage) + dataSize), chunk));
    msg->next = nullptr;
    msg->chunk = chunk;
    msg->serial = 0;
    msg->id = id;
    msg->priority = priority;
    msg->proc = proc;
    msg->object = object;
    msg->ref = ref;
    msg->dataSize = dataSize;
    if (data && dataSize)
        UMemory::Copy(msg->Data(), data, dataSize);
    return msg;
}

std::vector<SBand>::iterator FindBand(SMessageQueue* q, Int32 priority)
{
    return std::lower_bound(q->bands.begin(), q->bands.end(), priority,
                            [](const SBand& band, Int32 p) { return band.priority > p; });
}

// The band of a priority, made when missing (std::bad_alloc leaves none).
// The reference holds until a band is made or dropped.
SBand& BandOf(SMessageQueue* q, Int32 priority)
{
    auto band = FindBand(q, priority);
    if (band == q->bands.end() || band->priority != priority)
        band = q->bands.insert(band, SBand{priority, nullptr, nullptr});
    return *band;
}

void DropBandIfEmpty(SMessageQueue* q, Int32 priority)
{
    auto band = FindBand(q, priority);
    if (band != q->bands.end() && band->priority == priority && !band->head)
        q->bands.erase(band);
}

// into the band behind prev (null: at the head)
void InsertAfter(SBand& band, SMessage* prev, SMessage* msg)
{
    SMessage*& link = prev ? prev->next : band.head;
    msg->next = link;
    link = msg;
    if (!msg->next)
        band.tail = msg;
}

void RemoveAfter(SBand& band, SMessage* prev, SMessage* msg)
{
    (prev ? prev->next : band.head) = msg->next;
    if (band.tail == msg)
        band.tail = prev;
    msg->next = nullptr;
}

// At its serial's place; a new message's is the tail.
void InsertBySerial(SBand& band, SMessage* msg)
{
    if (!band.tail || band.tail->serial < msg->serial) {
        InsertAfter(band, band.tail, msg);
        return;
    }
    SMessage* prev = nullptr;
    for (SMessage* m = band.head; m && m->serial < msg->serial; m = m->next)
        prev = m;
    InsertAfter(band, prev, msg);
}

void Link(SMessageQueue* q, SMessage* msg)
{
    try {
        auto [receiver, added] = q->queuedFor.try_emplace(ReceiverOf(msg), 0);
        try {
            InsertBySerial(BandOf(q, msg->priority), msg);
        } catch (...) {
            if (added)
                q->queuedFor.erase(receiver);
            throw;
        }
        receiver->second++;
    } catch (const std::bad_alloc&) {
        FreeMessage(q, msg);
        FailMemory();
    }
    q->count++;
}

// prev: the message before it in its band (null at the head)
void Unlink(SMessageQueue* q, SMessage* prev, SMessage* msg)
{
    auto band = FindBand(q, msg->priority);
    RemoveAfter(*band, prev, msg);
    if (!band->head)
        q->bands.erase(band);
    auto receiver = q->queuedFor.find(ReceiverOf(msg));
    if (--receiver->second == 0)
        q->queuedFor.erase(receiver);
    q->count--;
}

Uint32 QueuedFor(SMessageQueue* q, TMessageProc proc, void* object)
{
    auto receiver = q->queuedFor.find({proc, object});
    return receiver == q->queuedFor.end() ? 0 : receiver->second;
}

bool IdInFilter(Uint32 id, const Uint32* ids)
{
    for (; *ids; ++ids) {
        if (*ids == id)
            return true;
    }
    return false;
}

} // namespace

SMessageQueue* UMessageQueue::New()
{
    try {
        return new SMessageQueue();
    } catch (const std::bad_alloc&) {
        FailMemory();
    }
}

void UMessageQueue::Dispose(SMessageQueue* queue)
{
    FailNil(queue);
    for (SBand& band : queue->bands) {
        SMessage* msg = band.head;
        while (msg) {
            SMessage* next = msg->next;
            FreeMessage(queue, msg);
            msg = next;
        }
    }
    UMemory::Dispose(queue->chunk);
    while (SChunk* spare = queue->spares) {
        queue->spares = spare->nextSpare;
        UMemory::Dispose(spare);
    }
    delete queue;
}

void UMessageQueue::SetDefaultHandler(SMessageQueue* queue, TMessageProc proc, void* object)
{
    FailNil(queue);
    queue->defaultProc = proc;
    queue->defaultObject = object;
}

void UMessageQueue::GetDefaultHandler(SMessageQueue* queue, TMessageProc& outProc, void*& outObject)
{
    FailNil(queue);
    outProc = queue->defaultProc;
    outObject = queue->defaultObject;
}

void UMessageQueue::Post(SMessageQueue* queue, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
                         TMessageProc proc, void* object, void* ref)
{
    FailNil(queue);
    SMessage* msg = NewMessage(queue, id, data, dataSize, priority, proc, object, ref);
    msg->serial = queue->nextSerial++;
    Link(queue, msg);
}

void UMessageQueue::Replace(SMessageQueue* queue, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
                            TMessageProc proc, void* object, void* ref)
{
    FailNil(queue);
    // the first posted of the matching messages, and the one before it in its band
    SMessage* msg = nullptr;
    SMessage* msgPrev = nullptr;
    if (QueuedFor(queue, proc, object)) {
        for (SBand& band : queue->bands) {
            SMessage* prev = nullptr;
            for (SMessage* m = band.head; m; prev = m, m = m->next) {
                if (msg && m->serial > msg->serial)
                    break;
                if (m->id == id && m->proc == proc && m->object == object && (!ref || m->ref == ref)) {
                    msg = m;
                    msgPrev = prev;
                    break;
                }
            }
        }
    }
    if (!msg) {
        Post(queue, id, data, dataSize, priority, proc, object, ref);
        return;
    }
    // the band it moves to is made first: nothing after this can run out of memory
    try {
        if (msg->priority != priority)
            BandOf(queue, priority);
    } catch (const std::bad_alloc&) {
        FailMemory();
    }
    if (msg->dataSize == dataSize) {
        msg->ref = ref;
        if (data && dataSize)
            UMemory::Copy(msg->Data(), data, dataSize);
    } else {
        SMessage* fresh;
        try {
            fresh = NewMessage(queue, id, data, dataSize, priority, proc, object, ref);
        } catch (...) {
            DropBandIfEmpty(queue, priority);
            throw;
        }
        fresh->serial = msg->serial;
        fresh->priority = msg->priority;
        SBand& band = *FindBand(queue, msg->priority);
        InsertAfter(band, msg, fresh);
        RemoveAfter(band, msgPrev, msg);
        FreeMessage(queue, msg);
        msg = fresh;
    }
    if (msg->priority != priority) {
        const Int32 old = msg->priority;
        RemoveAfter(*FindBand(queue, old), msgPrev, msg);
        msg->priority = priority;
        InsertBySerial(*FindBand(queue, priority), msg);
        DropBandIfEmpty(queue, old);
    }
}

void UMessageQueue::Flush(SMessageQueue* queue, TMessageProc proc, void* object, void* ref)
{
    FailNil(queue);
    Uint32 left = QueuedFor(queue, proc, object);
    for (std::size_t i = 0; left && i < queue->bands.size();) {
        const Int32 priority = queue->bands[i].priority;
        SMessage* prev = nullptr;
        SMessage* msg = queue->bands[i].head;
        while (msg && left) {
            SMessage* next = msg->next;
            if (msg->proc == proc && msg->object == object) {
                left--;
                if (!ref || msg->ref == ref) {
                    Unlink(queue, prev, msg); // may drop the band
                    FreeMessage(queue, msg);
                    msg = next;
                    continue;
                }
            }
            prev = msg;
            msg = next;
        }
        // the band is gone when it lost its last message
        if (i < queue->bands.size() && queue->bands[i].priority == priority)
            i++;
    }
}

bool UMessageQueue::DispatchNext(SMessageQueue* queue, const Uint32* ids)
{
    FailNil(queue);
    if (ids && ids[0] == 0)
        ids = nullptr;

    SMessage* best = nullptr;
    SMessage* bestPrev = nullptr;
    if (!ids) {
        if (!queue->bands.empty())
            best = queue->bands.front().head;
    } else {
        // the first of the highest band holding one of the ids
        for (SBand& band : queue->bands) {
            SMessage* prev = nullptr;
            for (SMessage* msg = band.head; msg && !best; prev = msg, msg = msg->next) {
                if (IdInFilter(msg->id, ids)) {
                    best = msg;
                    bestPrev = prev;
                }
            }
            if (best)
                break;
        }
    }
    if (!best)
        return false;
    Unlink(queue, bestPrev, best);

    TMessageProc proc = best->proc;
    void* object = best->object;
    if (!proc) {
        proc = queue->defaultProc;
        object = queue->defaultObject;
    }
    if (proc) {
        try {
            proc(object, best->ref, best->id, best->Data(), best->dataSize);
        } catch (const SError& err) {
            if (best->id != kMsgError) {
                try {
                    Post(queue, kMsgError, &err, sizeof(SError), kErrorMessagePriority, nullptr, nullptr, nullptr);
                } catch (...) {
                    // no memory for the error message either: it is dropped
                }
            }
        } catch (...) {
            UApplication::DebugLog("Unknown exception caught");
        }
    }
    FreeMessage(queue, best);
    return true;
}

Uint32 UMessageQueue::Count(SMessageQueue* queue, Uint32 id)
{
    FailNil(queue);
    if (!id)
        return queue->count;
    Uint32 n = 0;
    for (SBand& band : queue->bands) {
        for (SMessage* msg = band.head; msg; msg = msg->next) {
            if (msg->id == id)
                ++n;
        }
    }
    return n;
}
