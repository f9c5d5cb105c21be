// The client's protocol connection to one server. It owns one transport,
// performs the handshake over it:
//
//   client: "TRTP", u32 protocol code, u16 1, u16 version    (12 bytes)
//   server: "TRTP", u32 error code, 0 accepts the client       (8 bytes)
//
// then frames every transaction with a 20-byte header (STransactHeader),
// reassembles what the server sends (CTransactQueue), matches replies to
// their requests by id and keeps the server's own requests until they are
// taken. Every message its transport posts is passed on to the owner with
// the session as ref; for 100 the session first receives, so the owner
// finds whole messages. Nothing here waits.
//
// Receiving goes in turns: one message 100 and what the owner takes while
// handling it read at most the turn size from the transport. Whatever is
// left brings the transport's next message 100; a socket reports it once
// the loop has handled the window system's events, so a flood over a
// direct connection never holds the interface. No receive reads while the
// whole requests the owner has not read count more than a mark (a 32nd of
// the cap), whoever calls it: the owner's reading receives again once they
// are read, so a flood faster than its handlers waits in the socket, not in
// the queue, and a reply behind it comes as the requests before it are
// read.
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/net/CTransactQueue.h"
#include "framework/net/UTransport.h"
#include "platform/clock.h"

class UFieldData;
class UTransaction;
struct STimer;

constexpr Uint32 kTransactReplyTimeout = 200000;
constexpr Uint32 kTransactHandshakeTimeout = 20000;

class UTransactSession {
public:
    // Bytes the transport may hold unsent before the server is taken to
    // have stopped reading; past it the session breaks.
    static constexpr Uint32 kMaxUnsentSize = 8 * 1024 * 1024;

    enum : Uint8 {
        kFlagEstablished = 0x01,
        kFlagHandshakeTimedOut = 0x02,
        kFlagHandshakeSent = 0x04,
        kFlagBroken = 0x08,
    };

    // kind 1 (stream); isRegular false: the HTTP tunnel with its argument.
    static UTransactSession* New(Uint32 kind, bool isRegular, Uint32 tunnelArgument,
                                 Uint32 pendingLimit = CTransactQueue::kDefaultPendingLimit);
    static void Dispose(UTransactSession* session); // after all its transactions
    static void SetMessageHandler(UTransactSession* session, TMessageProc proc, void* object);
    static void SetProtocol(UTransactSession* session, Uint32 code, Uint16 version);
    static TTransport GetTransport(UTransactSession* session);

    static void Connect(UTransactSession* session, const STransportAddress* address, Uint32 size, Uint32 seconds);
    static bool IsConnected(UTransactSession* session);
    // One handshake step per call: 1 connecting, 2 handshake sent, 3 established.
    // Raises 8/102 (connection gone), 1/8 (not "TRTP"), 1/7 (refused), 8/111 (20 s).
    static Uint16 Establish(UTransactSession* session);
    static void Disconnect(UTransactSession* session);
    static bool IsEstablished(UTransactSession* session);
    static bool IsBroken(UTransactSession* session);
    static Uint8 GetFlags(UTransactSession* session);

    // A one-way request: no reply is awaited.
    static void SendTransaction(UTransactSession* session, Uint16 type, UFieldData* list);
    // The first unclaimed request of the server of the type (0: any), as a
    // transaction that may answer it once; nil when there is none.
    static UTransaction* TakeRequest(UTransactSession* session, Uint16 type, bool completeOnly);
    // For a request that is only read, never answered: the first whole one
    // of the server's goes into the list (which adopts its data) and out of
    // the queue; false, the list as it was, when there is none.
    static bool ReadRequest(UTransactSession* session, UFieldData* list, Uint16& outType);

    // Bytes read from the transport per turn. A turn also ends once the
    // requests read in it have been handled for kTurnMilliseconds by the
    // main loop's clock; it goes on after the loop has next handled the
    // window system's events.
    // kUnboundedTurn reads on whenever the queue runs dry, for as long as
    // bytes keep coming, and has no time limit.
    static constexpr Uint32 kDefaultTurnSize = 128 * 1024;
    static constexpr Uint32 kUnboundedTurn = 0xFFFFFFFF;
    static constexpr Uint32 kTurnMilliseconds = 4;
    static Uint32 GetTurnSize(UTransactSession* session);
    static void SetTurnSize(UTransactSession* session, Uint32 bytes);

    static Uint32 GetReplyTimeout(UTransactSession* session);
    static void SetReplyTimeout(UTransactSession* session, Uint32 milliseconds);

    // For UTransaction.
    static Uint32 NewTransactionID(UTransactSession* session);
    static STransactNode* NewNode(UTransactSession* session, Uint16 kind, Uint32 id, Uint16 type);
    static void DisposeNode(UTransactSession* session, STransactNode* node);
    static STransactNode* FindRequest(UTransactSession* session, Uint16 type, bool completeOnly);
    static SHandle TakeNodeData(UTransactSession* session, STransactNode* node);
    // The list adopts the data (nil: the list is emptied).
    static void GiveData(UTransactSession* session, UFieldData* list, SHandle data);
    // A transaction's block kept from one disposed before (nil when none),
    // and keeping one for the next; false when the session keeps enough.
    static void* TakeSpareBlock(UTransactSession* session);
    static bool KeepSpareBlock(UTransactSession* session, void* block);
    static void SendPacket(UTransactSession* session, Uint32 id, bool isReply, Uint16 type, Uint32 error,
                           const void* data, Uint32 dataSize, Uint32 totalSize);
    // Moves what the transport holds into the queue, up to 128 KiB per call
    // and what is left of the turn, nothing while the unread whole requests
    // are past the mark; the transport's next message 100, or the owner's
    // reading once they are read, brings the rest.
    static void Receive(UTransactSession* session);
    // What Establish and Receive do with the bytes they read, for readers
    // of other sources: the server's 8-byte handshake answer establishes the
    // session or raises as Establish does; received bytes go into the queue,
    // and bad framing breaks the session.
    static void AcceptAnswer(UTransactSession* session, const Uint8 answer[8]);
    static void Accept(UTransactSession* session, const void* data, Uint32 count);

private:
    explicit UTransactSession(Uint32 pendingLimit) : mQueue(pendingLimit) {}
    ~UTransactSession() = default;
    // The first request FindRequest gives, after a receive when none is here yet.
    static STransactNode* NextRequest(UTransactSession* session, Uint16 type, bool completeOnly);
    static bool HandsOutRequests(UTransactSession* session);
    static void TransportMessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);
    static void TurnGoesOnProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);
    static void ConnectTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);
    static void Break(UTransactSession* session);
    // Received bytes into the queue (staged: the stage's, left where they
    // lie); bad framing or a failed allocation breaks the session.
    static void Feed(UTransactSession* session, const void* data, Uint32 count, bool staged);

    TTransport mTransport = nullptr;
    TMessageProc mHandler = nullptr;
    void* mHandlerObject = nullptr;
    Uint32 mLastId = 0;
    CTransactQueue mQueue;
    STimer* mHandshakeTimer = nullptr;
    Uint32 mReplyTimeout = kTransactReplyTimeout;
    Uint32 mProtocol = 0;
    Uint16 mVersion = 0;
    Uint8 mFlags = 0;
    bool mMayHaveData = true; // false once a receive found the transport empty
    Uint32 mTurnSize = kDefaultTurnSize;
    Uint32 mTurnTaken = 0; // bytes read since the turn's message 100
    Uint32 mTurnStartedAt = 0; // when the turn's first request was read
    // The loop's clock, taken as the turn's first request is read; nil for
    // the system clock, whose turns end at the deadline instead.
    const platform::clock::Clock* mTurnClock = nullptr;
    platform::clock::Deadline mTurnDeadline;
    bool mTurnReading = false; // a request was read and the queue not yet found empty
    bool mTurnOver = false; // out of time: nothing more until the turn goes on
    Uint8* mStage = nullptr; // received bytes, whole requests left where they lie until read
    Uint32 mStageUsed = 0; // the stage's bytes received so far
    // A server sends requests by the thousand, each taken, read and disposed
    // at once: their transactions' blocks serve the next ones.
    static constexpr Uint32 kMaxSpareBlocks = 32;
    void* mSpareBlocks[kMaxSpareBlocks] = {};
    Uint32 mSpareBlockCount = 0;
    static constexpr Uint32 kStageSize = 128 * 1024;
    static constexpr Uint32 kMinStageRoom = 32 * 1024; // less left: the stage starts again
    static constexpr Uint32 kMaxUnstaged = 16 * 1024; // more unread: left where they are for the owner
    static constexpr Uint32 kReceiveLimit = kStageSize;
    static constexpr Uint32 kReadMarkShare = 32; // the mark's share of the cap
    static constexpr Uint32 kChargePerByte = 4; // the most a whole request charges a byte
    Uint32 mReadMark = 0; // unread whole requests' bytes past which nothing is read
    Uint32 mMostPerRead = kStageSize; // one read's bytes, so that it keeps under the cap
};
