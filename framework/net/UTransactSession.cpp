#include "framework/net/UTransactSession.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransaction.h"
#include "platform/event_loop.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr Uint32 kHandshakeSize = 12;
constexpr Uint32 kHandshakeAnswerSize = 8;
const Uint8 kTRTP[4] = {'T', 'R', 'T', 'P'};

UTransactSession* Require(UTransactSession* session)
{
    FailNil(session);
    return session;
}

// The list adopts the data (nil: the list is emptied); its old bytes serve
// as the queue's next receive buffer. Inline: every request read comes here.
inline void GiveTo(CTransactQueue& queue, UFieldData* list, SHandle data)
{
    if (!data) {
        UFieldData::Clear(list);
        return;
    }
    queue.RecycleBuffer(UFieldData::ExchangeHandle(list, data, 0));
}

} // namespace

UTransactSession* UTransactSession::New(Uint32 kind, bool isRegular, Uint32 tunnelArgument, Uint32 pendingLimit)
{
    void* block = UMemory::NewClear(sizeof(UTransactSession));
    auto* session = new (block) UTransactSession(pendingLimit);
    // Whole requests unread hold the reading at a mark well under the cap,
    // and one read under the mark charges its whole requests at most four
    // times its bytes (a list of 1 byte costs its node 64 more), with the
    // one it finishes what it is: no flood of whole requests reaches the
    // cap, whatever the reads.
    static_assert(1 + CTransactQueue::kNodeCost <= kChargePerByte * (kTransactHeaderSize + 1));
    session->mReadMark = pendingLimit / kReadMarkShare;
    session->mMostPerRead = std::max(1u, std::min(kStageSize, (pendingLimit - session->mReadMark) / kChargePerByte));
    try {
        session->mTransport = UTransport::New(kind, isRegular, tunnelArgument);
        UTransport::SetMessageHandler(session->mTransport, TransportMessageProc, session);
    } catch (...) {
        UTransport::Dispose(session->mTransport);
        session->~UTransactSession();
        UMemory::Dispose(block);
        throw;
    }
    session->mQueue.SetReplyCompleteProc(UTransaction::ReplyArrived);
    return session;
}

void UTransactSession::Dispose(UTransactSession* session)
{
    if (!session)
        return;
    if (session->mHandler)
        UApplication::FlushMessages(session->mHandler, session->mHandlerObject, session);
    UTimer::Dispose(session->mHandshakeTimer);
    UTransport::Dispose(session->mTransport);
    UApplication::FlushMessages(TransportMessageProc, session, nullptr);
    UApplication::FlushMessages(TurnGoesOnProc, session, nullptr);
    UMemory::Dispose(session->mStage);
    while (session->mSpareBlockCount)
        UMemory::Dispose(session->mSpareBlocks[--session->mSpareBlockCount]);
    session->~UTransactSession(); // frees every node with its data
    UMemory::Dispose(session);
}

void UTransactSession::SetMessageHandler(UTransactSession* session, TMessageProc proc, void* object)
{
    Require(session);
    session->mHandler = proc;
    session->mHandlerObject = object;
}

void UTransactSession::SetProtocol(UTransactSession* session, Uint32 code, Uint16 version)
{
    Require(session);
    session->mProtocol = code;
    session->mVersion = version;
}

TTransport UTransactSession::GetTransport(UTransactSession* session)
{
    return Require(session)->mTransport;
}

void UTransactSession::Connect(UTransactSession* session, const STransportAddress* address, Uint32 size,
                               Uint32 seconds)
{
    Require(session);
    UTransport::Connect(session->mTransport, address, size, seconds);
    session->mFlags &= Uint8(~(kFlagHandshakeSent | kFlagHandshakeTimedOut));
}

bool UTransactSession::IsConnected(UTransactSession* session)
{
    return UTransport::IsConnected(Require(session)->mTransport);
}

bool UTransactSession::IsEstablished(UTransactSession* session)
{
    return session && (session->mFlags & kFlagEstablished);
}

bool UTransactSession::IsBroken(UTransactSession* session)
{
    return session && (session->mFlags & kFlagBroken);
}

Uint8 UTransactSession::GetFlags(UTransactSession* session)
{
    return Require(session)->mFlags;
}

Uint16 UTransactSession::Establish(UTransactSession* session)
{
    Require(session);
    TTransport t = session->mTransport;
    if (session->mFlags & kFlagEstablished)
        return 3;

    if (session->mFlags & kFlagHandshakeSent) {
        if (!UTransport::IsConnected(t))
            Fail(kErrorClassNetwork, kErrorNotConnected);
        Uint8 answer[kHandshakeAnswerSize];
        if (UTransport::ReceiveReady(t, kHandshakeAnswerSize) &&
            UTransport::Receive(t, answer, kHandshakeAnswerSize) == kHandshakeAnswerSize) {
            AcceptAnswer(session, answer);
            return 3;
        }
        if (session->mFlags & kFlagHandshakeTimedOut) {
            UTimer::Dispose(session->mHandshakeTimer);
            session->mHandshakeTimer = nullptr;
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
        }
        return 2;
    }

    if (UTransport::GetState(t) != 3)
        return 1;
    UTimer::Dispose(session->mHandshakeTimer);
    session->mHandshakeTimer = nullptr;
    session->mHandshakeTimer = UTimer::New(ConnectTimerProc, session);

    Uint8 hello[kHandshakeSize];
    std::memcpy(hello, kTRTP, 4);
    hello[4] = Uint8(session->mProtocol >> 24);
    hello[5] = Uint8(session->mProtocol >> 16);
    hello[6] = Uint8(session->mProtocol >> 8);
    hello[7] = Uint8(session->mProtocol);
    hello[8] = 0;
    hello[9] = 1;
    hello[10] = Uint8(session->mVersion >> 8);
    hello[11] = Uint8(session->mVersion);
    UTransport::Send(t, hello, kHandshakeSize);
    UTimer::Start(session->mHandshakeTimer, kTransactHandshakeTimeout, false);
    session->mFlags |= kFlagHandshakeSent;
    return 2;
}

void UTransactSession::AcceptAnswer(UTransactSession* session, const Uint8 answer[kHandshakeAnswerSize])
{
    Require(session);
    UTimer::Dispose(session->mHandshakeTimer);
    session->mHandshakeTimer = nullptr;
    if (std::memcmp(answer, kTRTP, 4) != 0)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    if (answer[4] | answer[5] | answer[6] | answer[7])
        Fail(kErrorClassGeneral, kErrorBadVersion);
    session->mFlags |= kFlagEstablished;
}

void UTransactSession::ConnectTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    if (id != kMsgTimer)
        return;
    auto* session = static_cast<UTransactSession*>(object);
    session->mFlags |= kFlagHandshakeTimedOut;
    UTransport::PostMessage(session->mTransport, kMsgTransportTimeout, nullptr, 0, 0);
}

void UTransactSession::Disconnect(UTransactSession* session)
{
    if (!session)
        return;
    UTransport::Disconnect(session->mTransport);
    session->mFlags &= Uint8(~kFlagEstablished);
}

void UTransactSession::Break(UTransactSession* session)
{
    session->mFlags |= kFlagBroken;
    UTransport::Disconnect(session->mTransport);
}

Uint32 UTransactSession::GetTurnSize(UTransactSession* session)
{
    return Require(session)->mTurnSize;
}

void UTransactSession::SetTurnSize(UTransactSession* session, Uint32 bytes)
{
    Require(session)->mTurnSize = bytes ? bytes : 1;
}

Uint32 UTransactSession::GetReplyTimeout(UTransactSession* session)
{
    return Require(session)->mReplyTimeout;
}

void UTransactSession::SetReplyTimeout(UTransactSession* session, Uint32 milliseconds)
{
    Require(session)->mReplyTimeout = milliseconds;
}

Uint32 UTransactSession::NewTransactionID(UTransactSession* session)
{
    Require(session);
    if (++session->mLastId == 0)
        session->mLastId = 1;
    return session->mLastId;
}

STransactNode* UTransactSession::NewNode(UTransactSession* session, Uint16 kind, Uint32 id, Uint16 type)
{
    return Require(session)->mQueue.NewNode(kind, id, type);
}

void UTransactSession::DisposeNode(UTransactSession* session, STransactNode* node)
{
    if (node)
        Require(session)->mQueue.DisposeNode(node);
}

// A broken session hands out nothing more, like it receives nothing more.
inline bool UTransactSession::HandsOutRequests(UTransactSession* session)
{
    return (session->mFlags & (kFlagEstablished | kFlagBroken)) == kFlagEstablished;
}

STransactNode* UTransactSession::FindRequest(UTransactSession* session, Uint16 type, bool completeOnly)
{
    return HandsOutRequests(Require(session)) ? session->mQueue.FindRequest(type, completeOnly) : nullptr;
}

SHandle UTransactSession::TakeNodeData(UTransactSession* session, STransactNode* node)
{
    return Require(session)->mQueue.TakeData(node);
}

void UTransactSession::GiveData(UTransactSession* session, UFieldData* list, SHandle data)
{
    GiveTo(Require(session)->mQueue, list, data);
}

void* UTransactSession::TakeSpareBlock(UTransactSession* session)
{
    return session->mSpareBlockCount ? session->mSpareBlocks[--session->mSpareBlockCount] : nullptr;
}

bool UTransactSession::KeepSpareBlock(UTransactSession* session, void* block)
{
    if (session->mSpareBlockCount == kMaxSpareBlocks)
        return false;
    session->mSpareBlocks[session->mSpareBlockCount++] = block;
    return true;
}

void UTransactSession::SendPacket(UTransactSession* session, Uint32 id, bool isReply, Uint16 type, Uint32 error,
                                  const void* data, Uint32 dataSize, Uint32 totalSize)
{
    Require(session);
    TTransport t = session->mTransport;
    const Uint32 size = kTransactHeaderSize + dataSize;
    if (UTransport::GetUnsentSize(t) > kMaxUnsentSize - size) {
        // The server has stopped reading; queueing more would grow for ever.
        Break(session);
        Fail(kErrorClassNetwork, kErrorNotConnected);
    }

    STransactHeader header;
    header.isReply = isReply ? 1 : 0;
    header.type = type;
    header.id = id;
    header.errorCode = error;
    header.totalSize = totalSize;
    header.dataSize = dataSize;
    if (dataSize == 0) {
        Uint8 bytes[kTransactHeaderSize];
        header.Write(bytes);
        UTransport::Send(t, bytes, kTransactHeaderSize);
        return;
    }
    auto* buffer = static_cast<Uint8*>(UTransport::NewBuffer(size));
    header.Write(buffer);
    std::memcpy(buffer + kTransactHeaderSize, data, dataSize);
    UTransport::SendBuffer(t, buffer);
}

void UTransactSession::SendTransaction(UTransactSession* session, Uint16 type, UFieldData* list)
{
    Require(session);
    SHandle h = UFieldData::GetHandle(list);
    StHandleLocker lock(h);
    const Uint32 size = UMemory::GetHandleSize(h);
    SendPacket(session, NewTransactionID(session), false, type, 0, lock.Data(), size, size);
}

void UTransactSession::Receive(UTransactSession* session)
{
    Require(session);
    if (!(session->mFlags & kFlagEstablished) || (session->mFlags & kFlagBroken))
        return;
    // Once drained, the transport's next message 100 says when bytes are
    // back; until then asking it again would only cost a system call.
    if (!session->mMayHaveData)
        return;
    // Whole blocks from the transport, fed through the queue: one call per
    // block instead of two or three per message.
    if (!session->mStage)
        session->mStage = static_cast<Uint8*>(UMemory::New(kStageSize));
    TTransport t = session->mTransport;
    CTransactQueue& q = session->mQueue;
    // A bounded amount per call, so that what arrives in a flood is taken
    // by the owner between calls and its memory serves again; once the turn
    // is used up, what is left waits for the transport's next message 100.
    for (Uint32 taken = 0; taken < kReceiveLimit && session->mTurnTaken < session->mTurnSize;) {
        // Past the mark, a flood faster than its handlers waits in the
        // socket, whoever asks (the transport's report, a task polling its
        // reply, the reader): the reader's next request found wanting, once
        // it has read what waits, receives again.
        if (q.GetUnreadBytes() > session->mReadMark)
            return;
        // Whole requests stay in the stage until they are read: new bytes
        // go behind those still unread. Once the stage is nearly full, a
        // call that has read leaves the rest to the next, which the owner's
        // reading brings; one that has not copies those still unread out of
        // the stage before it starts again, when they are few. Many are
        // left to the owner, as at the mark: copying them would cost more
        // than reading them, and its next request found wanting receives
        // again from the stage's start.
        Uint32 at = session->mStageUsed;
        if (!q.HasStaged()) {
            at = 0;
        } else if (kStageSize - at < kMinStageRoom) {
            if (taken || session->mStage + at - q.FirstStaged() > kMaxUnstaged)
                return;
            try {
                q.Unstage();
            } catch (...) {
                Break(session);
                throw;
            }
            at = 0;
        }
        const Uint32 room =
            std::min({kStageSize - at, session->mTurnSize - session->mTurnTaken, session->mMostPerRead});
        const Uint32 n = UTransport::Receive(t, session->mStage + at, room);
        if (n == 0) {
            session->mMayHaveData = false;
            return;
        }
        session->mStageUsed = at + n;
        Feed(session, session->mStage + at, n, true);
        if (session->mFlags & kFlagBroken)
            return;
        taken += n;
        session->mTurnTaken += n;
    }
}

void UTransactSession::Accept(UTransactSession* session, const void* data, Uint32 count)
{
    Require(session);
    if (!(session->mFlags & kFlagBroken))
        Feed(session, data, count, false);
}

void UTransactSession::Feed(UTransactSession* session, const void* data, Uint32 count, bool staged)
{
    CTransactQueue& q = session->mQueue;
    try {
        if (staged)
            q.FeedStaged(data, count);
        else
            q.Feed(data, count);
    } catch (...) {
        Break(session);
        throw;
    }
    if (q.IsBroken())
        Break(session);
}

STransactNode* UTransactSession::NextRequest(UTransactSession* session, Uint16 type, bool completeOnly)
{
    if (STransactNode* request = FindRequest(session, type, completeOnly))
        return request;
    Receive(session);
    return FindRequest(session, type, completeOnly);
}

UTransaction* UTransactSession::TakeRequest(UTransactSession* session, Uint16 type, bool completeOnly)
{
    STransactNode* request = NextRequest(session, type, completeOnly);
    if (!request)
        return nullptr;
    // Most server requests are never answered: the answer's node is made
    // when one is sent.
    UTransaction* transaction = UTransaction::Make(session);
    transaction->mReceived = request;
    session->mQueue.Claim(request);
    return transaction;
}

bool UTransactSession::ReadRequest(UTransactSession* session, UFieldData* list, Uint16& outType)
{
    FailNil(list);
    CTransactQueue::SReadRequest request;
    CTransactQueue& queue = Require(session)->mQueue;
    if (session->mTurnOver)
        return false;
    // A turn of requests that open windows may hold hundreds: once its
    // handlers have run a few milliseconds the loop gets the window system
    // and the signals, and the turn goes on after them where it stopped.
    // The clock is read after every handler, whatever came before it: a
    // turn ends within its time and one handler.
    // On the system clock a deadline says it: reading the clock after
    // every request cost more than many a request (the processor's counter
    // alone 12 ns on a virtual machine). Other clocks (a test's, a fuzz
    // target's) are read, taken from the loop as the turn began.
    if (session->mTurnReading && session->mTurnSize != kUnboundedTurn &&
        (session->mTurnClock ? Uint32(session->mTurnClock->NowMs()) - session->mTurnStartedAt >= kTurnMilliseconds
                             : session->mTurnDeadline.Passed())) {
        UApplication::PostMessageAfterEvents(kMsgTransportData, nullptr, 0, 0, TurnGoesOnProc, session);
        // Only once the post is made: a turn over without it never goes on.
        session->mTurnOver = true;
        return false;
    }
    // The queue first, then what the transport holds (one call site: the
    // queue's read stays inline).
    for (bool received = false; !HandsOutRequests(session) || !queue.ReadRequest(request); received = true) {
        if (received) {
            session->mTurnReading = false;
            return false;
        }
        Receive(session);
    }
    if (!session->mTurnReading) {
        // The loop's clock, the one its timers keep.
        const platform::clock::Clock& clock = platform::MainLoop().GetClock();
        session->mTurnReading = true;
        if (&clock == &platform::clock::SystemClock::Get()) {
            session->mTurnClock = nullptr;
            session->mTurnDeadline.Arm(kTurnMilliseconds);
        } else {
            session->mTurnClock = &clock;
            session->mTurnStartedAt = Uint32(clock.NowMs());
        }
    }
    outType = request.type;
    if (!request.bytes) {
        GiveTo(queue, list, request.data);
        return true;
    }
    // Still in the stage, which the next receive may overwrite: copied now.
    try {
        UFieldData::SetBytes(list, request.bytes, request.size);
    } catch (...) {
        Break(session);
        throw;
    }
    return true;
}

void UTransactSession::TurnGoesOnProc(void* object, void*, Uint32, const void*, Uint32)
{
    // A new turn over what the last one left in the queue; ReadRequest reads
    // the transport again once the queue runs dry.
    auto* session = static_cast<UTransactSession*>(object);
    session->mTurnOver = false;
    session->mTurnReading = false;
    session->mTurnTaken = 0;
    if (session->mHandler)
        UApplication::PostMessage(kMsgTransportData, nullptr, 0, 0, session->mHandler, session->mHandlerObject, session);
}

void UTransactSession::TransportMessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    auto* session = static_cast<UTransactSession*>(object);
    if (id == kMsgTransportData || id == kMsgTransportClosed) {
        session->mMayHaveData = true;
        // A turn out of time still holds its requests: nothing more is read
        // until it has gone on, or the queue would grow with every report.
        // Past the mark the receive reads nothing either.
        if (!session->mTurnOver) {
            session->mTurnTaken = 0;
            session->mTurnReading = false;
            Receive(session);
        }
    }
    if (session->mHandler)
        UApplication::PostMessage(id, nullptr, 0, 0, session->mHandler, session->mHandlerObject, session);
}
