/*
 * Ties two nodes of the session's queue, one outgoing and one received, to a reply timer, and lets
 * the owner poll for the outcome. Send passes the list's bytes to the session and starts the timer
 * once the request is out whole. From there either ReplyArrived stops the timer or ReplyTimerProc
 * marks the transaction as timed out, and both tell the notice, if one is set. IsComplete and
 * GetData may receive from the transport themselves, so polling also moves data along. The session
 * must outlive its transactions, since Dispose gives nodes and block back to it.
 */
#include "framework/net/UTransaction.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"

#include <cstring>
#include <new>

namespace {

UTransaction* Require(UTransaction* transaction)
{
    FailNil(transaction);
    return transaction;
}

} // namespace

UTransaction* UTransaction::Make(UTransactSession* session)
{
    FailNil(session);
    // A kept block is used before new memory is asked for. Either way it is raw memory, so the
    // object is constructed in place and Dispose has to run the destructor by hand.
    void* block = UTransactSession::TakeSpareBlock(session);
    if (!block)
        block = UMemory::New(sizeof(UTransaction));
    std::memset(block, 0, sizeof(UTransaction));
    auto* t = new (block) UTransaction;
    t->mSession = session;
    t->mTimeout = UTransactSession::GetReplyTimeout(session);
    return t;
}

UTransaction* UTransaction::New(UTransactSession* session, Uint16 type)
{
    UTransaction* t = Make(session);
    // When a step throws, Dispose gets the half-built transaction with the fields not yet reached
    // still null, and the error goes on to the caller.
    try {
        t->mTimer = UTimer::New(ReplyTimerProc, t);
        const Uint32 id = UTransactSession::NewTransactionID(session);
        t->mOutgoing = UTransactSession::NewNode(session, kNodeRequestOut, id, type);
        // The awaited reply's node carries the request's id, by which the reply is matched. The
        // owner set on it is what ReplyArrived is later called with.
        t->mReceived = UTransactSession::NewNode(session, kNodeReplyIn, id, 0);
        t->mReceived->owner = t;
    } catch (...) {
        Dispose(t);
        throw;
    }
    return t;
}

void UTransaction::Dispose(UTransaction* t)
{
    if (!t)
        return;
    // Read out first, because the session is still needed after the destructor has ended the
    // object's life.
    UTransactSession* session = t->mSession;
    UTransactSession::DisposeNode(session, t->mOutgoing);
    UTransactSession::DisposeNode(session, t->mReceived);
    if (t->mTimer)
        UTimer::Dispose(t->mTimer);
    t->~UTransaction();
    if (!UTransactSession::KeepSpareBlock(session, t))
        UMemory::Dispose(t);
}

void UTransaction::SetTimeout(UTransaction* t, Uint32 milliseconds)
{
    Require(t)->mTimeout = milliseconds;
}

void UTransaction::SetNotice(UTransaction* t, TNoticeProc proc, void* object)
{
    Require(t);
    t->mNoticeProc = proc;
    t->mNoticeObject = object;
}

void UTransaction::Send(UTransaction* t, UFieldData* list)
{
    SHandle h = UFieldData::GetHandle(list);
    StHandleLocker lock(h);
    const Uint32 size = UMemory::GetHandleSize(h);
    Require(t);
    STransactNode* out = t->mOutgoing;
    // The answer to a server request gets its node at the first Send, under the request's own id.
    // Later parts find mOutgoing set and use the same node.
    if (!out && t->mReceived && t->mReceived->kind == kNodeRequestIn)
        out = t->mOutgoing = UTransactSession::NewNode(t->mSession, kNodeReplyOut, t->mReceived->id, 0);
    FailNil(out);
    // The first part that isn't empty fixes the total. A list of 300 bytes sets totalSize to 300
    // and doneSize reaches 300 below, so the request counts as out whole after one Send.
    if (out->totalSize == 0)
        out->totalSize = size;
    UTransactSession::SendPacket(t->mSession, out->id, out->kind == kNodeReplyOut, out->type, out->errorCode,
                                 lock.Data(), size, out->totalSize);
    out->doneSize += size;
    // An empty request also starts the timer, as 0 >= 0 holds. A reply that is already whole must
    // not start it, or a timeout would follow a finished transaction.
    if (t->mTimer && out->doneSize >= out->totalSize && !UTimer::IsRunning(t->mTimer) &&
        !CTransactQueue::IsComplete(t->mReceived))
        UTimer::Start(t->mTimer, t->mTimeout, false);
}

bool UTransaction::IsComplete(UTransaction* t)
{
    Require(t);
    FailNil(t->mReceived);
    if (!CTransactQueue::IsComplete(t->mReceived))
        UTransactSession::Receive(t->mSession);
    // A reply that is here whole counts, whatever the timer did meanwhile.
    if (CTransactQueue::IsComplete(t->mReceived)) {
        UTimer::Stop(t->mTimer);
        return true;
    }
    // The flag stays set, so every further poll raises again until the reply is whole.
    if (t->mFlags & kFlagTimedOut)
        Fail(kErrorClassNetwork, kErrorTransactionTimeout);
    return false;
}

Uint16 UTransaction::GetType(UTransaction* t)
{
    Require(t);
    // For a transaction made by New this is the reply's type, 0 at first, and not the type given
    // to New.
    return t->mReceived ? t->mReceived->type : 0;
}

Uint32 UTransaction::GetErrorCode(UTransaction* t)
{
    Require(t);
    return t->mReceived ? t->mReceived->errorCode : 0;
}

Uint32 UTransaction::GetTotalSize(UTransaction* t)
{
    Require(t);
    return t->mReceived ? t->mReceived->totalSize : 0;
}

Uint32 UTransaction::GetReceivedSize(UTransaction* t)
{
    Require(t);
    return t->mReceived ? t->mReceived->doneSize : 0;
}

Uint32 UTransaction::GetID(UTransaction* t)
{
    Require(t);
    // Both nodes of a request share one id. A server request not yet answered has no outgoing
    // node, so its id comes from the received one.
    if (t->mOutgoing)
        return t->mOutgoing->id;
    return t->mReceived && t->mReceived->kind == kNodeRequestIn ? t->mReceived->id : 0;
}

void UTransaction::GetData(UTransaction* t, UFieldData* list)
{
    Require(t);
    FailNil(list);
    // A taken server request is whole already; only an awaited reply may
    // still be on its way.
    if (t->mReceived && t->mReceived->kind == kNodeReplyIn && !CTransactQueue::IsComplete(t->mReceived))
        UTransactSession::Receive(t->mSession);
    SHandle h = t->mReceived ? UTransactSession::TakeNodeData(t->mSession, t->mReceived) : nullptr;
    // Without received data the handle is nil and the list is emptied, so old contents never pass
    // for a reply.
    UTransactSession::GiveData(t->mSession, list, h);
}

void UTransaction::ReplyTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    if (id != kMsgTimer)
        return;
    auto* t = static_cast<UTransaction*>(object);
    // Set before anyone is told, so that a notice which polls IsComplete at once already finds the
    // timeout.
    t->mFlags |= kFlagTimedOut;
    UTransport::PostMessage(UTransactSession::GetTransport(t->mSession), kMsgTransportTimeout, nullptr, 0, 0);
    if (t->mNoticeProc)
        t->mNoticeProc(t->mNoticeObject);
}

void UTransaction::ReplyArrived(STransactNode* node, void* owner)
{
    if (auto* t = static_cast<UTransaction*>(owner)) {
        // Stopped before the notice runs, so the owner isn't told of a timeout after its reply.
        UTimer::Stop(t->mTimer);
        if (t->mNoticeProc)
            t->mNoticeProc(t->mNoticeObject);
    }
}
