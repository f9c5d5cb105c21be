// The framework's message queue: messages carry an id, a priority, a handler
// (procedure and object), a reference and their own copy of the data. The
// highest priority goes first; among equals, the first posted.
#pragma once

#include "framework/base/UTypes.h"

// The handler of a framework message. data points at the message's own copy
// and is valid only during the call.
typedef void (*TMessageProc)(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

struct SMessageQueue;

// Every operation fails with 1/2 when the queue is null.
namespace UMessageQueue {

SMessageQueue* New();
// Frees the queue and every message still in it (no handler is called).
void Dispose(SMessageQueue* queue);

void SetDefaultHandler(SMessageQueue* queue, TMessageProc proc, void* object);
void GetDefaultHandler(SMessageQueue* queue, TMessageProc& outProc, void*& outObject);

// Appends a message; data may be null (the data area is then left unset).
void Post(SMessageQueue* queue, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
          TMessageProc proc, void* object, void* ref);
// Updates the first queued message with the same id, proc and object (and
// ref, when ref is not null) in its place, or posts a new one.
void Replace(SMessageQueue* queue, Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
             TMessageProc proc, void* object, void* ref);
// Removes every message with this proc and object (and ref, when not null).
void Flush(SMessageQueue* queue, TMessageProc proc, void* object, void* ref);

// Dispatches one message: the highest priority (first posted among equals),
// among the ids of the zero-terminated array when ids is not null and does
// not start with 0. A handler's SError is posted as message 1 (unless it
// came from message 1). False when nothing was chosen.
bool DispatchNext(SMessageQueue* queue, const Uint32* ids);

// How many messages are queued (all, or of one id when id is not 0).
Uint32 Count(SMessageQueue* queue, Uint32 id = 0);

} // namespace UMessageQueue
