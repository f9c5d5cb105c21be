// The base of every download (file, preview, folder): the request's reply
// (reference number, transfer size, queue position), the client's queue
// (stage 0), the server's queue (stage 10, or the one-byte keep-alive on
// servers below 185), the transfer connection and its header, a guard
// against a connection that goes silent, and the progress, rate and time
// left that all downloads show.
//
// Received bytes pass through an inbox of the task's own, so that a step
// takes exactly the bytes it needs and leaves the rest (the next folder
// item's header) for the next step.
#pragma once

#include "client/tasks/CMyTransferTask.h"
#include "client/tasks/SMyTransferHeader.h"
#include "framework/base/UMemory.h"
#include "framework/net/UTransport.h"

#include <vector>

struct STimer;

class CMyDownloadTask : public CMyTransferTask {
public:
    enum : Uint16 {
        kStageReceiving = 4,
        kStageServerQueue = 10,
    };

    ~CMyDownloadTask() override;

    // The server's queue position for a reference number; false when the
    // number is not this task's. Position 0 ends the wait (QueueWaitOver).
    bool UpdateQueuePosition(Uint32 ref, Uint32 position);
    void StopQueueTimer();
    static void QueueTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    static void StallTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

    // How long a transfer may go without data before it fails.
    static constexpr Uint32 kStallLimit = 120000;

    TTransport transfer = nullptr;
    Uint32 startTime = 0;
    Uint32 transferSize = 0;
    Uint32 received = 0;
    Uint32 lastReceived = 0, lastRate = 0, lastTimeLeft = 0;
    Uint32 refNum = 0;
    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint8 serverName[256] = {};
    Uint8 localName[256] = {};
    Uint32 queuePosition = 0;
    Uint32 highestPosition = 0;
    STimer* queueTimer = nullptr;

protected:
    CMyDownloadTask(const void* pathData, Uint32 pathDataSize, CPstr serverName, CPstr localName, bool queued);

    // The request's file name and (when there is one) path fields.
    void AddFileFields();
    // Opens the transfer connection; stage 3.
    void OpenTransfer();
    // Stage 3: false until connected; then sends the header (and extra),
    // sets the start time, starts the keep-alive when queued on a regular
    // connection, and returns true. No connection at all: false.
    bool SendTransferHeader(Uint16 kind, const void* extra = nullptr, Uint32 extraSize = 0);
    // The server's queue let the task through: connects, unless connected.
    virtual void QueueWaitOver();
    // After the reply: a position other than 0 waits in stage 10 (servers
    // from 185 on) or connects at once; position 0 connects.
    void EnterServerQueueOrConnect(Uint32 position);

    // Moves the bytes that are ready into the inbox (one read); true when any came.
    bool FillInbox();
    // Hands the next received bytes (at most kReadSize) to consume(bytes,
    // count) from a buffer the task reuses; false when nothing is ready.
    template <class F>
    bool ReceiveOne(F consume)
    {
        if (!transfer)
            return false;
        if (!mReadBuffer)
            mReadBuffer = static_cast<Uint8*>(UMemory::New(kReadSize));
        Uint32 n = UTransport::Receive(transfer, mReadBuffer, kReadSize);
        if (n == 0)
            return false;
        ArmStallGuard();
        consume(static_cast<const Uint8*>(mReadBuffer), n);
        return true;
    }
    // Receives until every announced byte came (true) or nothing more is
    // ready, a step's limit was reached, or the connection waits (false).
    // take(bytes, n) gets each piece cut to what is still announced (n may
    // be 0) and counts what it keeps with CountReceived.
    template <class F>
    bool ReceiveAnnounced(F take)
    {
        Uint32 taken = 0;
        for (;;) {
            bool got = ReceiveOne([&](const Uint8* data, Uint32 count) {
                // never more than announced: what lies beyond is not part of the file
                Uint32 n = received < transferSize ? transferSize - received : 0;
                if (n > count)
                    n = count;
                take(data, n);
                taken += count;
            });
            if (received >= transferSize)
                return true;
            if (got) {
                if (taken < kStepLimit)
                    continue;
                EndLongStep();
                return false;
            }
            if (!CheckConnection())
                return false;
        }
    }
    // n more bytes of the transfer, also in the application's total.
    void CountReceived(Uint32 n);
    // A step stops at kStepLimit: the task asks to be run again.
    void EndLongStep();
    // as much as a plain copy reads at once; a step still ends at kStepLimit
    static constexpr Uint32 kReadSize = 1u << 20;
    // A step that has taken this much returns and asks to be run again, so
    // that a fast connection cannot hold the user interface.
    static constexpr Uint32 kStepLimit = 8u << 20;
    Uint32 InboxSize() const { return Uint32(mInbox.size() - mInboxStart); }
    const Uint8* InboxData() const { return mInbox.data() + mInboxStart; }
    void DropInbox(Uint32 n);
    void KeepInInbox(const Uint8* data, Uint32 count);
    // True when n bytes are in the inbox; otherwise asks the transport for
    // a message once the rest has arrived.
    bool InboxHas(Uint32 n);
    // The connection is gone and nothing waits: the partial data stays.
    [[noreturn]] void FailTransfer();
    // Fails on a stalled connection, and on a closed one with nothing left
    // to read; true when a closed one still holds bytes to read.
    bool CheckConnection();
    // The stall guard ran out: the server owed data and sent none.
    bool IsStalled() const { return mStalled; }
    // Data arrived, or the wait for it begins: the stall guard restarts.
    void ArmStallGuard();
    void StopStallGuard();

    // The progress step; rowFormat takes the server name and the status
    // text, then the extra numbers (up to two).
    void UpdateProgress(const char* rowFormat, Uint32 extra1 = 0, Uint32 extra2 = 0);
    void SetRowText(const char* format, Uint32 value = 0);
    void DisposeTransfer();
    // Finished bit, row complete, optional sound 135.
    void FinishDownload(bool playSound);

private:
    std::vector<Uint8> mInbox;
    Uint8* mReadBuffer = nullptr;
    Uint32 mInboxStart = 0;
    STimer* mStallTimer = nullptr;
    bool mStalled = false;
};
