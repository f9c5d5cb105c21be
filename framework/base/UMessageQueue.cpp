#include "framework/base/UMessageQueue.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <cstdlib>

// Messages are kept in posting order; the tail pointer makes posting O(1),
// dispatching scans the (short) list for the highest priority.
struct SMessageQueue {
    SMessage* head;
    SMessage* tail;
    TMessageProc defaultProc;
    void* defaultObject;
};

namespace {

SMessage* NewMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority, TMessageProc proc,
                     void* object, void* ref)
{
    if (dataSize > 0xFFFFFFFFu - sizeof(SMessage))
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    SMessage* msg = static_cast<SMessage*>(UMemory::New(Uint32(sizeof(SMessage) + dataSize)));
    msg->next = nullptr;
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

void Unlink(SMessageQueue* q, SMessage* prev, SMessage* msg)
{
    if (prev)
        prev->next = msg->next;
    else
        q->head = msg->next;
    if (q->tail == msg)
        q->tail = prev;
    msg->next = nullptr;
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
    return static_cast<SMessageQueue*>(UMemory::NewClear(sizeof(SMessageQueue)));
}

void UMessageQueue::Dispose(SMessageQueue* queue)
{
    FailNil(queue);
    SMessage* msg = queue->head;
    while (msg) {
        SMessage* next = msg->next;
        UMemory::Dispose(msg);
        msg = next;
    }
    UMemory::Dispose(queue);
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
    SMessage* msg = NewMessage(id, data, dataSize, priority, proc, object, ref);
    if (queue->tail)
        queue->tail->next = msg;
    else
        queue->head = msg;
    queue->tail = msg;
}

void UMessageQueue::Replace(SMessageQueue* queue, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
                            TMessageProc proc, void* object, void* ref)
{
    FailNil(queue);
    SMessage* prev = nullptr;
    SMessage* msg = queue->head;
    for (; msg; prev = msg, msg = msg->next) {
        if (msg->id == id && msg->proc == proc && msg->object == object && (!ref || msg->ref == ref))
            break;
    }
    if (!msg) {
        Post(queue, id, data, dataSize, priority, proc, object, ref);
        return;
    }
    if (msg->dataSize == dataSize) {
        msg->priority = priority;
        msg->ref = ref;
        if (data && dataSize)
            UMemory::Copy(msg->Data(), data, dataSize);
        return;
    }
    SMessage* fresh = NewMessage(id, data, dataSize, priority, proc, object, ref);
    fresh->next = msg->next;
    if (prev)
        prev->next = fresh;
    else
        queue->head = fresh;
    if (queue->tail == msg)
        queue->tail = fresh;
    UMemory::Dispose(msg);
}

void UMessageQueue::Flush(SMessageQueue* queue, TMessageProc proc, void* object, void* ref)
{
    FailNil(queue);
    SMessage* prev = nullptr;
    SMessage* msg = queue->head;
    while (msg) {
        SMessage* next = msg->next;
        if (msg->proc == proc && msg->object == object && (!ref || msg->ref == ref)) {
            Unlink(queue, prev, msg);
            UMemory::Dispose(msg);
        } else {
            prev = msg;
        }
        msg = next;
    }
}

bool UMessageQueue::DispatchNext(SMessageQueue* queue, const Uint32* ids)
{
    FailNil(queue);
    if (ids && ids[0] == 0)
        ids = nullptr;

    SMessage* best = nullptr;
    SMessage* bestPrev = nullptr;
    SMessage* prev = nullptr;
    for (SMessage* msg = queue->head; msg; prev = msg, msg = msg->next) {
        if (ids && !IdInFilter(msg->id, ids))
            continue;
        if (!best || msg->priority > best->priority) {
            best = msg;
            bestPrev = prev;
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
    UMemory::Dispose(best);
    return true;
}

Uint32 UMessageQueue::Count(SMessageQueue* queue, Uint32 id)
{
    FailNil(queue);
    Uint32 n = 0;
    for (SMessage* msg = queue->head; msg; msg = msg->next) {
        if (!id || msg->id == id)
            ++n;
    }
    return n;
}
