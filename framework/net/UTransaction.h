// One request with its awaited reply, or one request of the server with the
// client's answer: a handle on two nodes of its session's queue (outgoing and
// received; a server request's answer gets its node when it is sent) and a
// reply timer. Its owner polls IsComplete until it is true, then reads the
// error code and the data; one that sets a notice needs to poll only after
// being told.
//
//   UTransaction* t = UTransaction::New(session, kTranGetUserList);
//   UTransaction::Send(t, list);
//   ... on each message: if (UTransaction::IsComplete(t)) { GetErrorCode, GetData, Dispose }
#pragma once

#include "framework/base/UTypes.h"

class UFieldData;
class UTransactSession;
struct STimer;
struct STransactNode;

class UTransaction {
public:
    // Told once the reply is whole, and when the reply timer fires; not for
    // the parts between.
    typedef void (*TNoticeProc)(void* object);

    // A new request of the type with a new id; nothing is sent yet.
    static UTransaction* New(UTransactSession* session, Uint16 type);
    // Frees both nodes (a reply arriving later is dropped) and the timer.
    static void Dispose(UTransaction* transaction);
    // Takes effect at the next Send.
    static void SetTimeout(UTransaction* transaction, Uint32 milliseconds);
    // Who is told when the reply has news (null: nobody).
    static void SetNotice(UTransaction* transaction, TNoticeProc proc, void* object);
    // Sends the list's bytes as one part; the list keeps its handle. Once the
    // request is out whole the reply timer starts.
    static void Send(UTransaction* transaction, UFieldData* list);
    // True once the reply is whole, even if its timer fired meanwhile;
    // otherwise 8/111 when the timer has fired.
    static bool IsComplete(UTransaction* transaction);

    static Uint16 GetType(UTransaction* transaction);
    static Uint32 GetErrorCode(UTransaction* transaction);
    static Uint32 GetTotalSize(UTransaction* transaction);
    static Uint32 GetReceivedSize(UTransaction* transaction);
    static Uint32 GetID(UTransaction* transaction);
    // The list adopts the received data; a second call gives an empty list.
    static void GetData(UTransaction* transaction, UFieldData* list);

    static void ReplyTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);
    // The queue calls this when the awaited reply has arrived whole.
    static void ReplyArrived(STransactNode* node, void* owner);

private:
    friend class UTransactSession;
    enum : Uint8 { kFlagTimedOut = 0x01 };

    UTransaction() = default;
    static UTransaction* Make(UTransactSession* session);

    UTransactSession* mSession = nullptr;
    STimer* mTimer = nullptr;
    Uint32 mTimeout = 0;
    STransactNode* mOutgoing = nullptr;
    STransactNode* mReceived = nullptr;
    Uint8 mFlags = 0;
    TNoticeProc mNoticeProc = nullptr;
    void* mNoticeObject = nullptr;
};
